#pragma once
// TPasswordForm, the modal dialog in which the user types a profile's password, with an optional second row
// for retyping it. Made, shown and freed by ShowPasswordDialog once InstallPasswordDialog has run.

#include "core/PasswordDialog.h"
#include "platform/window/WindowTypes.h"

#include <QDialog>

#include <string>
#include <string_view>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovra {

class TPasswordForm final : public QDialog {
public:
    TPasswordForm(QWidget* parent, std::string_view profileName, PasswordEntry entry);
    ~TPasswordForm() override;

    // The first entry as Windows-1252 bytes; empty while it holds a character that a password cannot hold.
    [[nodiscard]] std::string Password() const;
    // Closing with OK while an entry holds a character that a password cannot hold, or while the two entries
    // differ, names the fault and keeps the dialog open.
    void done(int result) override;

private:
    void FormCreate();
    void SetCaption();
    void ApplyLayout();
    bool eventFilter(QObject* watched, QEvent* event) override;
    LRESULT WindowMessage(UINT msg, LPARAM lParam);
    void EntryEdited(const QLineEdit* edit, bool& refused);
    void Warn(const QAction* message);

    std::string m_profileName; // FProfileName
    PasswordEntry m_entry;     // FConfirm
    QLabel* m_image;
    QLabel* m_cPassword1;
    QLineEdit* m_ePassword1;
    QLabel* m_cPassword2;
    QLineEdit* m_ePassword2;
    QWidget* m_panel;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    QAction* m_actError;
    QAction* m_actBadChar;
    bool m_refused1 = false; // the entry holds a character that a password cannot hold
    bool m_refused2 = false;
    HWND m_wnd = 0;
};

// Runs the dialog (the handler that InstallPasswordDialog installs).
bool RunPasswordDialog(NativeWindow* parent, std::string_view profileName, std::string& password, PasswordEntry entry);
// Makes ShowPasswordDialog show this form; called by the Qt programs at start.
void InstallPasswordDialog();

} // namespace ovra
