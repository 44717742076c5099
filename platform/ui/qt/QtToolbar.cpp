/*
 * Implements the toolbar control with Qt widgets. QtToolbar keeps one Entry per added button or
 * separator, in order, and lays their widgets out left to right before a trailing stretch; it
 * routes clicks, arrow clicks and tool-tip requests to the ToolbarEvents callbacks the logic set.
 * The logic does not hold the QtToolbar directly: InstallQtToolbars registers a factory that
 * places the toolbar in the parent window and returns a QtToolbarHandle. That handle forwards each
 * call through a QPointer and does nothing once Qt has destroyed the widget. Strings must be added
 * with AddString before buttons refer to them by index, while the image list and bitmap size also
 * apply to buttons that already exist.
 */
#include "platform/ui/qt/QtToolbar.h"

#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/ImageListRegistry.h"
#include "platform/ui/qt/QtPopupMenu.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/QtUi.h"
#include "platform/window/Window.h"
#include "platform/window/qt/WidgetWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace ovra {
namespace {

// A button on which every click drops a menu down: drawn with the style's menu arrow.
class WholeDropDownButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

    // Widens the ordinary hint by the style's menu-indicator width, which is the room the drawn
    // arrow needs; HasMenu is set so the metric is asked for a button that has a menu.
    QSize sizeHint() const override {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.features |= QStyleOptionToolButton::HasMenu;
        const QSize content = QToolButton::sizeHint();
        return content + QSize(style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this), 0);
    }

protected:
    // Draws the button through the style as one that has a menu, so the arrow appears without a
    // QMenu being attached, and clicks still arrive through clicked().
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.features |= QStyleOptionToolButton::HasMenu;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

// The widget's rectangle in screen coordinates, found by mapping its top-left corner to global.
QRect GlobalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The control as the logic owns it: the widget belongs to its parent too, so the logic's handle lets go of a
// widget that the parent already destroyed instead of freeing it twice.
class QtToolbarHandle final : public ToolbarControl {
public:
    QtToolbarHandle(QtToolbar* toolbar, HWND wnd) : m_toolbar(toolbar), m_wnd(wnd) {}
    // The widget goes later: the toolbar may be closed from inside one of its own button's signals. Its
    // window goes now.
    ~QtToolbarHandle() override {
        (void)DestroyWindow(m_wnd);
        // m_toolbar is null here if the parent has already deleted the widget.
        if (m_toolbar) {
            m_toolbar->hide();
            // deleteLater waits for the event loop, so a handler running inside a button's clicked
            // signal can destroy the handle without the widget vanishing under it; hiding takes
            // the toolbar off screen at once.
            m_toolbar->deleteLater();
        }
    }

    void SetEvents(ToolbarEvents events) override {
        if (m_toolbar)
            m_toolbar->SetEvents(std::move(events));
    }
    void SetImageList(std::string_view name) override {
        if (m_toolbar)
            m_toolbar->SetImageList(name);
    }
    void SetBitmapSize(int32_t cx, int32_t cy) override {
        if (m_toolbar)
            m_toolbar->SetBitmapSize(cx, cy);
    }
    // Gives -1, which is no string index, once the widget is gone.
    int32_t AddString(std::string_view text) override { return m_toolbar ? m_toolbar->AddString(text) : -1; }
    void AddButtons(std::span<const ToolbarButton> buttons) override {
        if (m_toolbar)
            m_toolbar->AddButtons(buttons);
    }
    void AutoSize() override {
        if (m_toolbar)
            m_toolbar->AutoSize();
    }
    uint32_t GetExtendedStyle() const override { return m_toolbar ? m_toolbar->GetExtendedStyle() : 0; }
    void SetExtendedStyle(uint32_t style) override {
        if (m_toolbar)
            m_toolbar->SetExtendedStyle(style);
    }
    bool SetButtonInfo(int32_t id, uint32_t mask, int32_t image, std::string_view text) override {
        return m_toolbar && m_toolbar->SetButtonInfo(id, mask, image, text);
    }
    UiSize GetButtonSize() const override { return m_toolbar ? m_toolbar->GetButtonSize() : UiSize{}; }
    UiSize GetMaxSize() const override { return m_toolbar ? m_toolbar->GetMaxSize() : UiSize{}; }
    std::optional<UiRect> GetScreenRect(int32_t id) const override {
        return m_toolbar ? m_toolbar->GetScreenRect(id) : std::nullopt;
    }
    void Show(bool show) override {
        if (m_toolbar)
            m_toolbar->Show(show);
    }
    bool IsShown() const override { return m_toolbar && m_toolbar->IsShown(); }
    NativeWindow* Window() const override { return m_toolbar ? m_toolbar->Window() : nullptr; }
    HWND Handle() const override { return m_wnd; }

private:
    // QPointer clears itself when Qt destroys the QtToolbar, and every forwarding call tests it.
    QPointer<QtToolbar> m_toolbar;
    HWND m_wnd;
};

} // namespace

