#pragma once
// TUserForm, the small modal dialog in which the user types the name of a new profile, of a copy, or a
// profile's new name. Made, shown and freed by each call of ShowUserForm.

#include "editor/ProfilesEditor.h"
#include "platform/window/WindowTypes.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ovra {

class TUserForm final : public QDialog {
public:
    TUserForm(QWidget* parent, UserFormMode mode);
    ~TUserForm() override;

    [[nodiscard]] UserFormMode Mode() const { return m_mode; } // FMode
    [[nodiscard]] QLineEdit* NameEdit() const { return m_eProfileName; }

private:
    void FormCreate();
    bool eventFilter(QObject* watched, QEvent* event) override;
    LRESULT WindowMessage(UINT msg, LPARAM lParam);

    UserFormMode m_mode;
    QLabel* m_image;
    QLineEdit* m_eProfileName;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    HWND m_wnd = 0;
};

// Runs the dialog over `parent` with `caption`; in Rename mode the edit starts with `name`. Returns 1 (OK) or
// 2 (Cancel, Escape, or closed); `name` receives the typed text trimmed of blanks either way.
int ShowUserForm(QWidget* parent, UserFormMode mode, const std::string& caption, std::string& name);

// The dialog while one is open, else null.
[[nodiscard]] TUserForm* UserForm();

} // namespace ovra
