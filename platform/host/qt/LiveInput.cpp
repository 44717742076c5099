/*
 * Drives a QWebEngineView as a user would, through Qt key, mouse and drag events sent to the
 * widget that takes its input. Each action first checks the element against the page model and
 * throws Refused or invalid_argument when the model rules it out. It then hands the input to Give,
 * which waits in AwaitReady until the current document takes that kind of input, sends the events,
 * and polls the page-side script's counters through Call until the page has counted them.
 * Readiness is remembered for each document, so the repeated nudges happen once for each newly
 * loaded page.
 */
#include "platform/host/qt/LiveInput.h"

#include "platform/dom/FieldInput.h"
#include "platform/dom/PageNode.h"
#include "platform/host/qt/LivePage.h"
#include "platform/text/AnsiText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWebEngineView>

#include <stdexcept>

namespace ovra {

namespace {

using namespace std::chrono_literals;

// How long the page may take for one call or one input; a page busy for longer is left to itself.
constexpr std::chrono::milliseconds kPageWait = 5s;

QString PageText(std::string_view text) {
    return QString::fromStdString(AnsiToPage(std::string(text)));
}

} // namespace

LiveInput::LiveInput(LivePage& page, QWebEngineView& view) : m_page(page), m_view(view) {}

QWidget& LiveInput::InputWidget() const {
    // The engine takes its input through the view's focus proxy when there is one; without one,
    // the events go to the view itself.
    QWidget* proxy = m_view.focusProxy();
    return proxy ? *proxy : m_view;
}

QVariant LiveInput::Call(const QString& call) {
    // The guard makes a page without the script answer null, which becomes 0, false, an empty list
    // or an empty string in the callers below.
    return m_page.Evaluate("window.__ovraMirror ? __ovraMirror." + call + " : null", kPageWait);
}

Element& LiveInput::RequireFocused() {
    Element* focused = m_page.Mirror().FindElement(0, static_cast<std::uint32_t>(Call("focused()").toDouble()));
    if (!focused)
        throw std::invalid_argument("no field has the focus");
    return *focused;
}

QPointF LiveInput::Locate(const Element& element) {
    const QVariantList box = Call(QString("locate(%1)").arg(element.PageNodeId())).toList();
    // Anything but a four-number box [x, y, width, height] counts as not shown. The box [10, 20,
    // 100, 40] at zoom 1.5 gives ((10+50)*1.5, (20+20)*1.5) = (90, 60).
    if (box.size() != 4)
        throw std::invalid_argument("the page no longer shows element " + element.TagName() + " #" +
                                    std::to_string(element.Index()));
    const double zoom = m_view.zoomFactor();
    return QPointF((box[0].toDouble() + box[2].toDouble() / 2) * zoom,
                   (box[1].toDouble() + box[3].toDouble() / 2) * zoom);
}

void LiveInput::MoveFocus(Element& field) {
    // Focus is refused when the model calls the field unfocusable, and also when the page's own
    // focus call answers false.
    if (!field.IsFocusable())
        throw Refused("focus", field);
    if (!Call(QString("focus(%1)").arg(field.PageNodeId())).toBool())
        throw Refused("focus", field);
    (void)m_page.WaitReported(kPageWait);
}

void LiveInput::Key(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&InputWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&InputWidget(), &release);
}

void LiveInput::Mouse(QPointF at, Qt::MouseButton button) {
    QWidget& widget = InputWidget();
    const QPointF global = widget.mapToGlobal(at);
    // The press carries the button as held, while the release carries no buttons held; both use
    // the same local and global position.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

LiveInput::Taken LiveInput::InputsTaken() {
    const QStringList answer = Call("inputsTaken()").toString().split(' ');
    // The answer must be three words separated by spaces: document, inputs and moves. An empty
    // answer from a page without the script splits into one word and gives an empty Taken.
    if (answer.size() != 3)
        return {};
    return {answer[0], answer[1].toLongLong(), answer[2].toLongLong()};
}

void LiveInput::AwaitReady(bool keys) {
    // For a while after a page has loaded the engine drops the input it is given, the keys longer than the
    // mouse. Until the page has taken one, a mouse move into its corner, or a press of the Shift key (as a
    // user's before typing), is given again.
    QString& readyDocument = keys ? m_keysReadyDocument : m_mouseReadyDocument;
    Taken taken = InputsTaken();
    // Returns at once when the page cannot be asked, or when this document has already been seen
    // taking this kind of input.
    if (taken.document.isEmpty() || taken.document == readyDocument)
        return;
    const Taken before = taken;
    const auto tookOne = [&] { return keys ? taken.inputs != before.inputs : taken.moves != before.moves; };
    QElapsedTimer waited;
    waited.start();
    // Nudges until a counter changes, another document appears or kPageWait runs out, polling for
    // up to 100 ms after each nudge.
    while (!tookOne() && taken.document == before.document && waited.elapsed() < kPageWait.count()) {
        if (keys) {
            Key(Qt::Key_Shift, QString());
        } else {
            const QPointF corner(1, 1);
            QMouseEvent move(QEvent::MouseMove, corner, InputWidget().mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&InputWidget(), &move);
        }
        QElapsedTimer pause;
        pause.start();
        do
            taken = InputsTaken();
        while (!tookOne() && pause.elapsed() < 100);
    }
    // The document is recorded even after a time-out or a change of document, in which case the
    // new one is recorded, so the wait is not repeated for it.
    readyDocument = taken.document;
}

void LiveInput::Give(int inputs, bool keys, const std::function<void()>& input) {
    AwaitReady(keys);
    // Read after AwaitReady, so the nudges it sent are not counted toward `inputs`.
    const Taken before = InputsTaken();
    input();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kPageWait.count()) {
        const Taken now = InputsTaken();
        // Typing "ab" needs before.inputs + 2. The loop polls without pausing, each InputsTaken
        // being a script call of its own.
        if (now.document != before.document || now.inputs >= before.inputs + inputs)
            break;
    }
    (void)m_page.WaitReported(kPageWait);
}

