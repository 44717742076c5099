#pragma once
// TVBandFormsForm, the QuickForms bar of one browser window: a header with the profile shown and a tree of
// what that profile's quick-form files hold (sites, their forms, each form's stored fields). A click opens
// a site or form, a field's value can be dragged onto a page, the page the browser shows is marked, and the
// window notifications keep the tree current, also while the bar is hidden. The commands of its pop-up menu
// act on the selected node.
//
// This is the form's logic, without Qt: it owns the tree model and the bar's window (the one the
// notifications reach); its view (FormsBarView) draws the model and forwards the user's actions. Every
// handler runs on the browser window's thread with its window context current (the view and the window
// procedure make it so); the form works on that window's profile (ThreadProfile).
//
// Building:  created --first frame repaint (PendingOp with an empty change)--> built
//            built --1001/1003--> cleared --shown: rebuilt at once | hidden: at the next frame repaint
//            built --1004--> one site or node changed (hidden: kept for the next repaint; two: a rebuild)

#include "browser/formsbar/FormsBarView.h"
#include "browser/formsbar/FormsTreeDrawing.h"
#include "browser/formsbar/TNodeInfo.h"
#include "core/NotifyRecord.h"
#include "core/ProfileStamp.h"
#include "platform/com/ComPtr.h"
#include "platform/host/IWebBrowser2.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/TreeModel.h"
#include "platform/window/WindowTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace ovra {

class WindowContext;

enum class MouseButton { Left, Right, Middle };
// Where a Copy to... or Move to... item sends the node.
enum class CopyMode { Copy = 0, Move = 1 };

// Which items of the pop-up menu show, for the selected node.
struct FormsMenuState {
    bool siteOrFormItems = false; // Goto, Rename, Print, Copy to, Move to and their separators
    bool disabledItem = false;
    bool disabledTicked = false;
    bool toolsItem = false;
    bool commonItems = true; // Delete, View, Close
};

class TVBandFormsForm {
public:
    // The window class of the bar, by which the notifications find it.
    static constexpr char kClassName[] = "TVBandFormsForm";

    // FormCreate: makes the bar's window as a child of `parent` (0: top-level) in the calling thread's
    // current window context, with an empty tree whose first frame repaint builds it.
    explicit TVBandFormsForm(FormsBarView& view, HWND parent = 0);
    // FormDestroy: the window goes.
    ~TVBandFormsForm();
    TVBandFormsForm(const TVBandFormsForm&) = delete;
    TVBandFormsForm& operator=(const TVBandFormsForm&) = delete;

    [[nodiscard]] HWND Handle() const { return m_handle; }
    [[nodiscard]] WindowContext& Context() const { return *m_context; }
    [[nodiscard]] TreeModel& Tree() { return m_tree; }
    [[nodiscard]] const TreeModel& Tree() const { return m_tree; }

    // Set by the bar object.
    void SetBrowser(ComPtr<IWebBrowser2> browser) { m_browser = std::move(browser); }
    [[nodiscard]] IWebBrowser2* Browser() const { return m_browser.Get(); }
    // The class id under which the browser shows the bar (its Close command hides it by that id).
    void SetBarClassId(const CLSID& clsid) { m_barClassId = clsid; }
    bool BandVisible = false;

    // --- Showing and the tree.
    void FormShow();
    void LoadBarColors();
    [[nodiscard]] ColorValue BackgroundColor() const { return m_background; }
    // The header: the profile shown, and its picture in the large list (-1: none, no window profile).
    [[nodiscard]] const std::string& FormsProfileName() const { return m_formsProfileName; }
    [[nodiscard]] int HeaderPicture() const;

    void BuildTree();
    TreeNode* AddSiteNode(const std::string& site);
    void AddFormNodes(const std::string& site, TreeNode* parent);
    [[nodiscard]] TreeNode* FindNodeByKey(const std::string& key, bool rootsOnly) const;
    int GetSiteIconIndex(const std::string& iconName);
    void MarkCurrentPage(const std::string& formKey, const std::string& site, bool append);
    [[nodiscard]] const CurrentPageMarks& Marks() const { return m_marks; }
    [[nodiscard]] bool MarkPending() const { return m_markPending; }
    [[nodiscard]] ItemStyle StyleOf(const TreeNode& node, ItemState state) const {
        return TreeItemStyle(node, state, m_marks);
    }

    // --- The user's actions on the tree (the view hit-tests; `node` is the node at the point, if any).
    void TreeMouseDown(MouseButton button, TreeNode* node, bool onExpandButton);
    // A press on the header's profile name.
    void HeaderMouseDown(MouseButton button);
    void TreeClick();
    // The mouse moved onto `node` (null: none): it becomes the selected node and the value hint shows its
    // ValueHintText beside the cursor (none: the hint goes). True when the cursor is to be the hand.
    bool TreeMouseMove(TreeNode* node);
    // The cursor left the tree.
    void HideValueHint();

