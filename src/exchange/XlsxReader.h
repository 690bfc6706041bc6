#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace soranowa {

// One worksheet's values as texts: rows[i] is spreadsheet row i + 1 and cells[j] column j + 1,
// so that a message can name the cell the user sees. Blank rows and cells are empty texts.
struct SheetValues
{
    QString name;
    QList<QStringList> rows;

    QString cell(int row, int col) const { return rows.value(row).value(col); }
    // "C5" for row index 4, column index 2.
    static QString cellName(int row, int col);
};

// Reads the values of a workbook (.xlsx) written by a spreadsheet program: shared strings,
// inline strings, numbers, booleans and blanks; no formulas are evaluated (their last value
// is read) and no formats are applied. A damaged file, a file that is no workbook and a sheet
// beyond the limits are refused with a message for the user.
class XlsxReader
{
public:
    struct Limits
    {
        qint64 partBytes = 64 * 1024 * 1024; // one unpacked part of the book
        int rows = 20000;
        int columns = 500;
    };

    XlsxReader();
    ~XlsxReader();

    void setLimits(const Limits &limits) { m_limits = limits; }

    bool open(const QString &path, QString *error);
    QStringList sheetNames() const;
    // The sheet of that name, or the first sheet when the name is empty.
    bool read(const QString &sheet, SheetValues *values, QString *error);

private:
    struct Book;
    std::unique_ptr<Book> m_book;
    Limits m_limits;
};

} // namespace soranowa
