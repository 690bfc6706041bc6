/*
 * Keeps a job's cell texts in rows that grow when setters write past their end, colours in a hash,
 * and rules and skips in integer lists padded with zeros. Getters accept any index: where nothing
 * was set, a cell is empty and a rule, skip or colour is 0, which for rules is Rule::Thin. Setters
 * ignore negative indices.
 */
#include "print/PrintJob.h"

namespace soranowa {

namespace {

int valueAt(const QList<int> &list, int i)
{
    return i >= 0 && i < list.size() ? list[i] : 0;
}

void setValueAt(QList<int> &list, int i, int value)
{
    if (i < 0)
        return;
    if (i >= list.size())
        list.resize(i + 1, 0);
    list[i] = value;
}

} // namespace

double PrintJob::colWidth(int c) const
{
    return c >= 0 && c < PrintColWidth.size() ? PrintColWidth[c] : 0.0;
}

QString PrintJob::PrintCell(int r, int c) const
{
    if (r < 0 || r >= m_cells.size() || c < 0 || c >= m_cells[r].size())
        return {};
    return m_cells[r][c];
}

void PrintJob::setPrintCell(int r, int c, const QString &text)
{
    if (r < 0 || c < 0)
        return;
    if (r >= m_cells.size())
        m_cells.resize(r + 1);
    QStringList &row = m_cells[r];
    if (c >= row.size())
        row.resize(c + 1);
    row[c] = text;
}

int32_t PrintJob::CellColor(int r, int c) const
{
    // The row goes into the high 32 bits and the column into the low 32 bits, so each pair of
    // non-negative indices has its own key.
    return m_cellColor.value(qint64(r) << 32 | quint32(c), 0);
}

void PrintJob::setCellColor(int r, int c, int32_t color)
{
    if (r < 0 || c < 0)
        return;
    const qint64 key = qint64(r) << 32 | quint32(c);
    // Colour 0 removes the entry, so the hash holds only coloured cells.
    if (color == 0)
        m_cellColor.remove(key);
    else
        m_cellColor.insert(key, color);
}

int PrintJob::ColRule(int c) const
{
    return valueAt(m_colRule, c);
}

void PrintJob::setColRule(int c, int rule)
{
    setValueAt(m_colRule, c, rule);
}

int PrintJob::RowRule(int r) const
{
    return valueAt(m_rowRule, r);
}

void PrintJob::setRowRule(int r, int rule)
{
    setValueAt(m_rowRule, r, rule);
}

int PrintJob::RowLineSkip(int r) const
{
    return valueAt(m_rowLineSkip, r);
}

void PrintJob::setRowLineSkip(int r, int columns)
{
    setValueAt(m_rowLineSkip, r, columns);
}

void PrintJob::clearContent()
{
    m_cells.clear();
    m_cellColor.clear();
    m_colRule.clear();
    m_rowRule.clear();
    m_rowLineSkip.clear();
    FootLines.clear();
    // HeadAsIs goes back to false, while the title, line counts, LastRow, LastCol and widths stay.
    HeadAsIs = false;
}

void PrintJob::LineMark5()
{
    // Sets thick rules at the top of rows 6, 11, 16 and so on, which puts one under every fifth
    // row.
    for (int i = 5; i <= LastRow; i += 5)
        setRowRule(i + 1, Rule::Thick);
}

} // namespace soranowa
