#pragma once
// Wiping secrets from memory in a way the optimiser cannot drop.

#include <cstddef>
#include <string>

namespace ovra {

void SecureWipe(void* data, std::size_t size);
// Overwrites the whole buffer of the string (its capacity), then empties it.
void SecureWipe(std::string& text);

} // namespace ovra
