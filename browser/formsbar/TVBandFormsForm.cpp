/*
 * Builds and drives the QuickForms bar's tree from the window profile's sites and forms files.
 * BuildTree adds one root per site, each with a placeholder child. It then re-expands the nodes
 * recorded in m_expanded. On first expansion, the expansion handlers replace the placeholder with
 * form nodes and field nodes. FilesOpen keeps both ini files loaded across a build, while
 * SitesFile and FormsFile load a private copy outside one. MarkCurrentPage records the browser
 * page's site and form keys, scrolls the matching root into view, and leaves the mark pending
 * while the tree is empty. Mouse handlers select nodes, show the value hint, drag field values and
 * navigate the browser.
 */
#include "browser/formsbar/TVBandFormsForm.h"

#include "browser/dragdrop/DragPayload.h"
#include "core/FileRoutines.h"
#include "core/PageKeys.h"
#include "core/ProfileStore.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/ValueEncryption.h"
#include "core/WindowContext.h"
#include "core/browseraccess/BrowserAccess.h"
#include "core/browseraccess/SiteIcons.h"
#include "core/pagekeys/FormKeys.h"
#include "engine/PageFillState.h"
#include "engine/QuickFormsEdit.h"
#include "engine/QuickFormsStore.h"
#include "platform/dom/HtmlFacade.h"
#include "platform/fs/Files.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Window.h"

#include <cmath>
#include <stdexcept>

namespace ovra {

namespace {

// A missing key is read as an empty string and handed to DecryptValue as such.
std::string Decrypted(const CustomIniFile& file, const std::string& section, std::string_view key) {
    return DecryptValue(file.ReadString(section, key, ""), "");
}

// The placeholder is the data-less child AddSiteNode puts under each site so it gets an expand
// button before its forms are read; a null node is no placeholder.
bool IsPlaceholder(const TreeNode* node) {
    return node && !node->Data() && node->Text() == kPlaceholderText;
}

// Compared without case, and the key must be longer than the suffix, so a key that is the suffix
// alone does not match.
bool EndsWithText(std::string_view key, std::string_view suffix) {
    return key.size() > suffix.size() && SameText(key.substr(key.size() - suffix.size()), suffix);
}

// A value whose top byte is 0xFF names a system colour by the index in its low 24 bits; any other
// value keeps only its low 24 bits, e.g. 0xFF000005 gives GetSysColor(5) and 0x00123456 gives
// 0x123456.
ColorValue ResolvedColor(int32_t value) {
    const auto color = static_cast<ColorValue>(value);
    return (color >> 24) == 0xFF ? GetSysColor(static_cast<int>(color & 0xFFFFFF)) : (color & 0xFFFFFF);
}

} // namespace

// The calling thread's window context is captured here, and every later message to the bar's
// window is handled under it.
TVBandFormsForm::TVBandFormsForm(FormsBarView& view, HWND parent) : m_view(view), m_context(&CurrentWindowContext()) {
    m_tree.SetCompare(TreeCompare);
    m_tree.SetExpansionEvents([this](TreeNode& node) { TreeExpanding(node); },
                              [this](TreeNode& node) { TreeExpanded(node); },
                              [this](TreeNode& node) { TreeCollapsed(node); });
    m_handle = CreateWindow(
        kClassName, "",
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
            // Makes the captured context current only for the duration of this message.
            WindowContextScope scope(*m_context);
            return WindowProc(msg, wParam, lParam);
        },
        parent);
}

TVBandFormsForm::~TVBandFormsForm() {
    DestroyWindow(m_handle);
}

// Only a WM_COPYDATA that decodes to a notification is acted on; every other message, and an
// undecodable payload, returns 0.
LRESULT TVBandFormsForm::WindowProc(UINT msg, WPARAM, LPARAM lParam) {
    if (msg != WM_COPYDATA)
        return 0;
    const auto notification = ReadNotification(lParam);
    if (!notification)
        return 0;
    try {
        return WMCopyData(*notification);
    } catch (const std::exception& error) {
        // The sender goes on; the user learns why the bar could not follow.
        (void)ShowMessageBox({m_view.OwnerWindow(), error.what(), "OvraScribe", MsgButtons::Ok, MsgIcon::Error});
        return 0;
    }
}

