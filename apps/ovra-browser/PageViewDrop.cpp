/*
 * Makes a Qt page view take text drops for a page whose fields it cannot draw. AcceptPageDrops
 * turns drops on for the view and its viewport, then installs a PageDropFilter on the viewport.
 * The filter consumes every drag and drop event there. It accepts a drag only when it carries text
 * and the page has a text field. On a drop it lists the fields in a menu, checks the chosen one is
 * still on the page, and passes the text to DropTextOnPage.
 */
#include "apps/ovra-browser/PageViewDrop.h"

#include "platform/dom/Document.h"
#include "platform/dom/FieldInput.h"
#include "platform/dom/Window.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/PageDropTarget.h"
#include "platform/ui/qt/QtText.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBrowser>

namespace ovra {

namespace {

// Every element of the shown page's document that TakesText accepts, in the document's order;
// empty when the window shows no page.
std::vector<Element*> TextFields(BrowserWindow& window)
{
    std::vector<Element*> fields;
    if (Window* page = window.Page())
        for (Element* e : page->GetDocument().All())
            if (TakesText(*e)) fields.push_back(e);
    return fields;
}

// The menu's name for a field: its name attribute, else its id, else its tag and Index (tag
// "input" at index 3 gives "input #3").
QString FieldLabel(const Element& field)
{
    const std::string* name = field.FindAttribute("name");
    if (!name) name = field.FindAttribute("id");
    return ToQString(name ? *name : field.TagName() + " #" + std::to_string(field.Index()));
}

class PageDropFilter final : public QObject {
public:
    // The view is the QObject parent, so Qt deletes the filter together with the view.
    PageDropFilter(QTextBrowser* view, BrowserHost& host, BrowserWindow& window, std::function<void()> changed)
        : QObject(view), m_view(view), m_host(host), m_window(window), m_changed(std::move(changed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // All three drag events are consumed (true), so the view's own drop handling never sees
        // them; an ignored enter or move means no Drop follows.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasText() && !TextFields(m_window).empty()) drag->acceptProposedAction();
            else drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (Drop(*drop)) drop->acceptProposedAction();
            else drop->ignore();
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    bool Drop(const QDropEvent& drop)
    {
        QMenu menu;
        // Each action keeps the field's pointer in its data; the list is taken again after the
        // menu closes to check that pointer.
        for (Element* field : TextFields(m_window))
            menu.addAction(FieldLabel(*field))->setData(QVariant::fromValue(static_cast<void*>(field)));
        // exec blocks in its own event loop until the user picks or dismisses; null when
        // dismissed.
        const QAction* chosen = menu.exec(m_view->viewport()->mapToGlobal(drop.position().toPoint()));
        if (!chosen) return false;
        // The page may have changed while the menu was open: only a field it still holds takes the text.
        auto* field = static_cast<Element*>(chosen->data().value<void*>());
        const auto fields = TextFields(m_window);
        if (std::find(fields.begin(), fields.end(), field) == fields.end()) return false;
        // Only S_OK counts as taken; any other result, success codes included, leaves the drop
        // refused and `changed` not run.
        const bool taken =
            DropTextOnPage(m_host, m_window, *field, FromQString(drop.mimeData()->text())) == S_OK;
        if (taken && m_changed) m_changed();
        return taken;
    }

    QTextBrowser* m_view;
    BrowserHost& m_host;
    BrowserWindow& m_window;
    std::function<void()> m_changed;
};

} // namespace

void AcceptPageDrops(QTextBrowser* view, BrowserHost& host, BrowserWindow& window, std::function<void()> changed)
{
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->viewport()->installEventFilter(new PageDropFilter(view, host, window, std::move(changed)));
}

} // namespace ovra
