// Saving a locked profile with every key filled (every value enciphered, the file written once atomically,
// the windows told) against one atomic write of the same bytes, and against writing the same keys one by one
// through the write-through INI class, each key its own atomic replacement.

#include "bench/common/BenchMachine.h"
#include "bench/common/RatioReport.h"
#include "core/PwdCache.h"
#include "core/RC6.h"
#include "core/Settings.h"
#include "core/StartupPaths.h"
#include "editor/PageLayout.h"
#include "editor/ProfilesEditor.h"
#include "platform/fs/Files.h"
#include "platform/ini/IniFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

using namespace ovra;

constexpr char kPassword[] = "correct horse battery staple";

class NoView final : public EditorView {
public:
    std::string Caption(EditorCaption which) const override {
        return which == EditorCaption::TopItemName ? "Profiles" : "";
    }
    bool AskProfileName(UserFormMode, const std::string&, std::string&) override { return false; }
    NativeWindow* Owner() override { return nullptr; }
    void ShowPages() override {}
    void ShowTree() override {}
    void ShowLists() override {}
    void ShowState() override {}
};

// A machine root of its own with the locked profile "Locked", every key filled, its password cached.
class Installation {
public:
    Installation() {
        RegWriteString("ProfilesPath", m_root.Path(), kSectionCommon);
        RegWriteString("Locked", "", kSectionProfiles);
        RegWriteString("CurrentProfile", "Locked", kSectionCommon);
        RunCoreStartup();
        WriteFileAtomic(m_root.Path() + "Locked.ini", bench::FilledProfileText(kPassword));
        PwdCache().Set("Locked", kPassword);
    }
    [[nodiscard]] const std::string& Root() const { return m_root.Path(); }

private:
    bench::BenchMachineRoot m_root;
};

Installation& Machine() {
    static Installation installation;
    return installation;
}

void BM_SaveLocked(benchmark::State& state) {
    Machine();
    NoView view;
    ProfilesEditor editor(view);
    editor.Create(std::nullopt);
    editor.FirstActivation();
    if (!editor.IsLoaded() || !editor.IsLocked())
        state.SkipWithError("the locked profile did not load");
    bool flip = false;
    for (auto _ : state) {
        editor.EditText("FirstName", (flip = !flip) ? "Ann" : "Anna");
        editor.SaveProfile("Locked");
    }
}

void BM_AtomicWriteOfTheSameBytes(benchmark::State& state) {
    const std::string bytes = ReadFileBytes(Machine().Root() + "Locked.ini");
    for (auto _ : state)
        WriteFileAtomic(Machine().Root() + "Copy.ini", bytes);
}

void BM_KeyByKeyWrites(benchmark::State& state) {
    const MemIniFile source(Machine().Root() + "Locked.ini");
    IniFile target(Machine().Root() + "KeyByKey.ini");
    for (auto _ : state)
        for (const std::string& section : source.ReadSections())
            for (const auto& [key, value] : source.ReadSectionValues(section))
                target.WriteString(section, key, value);
}

BENCHMARK(BM_SaveLocked);
BENCHMARK(BM_AtomicWriteOfTheSameBytes);
BENCHMARK(BM_KeyByKeyWrites);

} // namespace

int main(int argc, char** argv) {
    return ovra::bench::RunWithRatios(
        argc, argv,
        {{"BM_SaveLocked", "BM_AtomicWriteOfTheSameBytes"}, {"BM_KeyByKeyWrites", "BM_AtomicWriteOfTheSameBytes"}});
}
