#pragma once
// What the browser finds in the registry about the objects it hosts, read the way registration wrote it:
//   HKLM Software\Microsoft\Internet Explorer\Toolbar              value {class id}: a tool band
//   HKCR CLSID\{class id}\Implemented Categories\{category}        the class's band kinds
//   HKLM Software\Microsoft\Internet Explorer\Extensions\{key id}  a command-bar button ("CLSID" the button
//                                                                  kind, "ClsidExtension" the object's class)
//   HKCU Software\Microsoft\Internet Explorer\MenuExt\<text>       a page context-menu entry: (default) its
//                                                                  page, "Contexts" where it shows

#include "platform/com/Guid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ovra {

enum class BandKind { ToolBand, VerticalBar, HorizontalBar };

struct CommandButton {
    GUID key;          // the extension's own key id
    CLSID objectClass; // the object that carries out the command
    std::string buttonText;
    std::string menuText;
    std::string icon;    // "library path,icon id" as registration wrote it; empty when none
    std::string hotIcon; // the same, for the button under the mouse
};

struct ExplorerBar {
    CLSID clsid;
    BandKind kind;     // VerticalBar or HorizontalBar
    std::string title; // the class's description
};

struct ContextMenuEntry {
    std::string text; // the entry as the menu shows it
    std::string page; // the page run for it ("res://...")
    int32_t contexts = 0;
};

// The tool bands in the browser's toolbar list, in list order (names that are no class id are passed over).
[[nodiscard]] std::vector<CLSID> ListToolBands();
// The kind of band a class is: a tool band when it is in the toolbar list or registered as a desk band,
// a vertical or horizontal explorer bar by its category; nullopt for a class of none of these.
[[nodiscard]] std::optional<BandKind> BandKindOf(const CLSID& clsid);
// The explorer bars the browser offers in its menu: every class registered in a bar category.
[[nodiscard]] std::vector<ExplorerBar> ListExplorerBars();
// The command-bar buttons that run a COM object.
[[nodiscard]] std::vector<CommandButton> ListCommandButtons();
[[nodiscard]] std::vector<ContextMenuEntry> ListContextMenuEntries();

} // namespace ovra
