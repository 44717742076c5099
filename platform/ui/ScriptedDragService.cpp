/*
 * Plays queued drag scripts in place of a mouse-driven drag loop. Loop is installed as the drag
 * service for the lifetime of the ScriptedDragService. Queue and Finished share Loop's mutex with
 * the drag itself, which runs in DoDragDrop. Each drag takes the next script, asks the drop source
 * and the target in the same order as a real loop, and records the outcome.
 */
#include "platform/ui/ScriptedDragService.h"

#include <deque>
#include <mutex>
#include <stdexcept>

namespace ovra {

class ScriptedDragService::Loop final : public DragService {
public:
    HRESULT DoDragDrop(IDataObject* data, IDropSource* source, uint32_t okEffects, uint32_t* effect) override {
        FinishedDrag finished;
        // The offered text is read before the script runs.
        finished.text = ReadTextData(data);
        finished.okEffects = okEffects;
        const ScriptedDrag script = Next();
        // On an exception the drag is still recorded, with E_UNEXPECTED and the effect left at
        // none, and is then rethrown to the caller.
        try {
            finished.result = Play(script, data, source, okEffects, *effect, finished.feedbacks);
        } catch (...) {
            finished.result = E_UNEXPECTED;
            Record(finished);
            throw;
        }
        // Play writes *effect only when the target accepts a drop. Otherwise this records whatever
        // value the caller passed in.
        finished.effect = *effect;
        Record(finished);
        return finished.result;
    }

    // Read under the lock because MoveCursor writes the cursor during a drag.
    POINTL CursorPos() const override {
        std::lock_guard lock(mutex);
        return cursor;
    }

    mutable std::mutex mutex;
    std::deque<ScriptedDrag> scripts;
    std::vector<FinishedDrag> finished;
    POINTL cursor{};

private:
    ScriptedDrag Next() {
        std::lock_guard lock(mutex);
        // An empty queue gives the default script: the button is released at (200, 150) with no
        // target.
        if (scripts.empty())
            return {};
        ScriptedDrag script = std::move(scripts.front());
        scripts.pop_front();
        return script;
    }

    void Record(const FinishedDrag& drag) {
        std::lock_guard lock(mutex);
        finished.push_back(drag);
    }

    void MoveCursor(POINTL to) {
        std::lock_guard lock(mutex);
        cursor = to;
    }

    HRESULT Play(const ScriptedDrag& script, IDataObject* data, IDropSource* source, uint32_t okEffects,
                 uint32_t& effect, int& feedbacks) {
        if (script.end == DragEnd::OutOfMemory)
            return E_OUTOFMEMORY;
        if (script.end == DragEnd::Throw)
            throw std::runtime_error("the drag loop failed");
        // A ReleaseButton script ignores its target, so nothing is entered or dropped.
        IDropTarget* target = script.end == DragEnd::ReleaseButton ? nullptr : script.target.Get();
        bool entered = false;
        HRESULT hr = source->QueryContinueDrag(false, script.keyState);
        if (hr == S_OK) {
            MoveCursor(script.cursor);
            // The target may narrow the offered effects; a missing or refusing target leaves none.
            uint32_t over = okEffects;
            if (target && target->DragEnter(data, script.keyState, script.cursor, &over) == S_OK)
                entered = true;
            else
                over = DROPEFFECT_NONE;
            (void)source->GiveFeedback(over & okEffects);
            ++feedbacks;
            // Escape asks with the Escape flag and the held keys. Any other end asks with no
            // button held, which a typical source answers with a drop.
            hr = script.end == DragEnd::Escape ? source->QueryContinueDrag(true, script.keyState)
                                               : source->QueryContinueDrag(false, 0);
        }
        // A drop that the source reports before the target was entered returns DRAGDROP_S_DROP
        // with the effect untouched.
        if (hr == DRAGDROP_S_DROP) {
            if (entered) {
                uint32_t dropped = okEffects;
                // The drop gets key state 0. Its effect is masked by the offered ones: offering
                // copy and move, an answer of copy and link keeps copy.
                if (target->Drop(data, 0, script.cursor, &dropped) == S_OK)
                    effect = dropped & okEffects;
            }
            return DRAGDROP_S_DROP;
        }
        if (entered)
            (void)target->DragLeave();
        // A source that still answers S_OK ends the drag as a cancel. Any other answer, an error
        // included, is returned as it is.
        return hr == S_OK ? DRAGDROP_S_CANCEL : hr;
    }
};

ScriptedDragService::ScriptedDragService() : m_loop(std::make_shared<Loop>()) {
    m_previous = SetDragService(m_loop);
}

ScriptedDragService::~ScriptedDragService() {
    SetDragService(m_previous);
}

void ScriptedDragService::Queue(ScriptedDrag drag) {
    std::lock_guard lock(m_loop->mutex);
    m_loop->scripts.push_back(std::move(drag));
}

std::vector<FinishedDrag> ScriptedDragService::Finished() const {
    std::lock_guard lock(m_loop->mutex);
    return m_loop->finished;
}

} // namespace ovra
