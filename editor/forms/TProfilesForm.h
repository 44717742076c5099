#pragma once
// TProfilesForm, the one window of Profiles: the profile tree on the left, the summary and the eight data
// pages on the right, the command buttons, the banner and the product name painted upwards beside the tree.
// A thin view of ProfilesEditor: it mirrors the editor's model in its controls and hands every edit and
// command to it; errors those raise are shown in the application's error box.

#include "editor/PageLayout.h"
#include "editor/ProfilesEditor.h"
#include "platform/window/WindowTypes.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace ovra {

class TProfilesForm final : public QMainWindow, private EditorView {
    Q_OBJECT
public:
    // `handedOverEntry`: the PwdCacheEntry line the add-on handed over, taken into the password cache.
    explicit TProfilesForm(std::optional<std::string> handedOverEntry, ProfileFileSystem& files = RealProfileFiles());
    ~TProfilesForm() override;

    [[nodiscard]] ProfilesEditor& Editor() { return *m_editor; }
    [[nodiscard]] QTabWidget* Pages() const { return m_pages; }
    // Runs a command of the editor, showing the error it raises in the application's error box.
    void Run(const std::function<void()>& command);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // EditorView
    std::string Caption(EditorCaption which) const override;
    bool AskProfileName(UserFormMode mode, const std::string& caption, std::string& name) override;
    NativeWindow* Owner() override;
    void ShowPages() override;
    void ShowTree() override;
    void ShowLists() override;
    void ShowState() override;

    void BuildCommands();
    void BuildTree();
    void BuildPages();
    QWidget* BuildSummaryPage();
    QWidget* BuildDataPage(const DataPage& page);
    // Hands the field's user edits to the editor; a name starting with "_" is a phone's code.
    void ConnectField(QWidget* field, std::string key);
    void ShowSummary();
    void Localize();
    bool FieldEvent(QObject* watched, QEvent* event);
    void TreeMouseDown(QMouseEvent* event);
    LRESULT WindowMessage(UINT msg, LPARAM lParam);

    std::unique_ptr<ProfilesEditor> m_editor;
    bool m_firstActivation = true;
    HWND m_wnd = 0;

    QPushButton* m_sbNew = nullptr;
    QPushButton* m_sbDel = nullptr;
    QPushButton* m_sbCopy = nullptr;
    QPushButton* m_sbLock = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_imgGrad = nullptr;
    QLabel* m_labelTree = nullptr;
    QTabWidget* m_pages = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnClose = nullptr;
    QMenu* m_profileMenu = nullptr;
    std::map<std::string, QAction*> m_actions;
    std::map<std::string, QWidget*, std::less<>> m_fields;  // "e" + key and "_" + key, by that name
    std::map<std::string, QMenu*, std::less<>> m_listMenus; // "pm" + list
    std::map<QWidget*, bool> m_lastOfPage;
};

} // namespace ovra
