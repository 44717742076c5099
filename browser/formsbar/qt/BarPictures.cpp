/*
 * Draws the bar's pictures with QPainter instead of loading them from files. TreePictures returns
 * six 16-pixel pictures and ProfilePictures returns six 32-pixel ones, each list in its index
 * order. Every picture starts as a transparent square from Blank. A grey flag turns each colour
 * into a shade of grey, giving the dimmed variant.
 */
#include "browser/formsbar/qt/BarPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace ovra {

namespace {

QPixmap Blank(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap House(bool grey) {
    QPixmap picture = Blank(16);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor roof = grey ? QColor(150, 150, 150) : QColor(190, 50, 40);
    const QColor wall = grey ? QColor(200, 200, 200) : QColor(240, 220, 160);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(wall);
    p.drawRect(3, 7, 10, 8);
    QPainterPath top;
    top.moveTo(1, 8);
    top.lineTo(8, 1);
    top.lineTo(15, 8);
    top.closeSubpath();
    p.setBrush(roof);
    p.drawPath(top);
    p.setBrush(grey ? QColor(120, 120, 120) : QColor(110, 70, 30));
    p.drawRect(7, 10, 3, 5);
    return picture;
}

// Paper with ruled lines at y = 4, 7 and 10; with `arrow`, a two-pixel green arrow enters from the
// left edge pointing right.
QPixmap Sheet(const QColor& paper, const QColor& lines, bool arrow) {
    QPixmap picture = Blank(16);
    QPainter p(&picture);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(paper);
    p.drawRect(3, 1, 10, 14);
    p.setPen(lines);
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(5, y, 11, y);
    if (arrow) {
        p.setPen(QPen(QColor(20, 120, 20), 2));
        p.drawLine(0, 8, 6, 8);
        p.drawLine(4, 6, 6, 8);
        p.drawLine(4, 10, 6, 8);
    }
    return picture;
}

// padlock 0 draws no lock, 1 a closed shackle, and any other value an open one; the body is drawn
// after the shackle so it covers the shackle's ends.
QPixmap Person(bool grey, int padlock) {
    QPixmap picture = Blank(32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin = grey ? QColor(190, 190, 190) : QColor(240, 200, 160);
    const QColor shirt = grey ? QColor(150, 150, 150) : QColor(68, 101, 162);
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawEllipse(QRectF(4, 17, 22, 20));
    p.setBrush(skin);
    p.drawEllipse(QRectF(9, 3, 12, 13));
    if (padlock) {
        const QColor metal = grey ? QColor(120, 120, 120) : QColor(200, 160, 20);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(metal.darker(130), 2));
        // A closed shackle ends in the body; an open one stands off to the side.
        if (padlock == 1)
            p.drawArc(QRectF(20, 14, 8, 10), 0, 180 * 16);
        else
            p.drawArc(QRectF(24, 11, 8, 10), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(metal);
        p.drawRect(QRectF(18, 19, 12, 11));
    }
    return picture;
}

} // namespace

std::vector<QPixmap> TreePictures() {
    return {House(false),
            House(true),
            Sheet(QColor(255, 255, 255), QColor(30, 90, 180), false),
            Sheet(QColor(230, 230, 230), QColor(150, 150, 150), false),
            Sheet(QColor(255, 255, 240), QColor(120, 120, 120), false),
            Sheet(QColor(255, 255, 240), QColor(120, 120, 120), true)};
}

std::vector<QPixmap> ProfilePictures() {
    // For each padlock state (none, closed, open), the coloured picture comes before the grey one.
    return {Person(false, 0), Person(true, 0), Person(false, 1), Person(true, 1), Person(false, 2), Person(true, 2)};
}

} // namespace ovra
