/*
 * Tests ClassFactory, which wraps a creator function. Each CreateInstance call builds a new object
 * and hands out the requested interface, with the caller holding the only reference. Asking for
 * aggregation, an interface the object does not answer, or passing a null out pointer each returns
 * its own code; the first two also clear the out pointer and leave no object alive. An exception
 * from the creator becomes its code, with the message kept for TakeErrorInfoText, and LockServer
 * raises and lowers the module lock count.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/ComError.h"
#include "tests/platform/com/TestObjects.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

using test::RecordingSink;

TEST(ClassFactoryTest, CreatesNewObjectsAskedForAnInterface) {
    const auto factory = MakeCom<ClassFactory>(CreatorOf<RecordingSink>());
    ComPtr<IDispatch> a;
    ComPtr<IDispatch> b;
    EXPECT_EQ(factory->CreateInstance(nullptr, IDispatch::kIid, a.PutVoid()), S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, IDispatch::kIid, b.PutVoid()), S_OK);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(SameObject(a.Get(), b.Get()));
    // AddRef then Release returning 1 shows that the factory kept no reference of its own.
    a->AddRef();
    EXPECT_EQ(a->Release(), 1u); // the caller holds the only reference
}

TEST(ClassFactoryTest, RefusalsLeaveNoObject) {
    const long before = ModuleObjectCount();
    const auto factory = MakeCom<ClassFactory>(CreatorOf<RecordingSink>());
    const auto outer = MakeCom<RecordingSink>();
    // The out pointer starts non-null so that the test can see the factory clear it.
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(factory->CreateInstance(outer->Identity(), IDispatch::kIid, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IClassFactory::kIid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IDispatch::kIid, nullptr), E_POINTER);
    // Only the outer sink counts. The object built for the refused IClassFactory request was
    // destroyed, and the factory itself is not counted.
    EXPECT_EQ(ModuleObjectCount(), before + 1); // the outer object; the refused one is gone, factories do not count
}

TEST(ClassFactoryTest, CreatorErrorBecomesCodeWithMessage) {
    const auto factory =
        MakeCom<ClassFactory>([]() -> ComPtr<IUnknown> { throw ComError(E_OUTOFMEMORY, "no room for the band"); });
    void* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IDispatch::kIid, &object), E_OUTOFMEMORY);
    EXPECT_EQ(TakeErrorInfoText(), "no room for the band");
    // A creator that returns an empty pointer without throwing gives E_UNEXPECTED.
    const auto empty = MakeCom<ClassFactory>([] { return ComPtr<IUnknown>(); });
    EXPECT_EQ(empty->CreateInstance(nullptr, IDispatch::kIid, &object), E_UNEXPECTED);
}

TEST(ClassFactoryTest, LockServerCountsLocks) {
    const auto factory = MakeCom<ClassFactory>(CreatorOf<RecordingSink>());
    const long before = ModuleLockCount();
    EXPECT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(ModuleLockCount(), before + 1);
    EXPECT_EQ(factory->LockServer(false), S_OK);
    EXPECT_EQ(ModuleLockCount(), before);
}

} // namespace
} // namespace ovra
