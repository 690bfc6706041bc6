// lessons: every teacher's lesson entries and every group out to, and in from, one
// tab-separated file.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "lessons/LessonTransfer.h"

#include "data/SafeFile.h"
#include "data/Sjis.h"
#include "exchange/SheetTables.h"
#include "exchange/XlsxBook.h"
#include "exchange/XlsxReader.h"
#include "print/PrintJob.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// The same sheet name is written by export and looked for first by import.
const QString kLessonSheet = u"授業"_s;

// Any path ending in .xlsx, in any letter case, is treated as an Excel book. Every other path is
// treated as text.
bool isWorkbook(const QString &path)
{
    return path.endsWith(u".xlsx"_s, Qt::CaseInsensitive);
}

int runExport(const Invocation &inv, AppContext &ctx)
{
    const QString path = inv.option(u"out"_s);
    if (path.isEmpty()) {
        inv.err << u"--out FILE を指定して下さい。\n"_s;
        return 2;
    }
    // For a workbook, the same text export would write is split into rows and laid out as one
    // editable sheet without title rows, so the heading is row 1.
    if (isWorkbook(path)) {
        XlsxBook book;
        SheetOptions options;
        options.name = kLessonSheet;
        options.titleRows = false;
        book.addSheet(
            SheetTables::editableJob(SheetTables::rowsOfText(LessonTransfer::exportText(ctx.store)),
                                     u"授業の一覧"_s),
            options);
        QString error;
        if (!book.save(path, &error)) {
            inv.err << error << u'\n';
            return 1;
        }
        inv.out << u"%1 に書き出しました\n"_s.arg(path);
        return 0;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. The chain stops
    // at the first failed step, so a failed or short write leaves any old file unchanged.
    const QByteArray bytes = LessonTransfer::exportText(ctx.store).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        inv.err << u"ファイル %1 に書き込めません: %2\n"_s.arg(path, file.errorString());
        return 1;
    }
    inv.out << u"%1 に書き出しました\n"_s.arg(path);
    return 0;
}

// UTF-8 (with or without a byte-order mark) as written by export; a file saved by a
// spreadsheet in Shift-JIS (CP932) is read as that.
bool decodeText(const QByteArray &bytes, QString *text)
{
    // Strict UTF-8 comes first. Any invalid byte sequence sets hasError, and the bytes are then
    // decoded as Shift-JIS instead.
    QStringDecoder utf8(QStringConverter::Utf8);
    *text = utf8(bytes);
    if (!utf8.hasError()) {
        // A leading byte-order mark is dropped, so it does not stick to the first cell.
        if (text->startsWith(QChar(0xFEFF)))
            text->remove(0, 1);
        return true;
    }
    *text = sjis::decode(bytes);
    // The Shift-JIS result is accepted only when it contains no replacement character U+FFFD, so
    // bytes that fit neither encoding are refused.
    return !text->contains(QChar(0xFFFD));
}

// A tab-separated file: UTF-8, or Shift-JIS as a spreadsheet saves it.
bool readText(const Invocation &inv, const QString &path, QString *text)
{
    QByteArray bytes;
    QString error;
    // The file is read up to kUserFileLimit. A missing file gets its own message; any other
    // failure reports readFileLimited's error.
    const ReadResult read = readFileLimited(path, kUserFileLimit, &bytes, &error);
    if (read != ReadResult::Ok) {
        inv.err << (read == ReadResult::Missing ? u"ファイル %1 がありません。"_s.arg(path) : error)
                << u'\n';
        return false;
    }
    if (!decodeText(bytes, text)) {
        inv.err << u"ファイル %1 は UTF-8 としても Shift-JIS (CP932) としても読めません。"
                   u"UTF-8 のテキストとして保存し直して下さい。\n"_s.arg(path);
        return false;
    }
    return true;
}

// A workbook: the named sheet, else the lesson sheet export writes, else the first one.
bool readWorkbookText(const QString &path, const QString &sheet, QString *text, QStringList *errors)
{
    XlsxReader reader;
    QString error;
    SheetValues values;
    QString name = sheet;
    // An empty --sheet with no sheet named 授業 leaves name empty, which the comment above says
    // reads the first sheet.
    if (reader.open(path, &error)) {
        if (name.isEmpty() && reader.sheetNames().contains(kLessonSheet))
            name = kLessonSheet;
        // textOfSheet turns the sheet's cells into the same tab-separated text as a text file and
        // reports its own problems in errors.
        if (reader.read(name, &values, &error))
            return SheetTables::textOfSheet(values, text, errors);
    }
    *errors = QStringList{error};
    return false;
}

