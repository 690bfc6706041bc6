// lessons: every teacher's lesson entries and every group out to, and in from, one
// tab-separated file.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "lessons/LessonTransfer.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runExport(const Invocation &inv, AppContext &ctx)
{
    const QString path = inv.option(u"out"_s);
    if (path.isEmpty()) {
        inv.err << u"--out FILE を指定して下さい。\n"_s;
        return 2;
    }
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

int runImport(const Invocation &inv, AppContext &ctx)
{
    const QString path = inv.option(u"in"_s);
    if (path.isEmpty()) {
        inv.err << u"--in FILE を指定して下さい。\n"_s;
        return 2;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        inv.err << u"ファイル %1 を読めません: %2\n"_s.arg(path, file.errorString());
        return 1;
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    LessonTransfer::Plan plan;
    QStringList errors;
    if (!LessonTransfer::plan(ctx.store, ctx.settings, text, &plan, &errors)) {
        for (const QString &e : errors)
            inv.err << path << u": "_s << e << u'\n';
        inv.err << u"誤りがあるため、何も書き込んでいません。\n"_s;
        return 1;
    }
    for (const QString &change : plan.changes)
        inv.out << change << u'\n';
    if (inv.flag(u"dry-run"_s)) {
        inv.out << (plan.changes.isEmpty() ? u"変更はありません（試行のみ）\n"_s
                                           : u"以上の変更を行います（試行のみ、書き込みなし）\n"_s);
        return 0;
    }
    QString error;
    if (!LessonTransfer::apply(ctx.store, plan, &error)) {
        inv.err << error << u"\n何も書き込んでいません。\n"_s;
        return 1;
    }
    inv.out << u"%1件の変更を書き込みました\n"_s.arg(plan.changes.size());
    return 0;
}

int runLessons(const Invocation &inv)
{
    const QStringList words = inv.positional({u"out"_s, u"in"_s});
    const QString sub = words.value(0);
    if (sub != u"export"_s && sub != u"import"_s) {
        inv.err << u"lessons export --out FILE / lessons import --in FILE [--dry-run]\n"_s;
        return 2;
    }
    AppContext ctx;
    if (!openContext(ctx, inv))
        return 1;
    return sub == u"export"_s ? runExport(inv, ctx) : runImport(inv, ctx);
}

const Registrar lessonsCommand(
    {u"lessons"_s, u"lesson entries and groups to and from a TSV file"_s,
     u"soranowa-cli [--prog-dir DIR] lessons export --out FILE\n"
     u"soranowa-cli [--prog-dir DIR] lessons import --in FILE [--dry-run]\n\n"
     u"export writes every teacher's lesson entries and every group as UTF-8 text, one row a\n"
     u"line, TAB between the cells, after a heading line. The first cell says the kind:\n"
     u"  授業      教員番号 教員名 番号(1-20) 組 科目名 単位 教室 連続 予備\n"
     u"  同時展開  組 科目名(群の名称) 単位 連続 対象クラス(1,2,10) 固定時間(月1,水3,...) 背景色 "
     u"メモ\n"
     u"  展開授業  組 番号(1-15) 教員番号 教員名 科目名 教室\n"
     u"import makes the school's lessons and groups exactly those of the file, replacing what\n"
     u"was there. Every row is checked first; any bad row is reported with its line number and\n"
     u"nothing is written. An empty 番号 takes the next free one. --dry-run lists the changes\n"
     u"without writing them. The timetable (Table.Dat) is not changed."_s,
     runLessons});

} // namespace
} // namespace soranowa::cli
