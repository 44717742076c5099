/*
 * Draws the editor's pictures in code with QPainter. ImageListPicture maps an image-list index to
 * a 16×16 pixmap, and NodeIcon pairs a normal and a selected picture for each tree image.
 * LockPicture, GradientPicture and BannerPicture draw the lock indicator and the banner. Person
 * and Glyph both start from a transparent, antialiased pixmap, and Person adds a padlock at its
 * lower right.
 */
#include "editor/forms/EditorImages.h"

#include "editor/BannerGradient.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace ovra {
namespace {

enum class Padlock { None, Closed, Open };

void DrawPadlock(QPainter& p, QRectF box, Padlock lock) {
    if (lock == Padlock::None)
        return;
    p.setPen(QPen(QColor(90, 70, 0), 1.4));
    p.setBrush(Qt::NoBrush);
    // The shackle spans the middle 60% of the width and the top 70% of the height. The body, drawn
    // afterwards, covers the lower 60% and hides the arc's lower part.
    const QRectF shackle(box.left() + box.width() * 0.2, box.top(), box.width() * 0.6, box.height() * 0.7);
    // Qt arc angles are in sixteenths of a degree, so 180*16 is a half circle. The open shackle is
    // shifted right and up and drawn from 30° over 150°.
    if (lock == Padlock::Closed)
        p.drawArc(shackle, 0, 180 * 16);
    else
        p.drawArc(shackle.translated(box.width() * 0.3, -box.height() * 0.1), 30 * 16, 150 * 16);
    p.setBrush(QColor(230, 180, 30));
    p.drawRect(QRectF(box.left(), box.top() + box.height() * 0.4, box.width(), box.height() * 0.6));
}

QPixmap Person(bool selected, Padlock lock) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = selected ? QColor(200, 30, 30) : QColor(40, 90, 180);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(QRectF(4, 1, 6, 6));
    p.drawRoundedRect(QRectF(2, 8, 10, 7), 3, 3);
    // The padlock box runs from 9 to 15.5 horizontally and from 7 to 15.5 vertically, so it stays
    // inside the 16-pixel pixmap.
    DrawPadlock(p, QRectF(9, 7, 6.5, 8.5), lock);
    return pix;
}

QPixmap Glyph(const std::function<void(QPainter&)>& draw) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pix;
}

} // namespace

QPixmap ImageListPicture(int index) {
    // Odd indices 1, 3 and 5 are selected persons, and even indices 2, 4 and 6 are the unselected
    // ones. Indices with no case, such as 8, 10, 12, 14 or above 15, give an empty pixmap.
    switch (index) {
    case 0:
        return Glyph([](QPainter& p) {
            p.setPen(QPen(QColor(120, 80, 0), 1));
            p.setBrush(QColor(250, 210, 90));
            p.drawRect(QRectF(1.5, 4.5, 13, 10));
            p.drawRect(QRectF(1.5, 2.5, 6, 2));
        });
    case 1:
        return Person(true, Padlock::None);
    case 2:
        return Person(false, Padlock::None);
    case 3:
        return Person(true, Padlock::Closed);
    case 4:
        return Person(false, Padlock::Closed);
    case 5:
        return Person(true, Padlock::Open);
    case 6:
        return Person(false, Padlock::Open);
    case 7:
        return Glyph([](QPainter& p) {
            p.setPen(QPen(QColor(0, 130, 0), 3));
            p.drawLine(8, 2, 8, 14);
            p.drawLine(2, 8, 14, 8);
        });
    case 9:
        return Glyph([](QPainter& p) {
            p.setPen(QPen(QColor(200, 0, 0), 3));
            p.drawLine(3, 3, 13, 13);
            p.drawLine(13, 3, 3, 13);
        });
    case 11:
        return Glyph([](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 1.5, 8, 10));
            p.drawRect(QRectF(6.5, 4.5, 8, 10));
        });
    case 13:
        return Glyph([](QPainter& p) {
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.setBrush(QColor(255, 255, 220));
            p.drawRect(QRectF(1.5, 4.5, 13, 7));
            p.setPen(QPen(Qt::black, 1.5));
            p.drawLine(QPointF(5, 6), QPointF(5, 10));
        });
    case 15:
        return Glyph([](QPainter& p) { DrawPadlock(p, QRectF(3, 1, 10, 14), Padlock::Closed); });
    default:
        return {};
    }
}

QIcon NodeIcon(NodeImage image) {
    // The root keeps index 0 for both states, so it looks the same selected or not.
    int normal = 0;
    int selected = 0;
    switch (image) {
    case NodeImage::Root:
        break;
    case NodeImage::Plain:
        normal = 2, selected = 1;
        break;
    case NodeImage::Locked:
        normal = 4, selected = 3;
        break;
    case NodeImage::Opened:
        normal = 6, selected = 5;
        break;
    }
    QIcon icon(ImageListPicture(normal));
    // The selected picture is used when the tree item is in QIcon's Selected mode.
    icon.addPixmap(ImageListPicture(selected), QIcon::Selected);
    return icon;
}

QPixmap LockPicture(bool locked) {
    return Glyph(
        [locked](QPainter& p) { DrawPadlock(p, QRectF(3, 1, 10, 14), locked ? Padlock::Closed : Padlock::Open); });
}

QPixmap GradientPicture(QSize size) {
    const QColor face = QApplication::palette().color(QPalette::Button);
    const auto pixels = GradientPixels(size.width(), size.height(), RGB(240, 0, 0),
                                       RGB(face.red(), face.green(), face.blue()), GradientDirection::Horizontal);
    // The stride of width*3 bytes treats the buffer as tightly packed three-byte pixels.
    const QImage image(pixels.data(), size.width(), size.height(), size.width() * 3, QImage::Format_BGR888);
    // copy() gives the pixmap its own data, because the QImage only wraps `pixels`, which is
    // destroyed on return.
    return QPixmap::fromImage(image.copy());
}

QPixmap BannerPicture(QSize size) {
    QPixmap pix = GradientPicture(size);
    QPainter p(&pix);
    QFont font("Times New Roman");
    // The text is half the banner's height tall, bold, starts 16 pixels from the left and is
    // centred vertically.
    font.setPixelSize(size.height() / 2);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pix.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, "OvraScribe");
    return pix;
}

} // namespace ovra
