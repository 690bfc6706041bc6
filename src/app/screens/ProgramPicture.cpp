/*
 * Draws the program's picture at any pixel size on a transparent square. A disk inset by 8% is
 * filled with a radial gradient, then a light hole and an orange sun are drawn in its middle.
 * Every coordinate scales with size.
 */
#include "app/screens/ProgramPicture.h"

#include <QPainter>
#include <QRadialGradient>

namespace soranowa {

QPixmap programPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(size * 0.08, size * 0.08, size * 0.84, size * 0.84);
    QRadialGradient sky(box.center(), box.width() / 2);
    // Stops below 0.55 take this colour, so the darker blue shows only near the edge.
    sky.setColorAt(0.55, QColor(0x9f, 0xd8, 0xff));
    sky.setColorAt(1.0, QColor(0x1e, 0x6f, 0xc8));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawEllipse(box);
    // The hole of the ring, with a small sun in it.
    const QRectF hole = box.adjusted(size * 0.2, size * 0.2, -size * 0.2, -size * 0.2);
    p.setBrush(QColor(0xfb, 0xfd, 0xff));
    p.drawEllipse(hole);
    p.setBrush(QColor(0xff, 0xb3, 0x30));
    p.drawEllipse(QRectF(hole.center().x() - size * 0.07, hole.center().y() - size * 0.07,
                         size * 0.14, size * 0.14));
    return pixmap;
}

} // namespace soranowa
