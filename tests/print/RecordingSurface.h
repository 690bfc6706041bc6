#pragma once

#include "data/TextUtil.h"
#include "print/PrintSurface.h"

#include <QSet>

#include <vector>

namespace soranowa::test {

// A print surface that keeps what is drawn. Its font has fixed pitch: a single-byte
// character is 0.6 of the size wide, a double-byte one 1.2, and lines are 1.2 of the size
// high, so at 10 points a character cell is exactly one character wide and one line high.
class RecordingSurface : public PrintSurface
{
public:
    struct Text
    {
        int page;
        QPointF pos;
        QString text;
        PageFont font;
    };
    struct Line
    {
        int page;
        QPointF from;
        QPointF to;
        double width;
        LineStyle style;
        bool rect;
    };

    // 47 lines of 12 points, on an A4 sheet.
    QSizeF paper{595, 842};
    QRectF printable{10, 10, 575, 47 * 12 + 6};
    QSet<QString> failingTexts; // drawText of these fails

    std::vector<Text> texts;
    std::vector<Line> lines;
    int page = 1;
    int copies = 0;
    int paperCode = 0;
    int orientation = 0;

    bool setFont(const PageFont &f) override
    {
        m_font = f;
        return true;
    }
    double textWidth(const QString &t) const override { return ByteLen(t) * 0.6 * m_font.size; }
    double textHeight(const QString &) const override { return 1.2 * m_font.size; }
    bool drawText(QPointF topLeft, const QString &t) override
    {
        if (failingTexts.contains(t.trimmed()))
            return false;
        texts.push_back({page, topLeft, t, m_font});
        return true;
    }
    bool setPen(double width, LineStyle style) override
    {
        m_width = width;
        m_style = style;
        return true;
    }
    bool drawLine(QPointF from, QPointF to) override
    {
        lines.push_back({page, from, to, m_width, m_style, false});
        return true;
    }
    bool drawRect(const QRectF &r) override
    {
        lines.push_back({page, r.topLeft(), r.bottomRight(), m_width, m_style, true});
        return true;
    }
    bool newPage() override
    {
        ++page;
        return true;
    }
    QSizeF paperSize() const override { return paper; }
    QRectF printableArea() const override { return printable; }
    bool setCopies(int n) override
    {
        copies = n;
        return true;
    }
    bool setPaperSize(int code) override
    {
        paperCode = code;
        return true;
    }
    bool setOrientation(int o) override
    {
        orientation = o;
        return true;
    }

private:
    PageFont m_font;
    double m_width = 0;
    LineStyle m_style = LineStyle::Solid;
};

} // namespace soranowa::test
