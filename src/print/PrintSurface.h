#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace soranowa {

// A font of the printed page. Sizes are in points.
struct PageFont
{
    QString name;
    double size = 10;
    bool bold = false;
    bool italic = false;

    bool operator==(const PageFont &) const = default;
};

enum class LineStyle
{
    Solid,
    Dash,
    Dot,
    Invisible
};

// What the grid printer draws on: a printer, a PDF file or a recorder in the tests.
// Lengths are in points; the origin is the top-left corner of the printable area, as on a
// printer whose first printable dot is position 0. Text is placed by the top-left corner of
// its line box. Every call that can fail says so and the caller decides whether to go on.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    virtual bool setFont(const PageFont &font) = 0;
    virtual double textWidth(const QString &text) const = 0;
    virtual double textHeight(const QString &text) const = 0;
    virtual bool drawText(QPointF topLeft, const QString &text) = 0;

    // Pen of the following lines and rectangles.
    virtual bool setPen(double width, LineStyle style) = 0;
    virtual bool drawLine(QPointF from, QPointF to) = 0;
    virtual bool drawRect(const QRectF &rect) = 0;

    virtual bool newPage() = 0;

    // Whole sheet, and the printable part of it in sheet coordinates.
    virtual QSizeF paperSize() const = 0;
    virtual QRectF printableArea() const = 0;

    virtual bool setCopies(int copies) = 0;
    // Paper size code of the paper table (9 = A4, 12 = B4, ...).
    virtual bool setPaperSize(int code) = 0;
    // 1 portrait, 2 landscape.
    virtual bool setOrientation(int orientation) = 0;
};

} // namespace soranowa
