/*
 * Shows a TreeModel in a QTreeView. QtTreeModel exposes the nodes as a one-column Qt item model
 * whose indexes carry TreeNode pointers. As the tree's observer, it turns the tree's insert,
 * remove, reset, change, expansion, selection and scroll notices into Qt model signals and view
 * calls. QtTreeView owns that adapter and draws items through a delegate that takes font and
 * colour from the owner's style callback, with Qt's own selection look removed. It reports
 * presses, clicks, moves and leaving to the owner's handlers and tracks the hovered node in m_hot.
 * Expansion flows both ways: clicks on the expand button change the model, and the model's
 * ExpandedChanged updates the view.
 */
#include "platform/ui/qt/QtTreeView.h"

#include "platform/ui/qt/QtText.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ovra {

// The model as Qt's views read it; each index carries its TreeNode.
class QtTreeModel final : public QAbstractItemModel, public TreeObserver {
public:
    // Becomes the tree's observer for its lifetime and clears that on destruction, so the tree
    // does not call back into a deleted adapter.
    QtTreeModel(QtTreeView& view, TreeModel& tree) : m_view(view), m_tree(tree) { m_tree.SetObserver(this); }
    ~QtTreeModel() override { m_tree.SetObserver(nullptr); }

    QModelIndex IndexOf(const TreeNode* node) const {
        // The row comes from the node's own Index(); a null node, such as a root's parent, maps to
        // the invalid index that Qt uses for the top.
        return node ? createIndex(node->Index(), 0, const_cast<TreeNode*>(node)) : QModelIndex();
    }
    static TreeNode* NodeOf(const QModelIndex& index) {
        return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        // The invalid parent stands for the top level, whose rows are the tree's roots.
        const auto& nodes = parent.isValid() ? NodeOf(parent)->Children() : m_tree.Roots();
        if (column != 0 || row < 0 || row >= static_cast<int>(nodes.size()))
            return {};
        return createIndex(row, 0, nodes[static_cast<size_t>(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override {
        const TreeNode* node = NodeOf(child);
        return node ? IndexOf(node->Parent()) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override {
        // Only column 0 has children.
        if (parent.column() > 0)
            return 0;
        return static_cast<int>(parent.isValid() ? NodeOf(parent)->Children().size() : m_tree.Roots().size());
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        const TreeNode* node = NodeOf(index);
        if (!node)
            return {};
        if (role == Qt::DisplayRole)
            return DataToQString(node->Text()); // titles and names of pages keep their characters
        if (role == Qt::DecorationRole) {
            // A selected node shows its selected picture, and a picture index the view has no
            // image for gives no decoration.
            const int picture = node == m_tree.Selected() ? node->SelectedIndex() : node->ImageIndex();
            if (const QPixmap* image = m_view.Image(picture))
                return *image;
        }
        return {};
    }

    void BeginInsert(TreeNode* parent, int row) override { beginInsertRows(IndexOf(parent), row, row); }
    void EndInsert() override { endInsertRows(); }
    void BeginRemove(TreeNode* parent, int first, int last) override {
        // The hovered pointer is dropped before nodes go away, so the view never styles or
        // compares against a removed node.
        m_view.m_hot = nullptr;
        beginRemoveRows(IndexOf(parent), first, last);
    }
    void EndRemove() override { endRemoveRows(); }
    void BeginReset() override {
        m_view.m_hot = nullptr;
        beginResetModel();
    }
    void EndReset() override {
        endResetModel();
        // After a reset the view has every row collapsed, so the expanded nodes are opened again
        // from the model.
        SyncExpansion();
    }
    void NodeChanged(TreeNode* node) override {
        const QModelIndex at = IndexOf(node);
        emit dataChanged(at, at);
    }
    void ExpandedChanged(TreeNode* node) override { m_view.setExpanded(IndexOf(node), node->Expanded()); }
    void SelectionChanged() override { m_view.viewport()->update(); }
    void TopItemChanged() override {
        // A null top item leaves the scroll position alone.
        if (const TreeNode* top = m_tree.TopItem())
            m_view.scrollTo(IndexOf(top), QAbstractItemView::PositionAtTop);
    }
    void Invalidate() override { m_view.viewport()->update(); }

private:
    void SyncExpansion() {
        // Walks every node with First and Next; it only opens nodes and never closes them.
        for (TreeNode* node = m_tree.First(); node; node = m_tree.Next(node))
            if (node->Expanded())
                m_view.setExpanded(IndexOf(node), true);
    }

    QtTreeView& m_view;
    TreeModel& m_tree;
};

namespace {

// Draws an item in the style its owner gives: no selection band, the text in its font and colour.
class StyledItems final : public QStyledItemDelegate {
public:
    explicit StyledItems(QtTreeView& view) : QStyledItemDelegate(&view), m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Qt's selection, focus and hover looks are cleared, so selection and hover show only
        // through the owner's style, for example as bold or a colour.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        const TreeNode* node = m_view.NodeOf(index);
        // Nodes without Data keep the default look.
        if (!node || !node->Data())
            return;
        const ItemStyle style = m_view.StyleFor(*node);
        option->font.setBold(style.bold);
        option->font.setUnderline(style.underline);
        option->font.setStrikeOut(style.strikeOut);
        // The colour keeps red in the low byte, green in the next and blue in the third: 0x0000FF
        // gives pure red, and 0xFF0000 gives pure blue.
        const QColor color(static_cast<int>(style.color & 0xFF), static_cast<int>((style.color >> 8) & 0xFF),
                           static_cast<int>((style.color >> 16) & 0xFF));
        option->palette.setColor(QPalette::Text, color);
        option->palette.setColor(QPalette::WindowText, color);
    }

private:
    QtTreeView& m_view;
};

} // namespace

QtTreeView::QtTreeView(TreeModel& model, QWidget* parent)
    : QTreeView(parent), m_tree(model), m_model(std::make_unique<QtTreeModel>(*this, model)) {
    setModel(m_model.get());
    setHeaderHidden(true);
    // The delegate is parented to the view and deleted with it.
    setItemDelegate(new StyledItems(*this));
    setMouseTracking(true);
    setEditTriggers(NoEditTriggers);
    // Qt never selects anything; selection lives in the TreeModel and is drawn through the
    // delegate's style.
    setSelectionMode(NoSelection);
    setFrameShape(QFrame::NoFrame);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(16, 16));
    // Keys may open and close nodes in the view; the model follows (a no-op when it made the change).
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { m_tree.Expand(NodeOf(index)); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { m_tree.Collapse(NodeOf(index)); });
}

QtTreeView::~QtTreeView() {
    // Detaches the model first, because m_model is destroyed before the QTreeView base, which
    // would otherwise still point at it.
    setModel(nullptr);
}

void QtTreeView::SetMouseHandlers(Press press, Click click, Move move, std::function<void()> leave) {
    m_press = std::move(press);
    m_click = std::move(click);
    m_move = std::move(move);
    m_leave = std::move(leave);
}

int QtTreeView::AddImage(const QPixmap& image) {
    // A null pixmap is not stored and gives -1, which Image maps to no picture.
    if (image.isNull())
        return -1;
    // Scaled to fit 16×16 while keeping proportions, so 32×24 becomes 16×12, which matches the
    // icon size set in the constructor.
    m_images.push_back(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return static_cast<int>(m_images.size()) - 1;
}

const QPixmap* QtTreeView::Image(int index) const {
    return index >= 0 && index < static_cast<int>(m_images.size()) ? &m_images[static_cast<size_t>(index)] : nullptr;
}

void QtTreeView::SetBackground(const QColor& color) {
    // Base fills the item area and Window fills the rest, so both take the colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    viewport()->update();
}

TreeNode* QtTreeView::NodeAt(const QPoint& point) const {
    return NodeOf(indexAt(point));
}

TreeNode* QtTreeView::NodeOf(const QModelIndex& index) const {
    return QtTreeModel::NodeOf(index);
}

QModelIndex QtTreeView::IndexOf(const TreeNode* node) const {
    return m_model->IndexOf(node);
}

ItemStyle QtTreeView::StyleFor(const TreeNode& node) const {
    if (!m_styleOf)
        return {};
    // The owner's callback gets the node along with whether it is hovered and whether it is
    // selected; with no callback, every node keeps the default look.
    return m_styleOf(node, {&node == m_hot, &node == m_tree.Selected()});
}

bool QtTreeView::OnExpandButton(const QPoint& point, const QModelIndex& index) const {
    if (!index.isValid() || !model()->hasChildren(index))
        return false;
    // The button stands in the indentation just left of the item's own rectangle.
    const QRect item = visualRect(index);
    // Only nodes with children have a button, and it occupies the strip one indentation wide just
    // left of the item: with indentation 20 and an item starting at x 40, that is x 20 to 39.
    return point.x() < item.left() && point.x() >= item.left() - indentation();
}

void QtTreeView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool onButton = OnExpandButton(event->position().toPoint(), index);
    TreeNode* node = NodeOf(index);
    // The base mousePressEvent is never called, so Qt neither toggles nodes nor moves its current
    // index on a press.
    if (onButton && node) {
        // The control opens and closes a node at its button itself; the owner hears of it through the model.
        if (node->Expanded())
            m_tree.Collapse(node);
        else
            m_tree.Expand(node);
    }
    // Every press resets the flag, and only a left press arms the click that the next left release
    // reports.
    m_pressed = event->button() == Qt::LeftButton;
    if (m_press)
        m_press(event->button(), node, onButton);
}

void QtTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressed && event->button() == Qt::LeftButton && m_click)
        m_click();
    m_pressed = false;
}

void QtTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's double-click expansion is replaced by a second press, so two quick clicks on a button
    // toggle the node twice, and the press handler hears both.
    mousePressEvent(event);
}

void QtTreeView::mouseMoveEvent(QMouseEvent* event) {
    TreeNode* node = NodeAt(event->position().toPoint());
    // Repaints only when the hovered node changes, because the old and new nodes may be styled
    // differently; the move handler hears every move, with null over empty space.
    if (node != m_hot) {
        m_hot = node;
        viewport()->update();
    }
    if (m_move)
        m_move(node);
}

void QtTreeView::leaveEvent(QEvent* event) {
    m_hot = nullptr;
    viewport()->update();
    if (m_leave)
        m_leave();
    QTreeView::leaveEvent(event);
}

} // namespace ovra
