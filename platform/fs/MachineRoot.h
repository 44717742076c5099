#pragma once
// The machine root: the folder that holds what the original kept machine-wide (registry, installation).

#include <string>

namespace ovra {

// $OVRA_ROOT when set, else $XDG_DATA_HOME/ovrascribe, else ~/.local/share/ovrascribe; always ends in "/".
// Read at every call so tests can point each case at its own root.
[[nodiscard]] std::string MachineRoot();

} // namespace ovra
