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
QAction* FindMenuAction(const QList<QAction*>& actions, const QString& title) {
    for (QAction* action : actions) {
        if (action->menu() && action->text().remove('&') == title)
            return action;
    }
    return nullptr;
}

// Opens the menus of the path one under the other and draws each where it stands over the window.
void DrawMenus(QMainWindow& window, QPixmap& picture, const QStringList& path) {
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
            if (QAction* sub = FindMenuAction(actions, path[next]))
                at += menu->actionGeometry(sub).topRight();
        }
    }
}

// The entry at the end of a menu path ("View>Explorer Bar>OvraScribe QuickForms"), its menus filled as on opening.
QAction* FindMenuEntry(QMainWindow& window, const QStringList& path) {
    QList<QAction*> actions = window.menuBar()->actions();
    for (const QString& title : path.mid(0, path.size() - 1)) {
        QAction* action = FindMenuAction(actions, title);
        if (!action)
            return nullptr;
        emit action->menu()->aboutToShow();
        actions = action->menu()->actions();
    }
    for (QAction* action : actions) {
        if (!action->menu() && action->text().remove('&') == path.last())
            return action;
    }
    return nullptr;
}

// The window with the pop-up open now drawn where it stands; the pop-up is closed after.
QPixmap WindowWithPopup(QMainWindow& window) {
    QPixmap picture = window.grab();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        popup->close();
    }
    return picture;
}

// Runs `then` once `ready` holds, looking every 50 ms; after 30 s it runs anyway, so that a page that never
// settles still gives its picture.
void WhenReady(QObject* owner, const std::function<bool()>& ready, const std::function<void()>& then, int looks = 600) {
    if (looks <= 0 || ready()) {
        then();
        return;
    }
    QTimer::singleShot(50, owner, [=] { WhenReady(owner, ready, then, looks - 1); });
}

void Save(const QPixmap& picture, const QString& target) {
    if (!picture.save(target))
        std::cerr << "ovra-browser: cannot write " << target.toStdString() << "\n";
    QApplication::exit(picture.isNull() ? 1 : 0);
}

} // namespace

void ScheduleWindowPicture(QMainWindow& window, std::function<bool()> pageShown) {
    const char* file = std::getenv("OVRA_SCREENSHOT");
    if (!file)
        return;
    const QString target = QString::fromLocal8Bit(file);
    const QStringList menus =
        QString::fromLocal8Bit(std::getenv("OVRA_SCREENSHOT_MENU")).split('>', Qt::SkipEmptyParts);
    // With OVRA_SCREENSHOT_CLICK naming a button (by its object name, "arrow110" for the toolbar's profile
    // arrow), the button is clicked and the window drawn with the pop-up that the click opened.
    const QString click = QString::fromLocal8Bit(std::getenv("OVRA_SCREENSHOT_CLICK"));
    // Once the page is shown, and late enough for the bands to be laid out and the page drawn.
    const auto act = [&window, target, menus, click, pageShown] {
        if (!click.isEmpty()) {
            auto* button = window.findChild<QAbstractButton*>(click);
            auto* action = button                ? nullptr
                           : click.contains('>') ? FindMenuEntry(window, click.split('>', Qt::SkipEmptyParts))
                                                 : window.findChild<QAction*>(click);
            if (!button && !action) {
                std::cerr << "ovra-browser: no button " << click.toStdString() << "\n";
                QApplication::exit(1);
                return;
            }
            // The pop-up runs its own loop inside the click: the picture is taken from there, once what the
            // click changed on the page has reached it and been drawn.
            QTimer::singleShot(200, &window, [&window, target, pageShown] {
                WhenReady(&window, pageShown, [&window, target] {
                    QTimer::singleShot(200, &window, [&window, target] { Save(WindowWithPopup(window), target); });
                });
            });
            if (button)
                button->click();
            else
                action->trigger();
            return;
        }
        QPixmap picture = window.grab();
        if (!menus.isEmpty())
            DrawMenus(window, picture, menus);
        if (!picture.save(target))
            std::cerr << "ovra-browser: cannot write " << target.toStdString() << "\n";
        QApplication::exit(picture.isNull() ? 1 : 0);
    };
    QTimer::singleShot(500, &window, [&window, pageShown, act] {
        WhenReady(&window, pageShown, [&window, act] { QTimer::singleShot(200, &window, act); });
    });
}

} // namespace ovra
