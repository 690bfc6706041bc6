/*
 * Moves the staff master to and from a spreadsheet. templateJob loads the master through
 * StaffMaster and lays its rows under the screen's headings. import checks the headings, then
 * every cell and every ID against the loaded master. Only when nothing is wrong does it paste each
 * sheet row into its NO's row as the screen would, list the differences from a copy taken before,
 * and save through a Transaction unless it is a dry run. Editing is switched on for the paste and
 * set back on every path after it.
 */
#include "exchange/StaffTransfer.h"

#include "core/AppContext.h"
#include "data/Sjis.h"
#include "data/TextFiles.h"
#include "data/Transaction.h"
#include "exchange/SheetTables.h"
#include "exchange/XlsxReader.h"
#include "print/PrintJob.h"
#include "staff/StaffColumns.h"
#include "staff/StaffMaster.h"
#include "staff/StaffTable.h"
#include "ui/ClipboardText.h"

#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::StaffTransfer {

namespace {

// Sheet column j holds staff master column j + 1 (NO, ID, 氏名 ... 部活4).
constexpr int kFirstCol = StaffCol::No;
// The sheet's column j is staff column kFirstCol + j, so subtracting kFirstCol turns a staff
// column into a sheet column.
constexpr int kLastCol = StaffCol::Club4;

} // namespace

QStringList headings()
{
    QStringList h;
    for (int c = kFirstCol; c <= kLastCol; ++c)
        h << StaffCol::heading(c);
    return h;
}

bool templateJob(AppContext &ctx, PrintJob *job, QString *error)
{
    StaffSheet sheet;
    StaffMaster master(ctx, sheet);
    if (!master.MasterDisp(error))
        return false;
    QList<QStringList> rows{headings()};
    // Rows 1 to lastRow follow the heading row, blank ones included.
    for (int r = 1; r <= master.lastRow(); ++r) {
        QStringList cells;
        for (int c = kFirstCol; c <= kLastCol; ++c)
            cells << sheet.text(r, c);
        rows << cells;
    }
    *job = SheetTables::editableJob(rows, u"職員マスター"_s);
    return true;
}

