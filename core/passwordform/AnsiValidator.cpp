/*
 * Refuses the whole text as soon as one code point is NUL, or maps to "?" without being "?"
 * itself.
 */
#include "core/passwordform/AnsiValidator.h"

#include "platform/text/AnsiText.h"

namespace ovra {

QValidator::State AnsiValidator::validate(QString& input, int&) const {
    for (const char32_t cp : input.toUcs4())
        if (cp == 0 || (cp != U'?' && CodePointToAnsi(cp) == '?'))
            return Invalid;
    return Acceptable;
}

} // namespace ovra