// The view's strings come first, then the profile's language if the thread has a profile, then the
// colours.
void TVBandFormsForm::FormShow() {
    m_view.Localize();
    if (TProfile* profile = ThreadProfile())
        profile->LoadLang();
    LoadBarColors();
}

// ColorsChanged comes last so the view redraws with both the field colours and the background.
void TVBandFormsForm::LoadBarColors() {
    LoadFieldColors();
    m_background = ResolvedColor(RegReadInteger("QuickForms Background", kSectionColor));
    m_view.ColorsChanged();
}

// -1 when the thread has no profile; otherwise the picture follows the profile's locked and loaded
// flags.
int TVBandFormsForm::HeaderPicture() const {
    const TProfile* profile = ThreadProfile();
    return profile ? ProfilePictureIndex(profile->FLocked(), profile->FLoaded()) : -1;
}

// --- Building.

void TVBandFormsForm::BuildTree() {
    TProfile* profile = ThreadProfile();
    if (!profile)
        return;
    profile->LoadLang();
    // Saved expansions describe another profile's nodes, so they are dropped whenever the profile
    // shown changes.
    if (m_formsProfileName != profile->FName()) {
        m_expanded.clear();
        m_formsProfileName = profile->FName();
    }
    // An unnamed profile falls back to the registry's current profile name for the files to read.
    if (m_formsProfileName.empty())
        m_formsProfileName = RegReadString("CurrentProfile", kSectionCommon);
    m_view.HeaderChanged();
    // The header is refreshed even for an unloaded profile, but the tree is then left as it was,
    // not cleared.
    if (!profile->FLoaded())
        return;
    m_formsView = profile->View();
    m_tree.BeginUpdate();
    // EndUpdate must run on a failure too, or the tree would stay inside BeginUpdate; the error is
    // then passed on unchanged.
    try {
        m_tree.Clear();
        InitProfileControls();
    } catch (...) {
        m_tree.EndUpdate();
        throw;
    }
    m_tree.EndUpdate();
    if (m_profileMenu.empty()) {
        // The list may make a sole profile current and tell every window, this one too, which rebuilds
        // meanwhile: the menu is replaced whole, never appended to twice.
        std::vector<std::string> names;
        GetProfileList(names);
        // Every profile but the one shown, in the order GetProfileList gives.
        std::vector<std::string> others;
        for (const std::string& name : names)
            if (name != m_formsProfileName)
                others.push_back(name);
        m_profileMenu = std::move(others);
    }
}

// Opens both files only when no outer FilesOpen already has; m_opened records whether this one
// did, so only the outermost instance closes them and nested ones do nothing.
TVBandFormsForm::FilesOpen::FilesOpen(TVBandFormsForm& form) : m_form(form), m_opened(!form.m_sitesIni) {
    if (!m_opened)
        return;
    m_form.m_sitesIni = std::make_unique<MemIniFile>(SitesFileName(m_form.m_formsProfileName));
    m_form.m_formsIni = std::make_unique<MemIniFile>(FormsFileName(m_form.m_formsProfileName));
}

TVBandFormsForm::FilesOpen::~FilesOpen() {
    if (!m_opened)
        return;
    m_form.m_sitesIni.reset();
    m_form.m_formsIni.reset();
}