bool import(AppContext &ctx, const SheetValues &values, bool dryRun, QStringList *changes,
            QStringList *errors)
{
    using namespace StaffCol;
    QStringList bad;
    const auto where = [&values](int row, int col) {
        return u"シート「%1」セル %2"_s.arg(values.name, SheetValues::cellName(row, col));
    };
    const QStringList expected = headings();
    // The headings are checked on their own first: if any is off, the columns cannot be trusted
    // and no cell is examined.
    for (int j = 0; j < expected.size(); ++j) {
        const QString found = values.cell(0, j).trimmed();
        if (found != expected[j])
            bad << u"%1: 見出しは「%2」のはずです (「%3」)。export --what staff-template で作った"
                   u"雛形の列の順に並べて下さい。"_s.arg(where(0, j), expected[j], found);
    }
    if (!bad.isEmpty()) {
        *errors = bad;
        return false;
    }

    StaffSheet sheet;
    StaffMaster master(ctx, sheet);
    QString error;
    if (!master.MasterDisp(&error)) {
        *errors = QStringList{error};
        return false;
    }
    const int lastRow = master.lastRow();
    // Copy of the master as loaded, compared with the pasted one to list the changes.
    const StaffSheet before = sheet;

    const auto intCell = [&](int row, int col, int low, int high, const QString &what, int *value) {
        // An empty cell counts as 0 only when 0 is allowed: for NO (low 1) an empty text fails
        // toInt and is reported, while for ID (low 0) it passes as 0.
        const QString text = values.cell(row, col).trimmed();
        bool ok = false;
        *value = text.isEmpty() && low <= 0 ? 0 : text.toInt(&ok);
        if ((text.isEmpty() && low <= 0) || (ok && *value >= low && *value <= high))
            return true;
        bad << u"%1: %2「%3」は%4～%5の整数で書いて下さい。"_s.arg(where(row, col), what, text)
                   .arg(low)
                   .arg(high);
        return false;
    };

    std::map<int, int> rowOfNo; // NO -> sheet row
    for (int r = 1; r < values.rows.size(); ++r) {
        bool blank = true;
        for (const QString &cell : values.rows[r])
            blank = blank && cell.trimmed().isEmpty();
        if (blank)
            continue;
        int no = 0;
        // NO must name an existing row, 1 to lastRow; a bad NO skips the rest of that row's
        // checks.
        if (!intCell(r, 0, 1, lastRow, u"NO"_s, &no))
            continue;
        // A repeated NO is reported with the earlier row; rowOfNo holds 0-based rows, so +1 gives
        // the row number a spreadsheet shows.
        if (rowOfNo.count(no)) {
            bad << u"%1: NO %2 は %3 行目にもあります。"_s.arg(where(r, 0))
                       .arg(no)
                       .arg(rowOfNo[no] + 1);
            continue;
        }
        rowOfNo[no] = r;
        int value = 0;
        // These calls only record errors; value is thrown away.
        intCell(r, Id - kFirstCol, 0, 32767, u"ID"_s, &value);
        intCell(r, Kyouka - kFirstCol, 0, 20, u"教科"_s, &value);
        intCell(r, Shoku - kFirstCol, 0, 20, u"職"_s, &value);
        intCell(r, Bunshou - kFirstCol, 0, 20, u"分掌"_s, &value);
        const QString sex = values.cell(r, Sex - kFirstCol).trimmed();
        if (!sex.isEmpty() && sex != u"男"_s && sex != u"女"_s)
            bad << u"%1: 性別は「男」か「女」で書いて下さい (「%2」)。"_s.arg(
                where(r, Sex - kFirstCol), sex);
        for (int j = 0; j < values.rows[r].size(); ++j) {
            const QString &cell = values.rows[r][j];
            // Cells past 部活4 must be empty; the cells within it are checked for tabs, line feeds
            // and characters Shift-JIS lacks.
            if (j > kLastCol - kFirstCol) {
                if (!cell.trimmed().isEmpty())
                    bad << u"%1: 雛形にない列です。"_s.arg(where(r, j));
                continue;
            }
            if (cell.contains(u'\t') || cell.contains(u'\n'))
                bad << u"%1: セルの中の改行やタブは使えません。"_s.arg(where(r, j));
            const QString missing = sjis::firstUnencodable(cell);
            if (!missing.isEmpty())
                bad << u"%1: 「%2」は保存できない文字です (Shift-JIS にない文字)。"_s.arg(
                    where(r, j), missing);
        }
    }
    // Staff numbers name the staff everywhere: two rows may not share one.
    std::map<int, int> noOfId;
    // IDs are checked over the master as it would be after the import: a row the sheet names takes
    // its ID from the sheet, and other rows keep their current ID. IDs of 0 or less, or not
    // numbers, are ignored. So if the sheet gives NO 3 the ID 105 while NO 7, absent from the
    // sheet, already has 105, the clash is reported.
    for (int no = 1; no <= lastRow; ++no) {
        const auto it = rowOfNo.find(no);
        const int id = it != rowOfNo.end()
                           ? values.cell(it->second, Id - kFirstCol).trimmed().toInt()
                           : sheet.text(no, Id).trimmed().toInt();
        if (id <= 0)
            continue;
        if (noOfId.count(id))
            bad << u"ID %1 が NO %2 と NO %3 の二つにあります。"_s.arg(id).arg(noOfId[id]).arg(no);
        else
            noOfId[id] = no;
    }
    if (!bad.isEmpty()) {
        *errors = bad;
        return false;
    }

    ctx.BukatsuList = BukatsuRead(ctx.ProgDir);
    const bool wasEnabled = ctx.editEnabled();
    // Pasting needs editing enabled; the previous state is restored on each return below.
    ctx.setEditEnabled(true);
    for (const auto &[no, r] : rowOfNo) {
        // The ID is written straight into the sheet; the columns from 氏名 on go through a paste
        // buffer so that the screen's paste rules apply.
        sheet.setText(no, Id, values.cell(r, Id - kFirstCol).trimmed());
        PasteBuffer buffer(no, Name);
        for (int c = Name; c <= kLastCol; ++c) {
            const QString text = values.cell(r, c - kFirstCol);
            buffer.store(no, c, text, text.isEmpty());
        }
        QString message;
        // A failed paste stops the import before anything is saved; the rows pasted so far change
        // only the in-memory sheet.
        if (!master.paste(buffer, &message)) {
            ctx.setEditEnabled(wasEnabled);
            if (message.isEmpty())
                message = u"職員マスターを変更できません (読み取り専用で開いています)。"_s;
            *errors = QStringList{u"NO %1: %2"_s.arg(no).arg(message)};
            return false;
        }
    }

    QStringList changed;
    // Differences are gathered over every row and every column from ID to 部活4, so the list covers
    // each column the paste altered.
    for (int no = 1; no <= lastRow; ++no) {
        QStringList fields;
        for (int c = Id; c <= kLastCol; ++c) {
            const QString was = before.text(no, c);
            const QString now = sheet.text(no, c);
            if (was != now)
                fields << u"%1「%2」→「%3」"_s.arg(heading(c), was, now);
        }
        if (!fields.isEmpty())
            changed << u"NO %1 %2: %3"_s.arg(no).arg(sheet.text(no, Name).trimmed(),
                                                     fields.join(u"、"_s));
    }
    *changes = changed;
    // A dry run, or a sheet that changes nothing, still returns the change list but writes
    // nothing.
    if (dryRun || changed.isEmpty()) {
        ctx.setEditEnabled(wasEnabled);
        return true;
    }
    Transaction action(u"職員マスターの取り込み (%1人の変更)"_s.arg(changed.size()),
                       u"staff import"_s);
    // The transaction is committed only if the master was saved.
    const bool saved = master.MasterSave(&error) && action.commit(&error);
    ctx.setEditEnabled(wasEnabled);
    if (!saved) {
        *errors = QStringList{error.isEmpty() ? u"職員マスターを書き込めませんでした。"_s : error};
        return false;
    }
    return true;
}

} // namespace soranowa::StaffTransfer
