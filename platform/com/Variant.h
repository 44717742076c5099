#pragma once
// Variant: the value type of dispatch calls, events and page attributes.

#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"

#include <cstdint>
#include <string>
#include <variant>

namespace ovra {

enum class VarType { Empty, Null, Bool, Int32, Double, String, Dispatch, Unknown };

class Variant {
public:
    Variant() = default;                 // Empty
    [[nodiscard]] static Variant Null(); // what a page answers for an absent attribute
    Variant(bool value);
    Variant(int32_t value);
    Variant(double value);
    Variant(std::string value); // 8-bit ANSI text
    Variant(const char* value);
    Variant(ComPtr<IDispatch> value); // an empty pointer gives a Dispatch variant holding nothing
    Variant(ComPtr<IUnknown> value);

    [[nodiscard]] VarType Type() const { return m_type; }
    [[nodiscard]] bool IsEmpty() const { return m_type == VarType::Empty; }
    [[nodiscard]] bool IsNull() const { return m_type == VarType::Null; }
    [[nodiscard]] bool IsObject() const { return m_type == VarType::Dispatch || m_type == VarType::Unknown; }

    // The text the system reads from a value: Empty and Null read as "", a Boolean as "True" or "False",
    // numbers in decimal with "." (a double with up to 15 significant digits, "1E+21" for large ones),
    // an object as "[object]".
    [[nodiscard]] std::string ToText() const;
    // Conversions raise ComError(DISP_E_TYPEMISMATCH) for a value that has no such reading (an object, a
    // text that is no number) and DISP_E_OVERFLOW for a number out of range. Empty and Null read as
    // False / 0; True reads as -1 (the Boolean's numeric form); text "True"/"False" in any case, or a
    // number, reads as a Boolean; a double rounds half to even.
    [[nodiscard]] bool ToBool() const;
    [[nodiscard]] int32_t ToInt32() const;
    [[nodiscard]] double ToDouble() const;
    // The object as IDispatch (asked of an Unknown object) or as its identity IUnknown; empty for a
    // non-object.
    [[nodiscard]] ComPtr<IDispatch> ToDispatch() const;
    [[nodiscard]] ComPtr<IUnknown> ToUnknown() const;

    // Same type and value; objects compare by identity.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    VarType m_type = VarType::Empty;
    std::variant<std::monostate, bool, int32_t, double, std::string, ComPtr<IDispatch>, ComPtr<IUnknown>> m_value;
};

} // namespace ovra