// Sites are added first; then one walk expands every node whose kind, key and content match a
// saved expansion. Each Expand raises TreeExpanding, which reads that site's forms while the files
// are still open. A mark left pending by an empty tree is applied once the files close. Errors are
// rethrown with this method's name put in front.
void TVBandFormsForm::InitProfileControls() {
    try {
        {
            // The files stay open for the expansions too: each site expanded reads its forms from them.
            FilesOpen files(*this);
            for (const std::string& site : m_sitesIni->ReadSections())
                AddSiteNode(site);
            if (!m_expanded.empty())
                for (TreeNode* node = m_tree.First(); node; node = m_tree.Next(node))
                    if (const TNodeInfo* info = InfoOf(node); info && IsExpanded(*info))
                        m_tree.Expand(node);
        }
        if (m_markPending)
            MarkCurrentPage("", "", false);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("\rTVerticalBandForm.InitProfileControls\r") + error.what());
    }
}

// Outside a build m_sitesIni is null, so the file is loaded into `own`, which the caller must keep
// alive while it uses the returned reference.
const CustomIniFile& TVBandFormsForm::SitesFile(std::unique_ptr<MemIniFile>& own) const {
    if (m_sitesIni)
        return *m_sitesIni;
    own = std::make_unique<MemIniFile>(SitesFileName(m_formsProfileName));
    return *own;
}

// Same rule as SitesFile, for the forms file.
const CustomIniFile& TVBandFormsForm::FormsFile(std::unique_ptr<MemIniFile>& own) const {
    if (m_formsIni)
        return *m_formsIni;
    own = std::make_unique<MemIniFile>(FormsFileName(m_formsProfileName));
    return *own;
}

// Returns the new root, or null when the submitted-only filter hides the site or the site is "_",
// whose forms are added directly at the top level.
TreeNode* TVBandFormsForm::AddSiteNode(const std::string& site) {
    std::unique_ptr<MemIniFile> own;
    const CustomIniFile& sites = SitesFile(own);
    const int rating = ReadCount(sites, site, kCountKey);
    if (m_submittedOnly && rating <= 0)
        return nullptr;
    std::string title = Decrypted(sites, site, kTitleKey);
    if (title.empty())
        title = site;
    const int state = ReadCount(sites, site, kDisabledKey);
    if (site == "_") {
        AddFormNodes("_", nullptr);
        return nullptr;
    }
    // A usable site icon replaces the default picture for both the normal and the selected state.
    const int icon = GetSiteIconIndex(Decrypted(sites, site, kIconKey));
    const int image = icon >= 0 ? icon : kSiteImage;
    TreeNode* node = m_tree.Add(nullptr, title, image, image,
                                std::make_unique<TNodeInfo>(NodeKind::Site, site, "", site, rating, state));
    // The placeholder gives the node an expand button; its real children are read on first
    // expansion.
    m_tree.Add(node, kPlaceholderText, -1, -1, nullptr);
    return node;
}

