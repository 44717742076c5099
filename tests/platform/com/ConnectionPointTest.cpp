/*
 * Tests the connection point that a source object offers through its container: looking points up
 * by interface id, handing out cookies on Advise, dropping sinks on Unadvise, and firing events to
 * the sinks. Source delegates lookup to a ConnectionPoints collection that holds one point for
 * kTestEventsIid. RecordingSink objects log every call they receive, so each test can check which
 * sinks got which event and with what arguments. The last tests expect two things of Fire: a sink
 * that unadvises itself stays alive through its own call, and a sink advised during a fire waits
 * for the next one.
 */
#include "platform/com/ConnectionPoint.h"
#include "tests/platform/com/TestObjects.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using test::kTestEventsIid;
using test::RecordingSink;

// A second interface id that no point in Source serves and that RecordingSink does not answer, so
// it drives the refusal cases.
constexpr IID kOtherEventsIid = MakeGuid("{6A1F0002-0000-4000-8000-000000000002}");

// An object that fires test events, as a page element or browser does.
class Source final : public ComObject<IConnectionPointContainer> {
public:
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override { return m_points.Find(iid, point); }

private:
    // FindConnectionPoint only searches this collection, so a point is found only if it was added
    // here.
    ConnectionPoints m_points;

public:
    const ComPtr<ConnectionPoint> events = m_points.Add(kTestEventsIid); // after m_points, which it needs
};

// Pairs a sink with the cookie its Advise returned. The cookie starts at 0, which the tests expect
// never to be a real cookie, so 0 also means "not advised yet".
struct Connected {
    ComPtr<RecordingSink> sink = MakeCom<RecordingSink>();
    uint32_t cookie = 0;
};

// Passes the sink's identity rather than its IDispatch, so the point must query the sink for the
// event interface itself. EXPECT rather than ASSERT lets a failed Advise still return, with cookie
// 0.
Connected Advise(IConnectionPoint* point) {
    Connected c;
    EXPECT_EQ(point->Advise(c.sink->Identity(), &c.cookie), S_OK);
    return c;
}

