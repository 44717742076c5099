#pragma once
// The error a page operation raises: it names the operation that failed and the element it failed on.

#include <stdexcept>

namespace ovra {

class PageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ovra
