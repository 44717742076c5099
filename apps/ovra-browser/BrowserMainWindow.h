#pragma once
// The browser as a window: an address bar with the command-bar buttons, the View menu of the toolbars and
// explorer bars, the band area for the tool bands, the explorer-bar area and the page, shown by the real
// browser engine and mirrored into the window's page model. The page's context menu carries the add-on's
// entries; the add-on's windows live in the band and bar areas.

#include "platform/host/BrowserHost.h"

#include <QMainWindow>

#include <memory>

class QLineEdit;
class QToolBar;

namespace ovra {

class BrowserAreas;
class LiveEngine;

class BrowserMainWindow : public QMainWindow {
public:
    BrowserMainWindow();
    ~BrowserMainWindow() override;
    void Open(const std::string& address);
    // The page asked for is loaded and shown, and what the add-on changed on it has reached it.
    [[nodiscard]] bool PageShown() const;

private:
    void ProcessPending();
    void Refresh();
    void ShowContextMenu(const QPoint& at);

    BrowserAreas* m_areas = nullptr; // before the host: the host reports band changes from its start
    BrowserHost m_host;
    BrowserWindow& m_window;
    QLineEdit* m_address;
    QToolBar* m_commandBar;
    std::unique_ptr<LiveEngine> m_live;
    QWidget* m_page;
};

} // namespace ovra
