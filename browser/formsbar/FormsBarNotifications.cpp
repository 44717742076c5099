// The QuickForms bar's window notifications: language, colours and profile changes rebuild or recolour it;
// a change of the quick-form files made by another window is applied to one site or node, at once while the
// bar is on screen, else at its next frame repaint (a second change waiting turns into one full rebuild).

#include "browser/formsbar/TVBandFormsForm.h"

#include "platform/text/AnsiText.h"

namespace ovra {

namespace {

// The field base of a field entry's key: the key up to and including its last ".".
std::string_view FieldBase(std::string_view entry) {
    const auto dot = entry.rfind('.');
    return dot == std::string_view::npos ? entry : entry.substr(0, dot + 1);
}

} // namespace

void TVBandFormsForm::ClearForRebuild() {
    m_expanded.clear();
    m_tree.Clear();
    if (BandVisible)
        BuildTree();
    else
        m_needRebuild = true;
}

LRESULT TVBandFormsForm::WMCopyData(const TNotification& notification) {
    BandVisible = m_view.TreeOnScreen();
    switch (notification.Code) {
    case cdLanguageChanged:
        m_view.Localize();
        ClearForRebuild();
        break;
    case cdColorsChanged:
        LoadBarColors();
        break;
    case cdProfileChanged:
        m_profileMenu.clear();
        ClearForRebuild();
        break;
    case cdQuickFormsChanged:
        if (m_pendingOp)
            m_needRebuild = true;
        m_pendingChange = {};
        if (!BandVisible) {
            m_pendingChange = notification.Record;
            m_pendingOp = true;
            break;
        }
        if (notification.Record.Sender == m_handle)
            break;
        ApplyChange(notification.Record);
        break;
    default:
        break;
    }
    return 1;
}

void TVBandFormsForm::WMNCPaint() {
    if (m_needRebuild) {
        m_pendingChange = {};
        m_needRebuild = false;
        m_pendingOp = false;
        BuildTree();
    } else if (m_pendingOp) {
        const TNotifyRecord change = m_pendingChange;
        m_pendingChange = {};
        m_pendingOp = false;
        ApplyChange(change);
    }
}

void TVBandFormsForm::ApplyChange(const TNotifyRecord& change) {
    const std::string s1 = RecordText(change.S1);
    const std::string s2 = RecordText(change.S2);
    switch (static_cast<QuickFormsOp>(change.Code)) {
    case QuickFormsOp::qfRebuild:
        BuildTree();
        break;
    case QuickFormsOp::qfRefreshSite:
        RefreshSite(s1);
        break;
    case QuickFormsOp::qfReloadSiteForms:
        ReloadSiteForms(s1, s2);
        break;
    case QuickFormsOp::qfDeleteSite:
        m_tree.Delete(FindNodeByKey(s1, true));
        break;
    case QuickFormsOp::qfDeleteForm:
        m_tree.Delete(FindNodeByKey(s1, false));
        break;
    case QuickFormsOp::qfDeleteField:
        // Deleting a field removes every entry of it, so each of its nodes (a value and a link) goes.
        if (TreeNode* form = FindNodeByKey(s1, false)) {
            for (size_t i = form->Children().size(); i-- > 0;) {
                const TNodeInfo* info = InfoOf(form->Children()[i].get());
                if (info && (info->Entry == s2 || SameText(FieldBase(info->Entry), FieldBase(s2))))
                    m_tree.Delete(form->Children()[i].get());
            }
        }
        break;
    case QuickFormsOp::qfRenameSite:
        if (TreeNode* node = FindNodeByKey(s1, true))
            m_tree.SetText(node, s2);
        break;
    case QuickFormsOp::qfRenameForm:
        if (TreeNode* node = FindNodeByKey(s1, false))
            m_tree.SetText(node, s2);
        break;
    }
}

void TVBandFormsForm::RefreshSite(const std::string& site) {
    if (site == "_") {
        for (size_t i = m_tree.Roots().size(); i-- > 0;) {
            const TNodeInfo* info = InfoOf(m_tree.Roots()[i].get());
            if (info && info->Kind == NodeKind::Form)
                m_tree.Delete(m_tree.Roots()[i].get());
        }
    } else {
        m_tree.Delete(FindNodeByKey(site, true));
    }
    TreeNode* node = AddSiteNode(site);
    if (const TNodeInfo* info = InfoOf(node); info && IsExpanded(*info))
        m_tree.Expand(node);
}

void TVBandFormsForm::ReloadSiteForms(const std::string& site, const std::string&) {
    if (site == "_") {
        RefreshSite(site);
        return;
    }
    TreeNode* node = FindNodeByKey(site, true);
    if (node) {
        m_tree.DeleteChildren(node);
        m_tree.Add(node, kPlaceholderText, -1, -1, nullptr);
    } else if (!(node = AddSiteNode(site))) {
        return;
    }
    if (IsExpanded(*InfoOf(node)))
        m_tree.Expand(node);
    for (const auto& child : node->Children())
        if (const TNodeInfo* info = InfoOf(child.get()); info && IsExpanded(*info))
            m_tree.Expand(child.get());
}

} // namespace ovra
