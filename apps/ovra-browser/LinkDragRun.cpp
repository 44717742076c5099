#include "apps/ovra-browser/LinkDragRun.h"

#include "browser/linkbar/LinksTree.h"
#include "browser/linkbar/TVBandLinksForm.h"
#include "core/Settings.h"
#include "core/TProfile.h"
#include "core/WindowContext.h"
#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserWindow.h"
#include "platform/host/PageDropTarget.h"
#include "platform/text/AnsiText.h"
#include "platform/ui/ScriptedDragService.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <memory>
#include <ostream>

namespace ovra {

namespace {

// The bar's node of the key, shown (its section expanded); null when the tree has none.
QTreeWidgetItem* KeyNode(QTreeWidget& tree, const TProfile& profile, const std::string& key) {
    tree.expandAll();
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        const QVariant row = (*it)->data(0, Qt::UserRole);
        if ((*it)->parent() && row.isValid() && row.toULongLong() < profile.name().size() &&
            SameText(profile.name()[row.toULongLong()], key))
            return *it;
    }
    return nullptr;
}

// A Qt application for the bar when the program has none yet (the headless run).
std::unique_ptr<QApplication> EnsureApplication() {
    if (QApplication::instance())
        return nullptr;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ovra-browser";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int RunLinkDrag(BrowserWindow& window, UserInput& user, const std::string& dragLink, std::ostream& err) {
    // The command line is UTF-8: the key is the system's text, the field's name the page's (as a browser hands
    // it over). Messages name them as given.
    const auto equals = dragLink.find('=');
    const std::string keyGiven = dragLink.substr(0, equals);
    const std::string key = Utf8ToAnsi(keyGiven);
    const std::string fieldName = equals == std::string::npos ? std::string() : dragLink.substr(equals + 1);
    Element* field = window.Page() ? FindNamedElement(window.Page()->GetDocument(), PageToAnsi(fieldName)) : nullptr;
    if (!field) {
        err << "ovra-browser: the page has no field '" << fieldName << "'\n";
        return 1;
    }
    const auto application = EnsureApplication();
    auto& context = *static_cast<WindowContext*>(window.Context());
    const WindowContextScope scope(context);
    // The window's profile, as the toolbar makes it.
    if (!context.Profile())
        context.SetProfile(std::make_unique<TProfile>());
    TProfile& profile = *context.Profile();
    const std::string name = RegReadString("CurrentProfile", kSectionCommon);
    if (!profile.LoadProfile(name)) {
        err << "ovra-browser: profile '" << AnsiToUtf8(name) << "' could not be loaded\n";
        return 1;
    }

    ScriptedDragService drags;
    TVBandLinksForm bar(nullptr, &context);
    bar.show();
    QApplication::processEvents();
    auto& tree = *bar.findChild<QTreeWidget*>("Tree");
    QTreeWidgetItem* node = KeyNode(tree, profile, key);
    if (!node) {
        err << "ovra-browser: the Linking bar shows no key '" << keyGiven << "'\n";
        return 1;
    }
    const std::string value = DraggedValue(profile, node->data(0, Qt::UserRole).toULongLong());
    // The field's page stays while it is read after the drop, even when the drop loaded another page.
    const std::shared_ptr<Document> page = field->OwnerDocument().shared_from_this();
    drags.Queue({DragEnd::DropOnTarget, ComPtr<IDropTarget>(MakeCom<PageDropTarget>(user, *field))});
    // The user presses the node where the tree shows it: most keys lie below the bar's height once every
    // section is open, so the tree is scrolled to the node first, as the user scrolls it.
    tree.scrollToItem(node, QAbstractItemView::EnsureVisible);
    const QPoint at = tree.visualItemRect(node).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &press);
    const auto finished = drags.Finished();
    if (finished.empty() || finished.back().text != value) {
        err << "ovra-browser: the drag from the Linking bar did not carry the value of " << keyGiven << "\n";
        return 1;
    }
    // What the field shows now, as the page reported it: a drop that the page refused or cut short leaves the
    // field without the value.
    if (finished.back().effect == DROPEFFECT_NONE || field->Value().find(value) == std::string::npos) {
        err << "ovra-browser: the field '" << fieldName << "' did not take the value of " << keyGiven << "\n";
        return 1;
    }
    err << "ovra-browser: dragged " << keyGiven << " onto " << fieldName << "\n";
    return 0;
}

} // namespace ovra
