#pragma once
// Accepts only text that Windows-1252 can hold, so that what the user types becomes the same bytes whatever
// the keyboard or locale: a character without a byte is refused as it is typed, never turned into "?" (which
// would make different passwords one).

#include <QValidator>

namespace ovra {

class AnsiValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace ovra