// Each form entry of the site's section holds an encrypted form key, and entries whose key has no
// section in the forms file are skipped. Nodes go under `parent`, or at the top level when it is
// null.
void TVBandFormsForm::AddFormNodes(const std::string& site, TreeNode* parent) {
    std::unique_ptr<MemIniFile> ownForms, ownSites;
    const CustomIniFile& forms = FormsFile(ownForms);
    const CustomIniFile& sites = SitesFile(ownSites);
    for (const auto& [entry, value] : sites.ReadSectionValues(site)) {
        if (!IsFormEntryKey(entry))
            continue;
        const std::string formKey = DecryptValue(value, "");
        if (!forms.SectionExists(formKey))
            continue;
        std::string title = forms.ValueExists(formKey, kTitleKey) ? Trim(Decrypted(forms, formKey, kTitleKey)) : "";
        if (title.empty())
            title = formKey;
        const int rating = ReadCount(forms, formKey, kCountKey);
        if (m_submittedOnly && rating <= 0)
            continue;
        std::string address = Decrypted(forms, formKey, kUrlKey);
        if (address.empty())
            address = formKey.substr(0, formKey.find('|'));
        // Forms submitted at least once get the submitted picture.
        const int image = rating > 0 ? kSubmittedFormImage : kFormImage;
        TreeNode* formNode =
            m_tree.Add(parent, title, image, image,
                       std::make_unique<TNodeInfo>(NodeKind::Form, formKey, entry, address, rating, 0));

        const IniPairs lines = forms.ReadSectionValues(formKey);
        for (const auto& [key, stored] : lines) {
            // The entry's kind is the key's ending: a field name may hold dots of its own.
            const bool valueEntry = EndsWithText(key, kValueSuffix);
            if (!valueEntry && !EndsWithText(key, kLinkSuffix))
                continue;
            // The field name is the key up to its last dot, e.g. "user.name.value" gives
            // "user.name".
            const std::string field = key.substr(0, key.rfind('.'));
            int state = -1;
            bool secret = false;
            // state becomes the index of the first "<field>.del" line whose value decrypts to
            // "true", compared without case; -1 means none. secret is set only for value entries
            // whose type line decrypts to "password".
            for (size_t i = 0; i < lines.size(); ++i) {
                const auto& [otherKey, otherValue] = lines[i];
                if (state < 0 && SameText(otherKey, field + ".del") && SameText(DecryptValue(otherValue, ""), "true"))
                    state = static_cast<int>(i);
                if (valueEntry && SameText(otherKey, field + std::string(kTypeSuffix)) &&
                    AnsiLowerCase(DecryptValue(otherValue, "")) == "password")
                    secret = true;
            }
            // A field node's Content is its decrypted stored value; its rating is always -1.
            auto info = std::make_unique<TNodeInfo>(NodeKind::Field, formKey, key, DecryptValue(stored, ""), -1, state);
            info->Secret = secret;
            m_tree.Add(formNode, field, kFieldImage, kSelectedFieldImage, std::move(info));
        }
    }
}

// An empty key never matches. With rootsOnly, only top-level nodes are searched: sites and the
// forms of "_". Otherwise the first node in walk order with that key wins, whatever its kind.
TreeNode* TVBandFormsForm::FindNodeByKey(const std::string& key, bool rootsOnly) const {
    if (key.empty())
        return nullptr;
    if (rootsOnly) {
        for (const auto& root : m_tree.Roots())
            if (const TNodeInfo* info = InfoOf(root.get()); info && info->Key == key)
                return root.get();
        return nullptr;
    }
    for (TreeNode* node = m_tree.First(); node; node = m_tree.Next(node))
        if (const TNodeInfo* info = InfoOf(node); info && info->Key == key)
            return node;
    return nullptr;
}

// Kind, key and entry together identify a node across a rebuild, so a pointer made stale by a
// rebuild can be found again.
TreeNode* TVBandFormsForm::FindNodeLike(const TNodeInfo& wanted) const {
    for (TreeNode* node = m_tree.First(); node; node = m_tree.Next(node))
        if (const TNodeInfo* info = InfoOf(node);
            info && info->Kind == wanted.Kind && info->Key == wanted.Key && info->Entry == wanted.Entry)
            return node;
    return nullptr;
}

int TVBandFormsForm::GetSiteIconIndex(const std::string& iconName) {
    // Only a plain file name inside the icon folder is an icon: a stored "../x" names no file to read or delete.
    const auto safeName = SafeIconName(iconName);
    if (!safeName)
        return -1;
    const std::string path = IconFolder() + *safeName;
    // A file that is not an icon is deleted and counts as no icon.
    if (!IsIconFile(path)) {
        (void)RemoveFile(path);
        return -1;
    }
    // The cache is keyed by full path, so each icon file is added to the view's list once.
    if (const auto cached = m_iconCache.find(path); cached != m_iconCache.end())
        return cached->second;
    const int index = m_view.AddTreeIcon(path);
    // If the view refuses the picture, the file is removed too.
    if (index < 0) {
        (void)RemoveFile(path);
        return -1;
    }
    m_iconCache[path] = index;
    return index;
}

// --- Expansion.

std::string TVBandFormsForm::ExpandedLine(const TNodeInfo& info) {
    return std::to_string(static_cast<int>(info.Kind)) + ":" + AnsiLowerCase(info.Key + "=" + info.Content);
}

