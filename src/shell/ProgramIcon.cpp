/*
 * Paints the icon in code, one pixmap for each size, so no image file is needed.
 */
#include "shell/ProgramIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap p(size, size);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        // The half-pixel inset keeps the antialiased edge inside the pixmap: at size 16 the frame
        // runs from 0.5 to 15.5.
        frame.addRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 6.0, size / 6.0);
        painter.fillPath(frame, QColor(0x1f, 0x4e, 0x9c));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        f.setPixelSize(size * 3 / 4);
        painter.setFont(f);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T"));
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(p);
    }
    return icon;
}

}  // namespace shell
