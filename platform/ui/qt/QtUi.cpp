/*
 * Implements the logic's UI services with Qt widgets: a desktop that answers system colour indexes
 * from the application palette and the density from the primary screen, a message box sink that
 * builds a QMessageBox from a request and maps its answer back, and an input box on QInputDialog.
 * InstallQtUi hands one instance of each, with the drag service and hint windows, to the logic's
 * setters. The palette and screen are read on every call, so a later palette change shows at the
 * next query. AsNativeWindow and AsWidget only reinterpret the pointer, so a NativeWindow* given
 * to AsWidget must have come from AsNativeWindow.
 */
#include "platform/ui/qt/QtUi.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/qt/QtDragService.h"
#include "platform/ui/qt/QtHintWindow.h"
#include "platform/ui/qt/QtText.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>

#include <cmath>
#include <optional>

namespace ovra {
namespace {

// Alpha is dropped; only the three channels go into RGB.
ColorValue ToColorValue(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows system colour indexes and the palette colour that plays the same part; the others (desktop,
// caption gradients) have no counterpart and keep their classic colours.
std::optional<PaletteEntry> PaletteEntryOf(int index) {
    using P = QPalette;
    // Several indexes share one palette entry: 0, 4, 10, 11, 15 and 30 all read the active Button
    // colour. An index with no case (1, 25, 27, 28, negatives, anything above 30) gives nullopt.
    switch (index) {
    case 0:
    case 4:
    case 10:
    case 11:
    case 15:
    case 30:
        return PaletteEntry{P::Active, P::Button};
    case 2:
    case 13:
    case 29:
        return PaletteEntry{P::Active, P::Highlight};
    case 3:
        return PaletteEntry{P::Inactive, P::Highlight};
    case 5:
        return PaletteEntry{P::Active, P::Base};
    case 6:
    case 21:
        return PaletteEntry{P::Active, P::Shadow};
    case 7:
    case 8:
        return PaletteEntry{P::Active, P::WindowText};
    case 9:
    case 14:
        return PaletteEntry{P::Active, P::HighlightedText};
    case 12:
        return PaletteEntry{P::Active, P::Mid};
    case 16:
        return PaletteEntry{P::Active, P::Dark};
    case 17:
        return PaletteEntry{P::Disabled, P::Text};
    case 18:
        return PaletteEntry{P::Active, P::ButtonText};
    case 19:
        return PaletteEntry{P::Inactive, P::HighlightedText};
    case 20:
        return PaletteEntry{P::Active, P::Light};
    case 22:
        return PaletteEntry{P::Active, P::Midlight};
    case 23:
        return PaletteEntry{P::Active, P::ToolTipText};
    case 24:
        return PaletteEntry{P::Active, P::ToolTipBase};
    case 26:
        return PaletteEntry{P::Active, P::Link};
    default:
        return std::nullopt;
    }
}

class QtDesktop final : public Desktop {
public:
    ColorValue SystemColor(int index) const override {
        const auto entry = PaletteEntryOf(index);
        // Unmapped indexes fall back to the classic table; index 3, say, reads the inactive
        // Highlight instead.
        if (!entry)
            return ClassicSysColor(index);
        return ToColorValue(QApplication::palette().color(entry->group, entry->role));
    }

    int LogicalDpiX() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Rounds the screen's logical density, 120.4 giving 120; with no primary screen, 96 is
        // returned.
        return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
    }
};

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    // None, and any value outside the listed cases, gets no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // A value outside the four cases still gets a box with one Ok button.
    return QMessageBox::Ok;
}

class QtMessageBoxSink final : public MessageBoxSink {
public:
    MsgResult Show(const MessageBoxRequest& request) override {
        // The text may quote the user's data (the name of a node to delete): its characters are shown.
        QMessageBox box(ToQtIcon(request.icon), ToQString(request.caption), DataToQString(request.text),
                        ToQtButtons(request.buttons), AsWidget(request.owner));
        box.setTextFormat(Qt::PlainText); // texts may name sites and forms of web pages: never markup
        // exec blocks in a local event loop until the box closes.
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        default:
            // Any other answer, such as Ok or a close that matched no button, is No for a Yes/No
            // box, so its caller never sees Ok, which it did not offer, and Ok otherwise.
            return request.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
        }
    }
};

// What the user enters is data: every character is kept (InputBox.h).
std::optional<std::string> QtInputBox(const InputBoxRequest& request) {
    // ok stays false when the dialog is cancelled, which is how a cancel (nullopt) differs from an
    // accepted empty entry (an empty string).
    bool ok = false;
    const QString text =
        QInputDialog::getText(AsWidget(request.owner), ToQString(request.caption), ToQString(request.prompt),
                              QLineEdit::Normal, DataToQString(request.initial), &ok);
    return ok ? std::optional<std::string>(DataFromQString(text)) : std::nullopt;
}

} // namespace

void InstallQtUi() {
    SetDesktop(std::make_shared<QtDesktop>());
    SetMessageBoxSink(std::make_shared<QtMessageBoxSink>());
    SetInputBoxSink(QtInputBox);
    SetDragService(CreateQtDragService());
    SetHintWindowFactory(CreateQtHintWindow);
}

// Only the pointer's type changes; a null widget gives a null window and a round trip gives back
// the same pointer.
NativeWindow* AsNativeWindow(QWidget* widget) {
    return reinterpret_cast<NativeWindow*>(widget);
}

QWidget* AsWidget(NativeWindow* window) {
    return reinterpret_cast<QWidget*>(window);
}

} // namespace ovra
