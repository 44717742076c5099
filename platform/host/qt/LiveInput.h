#pragma once
// The user's input on a live page, given as a user gives it: keys, mouse clicks, the clipboard and drops go
// into the view that shows the page, so the page, its own scripts, the mirror, the add-on's recording and
// the picture all see the same. The focus moves as the Tab key moves it. Each action returns once the page
// has taken the input and everything it reported about it has been handled.

#include "platform/host/UserInput.h"

#include <QPointF>
#include <QString>
#include <QVariant>

#include <chrono>
#include <cstdint>
#include <functional>

class QWebEngineView;
class QWidget;

namespace ovra {

class LivePage;

class LiveInput final : public UserInput {
public:
    // `view` shows `page`; both must outlive this object.
    LiveInput(LivePage& page, QWebEngineView& view);

    void Focus(Element& field) override;
    void Blur() override;
    void Type(std::string_view text) override;
    void Cut() override;
    void Paste(std::string_view text) override;
    void DropText(Element& field, std::string_view text) override;
    void Click(Element& element) override;
    void ChooseOption(Element& list, int index) override;
    void PressEnter() override;
    void RightClick(Element& element) override;

private:
    // The widget of the view that takes the engine's input.
    [[nodiscard]] QWidget& InputWidget() const;
    // Runs a call of the page-side script ("__ovraMirror.NAME(ARGS)") and answers its result.
    QVariant Call(const QString& call);
    // The page's field that has the focus; throws when none has.
    Element& RequireFocused();
    // The middle of the element's box in the view, the element scrolled into view.
    QPointF Locate(const Element& element);
    void MoveFocus(Element& field);
    void Key(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Mouse(QPointF at, Qt::MouseButton button);
    struct Taken {
        QString document; // empty when the page side cannot be asked
        long long inputs = 0;
        long long moves = 0;
    };
    // What the top page has taken of the user's input so far.
    Taken InputsTaken();
    // Returns once the page shown takes key (or mouse) input.
    void AwaitReady(bool keys);
    // Gives input (keys or mouse) to the page, then waits until the page has taken `inputs` key releases, mouse
    // releases or drops (or shows another document) and has reported what they did.
    void Give(int inputs, bool keys, const std::function<void()>& input);

    LivePage& m_page;
    QWebEngineView& m_view;
    // The last documents seen taking key and mouse input.
    QString m_keysReadyDocument;
    QString m_mouseReadyDocument;
};

} // namespace ovra