void LiveInput::Focus(Element& field) {
    MoveFocus(field);
}

void LiveInput::Blur() {
    (void)Call("blur()");
    (void)m_page.WaitReported(kPageWait);
}

void LiveInput::Type(std::string_view text) {
    Element& field = RequireFocused();
    if (!TakesText(field))
        throw Refused("typing", field);
    const QString typed = PageText(text);
    QStringList characters;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // A high surrogate with a unit after it makes one two-unit character, so a character
        // outside the BMP is one key event and one counted input.
        const bool pair = typed[i].isHighSurrogate() && i + 1 < typed.size();
        characters.push_back(typed.mid(i, pair ? 2 : 1));
        i += pair;
    }
    Give(static_cast<int>(characters.size()), true, [&] {
        for (const QString& character : characters)
            Key(0, character);
    });
}

void LiveInput::Cut() {
    Element& field = RequireFocused();
    if (!TakesText(field))
        throw Refused("cut", field);
    // Select all, then cut: two key releases.
    Give(2, true, [&] {
        Key(Qt::Key_A, QString(), Qt::ControlModifier);
        Key(Qt::Key_X, QString(), Qt::ControlModifier);
    });
}

void LiveInput::Paste(std::string_view text) {
    Element& field = RequireFocused();
    if (!TakesText(field))
        throw Refused("paste", field);
    // The system clipboard is set before Ctrl+V and is left holding the pasted text.
    QGuiApplication::clipboard()->setText(PageText(text));
    Give(1, true, [&] { Key(Qt::Key_V, QString(), Qt::ControlModifier); });
}

void LiveInput::DropText(Element& field, std::string_view text) {
    if (!TakesText(field))
        throw Refused("drop", field);
    const QPoint at = Locate(field).toPoint();
    QMimeData data;
    data.setText(PageText(text));
    // A drop is counted with the mouse inputs, so the readiness checked here is the mouse's.
    Give(1, false, [&] {
        // A drag comes in and moves over the field before it is dropped there.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&InputWidget(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&InputWidget(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&InputWidget(), &drop);
    });
}

void LiveInput::Click(Element& element) {
    if (!TakesClick(element))
        throw Refused("click", element);
    const QPointF at = Locate(element);
    Give(1, false, [&] { Mouse(at, Qt::LeftButton); });
}

void LiveInput::ChooseOption(Element& list, int index) {
    // The index is checked against the model's options, not against the page's list.
    if (list.Tag() != "select" || index < 0 || index >= static_cast<int>(list.Options().size()))
        throw Refused("choosing option " + std::to_string(index), list);
    MoveFocus(list);
    // The keyboard's way through a closed list: to the first option, then down to the one wanted.
    Give(1 + index, true, [&] {
        Key(Qt::Key_Home, QString());
        for (int i = 0; i < index; ++i)
            Key(Qt::Key_Down, QString());
    });
}

void LiveInput::PressEnter() {
    (void)RequireFocused();
    // Only a focused field is required here, with no TakesText check; Return carries "\r" as its
    // text.
    Give(1, true, [&] { Key(Qt::Key_Return, "\r"); });
}

void LiveInput::RightClick(Element& element) {
    // Unlike Click, no TakesClick check is made before the right click.
    const QPointF at = Locate(element);
    Give(1, false, [&] { Mouse(at, Qt::RightButton); });
}

} // namespace ovra
