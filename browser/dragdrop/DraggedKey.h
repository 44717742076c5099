#pragma once
// DraggedKey: the profile key whose value is being dragged out of the Linking bar. Process-wide, because the
// page that takes the drop may belong to another browser window. It is set only while such a drag is under
// way, so a drop that arrives while it is empty (a generated password, a saved field value) is plain text and
// never a link.

#include <string>

namespace ovra {

[[nodiscard]] std::string DraggedKey();
void SetDraggedKey(std::string key);

// Sets DraggedKey for the scope of one drag and empties it on every way out (drop, cancel, failure, exception).
class DraggedKeyScope {
public:
    explicit DraggedKeyScope(std::string key) { SetDraggedKey(std::move(key)); }
    ~DraggedKeyScope() { SetDraggedKey({}); }
    DraggedKeyScope(const DraggedKeyScope&) = delete;
    DraggedKeyScope& operator=(const DraggedKeyScope&) = delete;
};

} // namespace ovra
