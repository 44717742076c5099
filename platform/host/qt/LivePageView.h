#pragma once
// The widget that shows a live page in a browser window. Its context menu is the window's own (the add-on's
// entries), asked for with the position the user right-clicked at.

#include <QPoint>

#include <functional>
#include <string>

class QWidget;

namespace ovra {

class LivePage;

[[nodiscard]] QWidget* CreateLivePageView(LivePage& page, std::function<void(const QPoint& globalPosition)> contextMenu,
                                          QWidget* parent = nullptr);

// Draws the live page as a view of `width` x `height` shows it into a PNG file; false when it cannot be written.
bool SaveLivePagePicture(LivePage& page, const std::string& file, int width, int height);

} // namespace ovra
