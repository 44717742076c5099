/*
 * Adapts a Qt widget tree to the localisation interface. QtLocalizableForm wraps the form widget
 * and answers for the form itself through m_self, a Component over that same widget. It answers
 * for named descendants through FindComponent, which searches the object tree and caches one
 * Component per QObject in m_components. Each Component maps a language-file property name to a Qt
 * property with QtPropertyOf and then reads or writes it; the tab text of a tab page goes through
 * its QTabWidget, and the edit text of a combo box goes through setEditText. A tree view takes
 * node text by pre-order position across all its top-level items.
 */
#include "platform/ui/qt/QtLocalizableForm.h"

#include "platform/text/AnsiText.h"
#include "platform/ui/qt/QtText.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <stdexcept>

namespace ovra {
namespace {

// The tab widget and index of a page of a tab widget (pages sit in its internal stacked widget).
QTabWidget* TabWidgetOf(const QWidget* page, int* index) {
    // A tab page's parent is the QTabWidget's internal QStackedWidget, so the tab widget sits two
    // levels up; a page of a stacked widget whose parent is not a QTabWidget yields null.
    const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs)
        *index = tabs->indexOf(const_cast<QWidget*>(page));
    // *index is written only when a tab widget is found, and indexOf gives -1 for a widget that is
    // not one of its pages, which also counts as no tab page.
    return tabs && *index >= 0 ? tabs : nullptr;
}

// The Qt property that carries one of the language files' names for this object; empty when it has none.
// "tabText" stands for the tab text of a tab page, which Qt keeps in the tab widget.
QByteArray QtPropertyOf(const QObject* object, std::string_view property) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    // The Caption cases are tried in order, so a QMenu gets title before the window check, and a
    // label or button that is itself a window gets windowTitle rather than text.
    if (SameText(property, "Caption")) {
        if (qobject_cast<const QMenu*>(object)) // a pop-up menu is a window of its own
            return "title";
        if (widget && widget->isWindow())
            return "windowTitle";
        if (qobject_cast<const QLabel*>(object) || qobject_cast<const QAbstractButton*>(object) ||
            qobject_cast<const QAction*>(object))
            return "text";
        if (qobject_cast<const QGroupBox*>(object))
            return "title";
        int index = -1;
        if (widget && TabWidgetOf(widget, &index))
            return "tabText";
        return {};
    }
    if (SameText(property, "Hint"))
        return widget || qobject_cast<const QAction*>(object) ? "toolTip" : QByteArray();
    if (SameText(property, "Text")) {
        if (qobject_cast<const QLineEdit*>(object))
            return "text";
        const auto* combo = qobject_cast<const QComboBox*>(object);
        // A combo box counts only when it is editable, and the Component writes currentText
        // through setEditText rather than setProperty.
        return combo && combo->isEditable() ? "currentText" : QByteArray();
    }
    // Any other name takes the first writable QString property whose name matches without case, so
    // "PlaceholderText" finds QLineEdit's placeholderText; objectName is excluded so that a
    // translation cannot rename a component.
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.typeId() == QMetaType::QString && p.isWritable() && SameText(p.name(), property) &&
            qstrcmp(p.name(), "objectName") != 0)
            return p.name();
    }
    return {};
}

// The form's own components: every named object below it, except other forms that it is the parent of (a
// dialog opened over it) and their components. Its pop-up menus are windows too, but belong to it.
QObject* FindOwnComponent(QObject* parent, std::string_view name) {
    // The search is depth-first over children in order, so when two objects share a name, the
    // first one in pre-order wins.
    for (QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        // Skipping a window skips its whole subtree, so the components of a dialog parented to the
        // form are never reached, while a QMenu is searched like any other child.
        if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(child))
            continue;
        // An unnamed object is never matched, but it is still descended into, so named objects
        // below an unnamed container are found.
        if (!child->objectName().isEmpty() && SameText(FromQString(child->objectName()), name))
            return child;
        if (QObject* found = FindOwnComponent(child, name))
            return found;
    }
    return nullptr;
}

