#pragma once
// The hint window the Qt programs (InstallQtUi) show at the moment, found as a user would see it.

#include <QApplication>
#include <QLabel>
#include <QString>

namespace ovra::test {

// The visible hint window, or null when none is shown.
inline QLabel* ShownHint() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "HintWindow" && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    return nullptr;
}

// The text of the visible hint window; empty when none is shown.
inline QString ShownHintText() {
    const QLabel* hint = ShownHint();
    return hint ? hint->text() : QString();
}

} // namespace ovra::test