// The layout starts with a single stretch; AddButtons inserts before it, so the buttons pack to
// the left.
QtToolbar::QtToolbar(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this)) {
    // The same name as the class passed to CreateChildWidgetWindow.
    setObjectName("ToolbarWindow32");
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

NativeWindow* QtToolbar::Window() const {
    return AsNativeWindow(const_cast<QtToolbar*>(this));
}

void QtToolbar::SetImageList(std::string_view name) {
    m_imageList = name;
    // Separators have no widget and are skipped; each button's icon is looked up again in the new
    // list by its stored image index.
    for (Entry& entry : m_entries)
        if (entry.widget)
            entry.widget->setIcon(QIcon(ImageOf(m_imageList, entry.button.image)));
}

void QtToolbar::SetBitmapSize(int32_t cx, int32_t cy) {
    m_bitmapSize = QSize(cx, cy);
    for (Entry& entry : m_entries)
        if (entry.widget)
            entry.widget->setIconSize(m_bitmapSize);
}

int32_t QtToolbar::AddString(std::string_view text) {
    m_strings.emplace_back(text);
    // Returns the new string's index, which is the value a ToolbarButton's string field refers to;
    // for example, the third call returns 2.
    return static_cast<int32_t>(m_strings.size() - 1);
}

void QtToolbar::AddButtons(std::span<const ToolbarButton> buttons) {
    for (const ToolbarButton& button : buttons) {
        Entry entry{button};
        // count() − 1 is the position of the stretch. Each button is inserted there, so buttons
        // keep the order they were added in, and an arrow at at + 1 lands between its button and
        // the stretch.
        const int at = m_layout->count() - 1; // before the stretch
        // A separator entry holds only a QFrame line, with no event filter and no signals, and
        // Find never returns it because Find requires a widget.
        if (button.style & BTNS_SEP) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setContentsMargins(3, 2, 3, 2);
            entry.separator = line;
            m_layout->insertWidget(at, line);
            m_entries.push_back(entry);
            continue;
        }
        QToolButton* widget =
            (button.style & BTNS_WHOLEDROPDOWN) ? new WholeDropDownButton(this) : new QToolButton(this);
        // Object names are derived from the command id, as in button42 and arrow42.
        widget->setObjectName(QString("button%1").arg(button.idCommand));
        widget->setAutoRaise(true);
        widget->setEnabled(button.state & TBSTATE_ENABLED);
        widget->setIconSize(m_bitmapSize);
        widget->setIcon(QIcon(ImageOf(m_imageList, button.image)));
        widget->setToolButtonStyle((button.style & BTNS_SHOWTEXT) ? Qt::ToolButtonTextBesideIcon
                                                                  : Qt::ToolButtonIconOnly);
        // A string index outside the strings added so far leaves the button without text.
        if (button.string >= 0 && static_cast<size_t>(button.string) < m_strings.size())
            widget->setText(ToQString(m_strings[static_cast<size_t>(button.string)]));
        // Filtered for ToolTip events, which eventFilter answers from the logic.
        widget->installEventFilter(this);
        entry.widget = widget;
        m_layout->insertWidget(at, widget);
        // A split button is followed by a separate 14-pixel arrow button, shown only while
        // TBSTYLE_EX_DRAWDDARROWS is set; its enabled state is copied from the button once, here.
        if (button.style & BTNS_DROPDOWN) {
            auto* arrow = new QToolButton(this);
            arrow->setObjectName(QString("arrow%1").arg(button.idCommand));
            arrow->setAutoRaise(true);
            arrow->setArrowType(Qt::DownArrow);
            arrow->setFixedWidth(14);
            arrow->setEnabled(widget->isEnabled());
            arrow->installEventFilter(this);
            entry.arrow = arrow;
            m_layout->insertWidget(at + 1, arrow);
        }
        m_entries.push_back(entry);
        const int32_t id = button.idCommand;
        // Looks the entry up by id at click time instead of capturing it, because m_entries may
        // reallocate as buttons are added; with duplicate ids, the first button entry wins.
        connect(widget, &QToolButton::clicked, this, [this, id] {
            if (const Entry* found = Find(id))
                Clicked(*found);
        });
        if (entry.arrow)
            connect(entry.arrow, &QToolButton::clicked, this, [this, id] {
                if (const auto dropDown = m_events.dropDown)
                    dropDown(id);
            });
    }
    // Applies the current extended style to the arrows just made.
    UpdateArrows();
}

void QtToolbar::Clicked(const Entry& entry) {
    // A whole drop-down button always drops down, but the body of a split button drops down only
    // while its arrow is hidden. For example, BTNS_DROPDOWN with extended style 0 calls dropDown,
    // and with TBSTYLE_EX_DRAWDDARROWS set it calls command.
    const bool dropsDown = (entry.button.style & BTNS_WHOLEDROPDOWN) ||
                           ((entry.button.style & BTNS_DROPDOWN) && !(m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS));
    const int32_t id = entry.button.idCommand;
    // Copies: the handler may close the toolbar.
    if (dropsDown) {
        if (const auto dropDown = m_events.dropDown)
            dropDown(id);
    } else if (const auto command = m_events.command) {
        command(id);
    }
}

