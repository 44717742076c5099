/*
 * Reads and writes settings under SettingsKey in the local-machine registry through RegKey, with
 * one key per section. Reads open the section without creating it and fall back to per-name
 * defaults: strings come from StringDefault, and integers come from the colour table under Color.
 * Writes create a missing section key, and writes and Band deletions swallow RegistryError.
 */
#include "core/Settings.h"

#include "core/StartupPaths.h"
#include "platform/registry/Registry.h"

#include <array>
#include <optional>

namespace ovra {
namespace {

// Red goes in the lowest byte, then green, then blue: Rgb(251, 255, 240) is 0x00F0FFFB.
constexpr int32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

// System colour 24, the tool-tip background.
constexpr int32_t kInfoBackground = static_cast<int32_t>(0xFF000018u);

struct ColorDefault {
    std::string_view name;
    int32_t color;
};
constexpr std::array<ColorDefault, 5> kColorTable{{
    {"Linking Background", Rgb(251, 255, 240)},
    {"QuickForms Background", Rgb(255, 251, 240)},
    {"Filled Field", Rgb(224, 252, 222)},
    {"Linked Field", Rgb(222, 224, 252)},
    {"Drag&Drop Window", kInfoBackground},
}};

std::string SectionPath(std::string_view section) {
    return std::string(SettingsKey) + "\\" + std::string(section);
}

// The section's key without creating it; a registry that cannot be opened counts as a missing key, so reads
// give their defaults.
std::optional<RegKey> OpenSection(std::string_view section) {
    try {
        return RegKey::Open(RootKey::LocalMachine, SectionPath(section));
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

// Runs `write` on the section's key, created when missing; every failure drops the write.
template <typename Write> void WriteSection(std::string_view section, Write write) {
    try {
        if (auto key = RegKey::Create(RootKey::LocalMachine, SectionPath(section)))
            write(*key);
    } catch (const RegistryError&) {
    }
}

// BackupPath comes out empty while DllPath is unknown, because InstalledFile then returns empty.
std::string StringDefault(std::string_view name) {
    if (name == "CurrentProfile")
        return "Profiles";
    if (name == "Lang")
        return "English";
    if (name == "BackupPath")
        return InstalledFile(DllPath(), "BackUp/");
    return {};
}

} // namespace

std::string RegReadString(std::string_view name, std::string_view section) {
    std::string result;
    if (const auto key = OpenSection(section))
        result = key->ReadStringIfExists(name).value_or(std::string());
    // A stored empty string is treated like a missing one and also gets the default.
    return result.empty() ? StringDefault(name) : result;
}

int32_t RegReadInteger(std::string_view name, std::string_view section) {
    int32_t def = 0;
    // Only the Color section has integer defaults. The first table row with the exact name wins,
    // and any other name keeps 0.
    if (section == kSectionColor) {
        for (const ColorDefault& row : kColorTable) {
            if (row.name == name) {
                def = row.color;
                break;
            }
        }
    }
    const auto key = OpenSection(section);
    // Unlike strings, a stored integer 0 is kept and is not replaced by the default.
    return key ? key->ReadIntegerIfExists(name).value_or(def) : def;
}

void RegWriteString(std::string_view name, std::string_view value, std::string_view section) {
    WriteSection(section, [&](RegKey& key) { key.WriteString(name, value); });
}

void RegWriteInteger(std::string_view name, int32_t value, std::string_view section) {
    WriteSection(section, [&](RegKey& key) { key.WriteInteger(name, value); });
}

void RegisterBandWindow(uint32_t wnd, int32_t kind) {
    // The handle as unsigned decimal text names the value, so registering it again overwrites the
    // kind.
    RegWriteInteger(std::to_string(wnd), kind, kSectionBand);
}

void UnregisterBandWindow(std::string_view name) {
    // A section that cannot be opened has nothing to delete, and the result of DeleteValue is
    // ignored.
    auto key = OpenSection(kSectionBand);
    if (!key)
        return;
    try {
        (void)key->DeleteValue(name);
    } catch (const RegistryError&) {
    }
}

} // namespace ovra
