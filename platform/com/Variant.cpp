#include "platform/com/Variant.h"

#include "platform/com/ComError.h"
#include "platform/text/AnsiText.h"

#include <charconv>
#include <cmath>

namespace ovra {
namespace {

[[noreturn]] void TypeMismatch(const char* target, const Variant& value) {
    // The message quotes ToText, so an object shows as '[object]' and Empty or Null as ''.
    throw ComError(DISP_E_TYPEMISMATCH, std::string("cannot read the value '") + value.ToText() + "' as " + target);
}

// A number written as text (blanks around it allowed); nullopt when the text is no number. Independent of
// the C locale, which a Qt program sets from the user's environment.
std::optional<double> ParseNumber(const std::string& text) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return std::nullopt;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars takes no leading '+', so it is skipped here: " +2.5 " reads as 2.5, while a lone
    // "+" leaves an empty range that from_chars rejects.
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing characters fail the whole text: "12px" gives nullopt, not 12.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBoolean(const std::string& text) {
    const std::string trimmed = Trim(text);
    if (SameText(trimmed, "True"))
        return true;
    if (SameText(trimmed, "False"))
        return false;
    return std::nullopt;
}

// Up to 15 significant digits, "." as decimal separator, "1E+21" for large and small magnitudes.
std::string DoubleText(double value) {
    char text[40];
    // General format with 15 significant digits: 0.1+0.2 prints "0.3", and 1e21 prints "1e+21",
    // whose 'e' the loop below turns into "1E+21"; 40 characters hold a sign, 15 digits, the point
    // and an exponent.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    std::string out(text, result.ptr);
    for (char& c : out)
        if (c == 'e')
            c = 'E';
    return out;
}

} // namespace

Variant Variant::Null() {
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant::Variant(bool value) : m_type(VarType::Bool), m_value(value) {}
Variant::Variant(int32_t value) : m_type(VarType::Int32), m_value(value) {}
Variant::Variant(double value) : m_type(VarType::Double), m_value(value) {}
Variant::Variant(std::string value) : m_type(VarType::String), m_value(std::move(value)) {}
Variant::Variant(const char* value) : Variant(std::string(value ? value : "")) {}
Variant::Variant(ComPtr<IDispatch> value) : m_type(VarType::Dispatch), m_value(std::move(value)) {}
Variant::Variant(ComPtr<IUnknown> value) : m_type(VarType::Unknown), m_value(std::move(value)) {}

std::string Variant::ToText() const {
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::Bool:
        return std::get<bool>(m_value) ? "True" : "False";
    case VarType::Int32:
        return std::to_string(std::get<int32_t>(m_value));
    case VarType::Double:
        return DoubleText(std::get<double>(m_value));
    case VarType::String:
        return std::get<std::string>(m_value);
    case VarType::Dispatch:
    case VarType::Unknown:
        return "[object]";
    }
    return {};
}

double Variant::ToDouble() const {
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        return 0;
    case VarType::Bool:
        // True reads as -1, False as 0.
        return std::get<bool>(m_value) ? -1 : 0;
    case VarType::Int32:
        return std::get<int32_t>(m_value);
    case VarType::Double:
        return std::get<double>(m_value);
    case VarType::String:
        // A number is tried before "True"/"False": " true " gives -1, "7" gives 7, and "abc" falls
        // through to the mismatch.
        if (const auto number = ParseNumber(std::get<std::string>(m_value)))
            return *number;
        if (const auto boolean = ParseBoolean(std::get<std::string>(m_value)))
            return *boolean ? -1 : 0;
        break;
    case VarType::Dispatch:
    case VarType::Unknown:
        break;
    }
    // Reached only for an object or for text that is neither a number nor a Boolean word.
    TypeMismatch("a number", *this);
}

int32_t Variant::ToInt32() const {
    // An Int32 is returned as stored, without the round trip through double.
    if (m_type == VarType::Int32)
        return std::get<int32_t>(m_value);
    // Half to even: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0.
    const double rounded = std::nearbyint(ToDouble()); // the default rounding mode: half to even
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // overflows; 2147483647.5 rounds to 2147483648 and overflows too.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw ComError(DISP_E_OVERFLOW, "the value '" + ToText() + "' is out of the integer range");
    return static_cast<int32_t>(rounded);
}

bool Variant::ToBool() const {
    if (m_type == VarType::Bool)
        return std::get<bool>(m_value);
    // Any nonzero reading is true: Int32 2 and text "0.1" give true, text "False" and Empty give
    // false.
    return ToDouble() != 0;
}

ComPtr<IDispatch> Variant::ToDispatch() const {
    if (m_type == VarType::Dispatch)
        return std::get<ComPtr<IDispatch>>(m_value);
    if (m_type == VarType::Unknown)
        return std::get<ComPtr<IUnknown>>(m_value).As<IDispatch>();
    return {};
}

ComPtr<IUnknown> Variant::ToUnknown() const {
    // Both kinds go through IdentityOf, so two pointers to one object give the same IUnknown,
    // which operator== relies on.
    if (m_type == VarType::Dispatch)
        return IdentityOf(std::get<ComPtr<IDispatch>>(m_value).Get());
    if (m_type == VarType::Unknown)
        return IdentityOf(std::get<ComPtr<IUnknown>>(m_value).Get());
    return {};
}

bool operator==(const Variant& a, const Variant& b) {
    if (a.m_type != b.m_type)
        return false;
    if (a.IsObject())
        return a.ToUnknown() == b.ToUnknown();
    return a.m_value == b.m_value;
}

} // namespace ovra