void QtToolbar::SetExtendedStyle(uint32_t style) {
    m_extendedStyle = style;
    UpdateArrows();
}

// Without TBSTYLE_EX_DRAWDDARROWS a split button has no arrow of its own: the whole button drops down.
void QtToolbar::UpdateArrows() {
    for (Entry& entry : m_entries)
        if (entry.arrow)
            entry.arrow->setVisible(m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS);
}

void QtToolbar::AutoSize() {
    // Sizes the widget to its layout's hint.
    adjustSize();
}

const QtToolbar::Entry* QtToolbar::Find(int32_t id) const {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [id](const Entry& e) { return e.widget && e.button.idCommand == id; });
    return it == m_entries.end() ? nullptr : &*it;
}

QToolButton* QtToolbar::ButtonWidget(int32_t id) const {
    const Entry* entry = Find(id);
    return entry ? entry->widget : nullptr;
}

QToolButton* QtToolbar::ArrowWidget(int32_t id) const {
    const Entry* entry = Find(id);
    return entry ? entry->arrow : nullptr;
}

bool QtToolbar::SetButtonInfo(int32_t id, uint32_t mask, int32_t image, std::string_view text) {
    // Finds the first entry that has a widget and this id; an unknown id, or one that belongs only
    // to a separator, returns false.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [id](const Entry& e) { return e.widget && e.button.idCommand == id; });
    if (it == m_entries.end())
        return false;
    // The image index is stored so that a later SetImageList applies it, whereas the new text is
    // set on the widget only.
    if (mask & TBIF_IMAGE) {
        it->button.image = image;
        it->widget->setIcon(QIcon(ImageOf(m_imageList, image)));
    }
    if (mask & TBIF_TEXT)
        it->widget->setText(ToQString(text));
    return true;
}

UiSize QtToolbar::GetButtonSize() const {
    // Takes the largest width and the largest height over all button widgets independently, so the
    // result may match no single button; with no buttons it is {0, 0}.
    int width = 0;
    int height = 0;
    for (const Entry& entry : m_entries) {
        if (!entry.widget)
            continue;
        const QSize hint = entry.widget->sizeHint();
        width = std::max(width, hint.width());
        height = std::max(height, hint.height());
    }
    return {width, height};
}

UiSize QtToolbar::GetMaxSize() const {
    // Sums the hint widths of every part not hidden (buttons, arrows and separators), with layout
    // spacing set to zero; a hidden arrow adds nothing.
    int width = 0;
    for (const Entry& entry : m_entries) {
        const QWidget* parts[] = {entry.widget, entry.arrow, entry.separator};
        for (const QWidget* part : parts)
            if (part && !part->isHidden())
                width += part->sizeHint().width();
    }
    return {width, GetButtonSize().cy};
}

std::optional<UiRect> QtToolbar::GetScreenRect(int32_t id) const {
    const Entry* entry = Find(id);
    if (!entry)
        return std::nullopt;
    // entry is a button here, because Find only returns entries that have a widget.
    QRect rect = GlobalRect(entry->widget);
    if (entry->arrow && !entry->arrow->isHidden())
        rect = rect.united(GlobalRect(entry->arrow));
    // QRect's right and bottom are inclusive, so 1 is added to get exclusive edges: a 24-wide
    // button at x 100 gives left 100 and right 124.
    return UiRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

bool QtToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::eventFilter(watched, event);
    // The watched object may be a button or its arrow, and both report the button's command id.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [watched](const Entry& e) { return e.widget == watched || e.arrow == watched; });
    const QString text = it != m_entries.end() && m_events.toolTipText
                             ? ToQString(m_events.toolTipText(it->button.idCommand))
                             : QString();
    // When there is no text or no handler, any tip being shown is hidden.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Tool tips are plain text: a translation can never bring markup in.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           Qt::mightBeRichText(text) ? "<p>" + text.toHtmlEscaped() + "</p>" : text,
                           static_cast<QWidget*>(watched));
    }
    // ToolTip events are consumed here in both cases, so the buttons never show a tool tip of
    // their own.
    return true;
}

void InstallQtToolbars() {
    SetToolbarFactory([](HWND parent, WindowProc proc) -> std::unique_ptr<ToolbarControl> {
        // Each toolbar is created without a Qt parent and handed to CreateChildWidgetWindow; if
        // that throws, the widget is deleted here because nothing else owns it yet.
        auto* toolbar = new QtToolbar(nullptr);
        HWND wnd = 0;
        try {
            // The widget goes into the parent window's widget and takes the current visual style.
            wnd = CreateChildWidgetWindow(toolbar, "ToolbarWindow32", parent, std::move(proc));
        } catch (...) {
            delete toolbar;
            throw;
        }
        // The handle, not the QtToolbar, holds the window wnd, which is why QtToolbar::Handle
        // returns 0.
        return std::make_unique<QtToolbarHandle>(toolbar, wnd);
    });
    // Pop-up menus from the logic are then run by TrackQtPopupMenu.
    SetPopupMenuHandler(&TrackQtPopupMenu);
}

} // namespace ovra
