#pragma once
// An owner window as the logic passes it around: opaque here, a QWidget inside platform/ui/qt.

namespace ovra {

struct NativeWindow;

} // namespace ovra
