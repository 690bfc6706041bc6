/*
 * Draws print jobs on a paged paint device (a printer or a PDF writer) through a QPainter, taking
 * every position and size in points (1/72 inch) and converting it with the device's logical DPI.
 * The painter is begun lazily by ensurePainter on the first drawing or page break, so paper size
 * and orientation can still be set, and text measured, before painting starts. A failed begin is
 * remembered, and from then on every drawing call returns false. finish ends the painter once, and
 * the destructor ends it if finish was never reached.
 */
#include "print/painter/PainterPrintSurface.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPageSize>

namespace soranowa {

PainterPrintSurface::PainterPrintSurface(QPagedPaintDevice *device)
    : m_device(device), m_pen(Qt::black)
{
    // Square caps extend each rule by half its width and miter joins keep rectangle corners sharp,
    // so rules that meet at a cell corner close without a notch.
    m_pen.setCapStyle(Qt::SquareCap);
    m_pen.setJoinStyle(Qt::MiterJoin);
}

PainterPrintSurface::~PainterPrintSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

double PainterPrintSurface::xPixels(double points) const
{
    // Converts points to device pixels. For example, on a 1200 dpi device 72 points becomes 72 *
    // 1200 / 72 = 1200 pixels.
    return points * m_device->logicalDpiX() / 72.0;
}

double PainterPrintSurface::yPixels(double points) const
{
    return points * m_device->logicalDpiY() / 72.0;
}

bool PainterPrintSurface::ensurePainter()
{
    if (m_painter.isActive())
        return true;
    // After a failed begin, or once finish has run, no painter is started again, so a finished
    // document is never reopened by a late drawing call.
    if (m_beginFailed || m_finished)
        return false;
    if (!m_painter.begin(m_device)) {
        m_beginFailed = true;
        return false;
    }
    // begin resets the painter's settings, so the stored pen and an empty brush are applied again
    // here.
    m_painter.setPen(m_pen);
    m_painter.setBrush(Qt::NoBrush);
    return true;
}

bool PainterPrintSurface::setFont(const PageFont &font)
{
    // Written as a negation so that a NaN size is rejected along with zero and negative sizes. The
    // previous font stays in use.
    if (!(font.size > 0))
        return false;
    QFont f(font.name);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    m_font = f;
    return true;
}

double PainterPrintSurface::textWidth(const QString &text) const
{
    const QFontMetricsF fm(m_font, m_device);
    // The metrics are in device pixels. Dividing by DPI/72 turns them back into points, the unit
    // callers lay out with.
    return fm.horizontalAdvance(text) * 72.0 / m_device->logicalDpiX();
}

// The text is ignored: the result is the font's line height, which is the same for any string.
double PainterPrintSurface::textHeight(const QString &) const
{
    const QFontMetricsF fm(m_font, m_device);
    return fm.height() * 72.0 / m_device->logicalDpiY();
}

bool PainterPrintSurface::drawText(QPointF topLeft, const QString &text)
{
    if (!ensurePainter())
        return false;
    m_painter.setFont(m_font);
    // Glyphs always use a plain black pen, so a dashed, dotted or invisible rule pen set through
    // setPen never affects text.
    m_painter.setPen(QPen(Qt::black));
    const QFontMetricsF fm(m_font, m_device);
    // QPainter::drawText places text by its baseline, so the font ascent (already in pixels) is
    // added to the converted top to put the text's top edge at topLeft.
    m_painter.drawText(QPointF(xPixels(topLeft.x()), yPixels(topLeft.y()) + fm.ascent()), text);
    return true;
}

bool PainterPrintSurface::setPen(double width, LineStyle style)
{
    // Negative widths and NaN are refused. Zero is accepted, and Qt draws it as a one-pixel
    // cosmetic pen.
    if (!(width >= 0))
        return false;
    // The width is converted with the horizontal DPI only, even for horizontal rules.
    m_pen.setWidthF(xPixels(width));
    switch (style) {
    case LineStyle::Solid:
        m_pen.setStyle(Qt::SolidLine);
        break;
    case LineStyle::Dash:
        m_pen.setStyle(Qt::DashLine);
        break;
    case LineStyle::Dot:
        m_pen.setStyle(Qt::DotLine);
        break;
    case LineStyle::Invisible:
        m_pen.setStyle(Qt::NoPen);
        break;
    }
    return true;
}

bool PainterPrintSurface::drawLine(QPointF from, QPointF to)
{
    if (!ensurePainter())
        return false;
    m_painter.setPen(m_pen);
    m_painter.drawLine(QPointF(xPixels(from.x()), yPixels(from.y())),
                       QPointF(xPixels(to.x()), yPixels(to.y())));
    return true;
}

bool PainterPrintSurface::drawRect(const QRectF &rect)
{
    if (!ensurePainter())
        return false;
    // Normalizing means a rectangle given with a negative width or height covers the same area as
    // its positive form.
    const QRectF r = rect.normalized();
    m_painter.setPen(m_pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(QPointF(xPixels(r.left()), yPixels(r.top())),
                              QPointF(xPixels(r.right()), yPixels(r.bottom()))));
    return true;
}

bool PainterPrintSurface::newPage()
{
    // Painting is begun before the page break, so a break before any drawing still opens the
    // document. It fails when the device cannot be begun.
    if (!ensurePainter())
        return false;
    return m_device->newPage();
}

QSizeF PainterPrintSurface::paperSize() const
{
    // Both page sizes are read in points from the current page layout, so they reflect the latest
    // setPaperSize and setOrientation calls.
    return m_device->pageLayout().fullRectPoints().size();
}

QRectF PainterPrintSurface::printableArea() const
{
    return m_device->pageLayout().paintRectPoints();
}

bool PainterPrintSurface::setCopies(int copies)
{
    // Only a single copy is accepted; any other count returns false.
    return copies == 1;
}

bool PainterPrintSurface::setPaperSize(int code)
{
    // The code is read as a Windows paper id. Ids Qt does not know map to Custom and are refused,
    // leaving the page size unchanged.
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return false;
    return m_device->setPageSize(QPageSize(id));
}

bool PainterPrintSurface::setOrientation(int orientation)
{
    // 1 means portrait and 2 means landscape; any other value is refused.
    if (orientation != 1 && orientation != 2)
        return false;
    return m_device->setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
}

bool PainterPrintSurface::finish()
{
    // A repeated finish reports the first outcome and leaves the painter alone.
    if (m_finished)
        return !m_beginFailed;
    // Beginning here means that a job with nothing drawn still opens and ends the device, so a
    // one-page blank document is written.
    const bool ok = ensurePainter();
    // Set before end so that a later drawing call cannot begin a new painter on the same device.
    m_finished = true;
    if (ok)
        m_painter.end();
    return ok;
}

} // namespace soranowa
