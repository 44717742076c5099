#pragma once
// The user's actions in the scripted run, carried out on the window's page as the user would, with the
// window's context current (BrowserWindow::Act):
//   focus:NAME  blur  type:TEXT  cut  paste:TEXT  drop:NAME=TEXT  click:NAME  choose:NAME=INDEX
//   submit (Enter in the focused field)  rightclick:NAME
// and the page's context menu: the element NAME right-clicked as the user would, then the entry of that text
// run on it. NAME is a field's name or id on the top page (FindNamedElement: fields before other elements).

#include "platform/host/BrowserWindow.h"
#include "platform/host/UserInput.h"

#include <string>

namespace ovra {

// The action on the window's page, given through `user`. False with `error` for an unknown action, a missing
// element or an action the element cannot take.
bool RunUserAction(BrowserWindow& window, UserInput& user, const std::string& action, std::string& error);
// The right click given through `user`. False with `error` when no entry has that text, the element is missing
// or the entry's run failed.
bool RunContextMenu(BrowserWindow& window, UserInput& user, const std::string& entry, const std::string& target,
                    std::string& error);

} // namespace ovra
