#include "forms/Pictograms.h"

#include <QPainter>
#include <QPixmap>

namespace norva::forms {

namespace {

QPixmap printerAt(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QPen outline(QColor(60, 60, 60), 1.5);
    p.setPen(outline);
    // The sheet going in at the top, the body, and the sheet coming out.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(QColor(90, 200, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 20, 16, 9));
    p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
    p.drawLine(QPointF(11, 26), QPointF(18, 26));
    return pixmap;
}

QPixmap calendarAt(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QPen outline(QColor(60, 60, 60), 1.5);
    // The sheet, its red heading with the two rings, and the days.
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 6, 24, 22), 2, 2);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(10, 3, 2, 6));
    p.drawRect(QRectF(20, 3, 2, 6));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) p.drawRect(QRectF(7.5 + column * 5, 15 + row * 4, 2.5, 2.5));
    return pixmap;
}

}  // namespace

QIcon calendarPictogram() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(calendarAt(size));
    return icon;
}

QIcon printerPictogram() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(printerAt(size));
    return icon;
}

}  // namespace norva::forms
