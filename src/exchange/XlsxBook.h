#pragma once

#include <QString>

#include <memory>

namespace soranowa {

class PrintJob;

// How one printed table becomes a worksheet. The job gives the texts, rules, widths, title
// and colours exactly as the print does; these are what only a spreadsheet has.
struct SheetOptions
{
    QString name;       // tab name; the title when empty (cut to 31 characters)
    int frozenRows = 1; // table rows kept in view while scrolling (the heading)
    int frozenCols = 0; // table columns kept in view
    QString fontName = QStringLiteral("ＭＳ ゴシック");
    double fontSize = 10;
    QString paper = QStringLiteral("A4"); // A3, A4, A5, B4, B5
    // False for a list meant to be edited and read back: the heading is row 1, the title only
    // in the page header, whole numbers are numbers.
    bool titleRows = true;
};

// A spreadsheet (.xlsx) of one or more printed tables, a worksheet each, laid out like the
// page: the title above, merged day headings, thick and thin rules, the cells' colours, the
// column widths, the heading frozen, and print setup (paper, orientation, one page wide, the
// title as page header). The file appears whole or not at all: it is written beside the
// target and renamed over it.
class XlsxBook
{
public:
    XlsxBook();
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // Adds a filled job as the next worksheet.
    void addSheet(const PrintJob &job, const SheetOptions &options = {});
    int sheetCount() const;

    // Writes the book. False with a message for the user when it could not be written.
    bool save(const QString &path, QString *error) const;

    // The tab name a title gives: characters a sheet name cannot hold replaced, at most 31,
    // never empty, never one already taken (then numbered).
    static QString sheetName(const QString &wanted, const QStringList &taken);

private:
    struct Sheet;
    std::unique_ptr<QList<Sheet>> m_sheets;
};

} // namespace soranowa
