// Loading a locked profile with every key filled (lock test, password proof, every value decrypted) against
// loading the same profile stored unencrypted, in one run and one temporary machine root. A load reads under
// the operation lock of the profiles folder, so that it sees one state of the profile and not an operation of
// Profiles half done: SettledLock times taking that lock alone, as a share of a plain load.

#include "bench/common/BenchMachine.h"
#include "bench/common/RatioReport.h"
#include "core/ProfileFormat.h"
#include "core/ProfileOperation.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "platform/fs/Files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr char kPassword[] = "correct horse battery staple";

// A machine root of its own with both profiles and the password cached, as after the first unlock.
class Installation {
public:
    Installation() {
        ovra::RegWriteString("ProfilesPath", m_root.Path(), ovra::kSectionCommon);
        ovra::RunCoreStartup();
        ovra::WriteFileAtomic(m_root.Path() + "Plain.ini", ovra::bench::FilledProfileText(""));
        ovra::WriteFileAtomic(m_root.Path() + "Locked.ini", ovra::bench::FilledProfileText(kPassword));
        ovra::PwdCache().Set("Locked", kPassword);
    }

private:
    ovra::bench::BenchMachineRoot m_root;
};

void Install() {
    static Installation installation;
}

void Load(benchmark::State& state, const std::string& name) {
    Install();
    ovra::WindowContext window;
    ovra::WindowContextScope scope(window);
    window.SetProfile(std::make_unique<ovra::TProfile>());
    for (auto _ : state) {
        if (!ovra::ThreadProfile()->LoadProfile(name))
            state.SkipWithError("the profile did not load");
        benchmark::DoNotOptimize(ovra::ThreadProfile()->value().data());
    }
}

void BM_LoadPlain(benchmark::State& state) {
    Load(state, "Plain");
}
void BM_LoadLocked(benchmark::State& state) {
    Load(state, "Locked");
}
void BM_SettledLock(benchmark::State& state) {
    Install();
    for (auto _ : state) {
        const ovra::SettledProfilesLock settled;
    }
}
BENCHMARK(BM_LoadPlain);
BENCHMARK(BM_LoadLocked);
BENCHMARK(BM_SettledLock);

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(argc, argv,
                                      {{"BM_LoadLocked", "BM_LoadPlain"}, {"BM_SettledLock", "BM_LoadPlain"}});
}
