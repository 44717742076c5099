// Throughput of the RC6-32/20 block cipher over 64 KiB in ECB mode, ours against Crypto++'s.

#include "bench/common/RatioReport.h"
#include "core/RC6Cipher.h"

#include <benchmark/benchmark.h>
#include <cryptopp/modes.h>
#include <cryptopp/rc6.h>

#include <vector>

namespace {

// 64 KiB is a whole number of 16-byte RC6 blocks, as ECB needs: 4,096 blocks.
constexpr std::size_t kBytes = 64 * 1024;
const std::uint8_t kKey[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                               0x01, 0x12, 0x23, 0x34, 0x45, 0x56, 0x67, 0x78};

// Truncation makes each byte (i*131+7) mod 256; since 131 is odd, every 256 consecutive bytes hold
// each value exactly once.
std::vector<std::uint8_t> Data() {
    std::vector<std::uint8_t> data(kBytes);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return data;
}

// The member function is a template argument, so encryption and decryption share one body and the
// call is bound at compile time.
template <void (ovra::RC6Cipher::*Process)(std::uint8_t*, std::size_t) const> void Ours(benchmark::State& state) {
    ovra::RC6Cipher cipher;
    cipher.KeyScheduleRaw(kKey);
    std::vector<std::uint8_t> data = Data();
    // Each iteration transforms the buffer in place, working on the previous iteration's output;
    // DoNotOptimize keeps the work from being discarded.
    for (auto _ : state) {
        (cipher.*Process)(data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

template <typename Mode> void Cryptopp(benchmark::State& state) {
    // Crypto++ takes the key in its constructor, so its key schedule also runs once, outside the
    // timed loop.
    Mode cipher(kKey, sizeof kKey);
    std::vector<std::uint8_t> data = Data();
    for (auto _ : state) {
        cipher.ProcessData(data.data(), data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

// These names must match the RatioPair entries in main; renaming one side alone prints "not run".
BENCHMARK(Ours<&ovra::RC6Cipher::EncryptBlocks>)->Name("OursEncrypt");
BENCHMARK(Cryptopp<CryptoPP::ECB_Mode<CryptoPP::RC6>::Encryption>)->Name("CryptoppEncrypt");
BENCHMARK(Ours<&ovra::RC6Cipher::DecryptBlocks>)->Name("OursDecrypt");
BENCHMARK(Cryptopp<CryptoPP::ECB_Mode<CryptoPP::RC6>::Decryption>)->Name("CryptoppDecrypt");

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(argc, argv,
                                      {{"OursEncrypt", "CryptoppEncrypt"}, {"OursDecrypt", "CryptoppDecrypt"}});
}