// Appends the item and then its descendants depth-first, which gives the numbering SetTreeNodeText
// uses: for roots A (with children A1 and A2) and B, indices 0 to 3 are A, A1, A2 and B.
void CollectPreOrder(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& out) {
    out.push_back(item);
    for (int i = 0; i < item->childCount(); ++i)
        CollectPreOrder(item->child(i), out);
}

} // namespace

// Wraps one QObject without owning it. Each call maps the property again from the object's current
// state, so a widget that later becomes a window or a tab page is mapped as it is now.
class QtLocalizableForm::Component final : public LocalizableComponent {
public:
    explicit Component(QObject* object) : m_object(object) {}

    std::optional<std::string> StringProperty(std::string_view property) const override {
        const QByteArray name = QtPropertyOf(m_object, property);
        if (name.isEmpty())
            return std::nullopt;
        // QtPropertyOf returns tabText only after TabWidgetOf has succeeded for this widget, so
        // this second lookup finds the tab widget again with a valid index.
        if (name == "tabText") {
            int index = -1;
            return FromQString(TabWidgetOf(static_cast<QWidget*>(m_object), &index)->tabText(index));
        }
        if (name == "currentText")
            return FromQString(static_cast<QComboBox*>(m_object)->currentText());
        return FromQString(m_object->property(name.constData()).toString());
    }

    void SetStringProperty(std::string_view property, std::string_view value) override {
        const QByteArray name = QtPropertyOf(m_object, property);
        if (name.isEmpty())
            return;
        if (name == "tabText") {
            int index = -1;
            TabWidgetOf(static_cast<QWidget*>(m_object), &index)->setTabText(index, ToQString(value));
        } else if (name == "currentText") {
            static_cast<QComboBox*>(m_object)->setEditText(ToQString(value));
        } else {
            m_object->setProperty(name.constData(), ToQString(value));
        }
    }

    bool IsTreeView() const override { return qobject_cast<QTreeWidget*>(m_object) != nullptr; }

    // The pre-order list is rebuilt on every call by walking the whole tree; an object that is not
    // a QTreeWidget gives an empty list.
    void SetTreeNodeText(int index, std::string_view text) override {
        auto* tree = qobject_cast<QTreeWidget*>(m_object);
        std::vector<QTreeWidgetItem*> nodes;
        if (tree) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                CollectPreOrder(tree->topLevelItem(i), nodes);
        }
        // An out-of-range index, including any index on an object that is not a tree, throws
        // std::out_of_range naming the tree.
        if (index < 0 || static_cast<size_t>(index) >= nodes.size())
            throw std::out_of_range("tree view '" + FromQString(m_object->objectName()) + "' has no item " +
                                    std::to_string(index));
        // Only column 0 is set.
        nodes[static_cast<size_t>(index)]->setText(0, ToQString(text));
    }

private:
    QObject* m_object;
};

// m_self adapts the form widget itself, so the form's own Caption and other properties go through
// the same mapping as its components.
QtLocalizableForm::QtLocalizableForm(QWidget* form) : m_form(form), m_self(std::make_unique<Component>(form)) {}

QtLocalizableForm::~QtLocalizableForm() = default;

std::string QtLocalizableForm::Name() const {
    return FromQString(m_form->objectName());
}

LocalizableComponent* QtLocalizableForm::FindComponent(std::string_view name) {
    // An empty name returns null without walking the tree.
    QObject* object = name.empty() ? nullptr : FindOwnComponent(m_form, name);
    if (!object)
        return nullptr;
    // There is one Component per QObject, created on the first lookup and kept for the form's
    // lifetime, so repeated lookups return the same pointer; entries are keyed by address and
    // never removed.
    auto& component = m_components[object];
    if (!component)
        component = std::make_unique<Component>(object);
    return component.get();
}

std::optional<std::string> QtLocalizableForm::StringProperty(std::string_view property) const {
    return m_self->StringProperty(property);
}

void QtLocalizableForm::SetStringProperty(std::string_view property, std::string_view value) {
    m_self->SetStringProperty(property, value);
}

bool QtLocalizableForm::IsTreeView() const {
    return m_self->IsTreeView();
}

void QtLocalizableForm::SetTreeNodeText(int index, std::string_view text) {
    m_self->SetTreeNodeText(index, text);
}

} // namespace ovra
