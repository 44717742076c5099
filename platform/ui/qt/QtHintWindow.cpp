/*
 * Shows hint texts in a frameless tool-tip QLabel. Process-wide state records the label shown last
 * and a count of showings. The drag service reads the count, lets the drop source show its hint,
 * and then takes a picture of the label only if a showing happened since. Taking the picture hides
 * the label.
 */
#include "platform/ui/qt/QtHintWindow.h"

#include "platform/ui/qt/QtText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace ovra {
namespace {

constexpr int kMargin = 2;

// A QPointer becomes null when its label is deleted, so a destroyed hint window is never grabbed.
QPointer<QLabel> g_lastShown;
unsigned long long g_activations = 0;

class QtHintWindow final : public HintWindow {
public:
    QtHintWindow() : m_label(new QLabel) {
        m_label->setObjectName("HintWindow");
        m_label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        m_label->setTextFormat(Qt::PlainText); // hints show values of pages and profiles: never markup
        m_label->setMargin(kMargin);
        m_label->setFrameShape(QFrame::Box);
        m_label->setAutoFillBackground(true);
    }
    ~QtHintWindow() override { delete m_label; }

    void SetColor(ColorValue color) override {
        QPalette palette = m_label->palette();
        // Red is taken from the low byte, green from the next and blue from the third; for
        // example, 0x0000FF gives red.
        palette.setColor(QPalette::Window, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        m_label->setPalette(palette);
    }

    HintRect CalcHintRect(std::string_view text) override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen a width of 1024 is assumed.
        const int screenWidth = screen ? screen->geometry().width() : 1024;
        // Margin and frame count on both sides, hence the factor 2.
        const int frame = 2 * (kMargin + m_label->frameWidth());
        // Wrapping is limited to the screen width minus the frame, so a long text grows downward
        // instead of past the screen edge.
        const QRect needed = m_label->fontMetrics().boundingRect(QRect(0, 0, screenWidth - frame, 0), Qt::TextWordWrap,
                                                                 DataToQString(text));
        return {0, 0, needed.width() + frame, needed.height() + frame};
    }

    void ActivateHint(const HintRect& rect, std::string_view text) override {
        m_label->setText(DataToQString(text));
        m_label->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        m_label->show();
        g_lastShown = m_label;
        ++g_activations;
    }

    void ReleaseHandle() override { m_label->hide(); }

private:
    QLabel* m_label;
};

} // namespace

std::unique_ptr<HintWindow> CreateQtHintWindow() {
    return std::make_unique<QtHintWindow>();
}

unsigned long long HintActivations() {
    return g_activations;
}

QPixmap TakeShownHintPicture(unsigned long long activations) {
    // An unchanged count means no hint was shown since the caller took its count, so there is
    // nothing to take.
    if (g_activations == activations || !g_lastShown || !g_lastShown->isVisible())
        return {};
    QPixmap picture = g_lastShown->grab();
    g_lastShown->hide();
    return picture;
}

} // namespace ovra
