#include "apps/ovra-browser/WindowPicture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdlib>
#include <iostream>

namespace ovra {

namespace {

// The action of a menu named by its text without "&".
QAction* FindMenuAction(const QList<QAction*>& actions, const QString& title)
{
    for (QAction* action : actions) {
        if (action->menu() && action->text().remove('&') == title) return action;
    }
    return nullptr;
}

// Opens the menus of the path one under the other and draws each where it stands over the window.
void DrawMenus(QMainWindow& window, QPixmap& picture, const QStringList& path)
{
    QPainter painter(&picture);
    QList<QAction*> actions = window.menuBar()->actions();
    QPoint at = window.menuBar()->mapTo(&window, QPoint(0, window.menuBar()->height()));
    for (const QString& title : path) {
        QAction* action = FindMenuAction(actions, title);
        if (!action) {
            std::cerr << "ovra-browser: no menu " << title.toStdString() << "\n";
            return;
        }
        QMenu* menu = action->menu();
        if (const QRect item = window.menuBar()->actionGeometry(action); item.isValid())
            at = window.menuBar()->mapTo(&window, item.bottomLeft());
        emit menu->aboutToShow();
        menu->adjustSize();
        menu->ensurePolished();
        const QPixmap open = menu->grab();
        painter.drawPixmap(at, open);
        actions = menu->actions();
        // A sub-menu opens beside its entry.
        if (const auto next = path.indexOf(title) + 1; next < path.size()) {
            if (QAction* sub = FindMenuAction(actions, path[next])) at += menu->actionGeometry(sub).topRight();
        }
    }
}

// The window with the pop-up open now drawn where it stands; the pop-up is closed after.
QPixmap WindowWithPopup(QMainWindow& window)
{
    QPixmap picture = window.grab();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        popup->close();
    }
    return picture;
}

void Save(const QPixmap& picture, const QString& target)
{
    if (!picture.save(target)) std::cerr << "ovra-browser: cannot write " << target.toStdString() << "\n";
    QApplication::exit(picture.isNull() ? 1 : 0);
}

} // namespace

void ScheduleWindowPicture(QMainWindow& window)
{
    const char* file = std::getenv("OVRA_SCREENSHOT");
    if (!file) return;
    const QString target = QString::fromLocal8Bit(file);
    const QStringList menus = QString::fromLocal8Bit(std::getenv("OVRA_SCREENSHOT_MENU")).split('>', Qt::SkipEmptyParts);
    // With OVRA_SCREENSHOT_CLICK naming a button (by its object name, "arrow110" for the toolbar's profile
    // arrow), the button is clicked and the window drawn with the pop-up that the click opened.
    const QString click = QString::fromLocal8Bit(std::getenv("OVRA_SCREENSHOT_CLICK"));
    // Late enough for the first page and the bands to be laid out.
    QTimer::singleShot(500, &window, [&window, target, menus, click] {
        if (!click.isEmpty()) {
            auto* button = window.findChild<QAbstractButton*>(click);
            auto* action = button ? nullptr : window.findChild<QAction*>(click);
            if (!button && !action) {
                std::cerr << "ovra-browser: no button " << click.toStdString() << "\n";
                QApplication::exit(1);
                return;
            }
            // The pop-up runs its own loop inside the click: the picture is taken from there.
            QTimer::singleShot(200, &window, [&window, target] { Save(WindowWithPopup(window), target); });
            if (button)
                button->click();
            else
                action->trigger();
            return;
        }
        QPixmap picture = window.grab();
        if (!menus.isEmpty()) DrawMenus(window, picture, menus);
        if (!picture.save(target)) std::cerr << "ovra-browser: cannot write " << target.toStdString() << "\n";
        QApplication::exit(picture.isNull() ? 1 : 0);
    });
}

} // namespace ovra