// The node must carry info, since its Key names the site section; the placeholder and any older
// children go first.
void TVBandFormsForm::ReadSiteForms(TreeNode& node) {
    m_tree.DeleteChildren(&node);
    AddFormNodes(InfoOf(&node)->Key, &node);
}

// Forms are read only on the first expansion; afterwards the first child is no longer a
// placeholder.
void TVBandFormsForm::TreeExpanding(TreeNode& node) {
    if (InfoOf(&node) && IsPlaceholder(node.FirstChild()))
        ReadSiteForms(node);
}

void TVBandFormsForm::TreeExpanded(TreeNode& node) {
    if (const TNodeInfo* info = InfoOf(&node))
        m_expanded.insert(ExpandedLine(*info));
}

void TVBandFormsForm::TreeCollapsed(TreeNode& node) {
    if (const TNodeInfo* info = InfoOf(&node))
        m_expanded.erase(ExpandedLine(*info));
}

// --- The page shown.

void TVBandFormsForm::MarkCurrentPage(const std::string& formKey, const std::string& site, bool append) {
    // The site mark is always reset; form marks survive only when appending.
    m_marks.site.clear();
    if (!append)
        m_marks.forms.clear();
    // A formKey of a single NUL character only clears the marks, with no scroll or repaint.
    if (formKey == std::string(1, '\0'))
        return;
    // A given key or site is recorded as is. With neither, the marks are read from the browser's
    // page, but only when the tree has nodes and a document is available.
    if (!formKey.empty() || !site.empty()) {
        m_marks.site = site;
        m_marks.forms.push_back(formKey);
    } else if (ComPtr<IHTMLDocument2> document; !m_tree.Empty() && GetHtmlDocument(m_browser.Get(), document)) {
        std::string address;
        CheckPageCall(document->get_URL(&address), "get_URL");
        m_marks.site = GetSiteName(address);
        ComPtr<IHTMLElementCollection> forms;
        CheckPageCall(document->get_forms(forms.Put()), "get_forms");
        int32_t count = 0;
        if (forms)
            CheckPageCall(forms->get_length(&count), "forms.length");
        // Each form with a non-empty action adds the trimmed page address, '|' and the action, the
        // key shape AddFormNodes splits at '|'.
        for (int32_t i = 0; i < count; ++i) {
            ComPtr<IHTMLElement> form;
            CheckPageCall(forms->item(i, form.Put()), "forms.item");
            if (!form)
                continue;
            const std::string action = GetFormAction(form.Get());
            if (!action.empty())
                m_marks.forms.push_back(TrimURL(address) + "|" + action);
        }
    }
    std::string key = m_marks.site;
    // The "_" site keeps its forms at the top level, so the root to scroll to is the first form
    // key.
    if (key == "_")
        key = m_marks.forms.empty() ? "" : m_marks.forms.front();
    // An empty tree leaves the mark pending, for InitProfileControls to apply after the next
    // build.
    m_markPending = m_tree.Empty();
    if (TreeNode* found = FindNodeByKey(key, true)) {
        // About the middle of the view: n - 1 rows above it, n being the rows of 30 pixels the tree holds.
        const auto rows = static_cast<int>(std::nearbyint(m_view.TreeHeight() / 30.0));
        TreeNode* top = found;
        // E.g. a tree 200 pixels high gives rows = 7 (6.67 rounded), so up to six visible rows
        // stay above the found node, or fewer near the top.
        for (int i = 1; i < rows; ++i) {
            TreeNode* above = m_tree.PrevVisible(top);
            if (!above)
                break;
            top = above;
        }
        m_tree.SetTopItem(top);
    }
    // Repaints even when no root matched, so the drawing picks up the new marks.
    m_tree.Invalidate();
}

// --- Mouse.