int runImport(const Invocation &inv, AppContext &ctx)
{
    const QString path = inv.option(u"in"_s);
    if (path.isEmpty()) {
        inv.err << u"--in FILE を指定して下さい。\n"_s;
        return 2;
    }
    QString error;
    QString text;
    if (isWorkbook(path)) {
        QStringList errors;
        if (!readWorkbookText(path, inv.option(u"sheet"_s), &text, &errors)) {
            for (const QString &e : std::as_const(errors))
                inv.err << e << u'\n';
            inv.err << u"何も書き込んでいません。\n"_s;
            return 1;
        }
    } else if (!readText(inv, path, &text)) {
        return 1;
    }
    LessonTransfer::Plan plan;

    QStringList errors;
    // plan checks every row against the store and the settings before anything is written. Any
    // error lists every problem with the path and exits 1.
    if (!LessonTransfer::plan(ctx.store, ctx.settings, text, &plan, &errors)) {
        for (const QString &e : errors)
            inv.err << path << u": "_s << e << u'\n';
        inv.err << u"誤りがあるため、何も書き込んでいません。\n"_s;
        return 1;
    }
    // An empty file would delete every lesson and group: that must be meant.
    if (plan.rows == 0 && !inv.flag(u"allow-empty"_s)) {
        inv.err << u"ファイル %1 には授業も同時展開もありません。取り込むとすべての授業と同時展開が"
                   u"消えるため、何も書き込んでいません。本当に消すときは --allow-empty を"
                   u"付けて下さい。\n"_s.arg(path);
        return 1;
    }
    // The changes are listed before the dry-run test, so --dry-run shows exactly what a real run
    // would write.
    for (const QString &change : plan.changes)
        inv.out << change << u'\n';
    if (inv.flag(u"dry-run"_s)) {
        inv.out << (plan.changes.isEmpty() ? u"変更はありません（試行のみ）\n"_s
                                           : u"以上の変更を行います（試行のみ、書き込みなし）\n"_s);
        return 0;
    }
    // apply writes the checked plan. A failure reports the error and that nothing was written.
    if (!LessonTransfer::apply(ctx.store, plan, &error)) {
        inv.err << error << u"\n何も書き込んでいません。\n"_s;
        return 1;
    }
    inv.out << u"%1件の変更を書き込みました\n"_s.arg(plan.changes.size());
    return 0;
}

int runLessons(const Invocation &inv)
{
    const QStringList words = inv.positional({u"out"_s, u"in"_s, u"sheet"_s});
    const QString sub = words.value(0);
    if (sub != u"export"_s && sub != u"import"_s) {
        inv.err
            << u"lessons export --out FILE / lessons import --in FILE [--sheet NAME] [--dry-run] "
               u"[--allow-empty]\n"_s;
        return 2;
    }
    AppContext ctx;
    const bool exports = sub == u"export"_s;
    // Only export opens the store read-only; import replaces lessons and groups, so it needs write
    // access.
    if (!openContext(ctx, inv, exports ? Store::Access::Read : Store::Access::Write))
        return 1;
    return exports ? runExport(inv, ctx) : runImport(inv, ctx);
}

const Registrar lessonsCommand(
    {u"lessons"_s, u"lesson entries and groups to and from a TSV file"_s,
     u"soranowa-cli [--prog-dir DIR] lessons export --out FILE\n"
     u"soranowa-cli [--prog-dir DIR] lessons import --in FILE [--sheet NAME] [--dry-run] "
     u"[--allow-empty]\n\n"
     u"export writes every teacher's lesson entries and every group as UTF-8 text, one row a\n"
     u"line, TAB between the cells, after a heading line. The first cell says the kind:\n"
     u"  授業      教員番号 教員名 番号(1-20) 組 科目名 単位 教室 連続 予備\n"
     u"  同時展開  組 科目名(群の名称) 単位 連続 対象クラス(1,2,10) 固定時間(月1,水3,...) 背景色 "
     u"メモ\n"
     u"  展開授業  組 番号(1-15) 教員番号 教員名 科目名 教室\n"
     u"import makes the school's lessons and groups exactly those of the file, replacing what\n"
     u"was there. Every row is checked first; any bad row is reported with its line number and\n"
     u"nothing is written. An empty 番号 takes the next free one. --dry-run lists the changes\n"
     u"without writing them. The timetable (Table.Dat) is not changed. A file with no rows is\n"
     u"refused unless --allow-empty is given (it would delete every lesson and group). The\n"
     u"file is UTF-8; one saved in Shift-JIS (CP932) is read as that.\n"
     u"A FILE ending in .xlsx is an Excel book: export writes the list as its sheet 授業, import\n"
     u"reads the sheet --sheet NAME, else 授業, else the first sheet; row n of the sheet is line\n"
     u"n of the messages, and a cell the data files cannot hold is named with its character."_s,
     runLessons});

} // namespace
} // namespace soranowa::cli
