/*
 * Tests ComObject, which implements IUnknown for a class from the interfaces it lists.
 * QueryInterface answers each listed interface and every interface up its Base chain, sends other
 * ids to QueryOtherInterface, and returns one IUnknown identity from any of them. ComPtr copy,
 * move, Detach and Attach keep the reference count exact, and the last Release destroys the object
 * and lowers ModuleObjectCount. GuardedCall turns exceptions into HRESULTs and keeps their message
 * for TakeErrorInfoText.
 */
#include "platform/com/ComObject.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// Each interface gives its kIid and names, as Base, the interface it extends, so an object listing
// only the derived one also answers the parent's id.
struct IShape : IUnknown {
    static constexpr IID kIid = MakeGuid("{6A1F0001-0000-4000-8000-000000000001}");
    using Base = IUnknown;
    virtual int Corners() = 0;
};
// Extends IShape, so an object answering it answers IShape too.
struct IColoredShape : IShape {
    static constexpr IID kIid = MakeGuid("{6A1F0001-0000-4000-8000-000000000002}");
    using Base = IShape;
    virtual int Color() = 0;
};
struct IUnrelated : IUnknown {
    static constexpr IID kIid = MakeGuid("{6A1F0001-0000-4000-8000-000000000003}");
    using Base = IUnknown;
};
// kExtraIid belongs to no interface; only Square's QueryOtherInterface answers it.
constexpr IID kExtraIid = MakeGuid("{6A1F0001-0000-4000-8000-000000000004}");

// Only IColoredShape and IDispatch are listed; IShape and IUnknown are reached through Base.
class Square final : public ComObject<IColoredShape, IDispatch> {
public:
    // The flag lets a test see destruction after the object is gone, so it must outlive the
    // object.
    explicit Square(bool* destroyed) : m_destroyed(destroyed) {}
    ~Square() override { *m_destroyed = true; }
    int Corners() override { return 4; }
    int Color() override { return 7; }
    HRESULT GetIDsOfNames(std::span<const std::string>, std::span<DISPID>) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, uint16_t, const DISPPARAMS&, Variant*, EXCEPINFO*, uint32_t*) override { return E_NOTIMPL; }

protected:
    // Answered with the IDispatch, the way an event sink answers its event ids.
    void* QueryOtherInterface(const IID& iid) override {
        // Any other id returns nullptr, which QueryInterface reports as E_NOINTERFACE.
        return iid == kExtraIid ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    bool* m_destroyed;
};

TEST(ComObjectTest, QueryInterfaceFollowsTheIdentityRules) {
    bool destroyed = false;
    auto square = MakeCom<Square>(&destroyed);
    const ComPtr<IShape> shape = square;
    const auto dispatch = shape.As<IDispatch>();
    ASSERT_TRUE(dispatch);
    // Every interface of the object answers every other, and IUnknown is the same pointer from each.
    EXPECT_EQ(dispatch.As<IColoredShape>().Get(), square.Get());
    EXPECT_EQ(IdentityOf(dispatch.Get()), IdentityOf(shape.Get()));
    EXPECT_EQ(IdentityOf(dispatch.Get()).Get(), square->Identity());
    EXPECT_TRUE(SameObject(dispatch.Get(), shape.Get()));
    EXPECT_EQ(dispatch.As<IShape>()->Corners(), 4);
    EXPECT_EQ(shape.As<IUnknown>().As<IDispatch>(), dispatch);
    // The extra id is answered with the dispatch interface.
    ComPtr<IDispatch> extra;
    EXPECT_EQ(square->QueryInterface(kExtraIid, extra.PutVoid()), S_OK);
    EXPECT_EQ(extra, dispatch);
}

TEST(ComObjectTest, RefusedInterfaceLeavesNullAndNoReference) {
    bool destroyed = false;
    auto square = MakeCom<Square>(&destroyed);
    // The out pointer starts non-null so that the test can see the refusal clear it.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(square->QueryInterface(IUnrelated::kIid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(square->QueryInterface(IUnrelated::kIid, nullptr), E_POINTER);
    ComPtr<IUnrelated> unrelated;
    EXPECT_EQ(square.As(unrelated), E_NOINTERFACE);
    EXPECT_FALSE(unrelated);
    // The refused queries took no reference: the count is square's one plus this AddRef.
    EXPECT_EQ(square->AddRef(), 2u); // only our pointer's reference and this one
    EXPECT_EQ(square->Release(), 1u);
    ComPtr<IShape> empty;
    // As on an empty pointer gives E_POINTER, and SameObject with a null pointer is false.
    EXPECT_EQ(empty.As(unrelated), E_POINTER);
    EXPECT_FALSE(SameObject(empty.Get(), square.Get()));
}

TEST(ComObjectTest, LastReleaseDestroysTheObject) {
    bool destroyed = false;
    const long before = ModuleObjectCount();
    {
        auto square = MakeCom<Square>(&destroyed);
        EXPECT_EQ(ModuleObjectCount(), before + 1);
        ComPtr<IShape> copy = square;
        // A move hands the reference over instead of adding one, leaving the source empty.
        ComPtr<IShape> moved = std::move(copy);
        EXPECT_FALSE(copy);
        square.Reset();
        EXPECT_FALSE(destroyed);
        // Detach gives up the reference without releasing it, so the object lives on. Attach
        // adopts it without AddRef, so the release at the end of this block is the last one.
        IShape* raw = moved.Detach();
        EXPECT_FALSE(destroyed);
        auto adopted = ComPtr<IShape>::Attach(raw); // takes over the detached reference
        EXPECT_EQ(adopted->Corners(), 4);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ModuleObjectCount(), before);
}

TEST(ComErrorTest, GuardTurnsExceptionsIntoCodesAndKeepsTheMessage) {
    EXPECT_EQ(GuardedCall([] {}), S_OK);
    EXPECT_EQ(GuardedCall([] { return S_FALSE; }), S_FALSE);
    EXPECT_EQ(GuardedCall([] { throw ComError(E_INVALIDARG, "bad field 'x'"); }), E_INVALIDARG);
    EXPECT_EQ(TakeErrorInfoText(), "bad field 'x'");
    EXPECT_EQ(TakeErrorInfoText(), ""); // taken once
    // Standard exceptions give E_FAIL and keep what() as the text, while anything else thrown
    // gives E_UNEXPECTED.
    EXPECT_EQ(GuardedCall([]() -> HRESULT { throw std::runtime_error("cannot open profile 'Home'"); }), E_FAIL);
    EXPECT_EQ(TakeErrorInfoText(), "cannot open profile 'Home'");
    EXPECT_EQ(GuardedCall([] { throw 42; }), E_UNEXPECTED);
    // For a failure code, CheckHr throws with its message followed by the code in hex and its
    // name.
    EXPECT_EQ(GuardedCall([] { CheckHr(E_NOINTERFACE, "asking the page for its window"); }), E_NOINTERFACE);
    EXPECT_EQ(TakeErrorInfoText(), "asking the page for its window: 0x80004002 (E_NOINTERFACE)");
}

} // namespace
} // namespace ovra
