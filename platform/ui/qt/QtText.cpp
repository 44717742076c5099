/*
 * Converts between the logic's Windows-1252 strings and QString by way of UTF-8. The plain pair is
 * for interface text, and the Data pair goes through AnsiToPage and PageToAnsi for user data that
 * may hold characters Windows-1252 cannot write.
 */
#include "platform/ui/qt/QtText.h"

#include "platform/text/AnsiText.h"

namespace ovra {

QString ToQString(std::string_view ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

std::string FromQString(const QString& text) {
    return Utf8ToAnsi(text.toStdString());
}

QString DataToQString(std::string_view ansi) {
    return QString::fromStdString(AnsiToPage(ansi));
}

std::string DataFromQString(const QString& text) {
    return PageToAnsi(text.toStdString());
}

} // namespace ovra
