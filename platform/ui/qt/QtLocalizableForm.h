#pragma once
// Localisation's view of a Qt form: the widget's objectName is the form's name, every QObject below it with
// an objectName (widgets, actions, menus) is one of its components, except those of another form opened over
// it (a dialog whose parent it is).
//
// The language files' property names map to Qt as follows:
//   Caption  the window title of a form; the text of a label, button, action or check box; the title of a
//            group box or menu; the tab text of a tab page
//   Hint     the tool tip
//   Text     the text of a line edit or editable combo box
// Any other name is looked up, without case, among the object's QString properties (objectName excepted,
// which is the component's identity). A tree view is a QTreeWidget; its nodes are counted in pre-order.

#include "platform/ui/LocalizableForm.h"

#include <map>
#include <memory>

class QObject;
class QWidget;

namespace ovra {

class QtLocalizableForm final : public LocalizableForm {
public:
    explicit QtLocalizableForm(QWidget* form);
    ~QtLocalizableForm() override;

    std::string Name() const override;
    LocalizableComponent* FindComponent(std::string_view name) override;
    std::optional<std::string> StringProperty(std::string_view property) const override;
    void SetStringProperty(std::string_view property, std::string_view value) override;
    bool IsTreeView() const override;
    void SetTreeNodeText(int index, std::string_view text) override;

    // Adapts one object; a component of a Qt form in its own right.
    class Component;

private:
    QWidget* m_form;
    std::unique_ptr<Component> m_self;
    std::map<QObject*, std::unique_ptr<Component>> m_components;
};

} // namespace ovra
