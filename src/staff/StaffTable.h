#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace soranowa {

// The staff master grid as the editing rules see it: a table of texts, row 0 the headings,
// StaffCol::Count columns. The screen implements it over its grid widget; StaffSheet is the
// plain one for tests and the command line.
class StaffTable
{
public:
    virtual ~StaffTable() = default;

    // Rows including the heading row.
    virtual int rows() const = 0;
    // New rows are empty; rows past count are dropped.
    virtual void setRows(int count) = 0;
    // Out-of-range cells read as empty and ignore writes.
    virtual QString text(int row, int col) const = 0;
    virtual void setText(int row, int col, const QString &text) = 0;
};

class StaffSheet : public StaffTable
{
public:
    StaffSheet();

    int rows() const override { return int(m_rows.size()); }
    void setRows(int count) override;
    QString text(int row, int col) const override;
    void setText(int row, int col, const QString &text) override;

private:
    QList<QStringList> m_rows;
};

} // namespace soranowa
