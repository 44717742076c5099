#pragma once
// Answers the next modal input box of the Qt programs (InstallQtUi) as a user would, noting the text it showed.

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace ovra::test {

inline void AnswerNextInputBox(const QString& typed, QString* shownFirst) {
    QTimer::singleShot(0, [typed, shownFirst] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *shownFirst = box->textValue();
        box->setTextValue(typed);
        box->accept();
    });
}

} // namespace ovra::test