bool TVBandFormsForm::TreeMouseMove(TreeNode* node) {
    m_tree.Select(node);
    if (!node) {
        HideValueHint();
        return false;
    }
    // The hint window is made on first use and reused afterwards.
    if (!m_valueHint) {
        m_valueHint = CreateHintWindow();
        m_valueHint->SetColor(GetSysColor(kColorInfoBk));
    }
    const std::string text = ValueHintText(node);
    HintRect rect = m_valueHint->CalcHintRect(text);
    const POINTL cursor = GetCursorPos();
    // Shifts the hint 10 pixels right of and 25 below the cursor.
    rect = {rect.left + cursor.x + 10, rect.top + cursor.y + 25, rect.right + cursor.x + 10,
            rect.bottom + cursor.y + 25};
    m_valueHint->ActivateHint(rect, text);
    return true;
}

void TVBandFormsForm::HideValueHint() {
    if (m_valueHint)
        m_valueHint->ReleaseHandle();
}

void TVBandFormsForm::HeaderMouseDown(MouseButton button) {
    // A right press does nothing here; any other button loads the profile if needed and opens the
    // profiles editor.
    if (button == MouseButton::Right)
        return;
    TProfile* profile = ThreadProfile();
    if (!profile)
        return;
    profile->PrepareIfNotLoaded();
    RunProfilesEditor();
}

void TVBandFormsForm::TreeMouseDown(MouseButton button, TreeNode* node, bool onExpandButton) {
    m_tree.Select(node);
    // Remembered for TreeClick, which skips navigation when the press was on an expand button.
    m_clickOnButton = node && onExpandButton;
    if (button == MouseButton::Right)
        return;
    TProfile* profile = ThreadProfile();
    if (!profile)
        return;
    // Loading may ask for the password and notify every window, this one too, which may rebuild the tree:
    // the node is looked up again afterwards by what it stood for.
    std::optional<TNodeInfo> pressed;
    if (const TNodeInfo* info = InfoOf(node))
        pressed = *info;
    if (!profile->FLoaded()) {
        profile->PrepareProfile(RegReadString("CurrentProfile", kSectionCommon));
        node = pressed ? FindNodeLike(*pressed) : nullptr;
    }
    // With no real profile, or one still not loaded after preparing, the profiles editor opens
    // instead.
    if (profile->FName() == kNoProfile || !profile->FLoaded()) {
        RunProfilesEditor();
        return;
    }
    const TNodeInfo* info = InfoOf(node);
    if (!info)
        return;
    if (info->Kind == NodeKind::Field) {
        HideValueHint();
        // The value goes onto the page; the hint beside the cursor never shows a password.
        const std::string shown = info->Secret && !info->Content.empty() ? ValueHintText(node) : info->Content;
        (void)DragText(m_view.OwnerWindow(), info->Content, "[" + node->Text() + "] = " + shown);
        return;
    }
    // Only the middle button navigates here: to a site's key, or to a form key's part before '|'.
    if (button != MouseButton::Middle)
        return;
    if (info->Kind == NodeKind::Site)
        NavigateTo(m_browser.Get(), info->Key);
    else
        NavigateTo(m_browser.Get(), info->Key.substr(0, info->Key.find('|')));
}

void TVBandFormsForm::TreeClick() {
    TreeNode* node = m_tree.Selected();
    const TNodeInfo* info = InfoOf(node);
    // A click on no node still resets the button flag.
    if (!info) {
        m_clickOnButton = false;
        return;
    }
    // A site not yet read gets its forms and expands, even when the click was on its expand
    // button.
    if (IsPlaceholder(node->FirstChild())) {
        ReadSiteForms(*node);
        m_tree.Expand(node);
    }
    if (!m_clickOnButton) {
        // A site opens its first form's address, or its own content when it has no forms.
        if (info->Kind == NodeKind::Site) {
            m_tree.Expand(node);
            const TNodeInfo* first = InfoOf(node->FirstChild());
            NavigateTo(m_browser.Get(), first ? first->Content : info->Content);
        } else if (info->Kind == NodeKind::Form) {
            NavigateTo(m_browser.Get(), info->Content);
        }
    }
    // Reset so the next click depends only on its own press.
    m_clickOnButton = false;
}

} // namespace ovra
