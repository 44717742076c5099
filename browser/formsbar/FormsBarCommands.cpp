// The commands of the QuickForms bar's pop-up menu. Each acts on the selected node and keeps a copy of its
// record before asking the user anything: while a box is open other windows' notifications may rebuild the
// tree, so the node is looked up again afterwards and left alone when it is gone.

#include "browser/formsbar/LoginsReport.h"
#include "browser/formsbar/TVBandFormsForm.h"

#include "core/Notify.h"
#include "core/PasswordDialog.h"
#include "core/ProfileStore.h"
#include "core/PwdCache.h"
#include "core/Settings.h"
#include "core/SystemRoutines.h"
#include "core/TProfile.h"
#include "core/ValueEncryption.h"
#include "core/WindowContext.h"
#include "core/browseraccess/BrowserAccess.h"
#include "engine/QuickFormsCopy.h"
#include "engine/QuickFormsEdit.h"
#include "engine/QuickFormsStore.h"
#include "engine/QuickFormsTransaction.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/MessageBox.h"

namespace ovra {

namespace {

constexpr char kProductCaption[] = "OvraScribe";

// The site section a node's entry stands in: a site's own, a form's parent site ("_" at the root).
std::string SiteSectionOf(const TreeNode& node) {
    // The node must carry a record, since InfoOf is dereferenced unchecked. Any kind other than a
    // site takes its parent's key; a node at the root has no parent record and gets "_".
    const TNodeInfo* info = InfoOf(&node);
    if (info->Kind == NodeKind::Site)
        return info->Key;
    const TNodeInfo* parent = InfoOf(node.Parent());
    return parent ? parent->Key : "_";
}

} // namespace

bool TVBandFormsForm::ShowsCurrentProfile() const {
    const TProfile* profile = ThreadProfile();
    // True only when the thread's profile still shows the view the bar was built from and that
    // view is current; EditProfile treats false as a sign the tree is out of date.
    return profile && profile->View() == m_formsView && ProfileViewIsCurrent(m_formsView);
}

void TVBandFormsForm::EditProfile(const std::function<void()>& edit) {
    // Whether the edit succeeds or throws StaleProfileError, a tree whose view is no longer
    // current is cleared (rebuilt now or marked for rebuild); the error still reaches the
    // command's caller.
    try {
        edit();
    } catch (const StaleProfileError&) {
        if (!ShowsCurrentProfile())
            ClearForRebuild();
        throw;
    }
    // Loaded again for the edit (a profile now locked asked for its password): the tree follows.
    if (!ShowsCurrentProfile())
        ClearForRebuild();
}

FormsMenuState TVBandFormsForm::pmMainPopup() {
    const TNodeInfo* info = SelectedInfo();
    // Without a profile or a selected record the previous menu state is returned unchanged.
    if (!ThreadProfile() || !info)
        return m_menu;
    const bool site = info->Kind == NodeKind::Site;
    m_menu.siteOrFormItems = info->Kind != NodeKind::Field;
    m_menu.disabledItem = site;
    // The tick is also stored, because actDisabledExecute toggles this stored value instead of
    // reading the site's State; a site with State 1 is ticked.
    m_disabledTicked = site && info->State != 0;
    m_menu.disabledTicked = m_disabledTicked;
    m_menu.toolsItem = site;
    m_menu.commonItems = true;
    return m_menu;
}

void TVBandFormsForm::actGotoExecute() {
    const TNodeInfo* info = SelectedInfo();
    // A site's Content is its key and a form's is its page address; fields have nothing to
    // navigate to.
    if (info && info->Kind != NodeKind::Field)
        NavigateTo(m_browser.Get(), info->Content);
}

void TVBandFormsForm::actDeleteExecute() {
    if (const TNodeInfo* info = SelectedInfo())
        DeleteNode(*info, true);
}

void TVBandFormsForm::DeleteNode(const TNodeInfo& selected, bool confirm) {
    // The copy outlives the node: FindNodeLike locates the node anew from it after each step that
    // may rebuild the tree.
    const TNodeInfo info = selected;
    const TreeNode* node = FindNodeLike(info);
    if (!node)
        return;
    const std::string site = SiteSectionOf(*node);
    if (confirm) {
        // With a caption "Delete" and node text "example.com" the question reads: Delete
        // "example.com" ?
        const std::string question = m_view.Caption("actDelete") + " \"" + node->Text() + "\" ?";
        if (ShowMessageBox({m_view.OwnerWindow(), question, kProductCaption, MsgButtons::YesNo, MsgIcon::Question}) !=
            MsgResult::Yes)
            return;
    }
    // Starts as a site deletion and is narrowed for forms and fields; the same op then drives both
    // the local tree change and the broadcast.
    QuickFormsOp op = QuickFormsOp::qfDeleteSite;
    EditProfile([&] {
        switch (info.Kind) {
        case NodeKind::Site:
            DeleteQuickFormsSite(m_formsView, info.Key);
            break;
        case NodeKind::Form:
            op = QuickFormsOp::qfDeleteForm;
            // A form's entry lives in its site's section, which is why the site was taken before
            // the dialog.
            DeleteQuickFormsForm(m_formsView, site, info.Key, info.Entry);
            break;
        case NodeKind::Field:
            op = QuickFormsOp::qfDeleteField;
            DeleteQuickFormsField(m_formsView, info.Key, info.Entry);
            break;
        }
    });
    // The tree shows the change as every other bar will: a field's other entry (a value beside a link)
    // goes with it.
    if (info.Kind == NodeKind::Field)
        ApplyChange(MakeNotifyRecord(0, static_cast<int32_t>(op), info.Key, info.Entry));
    else
        m_tree.Delete(FindNodeLike(info));
    // Passes the bar's own handle; WMCopyData skips a change whose Sender equals m_handle, so the
    // bar does not apply its own edit twice.
    NotifyQuickFormsChanged(m_handle, op, info.Key, info.Entry);
}

void TVBandFormsForm::actRenameExecute() {
    const TNodeInfo* selected = SelectedInfo();
    // Fields cannot be renamed.
    if (!selected || selected->Kind == NodeKind::Field)
        return;
    const TNodeInfo info = *selected;
    const std::string before = m_tree.Selected()->Text();
    const auto entered = InputQuery({m_view.OwnerWindow(), kProductCaption, m_view.Caption("actRename"), before});
    // Cancel, blank or whitespace-only text, and unchanged text do nothing; otherwise the entered
    // text is stored untrimmed.
    if (!entered || Trim(*entered).empty() || *entered == before)
        return;
    const bool site = info.Kind == NodeKind::Site;
    EditProfile([&] { SetQuickFormsTitle(m_formsView, site ? TitleOf::Site : TitleOf::Form, info.Key, *entered); });
    // A node gone during the edit is left alone, but the rename is still broadcast.
    if (TreeNode* node = FindNodeLike(info))
        m_tree.SetText(node, *entered);
    NotifyQuickFormsChanged(m_handle, site ? QuickFormsOp::qfRenameSite : QuickFormsOp::qfRenameForm, info.Key,
                            *entered);
}

void TVBandFormsForm::actExpandExecute() {
    if (m_tree.Empty())
        return;
    TreeNode* keep = m_tree.Selected() ? m_tree.Selected() : m_tree.First();
    // The record is copied because expanding replaces placeholders; when the kept node has no
    // record the view scrolls to the first node.
    const std::optional<TNodeInfo> kept = InfoOf(keep) ? std::optional<TNodeInfo>(*InfoOf(keep)) : std::nullopt;
    m_tree.BeginUpdate();
    {
        FilesOpen files(*this);
        for (TreeNode* node = m_tree.First(); node; node = m_tree.Next(node))
            m_tree.Expand(node);
    }
    m_tree.EndUpdate();
    // Expanding a site replaces its placeholder; a kept node with a record is still there.
    m_tree.SetTopItem(kept ? FindNodeLike(*kept) : m_tree.First());
}

void TVBandFormsForm::actCollapseExecute() {
    if (m_tree.Empty())
        return;
    TreeNode* keep = m_tree.Selected() ? m_tree.Selected() : m_tree.First();
    m_tree.BeginUpdate();
    for (TreeNode* node = m_tree.First(); node; node = m_tree.Next(node))
        m_tree.Collapse(node);
    m_tree.EndUpdate();
    // The pointer taken before the loop is reused directly, whereas actExpandExecute looks its
    // node up again.
    m_tree.SetTopItem(keep);
}

void TVBandFormsForm::actCloseExecute() {
    // Asks the browser to hide the bar with this class id.
    ShowBrowserBar(m_browser.Get(), m_barClassId, false);
}

void TVBandFormsForm::actSubmittedExecute() {
    // The filter flips and the whole tree is rebuilt at once, even when the bar is not on screen.
    m_submittedOnly = !m_submittedOnly;
    BuildTree();
}

void TVBandFormsForm::actResetRatingExecute() {
    const TNodeInfo* info = SelectedInfo();
    if (!info || info->Kind != NodeKind::Site)
        return;
    // The key is copied because EditProfile may clear the tree and free the selected record;
    // RefreshSite then rebuilds the site's node from the files.
    const std::string site = info->Key;
    EditProfile([&] { ResetQuickFormsRating(m_formsView, site); });
    RefreshSite(site);
}

void TVBandFormsForm::actRepairIconExecute() {
    const TNodeInfo* info = SelectedInfo();
    if (!info || info->Kind != NodeKind::Site)
        return;
    const std::string site = info->Key;
    const std::string content = info->Content;
    // The icon is cleared first, then the browser navigates to the site's Content before the node
    // is rebuilt.
    EditProfile([&] { ClearQuickFormsIcon(m_formsView, site); });
    NavigateTo(m_browser.Get(), content);
    RefreshSite(site);
}

void TVBandFormsForm::actDisabledExecute() {
    const TNodeInfo* info = SelectedInfo();
    if (!info || info->Kind != NodeKind::Site)
        return;
    // Flips the tick set by pmMainPopup and stores the new value as the site's disabled state.
    m_disabledTicked = !m_disabledTicked;
    const std::string site = info->Key;
    EditProfile([&] { SetQuickFormsSiteDisabled(m_formsView, site, m_disabledTicked); });
    RefreshSite(site);
}

std::string TVBandFormsForm::LoginsReport() const {
    // Both quick-form files of the bar's profile name are read into memory; the report is headed
    // with the thread profile's name when there is one.
    const MemIniFile sites(SitesFileName(m_formsProfileName));
    const MemIniFile forms(FormsFileName(m_formsProfileName));
    const TProfile* profile = ThreadProfile();
    return BuildLoginsReport(
        {sites, forms, profile ? profile->FName() : m_formsProfileName,
         [](const std::string& value) { return DecryptValue(value, ""); },
         [profile](const std::string& key) { return profile ? profile->Getvalue(key, 0) : std::string(); }});
}

void TVBandFormsForm::actPrintExecute() {
    TProfile* profile = ThreadProfile();
    if (!profile)
        return;
    // Nothing is printed without a profile or when preparing it still leaves it not loaded.
    profile->PrepareIfNotLoaded();
    if (!profile->FLoaded())
        return;
    ShowHtmlPrintPreview(LoginsReport(), m_browser.Get(), "");
}

void TVBandFormsForm::actCopyToExecute(const std::string& target, CopyMode mode) {
    const TNodeInfo* selected = SelectedInfo();
    if (!selected || selected->Kind == NodeKind::Field)
        return;
    const TNodeInfo info = *selected;
    // The site section and form entry are taken from the tree before any dialog; a site passes no
    // form entry.
    const std::string site = SiteSectionOf(*m_tree.Selected());
    const std::optional<std::string> formEntry =
        info.Kind == NodeKind::Form ? std::optional<std::string>(info.Entry) : std::nullopt;
    std::optional<QuickFormsCopy> copy;
    EditProfile([&] { copy = ReadQuickFormsCopy(m_formsView, site, formEntry); });
    // An edit that yields no copy ends the command without writing anything.
    if (!copy)
        return;

    std::string targetKey;
    // An encrypted target needs its password: a cached one is used without asking; otherwise the
    // user enters it, a wrong one shows a message and aborts, and a right one is cached for later
    // copies. An unencrypted target is written with an empty key.
    if (IsProfileEncrypted(target)) {
        if (const auto cached = PwdCache().Lookup(target)) {
            targetKey = *cached;
        } else {
            std::string entered;
            if (!ShowPasswordDialog(m_view.OwnerWindow(), target, entered, PasswordEntry::Single))
                return;
            if (!CheckProfilePassword(target, entered)) {
                ShowInfo(m_view.Caption("msgBadPassword"));
                return;
            }
            PwdCache().Set(target, entered);
            targetKey = entered;
        }
    }
    WriteQuickFormsCopy(*copy, CopyTargetView(target, targetKey), targetKey);
    // A move is a copy followed by a delete: the source node is found again, selected, and deleted
    // with its own confirmation, so declining there leaves both copies.
    if (mode == CopyMode::Move) {
        if (TreeNode* node = FindNodeLike(info)) {
            m_tree.Select(node);
            DeleteNode(info, true);
        }
    }
}

} // namespace ovra
