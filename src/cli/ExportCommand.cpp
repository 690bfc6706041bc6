// export: a printed list as a spreadsheet (.xlsx), laid out like the page.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "exchange/ExcelExport.h"
#include "exchange/StaffTransfer.h"
#include "exchange/XlsxBook.h"
#include "print/PrintJob.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// The staff master as a sheet to fill in and read back with "staff import".
int writeStaffTemplate(const Invocation &inv, const QString &path)
{
    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    // StaffTransfer::templateJob lays the staff master out as a print job. On failure, it leaves
    // the reason in error and no file is written.
    PrintJob job;
    QString error;
    if (!StaffTransfer::templateJob(ctx, &job, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    XlsxBook book;
    SheetOptions options;
    options.name = u"職員"_s;
    // Without title rows the heading lands in row 1, where the help text says staff import expects
    // it. The first three columns stay in view while scrolling.
    options.titleRows = false;
    options.frozenCols = 3;
    book.addSheet(job, options);
    // The book is only written here. A failed save reports its error and exits 1.
    if (!book.save(path, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << u"%1 に書き出しました\n"_s.arg(QDir::toNativeSeparators(path));
    return 0;
}

int runExport(const Invocation &inv)
{
    const QString whatName = inv.option(u"what"_s);
    const auto what = exportWhatFromName(whatName);
    // The name staff-template is tested before the optional from exportWhatFromName is used. It is
    // therefore handled here whatever that lookup returns, and it is listed separately in the
    // error below.
    if (whatName == u"staff-template"_s) {
        const QString path = inv.option(u"xlsx"_s);
        // endsWith also rejects an empty --xlsx, since an empty path does not end in .xlsx.
        if (!path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
            inv.err << u"--xlsx に書き出すファイル (.xlsx) を指定して下さい。\n"_s;
            return 2;
        }
        return writeStaffTemplate(inv, path);
    }
    // An unknown or missing --what gives an empty optional. The message lists every name
    // exportWhatNames returns, plus staff-template.
    if (!what) {
        inv.err << u"--what には次のどれかを指定して下さい: "_s << exportWhatNames().join(u' ')
                << u" staff-template\n"_s;
        return 2;
    }
    const QString path = inv.option(u"xlsx"_s);
    if (path.isEmpty() || !path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        inv.err << u"--xlsx に書き出すファイル (.xlsx) を指定して下さい。\n"_s;
        return 2;
    }
    ExportRequest request;
    request.what = *what;
    // --id is split at commas, skipping empty parts and trimming each one. For example, "1, 3,,5"
    // gives 1, 3 and 5. Without --id the list stays empty, which the help text describes as all of
    // the kind.
    for (const QString &id : inv.option(u"id"_s).split(u',', Qt::SkipEmptyParts))
        request.ids << id.trimmed();

    // The data folder is opened only after every option has been checked, so a bad option exits 2
    // without touching it. Access is read-only.
    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    XlsxBook book;
    QString error;
    // addExportSheets adds the sheets of the requested list to the book. On failure nothing has
    // been saved yet.
    if (!addExportSheets(ctx, request, book, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    if (!book.save(path, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    // The report gives the path with native separators and the number of sheets the book received.
    inv.out << u"%1 に書き出しました (%2シート)\n"_s.arg(QDir::toNativeSeparators(path))
                   .arg(book.sheetCount());
    return 0;
}

const Registrar exportCommand(
    {u"export"_s, u"a printed list as an Excel file (.xlsx)"_s,
     u"soranowa-cli [--prog-dir DIR] export --what WHAT [--id N[,N...]] --xlsx FILE\n\n"
     u"Writes what the print of a list shows as a spreadsheet, one sheet per table, laid out\n"
     u"like the page: the title, merged day headings, rules, colours, column widths, the\n"
     u"heading kept in view, and page setup (one page wide, the title as page header).\n"
     u"WHAT is one of:\n"
     u"  board      the timetable board (時間割表)\n"
     u"  teacher    personal timetables; --id staff numbers, all teachers without it\n"
     u"  class      the class overview by weekday\n"
     u"  classweek  class weeks; --id class codes such as 1-3, all classes without it\n"
     u"  room       the special-room overview\n"
     u"  roomweek   room weeks; --id room numbers, the rooms in use without it\n"
     u"  tantou     the class-by-teacher list; --id grades 1..3, all three without it\n"
     u"  staff      the staff master, the club advisors and the duties\n"
     u"  checker    the checker's lists; --id checks 0..4, all five without it\n"
     u"  proctor    the proctor table; --id exams 0..9, the current exam without it\n"
     u"  staff-template  the staff master as a sheet to edit and read back with\n"
     u"             \"staff import\" (heading in row 1, NO, ID, 氏名 ... 部活4)\n"
     u"The file is written whole or not at all; the data folder is only read."_s,
     runExport});

} // namespace
} // namespace soranowa::cli
