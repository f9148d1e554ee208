/*
 * Paints the tree's icons in code, so no image files are needed. Image takes a key, checks it
 * against Keys, and reads from the key's own text what to paint: a station bench with its number
 * or a netlist sheet with its optional marks. Each call paints a fresh 32 by 32 pixmap on a
 * transparent ground; nothing is cached here.
 */
#include "zevwindows/AssemblyImages.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace assemblyimages {

namespace {

// The coordinates in the painting functions are fixed numbers laid out for this size; changing it
// alone would not scale the drawings.
constexpr int kSize = 32;

QPixmap Blank()
{
    QPixmap p(kSize, kSize);
    p.fill(Qt::transparent);
    return p;
}

// A station: a work bench with its pattern number (grey for none).
QPixmap Station(int pattern)
{
    QPixmap p = Blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Steps of 37 degrees around the colour circle keep neighbouring patterns apart: pattern 1
    // gets hue 37, pattern 2 gets 74, and pattern 10 wraps from 370 to 10.
    const QColor fill = pattern == 0 ? QColor(0x9A, 0x9A, 0x9A) : QColor::fromHsv((pattern * 37) % 360, 150, 200);
    g.setPen(QPen(fill.darker(160), 2));
    g.setBrush(fill);
    g.drawRoundedRect(QRectF(2, 4, 28, 22), 4, 4);
    g.drawLine(QPointF(8, 26), QPointF(6, 31));
    g.drawLine(QPointF(24, 26), QPointF(26, 31));
    g.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    // Two digits need the smaller font to fit the bench.
    f.setPixelSize(pattern >= 10 ? 14 : 16);
    g.setFont(f);
    g.drawText(QRectF(2, 4, 28, 22), Qt::AlignCenter, pattern == 0 ? QStringLiteral("-") : QString::number(pattern));
    return p;
}

// A netlist: a sheet with a wire; lines of text when it carries a
// description; a green plus when it is part of MAIN.
QPixmap Netlist(bool described, bool partOfMain)
{
    QPixmap p = Blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x40, 0x40, 0x60), 1.5));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(5, 2, 20, 27));
    g.setPen(QPen(QColor(0xC0, 0x30, 0x20), 2));
    QPainterPath wire;
    wire.moveTo(8, 9);
    wire.cubicTo(14, 3, 16, 15, 22, 9);
    g.setBrush(Qt::NoBrush);
    g.drawPath(wire);
    if (described) {
        g.setPen(QPen(QColor(0x20, 0x40, 0xA0), 2));
        for (int y : {15, 20, 25}) g.drawLine(QPointF(9, y), QPointF(21, y));
    }
    // Painted last so that the disc covers the sheet's lower right corner; both strokes of the
    // plus cross at its centre, 24.5, 24.5.
    if (partOfMain) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x10, 0x90, 0x30));
        g.drawEllipse(QRectF(17, 17, 15, 15));
        g.setPen(QPen(Qt::white, 2.5));
        g.drawLine(QPointF(24.5, 20), QPointF(24.5, 29));
        g.drawLine(QPointF(20, 24.5), QPointF(29, 24.5));
    }
    return p;
}

QPixmap Mark(bool allowed)
{
    QPixmap p = Blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (allowed) {
        g.setPen(QPen(QColor(0x10, 0x80, 0x30), 3));
        g.setBrush(QColor(0xD0, 0xF0, 0xD0));
        g.drawRect(QRectF(4, 6, 24, 20));
        g.drawLine(QPointF(16, 10), QPointF(16, 22));
        g.drawLine(QPointF(10, 16), QPointF(22, 16));
    } else {
        g.setPen(QPen(QColor(0xC0, 0x10, 0x10), 3));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(4, 4, 24, 24));
        g.drawLine(QPointF(8, 24), QPointF(24, 8));
    }
    return p;
}

}  // namespace

QStringList Keys()
{
    QStringList keys;
    for (int n = 0; n <= 50; ++n) keys << QStringLiteral("Pattern%1").arg(n);
    keys << QStringLiteral("NetlistDescribed") << QStringLiteral("NetlistDescribed+") << QStringLiteral("NetlistOnly")
         << QStringLiteral("NetlistOnly+");
    return keys;
}

QIcon Image(const QString& key)
{
    // This test keeps the parsing below simple: "Pattern51" or a misspelt key gives a null icon
    // instead of a wrong picture. After it, the text behind the seven letters of "Pattern" is a
    // number from 0 to 50.
    if (!Keys().contains(key)) return QIcon();
    if (key.startsWith(QStringLiteral("Pattern"))) return QIcon(Station(key.mid(7).toInt()));
    const bool partOfMain = key.endsWith(QLatin1Char('+'));
    return QIcon(Netlist(key.startsWith(QStringLiteral("NetlistDescribed")), partOfMain));
}

QPixmap AllowedDrag() { return Mark(true); }
QPixmap RefusedDrag() { return Mark(false); }

}  // namespace assemblyimages