TEST(ConnectionPointTest, ContainerFindsItsPoints) {
    const auto source = MakeCom<Source>();
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(source->FindConnectionPoint(kTestEventsIid, point.Put()), S_OK);
    EXPECT_EQ(point.Get(), source->events.Get());
    // A miss returns CONNECT_E_NOCONNECTION, and the next line expects point to be empty even
    // though it held the earlier result.
    EXPECT_EQ(source->FindConnectionPoint(kOtherEventsIid, point.Put()), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(point);
    EXPECT_EQ(source->FindConnectionPoint(kTestEventsIid, nullptr), E_POINTER);
}

TEST(ConnectionPointTest, CookiesAreDistinctAndUnadviseOnce) {
    const auto source = MakeCom<Source>();
    auto a = Advise(source->events.Get());
    auto b = Advise(source->events.Get());
    EXPECT_NE(a.cookie, 0u);
    EXPECT_NE(a.cookie, b.cookie);
    EXPECT_EQ(source->events->SinkCount(), 2u);
    EXPECT_EQ(source->events->Unadvise(a.cookie), S_OK);
    // Each cookie can be unadvised only once; a second try fails the same way as a cookie that was
    // never issued.
    EXPECT_EQ(source->events->Unadvise(a.cookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(source->events->Unadvise(12345), CONNECT_E_NOCONNECTION);
    // A cookie is not handed out again after its connection ended.
    auto c = Advise(source->events.Get());
    EXPECT_NE(c.cookie, a.cookie);
    // The count is 2 again because b and c are connected.
    EXPECT_EQ(source->events->SinkCount(), 2u);
}

TEST(ConnectionPointTest, RefusesSinkWithoutTheEventInterface) {
    const auto sink = MakeCom<RecordingSink>(); // answers only kTestEventsIid
    uint32_t cookie = 99;
    const auto point = MakeCom<ConnectionPoint>(kOtherEventsIid);
    // RecordingSink answers only kTestEventsIid, so asking it for kOtherEventsIid fails, and the
    // next line expects the cookie reset from 99 to 0.
    EXPECT_EQ(point->Advise(sink->Identity(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(point->Advise(sink->Identity(), nullptr), E_POINTER);
    EXPECT_EQ(point->SinkCount(), 0u);
}

TEST(ConnectionPointTest, EventsReachEverySinkWithTheirArguments) {
    const auto source = MakeCom<Source>();
    auto a = Advise(source->events.Get());
    auto b = Advise(source->events.Get());
    // Fire returns how many sinks it reached. MakeDispParams takes the arguments in call order,
    // and each sink reads them back in that order.
    EXPECT_EQ(source->events->Fire(259, MakeDispParams({Variant("browser"), Variant("http://x/")})), 2u);
    for (const auto* sink : {a.sink.Get(), b.sink.Get()}) {
        ASSERT_EQ(sink->calls.size(), 1u);
        EXPECT_EQ(sink->calls[0].id, 259);
        EXPECT_EQ(sink->calls[0].args, (std::vector<Variant>{Variant("browser"), Variant("http://x/")}));
    }
    EXPECT_EQ(source->events->Unadvise(a.cookie), S_OK);
    // Once a is gone, only b gets event 253, which leaves a with 1 call and b with 2.
    EXPECT_EQ(source->events->Fire(253, {}), 1u);
    EXPECT_EQ(a.sink->calls.size(), 1u);
    EXPECT_EQ(b.sink->calls.size(), 2u);
}

TEST(ConnectionPointTest, SinkUnadvisingDuringTheCall) {
    const auto source = MakeCom<Source>();
    auto first = Advise(source->events.Get());
    auto second = Advise(source->events.Get());
    auto third = Advise(source->events.Get());
    // The first sink cuts itself and the third one; the point's references to both go at once.
    first.sink->onEvent = [&] {
        EXPECT_EQ(source->events->Unadvise(first.cookie), S_OK);
        EXPECT_EQ(source->events->Unadvise(third.cookie), S_OK);
    };
    first.sink.Reset(); // only the point holds the first sink now: it must survive its own Unadvise
    // First and second are reached, so the count is 2. Third was unadvised by first before its
    // turn came, so it gets nothing, and only second stays connected.
    EXPECT_EQ(source->events->Fire(1007, {}), 2u);
    EXPECT_EQ(second.sink->calls.size(), 1u);
    EXPECT_TRUE(third.sink->calls.empty());
    EXPECT_EQ(source->events->SinkCount(), 1u);

    // A sink advised during a call gets the next event, not the running one.
    Connected late;
    second.sink->onEvent = [&] {
        // Advises only on the first event; without the guard every later event would add another
        // sink.
        if (!late.cookie)
            late = Advise(source->events.Get());
    };
    // Late is advised inside second's call but is not reached by that same fire, so the count
    // stays 1.
    EXPECT_EQ(source->events->Fire(1007, {}), 1u);
    EXPECT_TRUE(late.sink->calls.empty());
    // The next fire reaches both second and late.
    EXPECT_EQ(source->events->Fire(1007, {}), 2u);
    EXPECT_EQ(late.sink->calls.size(), 1u);
}

TEST(ConnectionPointTest, PointHoldsSinkUntilUnadvised) {
    const auto point = MakeCom<ConnectionPoint>(kTestEventsIid);
    // Counts live module objects. The sink's own ComPtr ends with the block, yet the count stays
    // one higher because the point still holds the sink. Unadvise releases that last reference.
    const long before = ModuleObjectCount();
    uint32_t cookie = 0;
    {
        const auto sink = MakeCom<RecordingSink>();
        ASSERT_EQ(point->Advise(sink->Identity(), &cookie), S_OK);
    }
    EXPECT_EQ(ModuleObjectCount(), before + 1);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(ModuleObjectCount(), before);
}

} // namespace
} // namespace ovra