    // --- Notifications.
    // WM_COPYDATA: 1001 to 1004.
    LRESULT WMCopyData(const TNotification& notification);
    // The frame is painted (the bar shown or uncovered): a waiting rebuild or change is applied.
    void WMNCPaint();
    void RefreshSite(const std::string& site);
    void ReloadSiteForms(const std::string& site, const std::string& formKey);
    [[nodiscard]] bool NeedRebuild() const { return m_needRebuild; }
    [[nodiscard]] bool PendingOp() const { return m_pendingOp; }

    // --- Commands of the pop-up menu, on the selected node.
    FormsMenuState pmMainPopup();
    void actGotoExecute();
    void actDeleteExecute();
    void actRenameExecute();
    void actExpandExecute();
    void actCollapseExecute();
    void actCloseExecute();
    void actSubmittedExecute();
    void actResetRatingExecute();
    void actRepairIconExecute();
    void actPrintExecute();
    void actDisabledExecute();
    void actCopyToExecute(const std::string& target, CopyMode mode);
    [[nodiscard]] bool SubmittedOnly() const { return m_submittedOnly; }
    // The other profiles, as the Copy to... and Move to... submenus list them.
    [[nodiscard]] const std::vector<std::string>& ProfileMenu() const { return m_profileMenu; }
    // The report the print command shows, for the profile shown.
    [[nodiscard]] std::string LoginsReport() const;

private:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void InitProfileControls();
    void ApplyChange(const TNotifyRecord& change);
    // 1001 and 1003: the tree goes and is built again now, or at the next frame repaint while hidden.
    void ClearForRebuild();
    [[nodiscard]] static std::string ExpandedLine(const TNodeInfo& info);
    [[nodiscard]] bool IsExpanded(const TNodeInfo& info) const { return m_expanded.count(ExpandedLine(info)) > 0; }
    void TreeExpanding(TreeNode& node);
    void TreeExpanded(TreeNode& node);
    void TreeCollapsed(TreeNode& node);
    void ReadSiteForms(TreeNode& node);
    [[nodiscard]] TreeNode* FindNodeLike(const TNodeInfo& info) const;
    [[nodiscard]] TNodeInfo* SelectedInfo() const { return InfoOf(m_tree.Selected()); }
    void DeleteNode(const TNodeInfo& info, bool confirm);
    // Runs an edit of the profile's files. A bar whose profile Profiles changed under it is built again from
    // the profile as the window holds it now, as the notification would have it, also when the edit could not
    // be made; the edit's error passes on for the user.
    void EditProfile(const std::function<void()>& edit);
    [[nodiscard]] bool ShowsCurrentProfile() const;
    // Holds both files open for a walk that reads many sites (a build, Expand All); nests.
    class FilesOpen {
    public:
        explicit FilesOpen(TVBandFormsForm& form);
        ~FilesOpen();
        FilesOpen(const FilesOpen&) = delete;
        FilesOpen& operator=(const FilesOpen&) = delete;

    private:
        TVBandFormsForm& m_form;
        bool m_opened;
    };
    [[nodiscard]] const CustomIniFile& SitesFile(std::unique_ptr<MemIniFile>& own) const;
    [[nodiscard]] const CustomIniFile& FormsFile(std::unique_ptr<MemIniFile>& own) const;

    FormsBarView& m_view;
    WindowContext* m_context;
    HWND m_handle = 0;
    TreeModel m_tree;
    ComPtr<IWebBrowser2> m_browser;
    CLSID m_barClassId{};
    ColorValue m_background = 0;
    std::unique_ptr<HintWindow> m_valueHint;

    // Open for the whole of one build, null outside it.
    std::unique_ptr<MemIniFile> m_sitesIni;
    std::unique_ptr<MemIniFile> m_formsIni;

    CurrentPageMarks m_marks;
    std::map<std::string, int> m_iconCache; // icon file path -> picture index
    // ExpandedNodes: per expanded node its kind and Key "=" Content, lower-cased (lines match without case).
    std::unordered_set<std::string> m_expanded;

    std::string m_formsProfileName;
    ProfileView m_formsView; // the window's profile as the tree was built from it: what the edits write under
    bool m_clickOnButton = false;
    TNotifyRecord m_pendingChange{};
    bool m_needRebuild = false;
    bool m_pendingOp = true;
    bool m_markPending = true;

    bool m_submittedOnly = false;
    bool m_disabledTicked = false;
    FormsMenuState m_menu;
    std::vector<std::string> m_profileMenu;
};

} // namespace ovra
