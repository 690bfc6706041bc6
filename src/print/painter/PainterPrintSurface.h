#pragma once

#include "print/PrintSurface.h"

#include <QFont>
#include <QPainter>
#include <QPen>

class QPagedPaintDevice;

namespace soranowa {

// Print surface over a paged paint device (a printer or a PDF writer). Painting starts with
// the first drawing, so the page can be set up and measured before.
class PainterPrintSurface : public PrintSurface
{
public:
    explicit PainterPrintSurface(QPagedPaintDevice *device);
    ~PainterPrintSurface() override;

    bool setFont(const PageFont &font) override;
    double textWidth(const QString &text) const override;
    double textHeight(const QString &text) const override;
    bool drawText(QPointF topLeft, const QString &text) override;
    bool setPen(double width, LineStyle style) override;
    bool drawLine(QPointF from, QPointF to) override;
    bool drawRect(const QRectF &rect) override;
    bool newPage() override;
    QSizeF paperSize() const override;
    QRectF printableArea() const override;
    // A PDF holds one copy; printers override this.
    bool setCopies(int copies) override;
    bool setPaperSize(int code) override;
    bool setOrientation(int orientation) override;

    // Ends the document (a blank page when nothing was drawn). False when it could not be
    // started, which is what a device that cannot be written gives.
    bool finish();
    bool started() const { return m_painter.isActive(); }

private:
    bool ensurePainter();
    double xPixels(double points) const;
    double yPixels(double points) const;

    QPagedPaintDevice *m_device;
    QPainter m_painter;
    QFont m_font;
    QPen m_pen;
    bool m_beginFailed = false;
    bool m_finished = false;
};

} // namespace soranowa
