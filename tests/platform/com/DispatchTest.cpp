/*
 * Tests the dispatch helpers together with DispatchObject. It covers how DISPPARAMS order
 * arguments, member lookup by id and by case-insensitive name, and the checks Invoke makes on call
 * flags and argument counts. It also covers how a member's thrown ComError becomes
 * DISP_E_EXCEPTION with exception info, and how the caller helpers throw it again. Counter
 * registers members with ids, names, argument counts and handler lambdas in the table that
 * Members() returns. The tests reach Counter only through IDispatch.
 */
#include "platform/com/Dispatch.h"
#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"
#include "platform/com/DispatchObject.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// A scriptable object: a method, a read/write property, a read-only property, and a method that fails.
class Counter final : public DispatchObject<> {
public:
    // Each chained call registers one member: AddMethod takes id, name, argument count and
    // handler, and AddProperty takes a getter plus an optional setter. Name has no setter, which
    // makes it read-only.
    Counter() {
        Members()
            .AddMethod(201, "Add", 2,
                       [this](const DispatchTable::Args& a) {
                           // Adds the product of both arguments, in call order, to the running
                           // value. For example Add(2, 3) from 0 gives 6, then Add("1", 4) gives 6
                           // + 4 = 10.
                           m_value += a[0].ToInt32() * a[1].ToInt32();
                           return Variant(m_value);
                       })
            .AddProperty(
                202, "Value", [this] { return Variant(m_value); }, [this](const Variant& v) { m_value = v.ToInt32(); })
            .AddProperty(203, "Name", [] { return Variant("counter"); })
            .AddMethod(204, "Fail", 0,
                       [](const DispatchTable::Args&) -> Variant { throw ComError(E_INVALIDARG, "cannot count 'x'"); });
    }

private:
    // Shared by Add and Value, so the calls in CallsByIdAndByName build on each other's results.
    int32_t m_value = 0;
};

// MakeDispParams stores arguments last first, so rgvarg[0] holds 3.0. PositionalArgument(k)
// returns the k-th argument in call order, and nullptr past the end.
TEST(DispatchTest, ArgumentsTravelLastFirst) {
    const DISPPARAMS params = MakeDispParams({Variant(1), Variant("two"), Variant(3.0)});
    ASSERT_EQ(params.rgvarg.size(), 3u);
    EXPECT_EQ(params.rgvarg[0], Variant(3.0));
    EXPECT_EQ(*PositionalArgument(params, 0), Variant(1));
    EXPECT_EQ(*PositionalArgument(params, 2), Variant(3.0));
    EXPECT_EQ(PositionalArgument(params, 3), nullptr);

    // Named arguments stand in front and are not positional.
    const DISPPARAMS withNamed{{Variant("named"), Variant("second"), Variant("first")}, {7}};
    EXPECT_EQ(*PositionalArgument(withNamed, 0), Variant("first"));
    EXPECT_EQ(*PositionalArgument(withNamed, 1), Variant("second"));
    EXPECT_EQ(PositionalArgument(withNamed, 2), nullptr);
}

TEST(DispatchTest, CallsByIdAndByName) {
    const ComPtr<IDispatch> counter = MakeCom<Counter>();
    EXPECT_EQ(DispInvoke(counter.Get(), 201, DISPATCH_METHOD, {Variant(2), Variant(3)}), Variant(6));
    EXPECT_EQ(GetDispId(counter.Get(), "aDD"), 201); // names match without case
    // Script callers often pass METHOD and PROPERTYGET together, and a method still runs. The text
    // "1" converts to the integer 1.
    EXPECT_EQ(
        DispInvokeByName(counter.Get(), "add", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Variant("1"), Variant(4)}),
        Variant(10));
    DispInvokeByName(counter.Get(), "Value", DISPATCH_PROPERTYPUT, {Variant(99)});
    EXPECT_EQ(DispInvokeByName(counter.Get(), "value", DISPATCH_PROPERTYGET), Variant(99));

    // A put may also carry its value as the one positional argument.
    Variant result;
    // A put passes its new value as the single positional argument here, with a result pointer
    // supplied anyway.
    EXPECT_EQ(counter->Invoke(202, DISPATCH_PROPERTYPUT, MakeDispParams({Variant(5)}), &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(DispInvoke(counter.Get(), 202, DISPATCH_PROPERTYGET), Variant(5));
}

TEST(DispatchTest, RefusedCalls) {
    const ComPtr<IDispatch> counter = MakeCom<Counter>();
    struct Case {
        DISPID id;
        uint16_t flags;
        std::vector<Variant> args;
        HRESULT expected;
    };
    // The cases cover an unknown id, a put on a member without a setter, a method called as
    // property and the reverse, and wrong argument counts: Add needs 2, a getter takes none, and a
    // put needs 1.
    const Case cases[] = {
        {999, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
        {203, DISPATCH_PROPERTYPUT, {Variant("x")}, DISP_E_MEMBERNOTFOUND}, // read-only
        {201, DISPATCH_PROPERTYPUT, {Variant(1)}, DISP_E_MEMBERNOTFOUND},   // a method has no put
        {202, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},                  // a property is no method
        {201, DISPATCH_METHOD, {Variant(1)}, DISP_E_BADPARAMCOUNT},
        {203, DISPATCH_PROPERTYGET, {Variant(1)}, DISP_E_BADPARAMCOUNT},
        {202, DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Preset so the check below can show that a refused call leaves the result unchanged.
        Variant result("untouched");
        EXPECT_EQ(counter->Invoke(c.id, c.flags, MakeDispParams(c.args), &result, nullptr, nullptr), c.expected);
        EXPECT_EQ(result, Variant("untouched"));
    }

    const std::string names[] = {"Add", "Nope"};
    DISPID ids[2] = {0, 0};
    // Known names still get their ids, unknown ones get DISPID_UNKNOWN, and the call as a whole
    // reports DISP_E_UNKNOWNNAME.
    EXPECT_EQ(counter->GetIDsOfNames(names, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 201);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    // An id buffer shorter than the name list is refused with E_INVALIDARG.
    EXPECT_EQ(counter->GetIDsOfNames(names, std::span(ids, 1)), E_INVALIDARG);
}

TEST(DispatchTest, MemberErrorBecomesExceptionInfo) {
    const ComPtr<IDispatch> counter = MakeCom<Counter>();
    EXCEPINFO excep;
    // The result pointer may be null. The thrown code goes into scode, the member name into
    // source, and the message into description. The message can also be read back through
    // TakeErrorInfoText.
    EXPECT_EQ(counter->Invoke(204, DISPATCH_METHOD, {}, nullptr, &excep, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_INVALIDARG);
    EXPECT_EQ(excep.source, "Fail");
    EXPECT_EQ(excep.description, "cannot count 'x'");
    EXPECT_EQ(TakeErrorInfoText(), "cannot count 'x'");

    // The caller helpers raise it again with the member named.
    try {
        DispInvokeByName(counter.Get(), "Fail", DISPATCH_METHOD);
        FAIL() << "no error raised";
    } catch (const ComError& e) {
        EXPECT_EQ(e.Code(), E_INVALIDARG);
        // The helper puts "member 'Fail': " in front of the member's own message and keeps its
        // code.
        EXPECT_STREQ(e.what(), "member 'Fail': cannot count 'x'");
    }
    // An unknown name and a null object both throw ComError instead of returning a code.
    EXPECT_THROW(DispInvokeByName(counter.Get(), "Missing", DISPATCH_METHOD), ComError);
    EXPECT_THROW(DispInvoke(nullptr, 1, DISPATCH_METHOD), ComError);
}

} // namespace
} // namespace ovra
