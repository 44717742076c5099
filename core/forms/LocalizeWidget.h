#pragma once
// Localisation of a Qt form: every form of the system calls this when it is created or shown and again when
// the language changes.

class QWidget;

namespace ovra {

// Replaces the form's texts from the current language file (the section named after the form's objectName).
// A malformed file never takes the form down: the lines before a bad one are applied, and the error that
// ends the localisation is shown in the product's error box, as the application shows an error raised while
// a form is created. A file that cannot be read is reported the same way.
void LocalizeForm(QWidget* form);

} // namespace ovra
