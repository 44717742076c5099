/*
 * Tests Variant conversions: the text of every kind of value, boolean and integer readings with
 * their rounding, the HRESULT codes that failed conversions throw, and how objects are wrapped and
 * compared. RecordingSink serves only as some IDispatch object to wrap.
 */
#include "platform/com/Variant.h"
#include "platform/com/ComError.h"
#include "tests/platform/com/TestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ovra {
namespace {

using test::RecordingSink;

// Pairs a value with the text that ToText should give for it.
struct TextCase {
    Variant value;
    const char* text;
};

TEST(VariantTest, TextOfEveryKind) {
    const ComPtr<IDispatch> object = MakeCom<RecordingSink>();
    // Both empty and Null read as empty text. Booleans read as "True" and "False", and doubles
    // drop a trailing ".0" and switch to an exponent at 1e21. Every object reads as "[object]",
    // even a null one.
    const TextCase cases[] = {
        {Variant(), ""},
        {Variant::Null(), ""}, // an absent attribute reads as empty
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(0), "0"},
        {Variant(-42), "-42"},
        {Variant(1.5), "1.5"},
        {Variant(2.0), "2"},
        {Variant(0.1), "0.1"},
        {Variant(1e21), "1E+21"},
        {Variant("abc\xE9"), "abc\xE9"}, // ANSI bytes pass unchanged
        {Variant(std::string()), ""},
        {Variant(object), "[object]"},
        {Variant(ComPtr<IDispatch>()), "[object]"},
        {Variant(IdentityOf(object.Get())), "[object]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.ToText(), c.text);
}

TEST(VariantTest, NumberAndBooleanReadings) {
    struct Case {
        Variant value;
        bool asBool;
        int32_t asInt;
    };
    // True reads as the integer -1. Halves round to even: 2.5 gives 2, 3.5 gives 4, "-3.5" gives
    // -4. Strings are trimmed, and "true" or "FALSE" match in any case.
    const Case cases[] = {
        {Variant(), false, 0},       {Variant::Null(), false, 0},  {Variant(true), true, -1},
        {Variant(false), false, 0},  {Variant(7), true, 7},        {Variant(2.5), true, 2}, // half to even
        {Variant(3.5), true, 4},     {Variant(-0.4), true, 0}, // a non-zero double is true even when it rounds to 0
        {Variant(" 12 "), true, 12}, {Variant("-3.5"), true, -4},  {Variant("0"), false, 0},
        {Variant("true"), true, -1}, {Variant("FALSE"), false, 0}, {Variant(" True "), true, -1},
    };
    for (const auto& c : cases) {
        // ToText labels each failing case in the test output.
        SCOPED_TRACE(c.value.ToText());
        EXPECT_EQ(c.value.ToBool(), c.asBool);
        EXPECT_EQ(c.value.ToInt32(), c.asInt);
    }
    EXPECT_DOUBLE_EQ(Variant("1.25").ToDouble(), 1.25);
}

TEST(VariantTest, ConversionErrorsCarryTheirCode) {
    const ComPtr<IDispatch> object = MakeCom<RecordingSink>();
    // Returns S_OK when nothing throws, so a conversion that should have failed shows up as a code
    // mismatch.
    auto codeOf = [](auto&& convert) {
        try {
            convert();
        } catch (const ComError& e) {
            return e.Code();
        }
        return S_OK;
    };
    EXPECT_EQ(codeOf([] { (void)Variant("abc").ToInt32(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(codeOf([] { (void)Variant("").ToDouble(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(codeOf([] { (void)Variant("yes").ToBool(); }), DISP_E_TYPEMISMATCH);
    // A string that only starts with a number is refused as a whole, not read as 12.
    EXPECT_EQ(codeOf([] { (void)Variant("12abc").ToInt32(); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(codeOf([&] { (void)Variant(object).ToInt32(); }), DISP_E_TYPEMISMATCH);
    // 3e9 is above the largest int32, 2147483647, so the conversion reports overflow; NaN also
    // reports overflow, not a type mismatch.
    EXPECT_EQ(codeOf([] { (void)Variant(3e9).ToInt32(); }), DISP_E_OVERFLOW);
    EXPECT_EQ(codeOf([] { (void)Variant(std::nan("")).ToInt32(); }), DISP_E_OVERFLOW);
}

TEST(VariantTest, ObjectsAndEquality) {
    const ComPtr<IDispatch> object = MakeCom<RecordingSink>();
    const Variant asDispatch(object);
    // IdentityOf gives the object's identity. ToDispatch recovers the same IDispatch from it, and
    // ToUnknown goes the other way.
    const Variant asUnknown(IdentityOf(object.Get()));
    EXPECT_TRUE(asDispatch.IsObject());
    EXPECT_EQ(asUnknown.ToDispatch(), object);
    EXPECT_EQ(asDispatch.ToUnknown(), IdentityOf(object.Get()));
    EXPECT_FALSE(Variant("x").ToDispatch());
    EXPECT_EQ(asDispatch, Variant(object));
    // Objects compare by identity, so a different sink of the same class is not equal.
    EXPECT_NE(asDispatch, Variant(ComPtr<IDispatch>(MakeCom<RecordingSink>())));
    EXPECT_NE(Variant(), Variant::Null());
    // Equality compares the kind as well as the value, so int 1 and double 1.0 differ.
    EXPECT_NE(Variant(1), Variant(1.0)); // the type counts
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
}

} // namespace
} // namespace ovra
