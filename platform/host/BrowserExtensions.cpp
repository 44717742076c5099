/*
 * Reads the registry layout described in the header through RegKey and turns it into lists of tool
 * bands, explorer bars, command buttons and context-menu entries. Names that do not parse as GUIDs
 * and keys that cannot be opened are passed over, not reported. A missing or partial registration
 * therefore gives a shorter list, never an error. Values of the wrong type read as empty text or
 * zero.
 */
#include "platform/host/BrowserExtensions.h"

#include "platform/host/BandInterfaces.h"
#include "platform/registry/Registry.h"

namespace ovra {

namespace {

constexpr std::string_view kToolbarKey = "Software\\Microsoft\\Internet Explorer\\Toolbar";
constexpr std::string_view kExtensionsKey = "Software\\Microsoft\\Internet Explorer\\Extensions";
constexpr std::string_view kMenuExtKey = "Software\\Microsoft\\Internet Explorer\\MenuExt";

// A category counts when its key exists under the class's Implemented Categories key. Nothing
// inside that key is read.
bool HasCategory(const CLSID& clsid, const GUID& category) {
    return RegKeyExists(RootKey::ClassesRoot,
                        "CLSID\\" + GuidToString(clsid) + "\\Implemented Categories\\" + GuidToString(category));
}

// Only string values are read, and a missing value or one of another type gives "". The empty name
// reads the key's default value.
std::string ReadText(const RegKey& key, std::string_view name) {
    return key.GetValueType(name) == ValueType::String ? key.ReadString(name) : std::string();
}

} // namespace

std::vector<CLSID> ListToolBands() {
    std::vector<CLSID> bands;
    const auto key = RegKey::Open(RootKey::LocalMachine, kToolbarKey);
    if (!key)
        return bands;
    // Tool bands are the value names of the Toolbar key, not its subkeys. The values' data is not
    // used.
    for (const auto& name : key->GetValueNames()) {
        if (const auto clsid = GuidFromString(name))
            bands.push_back(*clsid);
    }
    return bands;
}

std::optional<BandKind> BandKindOf(const CLSID& clsid) {
    // The categories are tested in this order, so a class registered both as an info band and as a
    // desk band is a vertical bar. The toolbar list is searched only when no category matches.
    if (HasCategory(clsid, CATID_InfoBand))
        return BandKind::VerticalBar;
    if (HasCategory(clsid, CATID_CommBand))
        return BandKind::HorizontalBar;
    if (HasCategory(clsid, CATID_DeskBand))
        return BandKind::ToolBand;
    for (const auto& band : ListToolBands()) {
        if (band == clsid)
            return BandKind::ToolBand;
    }
    return std::nullopt;
}

std::vector<ExplorerBar> ListExplorerBars() {
    std::vector<ExplorerBar> bars;
    const auto classes = RegKey::Open(RootKey::ClassesRoot, "CLSID");
    if (!classes)
        return bars;
    // Every class under CLSID is checked. For each class that has no bar category, BandKindOf
    // reads the whole toolbar list again.
    for (const auto& name : classes->GetKeyNames()) {
        const auto clsid = GuidFromString(name);
        if (!clsid)
            continue;
        const auto kind = BandKindOf(*clsid);
        // Tool bands are left out, so only the two bar kinds remain. A bar's title is its class
        // key's default value.
        if (!kind || *kind == BandKind::ToolBand)
            continue;
        if (const auto key = RegKey::Open(RootKey::ClassesRoot, "CLSID\\" + name))
            bars.push_back({*clsid, *kind, ReadText(*key, "")});
    }
    return bars;
}

std::vector<CommandButton> ListCommandButtons() {
    std::vector<CommandButton> buttons;
    const auto root = RegKey::Open(RootKey::LocalMachine, kExtensionsKey);
    if (!root)
        return buttons;
    for (const auto& name : root->GetKeyNames()) {
        const auto id = GuidFromString(name);
        const auto key = RegKey::Open(RootKey::LocalMachine, std::string(kExtensionsKey) + "\\" + name);
        // The key id must parse and its key must open. A failure of either skips the entry.
        if (!id || !key)
            continue;
        // An absent or unreadable "CLSID" value gives nullopt, which never equals the button kind.
        // Such entries are skipped together with buttons of other kinds.
        if (GuidFromString(ReadText(*key, "CLSID")) != CLSID_ComButtonExtension)
            continue;
        const auto objectClass = GuidFromString(ReadText(*key, "ClsidExtension"));
        if (!objectClass)
            continue;
        // Each of the four texts stays empty when its value is absent.
        buttons.push_back({*id, *objectClass, ReadText(*key, "ButtonText"), ReadText(*key, "MenuText"),
                           ReadText(*key, "Icon"), ReadText(*key, "HotIcon")});
    }
    return buttons;
}

std::vector<ContextMenuEntry> ListContextMenuEntries() {
    std::vector<ContextMenuEntry> entries;
    const auto root = RegKey::Open(RootKey::CurrentUser, kMenuExtKey);
    if (!root)
        return entries;
    for (const auto& name : root->GetKeyNames()) {
        const auto key = RegKey::Open(RootKey::CurrentUser, std::string(kMenuExtKey) + "\\" + name);
        if (!key)
            continue;
        // A missing or non-integer "Contexts" value reads as 0. The subkey name itself becomes the
        // entry's menu text.
        const auto contexts = key->GetValueType("Contexts") == ValueType::Integer ? key->ReadInteger("Contexts") : 0;
        entries.push_back({name, ReadText(*key, ""), contexts});
    }
    return entries;
}

} // namespace ovra
