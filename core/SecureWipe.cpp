/*
 * Zeroes memory through explicit_bzero, which the compiler may not drop, and wipes a string's
 * whole capacity before emptying it.
 */
#include "core/SecureWipe.h"

#include <string.h>

namespace ovra {

void SecureWipe(void* data, std::size_t size) {
    if (data != nullptr && size != 0)
        explicit_bzero(data, size);
}

void SecureWipe(std::string& text) {
    text.resize(text.capacity());
    SecureWipe(text.data(), text.size());
    text.clear();
}

} // namespace ovra
