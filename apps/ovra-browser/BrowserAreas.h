#pragma once
// The parts of the browser window where the add-on's objects live, read from the registry the way the
// browser reads it: the band area above the page (tool bands), the explorer-bar area beside it (one bar at
// a time, with its title), the View menu's "Toolbars" and "Explorer Bar" entries that open and close them
// through the host, and the command-bar buttons with their icons. The areas are the windows the host made
// for them, so a band or bar made as a child of its site's window appears inside; each area takes its size
// from what the bands it shows answer to GetBandInfo.

#include "platform/host/BrowserWindow.h"

#include <QObject>

class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace ovra {

class BrowserAreas : public QObject {
public:
    BrowserAreas(BrowserWindow& window, QObject* parent);

    [[nodiscard]] QWidget* BandArea() const { return m_bandArea; }
    [[nodiscard]] QWidget* BarArea() const { return m_barArea; }

    // View > Toolbars and View > Explorer Bar, their check marks following what the window shows.
    void AddViewMenu(QMenuBar* menuBar);
    // One button per command-bar extension, with its icon from the library that registered it.
    void AddCommandButtons(QToolBar* commandBar);

    // Shows, hides and sizes the areas by the window's bands and bars; run after each change.
    void Refresh();

protected:
    // A widget that a band makes with an area as its parent joins the area's layout.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillToolbarsMenu(QMenu* menu);
    void FillExplorerBarMenu(QMenu* menu);

    BrowserWindow& m_window;
    QWidget* m_bandArea; // the tool bands' widgets, side by side
    QWidget* m_barArea;  // the explorer bar's title and its widget
    QLabel* m_barTitle;
    QWidget* m_barContainer;
};

} // namespace ovra
