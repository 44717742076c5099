// Loading a locked profile with every key filled (lock test, password proof, every value decrypted) against
// loading the same profile stored unencrypted, in one run and one temporary machine root.

#include "bench/common/RatioReport.h"
#include "core/ProfileFormat.h"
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

// Every key of every data section with a value of typical length.
std::string ProfileText(std::string_view password) {
    std::string text = "[OvraScribe]\r\nEncrypted=" + std::string(password.empty() ? "0" : "1") +
                       "\r\nValue=" + ovra::EncryptString(password, password) + "\r\n";
    for (const ovra::ProfileSectionDef& section : ovra::ProfileSections()) {
        text += "[" + std::string(section.section) + "]\r\n";
        for (const ovra::ProfileKeyDef& key : section.keys)
            text +=
                std::string(key.key) + "=" + ovra::EncryptString("value of " + std::string(key.key), password) + "\r\n";
    }
    return text;
}

// A machine root of its own with both profiles and the password cached, as after the first unlock.
class Installation {
public:
    Installation() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ovra-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("cannot create a temporary machine root");
        m_root = tmpl + "/";
        ::setenv("OVRA_ROOT", m_root.c_str(), 1);
        ovra::RegWriteString("ProfilesPath", m_root, ovra::kSectionCommon);
        ovra::RunCoreStartup();
        ovra::WriteFileAtomic(m_root + "Plain.ini", ProfileText(""));
        ovra::WriteFileAtomic(m_root + "Locked.ini", ProfileText(kPassword));
        ovra::PwdCache().Set("Locked", kPassword);
    }
    ~Installation() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

private:
    std::string m_root;
};

void Load(benchmark::State& state, const std::string& name) {
    static Installation installation;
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
BENCHMARK(BM_LoadPlain);
BENCHMARK(BM_LoadLocked);

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(argc, argv, {{"BM_LoadLocked", "BM_LoadPlain"}});
}
