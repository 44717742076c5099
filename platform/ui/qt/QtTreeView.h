#pragma once
// The platform's tree control over a TreeModel: shows the model's nodes with their pictures, draws each item
// in the style the owner gives for its state (hot under the mouse, selected), follows the model's
// expansion, selection and first row, and hands the owner the mouse as the platform's tree does (the press
// with the node under it and whether it lay on the expand button, the click, the moves). Nothing of the
// user's is done by the control itself: the owner decides through the model.

#include "platform/ui/TreeModel.h"

#include <QPixmap>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

namespace ovra {

class QtTreeModel;

class QtTreeView final : public QTreeView {
public:
    using StyleOf = std::function<ItemStyle(const TreeNode& node, ItemState state)>;
    using Press = std::function<void(Qt::MouseButton button, TreeNode* node, bool onExpandButton)>;
    using Click = std::function<void()>;
    using Move = std::function<void(TreeNode* node)>;

    QtTreeView(TreeModel& model, QWidget* parent = nullptr);
    ~QtTreeView() override;

    void SetStyleOf(StyleOf styleOf) { m_styleOf = std::move(styleOf); }
    void SetMouseHandlers(Press press, Click click, Move move, std::function<void()> leave);
    // The picture list; a node's picture index points into it (a negative one: none).
    int AddImage(const QPixmap& image);
    [[nodiscard]] const QPixmap* Image(int index) const;
    void SetBackground(const QColor& color);

    [[nodiscard]] TreeNode* NodeAt(const QPoint& point) const;
    [[nodiscard]] TreeNode* NodeOf(const QModelIndex& index) const;
    [[nodiscard]] QModelIndex IndexOf(const TreeNode* node) const;
    [[nodiscard]] TreeModel& Model() const { return m_tree; }
    // The model's node under the mouse, for drawing.
    [[nodiscard]] const TreeNode* HotNode() const { return m_hot; }
    [[nodiscard]] ItemStyle StyleFor(const TreeNode& node) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class QtTreeModel;
    bool OnExpandButton(const QPoint& point, const QModelIndex& index) const;

    TreeModel& m_tree;
    std::unique_ptr<QtTreeModel> m_model;
    std::vector<QPixmap> m_images;
    StyleOf m_styleOf;
    Press m_press;
    Click m_click;
    Move m_move;
    std::function<void()> m_leave;
    const TreeNode* m_hot = nullptr;
    bool m_pressed = false;
};

} // namespace ovra
