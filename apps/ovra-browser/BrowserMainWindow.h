#pragma once
// The browser as a window: an address bar with the command-bar buttons, the View menu of the toolbars and
// explorer bars, the band area for the tool bands, the explorer-bar area and the page. The page is shown as the page model's markup (live values included);
// the add-on's windows live in the band and bar areas.

#include "platform/host/BrowserHost.h"

#include <QMainWindow>

class QLineEdit;
class QTextBrowser;
class QToolBar;

namespace ovra {

class BrowserAreas;

class BrowserMainWindow : public QMainWindow {
public:
    BrowserMainWindow();
    void Open(const std::string& address);

private:
    void ProcessPending();
    void Refresh();

    BrowserAreas* m_areas = nullptr; // before the host: the host reports band changes from its start
    BrowserHost m_host;
    BrowserWindow& m_window;
    QLineEdit* m_address;
    QToolBar* m_commandBar;
    QTextBrowser* m_page;
};

} // namespace ovra
