#pragma once
// Small COM objects shared by the COM tests: a dispatch object with a member table, and an event sink that
// records what reaches it.

#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchTable.h"

#include <functional>
#include <vector>

namespace ovra::test {

inline constexpr IID kTestEventsIid = MakeGuid("{6A1F0002-0000-4000-8000-000000000001}");

// Records each event call; an optional action runs inside the call.
class RecordingSink final : public ComObject<IDispatch> {
public:
    struct Call {
        DISPID id;
        std::vector<Variant> args; // call order
    };

    HRESULT GetIDsOfNames(std::span<const std::string>, std::span<DISPID>) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, uint16_t, const DISPPARAMS& params, Variant*, EXCEPINFO*, uint32_t*) override {
        Call call{id, {}};
        for (size_t k = 0; const Variant* arg = PositionalArgument(params, k); ++k)
            call.args.push_back(*arg);
        calls.push_back(std::move(call));
        if (onEvent)
            onEvent();
        return S_OK;
    }

    std::vector<Call> calls;
    std::function<void()> onEvent;

protected:
    void* QueryOtherInterface(const IID& iid) override {
        return iid == kTestEventsIid ? static_cast<IDispatch*>(this) : nullptr;
    }
};

} // namespace ovra::test
