// staff: the staff master in from a spreadsheet.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "exchange/StaffTransfer.h"
#include "exchange/XlsxReader.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Imports the staff sheet into the staff master. It returns 2 when --in is not an .xlsx name, and
// 1 when the data folder, the workbook or any cell fails. It returns 0 otherwise, in a trial run
// too.
int runStaffImport(const Invocation &inv)
{
    const QString path = inv.option(u"in"_s);
    // Only the extension is checked, and case does not matter. "Staff.XLSX" passes, while an empty
    // --in fails with status 2 before any data is opened.
    if (!path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        inv.err << u"--in に読み込む Excel ファイル (.xlsx) を指定して下さい。\n"_s;
        return 2;
    }
    AppContext ctx;
    const bool dryRun = inv.flag(u"dry-run"_s);
    // A trial run takes the writer's place too: it goes through the same edits, unsaved.
    if (!openContext(ctx, inv, Store::Access::Write))
        return 1;
    XlsxReader reader;
    SheetValues values;
    QString error;
    // read runs only after open succeeds. Either failure leaves its reason in error and returns
    // before StaffTransfer sees anything.
    if (!reader.open(path, &error) || !reader.read(inv.option(u"sheet"_s), &values, &error)) {
        inv.err << error << u"\n何も書き込んでいません。\n"_s;
        return 1;
    }
    QStringList changes;
    QStringList errors;
    // dryRun goes to import itself, and the change lines come back the same way in both modes.
    // When import returns false, only the errors list is printed and no change line is shown.
    if (!StaffTransfer::import(ctx, values, dryRun, &changes, &errors)) {
        for (const QString &e : std::as_const(errors))
            inv.err << e << u'\n';
        inv.err << u"誤りがあるため、何も書き込んでいません。\n"_s;
        return 1;
    }
    for (const QString &change : std::as_const(changes))
        inv.out << change << u'\n';
    // There are three endings: no change, a trial listing, or a count. The count is
    // changes.size(), so three change lines print "3人分".
    if (changes.isEmpty())
        inv.out << u"変更はありません\n"_s;
    else if (dryRun)
        inv.out << u"以上の変更を行います（試行のみ、書き込みなし）\n"_s;
    else
        inv.out << u"%1人分の変更を書き込みました\n"_s.arg(changes.size());
    return 0;
}

int runStaff(const Invocation &inv)
{
    // positional is given the two options that take a value, in and sheet. value(0) yields an
    // empty string when no word is left, so a bare "staff" prints the usage with status 2.
    const QStringList words = inv.positional({u"in"_s, u"sheet"_s});
    if (words.value(0) != u"import"_s) {
        inv.err << u"staff import --in FILE.xlsx [--sheet NAME] [--dry-run]\n"_s;
        return 2;
    }
    return runStaffImport(inv);
}

// This is a namespace-scope object, so "staff" is registered during static initialisation, before
// main runs.
const Registrar staffCommand(
    {u"staff"_s, u"the staff master in from an Excel file"_s,
     u"soranowa-cli [--prog-dir DIR] staff import --in FILE.xlsx [--sheet NAME] [--dry-run]\n\n"
     u"Reads a sheet laid out as \"export --what staff-template\" writes it (row 1 the\n"
     u"headings NO, ID, 氏名 ... 部活4; a row per staff master row) into the staff master: each\n"
     u"row goes to the row of its NO, code names and club numbers follow the codes and club\n"
     u"names. Rows left out stay as they are. Every cell is checked first; a bad cell is named\n"
     u"(sheet, cell, character) and nothing is written. The save is one action, undone with\n"
     u"\"history undo\". --dry-run lists the changes without writing them."_s,
     runStaff});

} // namespace
} // namespace soranowa::cli
