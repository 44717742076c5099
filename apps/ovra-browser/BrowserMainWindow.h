#pragma once
// The browser as a window: an address bar with the command-bar buttons, a menu of the explorer bars, the
// band area for the tool bands, the explorer-bar area and the page, shown by the real browser engine and
// mirrored into the window's page model. The page's context menu carries the add-on's entries; the add-on's
// windows live in the band and bar areas.

#include "platform/host/BrowserHost.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolBar;

namespace ovra {

class LivePage;

class BrowserMainWindow : public QMainWindow {
public:
    BrowserMainWindow();
    ~BrowserMainWindow() override;
    void Open(const std::string& address);

private:
    void ProcessPending();
    void Refresh();
    void ShowContextMenu(const QPoint& at);

    BrowserHost m_host;
    BrowserWindow& m_window;
    QLineEdit* m_address;
    QToolBar* m_commandBar;
    QLabel* m_bandArea;
    QListWidget* m_barArea;
    std::unique_ptr<LivePage> m_live;
    QWidget* m_page;
};

} // namespace ovra
