#pragma once
// A page field for drag tests: takes text drops as a copy and notes what arrived, what DraggedKey said while
// the drag was over it and at the drop, and how often the drag left it.

#include "browser/dragdrop/DraggedKey.h"
#include "platform/com/ComObject.h"
#include "platform/com/DataTransfer.h"

#include <optional>
#include <string>

namespace ovra::test {

class RecordingField final : public ComObject<IDropTarget> {
public:
    HRESULT DragEnter(IDataObject*, uint32_t, POINTL, uint32_t* effect) override {
        keyOnEnter = DraggedKey();
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragOver(uint32_t, POINTL, uint32_t* effect) override {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragLeave() override {
        ++left;
        return S_OK;
    }
    HRESULT Drop(IDataObject* data, uint32_t, POINTL, uint32_t* effect) override {
        keyOnDrop = DraggedKey();
        dropped = ReadTextData(data);
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }

    std::string keyOnEnter;
    std::string keyOnDrop;
    std::optional<std::string> dropped;
    int left = 0;
};

} // namespace ovra::test
