// changes: the daily changes of the timetable: absences, swaps, covers and self-study of a date.

#include "board/SchoolRecords.h"
#include "cli/Command.h"
#include "core/AppContext.h"
#include "core/PrintSettings.h"
#include "daily/DailyPlanner.h"
#include "daily/DailyPrint.h"
#include "print/GridPrinter.h"
#include "print/painter/PdfPrintDocument.h"
#include "print/painter/PrintFonts.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Passed to each save as the origin of the step recorded.
const QString kOrigin = u"soranowa-cli changes"_s;

// --date is required and must be exactly yyyy-MM-dd; every problem is written to err and gives
// nullopt.
std::optional<QDate> changesDateOption(const Invocation &inv)
{
    const QString text = inv.option(u"date"_s);
    if (text.isEmpty()) {
        inv.err << u"--date YYYY-MM-DD で日付を指定して下さい。\n"_s;
        return std::nullopt;
    }
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!date.isValid()) {
        inv.err << u"日付が読めません: "_s << text << u" (例: 2027-01-15)\n"_s;
        return std::nullopt;
    }
    return date;
}

// An absent option returns fallback without the range check, so a fallback of 0 below low 1 means
// "not given". A bare flag with no value fails toInt and is reported; --level 5 against 0..4 is
// reported too.
std::optional<int> changesIntOption(const Invocation &inv, const QString &name, int low, int high,
                                    int fallback)
{
    const QString text = inv.option(name);
    if (text.isEmpty() && !inv.flag(name))
        return fallback;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) {
        inv.err
            << u"--%1 には %2～%3 の数を指定して下さい: %4\n"_s.arg(name).arg(low).arg(high).arg(
                   text);
        return std::nullopt;
    }
    return v;
}

// The planner of the date, with the file read and the day checked.
std::unique_ptr<DailyPlanner> openDailyPlanner(AppContext &ctx, const Invocation &inv,
                                               Store::Access access, bool needsSchoolDay = true)
{
    // Date and numeric options are checked before openContext, so bad arguments fail without the
    // data folder being opened.
    const auto date = changesDateOption(inv);
    if (!date)
        return nullptr;
    DailyOptions options;
    const auto limit = changesIntOption(inv, u"limit"_s, 1, 8, options.perDayLimit);
    const auto level = changesIntOption(inv, u"level"_s, 0, 4, options.searchLevel);
    const auto seed = changesIntOption(inv, u"seed"_s, 0, 2000000000, 0);
    if (!limit || !level || !seed)
        return nullptr;
    options.perDayLimit = *limit;
    options.searchLevel = *level;
    options.seed = uint64_t(*seed);
    if (!openContext(ctx, inv, access))
        return nullptr;
    auto planner = std::make_unique<DailyPlanner>(ctx, *date, options);
    QString error;
    // A failed load is fatal, but the book's warnings are only printed.
    if (!planner->load(&error)) {
        inv.err << error << u'\n';
        return nullptr;
    }
    for (const QString &w : planner->book().warnings)
        inv.err << w << u'\n';
    // Commands that plan need a school day; list and clear pass false and work on any date.
    if (needsSchoolDay) {
        if (const QString problem = planner->dayProblem(); !problem.isEmpty()) {
            inv.err << problem << u'\n';
            return nullptr;
        }
    }
    return planner;
}

QString affectedLessonText(const AffectedLesson &l)
{
    // arg(code, label, absentName) fills %2, %3 and %4 in one call, and the later args fill %5 and
    // %6.
    QString text = u"%1限\t%2\t%3\t%4(%5)\t%6"_s.arg(l.period)
                       .arg(l.code, l.label, l.absentName)
                       .arg(l.absentId)
                       .arg(l.reason);
    if (l.group) {
        QStringList ids;
        for (int t : l.groupTeachers)
            ids << QString::number(t);
        text += u"\t同時展開: "_s + ids.join(u',');
    }
    return text;
}

// Exit code 1 is a data or store failure, 2 a bad argument; an id of 0, the fallback, means --id
// was missing.
int changesAbsent(const Invocation &inv)
{
    AppContext ctx;
    auto planner = openDailyPlanner(ctx, inv, Store::Access::Write);
    if (!planner)
        return 1;
    const auto id = changesIntOption(inv, u"id"_s, 1, 100, 0);
    if (!id)
        return 2;
    if (*id == 0) {
        inv.err << u"--id で職員番号を指定して下さい。\n"_s;
        return 2;
    }
    QString error;
    const QList<int> periods = DailyPlanner::parsePeriods(inv.option(u"periods"_s), &error);
    if (!error.isEmpty()) {
        inv.err << error << u'\n';
        return 2;
    }
    int released = 0;
    const QString reason = inv.option(u"reason"_s);
    // released is set by addAbsence to the number of earlier changes of this teacher that it
    // cancelled.
    if (const QString problem =
            planner->addAbsence(*id, periods, reason, inv.option(u"note"_s), &released);
        !problem.isEmpty()) {
        inv.err << problem << u'\n';
        return 1;
    }
    // The absence is looked up after it is added, to build the text saved with the step.
    const Absence *a = planner->book().absence(planner->date(), *id);
    const QString what =
        u"日課変更: %1 %2 %3 %4"_s.arg(planner->date().toString(u"yyyy-MM-dd"_s),
                                       planner->staffName(*id), a->reasonText(), a->periodsText());
    if (!planner->save(what, kOrigin, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << u"登録しました: "_s << what << u'\n';
    if (released > 0)
        inv.out << u"この先生に決まっていた変更 "_s << released << u" 件を取り消しました。\n"_s;
    // affected() covers every absent teacher of the day, so only this teacher's lessons are
    // counted.
    int lessons = 0;
    for (const AffectedLesson &l : planner->affected())
        lessons += l.absentId == *id ? 1 : 0;
    inv.out << u"授業 "_s << lessons << u" 時間に変更が必要です。\n"_s;
    return 0;
}

// Read-only: decided lessons show their decision, open ones their proposals numbered from 1, the
// numbers that --choice takes.
int changesPropose(const Invocation &inv)
{
    AppContext ctx;
    auto planner = openDailyPlanner(ctx, inv, Store::Access::Read);
    if (!planner)
        return 1;
    const QList<AffectedLesson> lessons = planner->affected();
    if (lessons.isEmpty())
        inv.out << u"変更の必要な授業はありません。\n"_s;
    for (const AffectedLesson &l : lessons) {
        inv.out << affectedLessonText(l) << u'\n';
        if (l.handled()) {
            const DailyChange &c = planner->book().changes[l.change];
            inv.out << u"  決定: "_s << changeKindName(c.kind) << u' '
                    << planner->staffName(c.teacherId) << u'\n';
            continue;
        }
        const QList<Proposal> proposals = planner->proposals(l);
        if (proposals.isEmpty())
            inv.out << u"  候補がありません。\n"_s;
        for (int i = 0; i < proposals.size(); ++i)
            inv.out << u"  "_s << (i + 1) << u". "_s << proposals[i].text() << u'\n';
    }
    return 0;
}

int changesAccept(const Invocation &inv)
{
    AppContext ctx;
    auto planner = openDailyPlanner(ctx, inv, Store::Access::Write);
    if (!planner)
        return 1;
    const bool allFirst = inv.flag(u"all-first"_s);
    const auto period = changesIntOption(inv, u"period"_s, 1, 8, 0);
    const auto id = changesIntOption(inv, u"id"_s, 1, 100, 0);
    const auto choice = changesIntOption(inv, u"choice"_s, 1, 999, 1);
    if (!period || !id || !choice)
        return 2;
    // Without --all-first both --period and --id must be given; their 0 fallbacks mean missing.
    if (!allFirst && (*period == 0 || *id == 0)) {
        inv.err << u"--all-first か、--period P --id N [--choice K] を指定して下さい。\n"_s;
        return 2;
    }
    QStringList done;
    bool found = false;
    for (const AffectedLesson &listed : planner->affected()) {
        if (!allFirst && (listed.period != *period || listed.absentId != *id))
            continue;
        found = true;
        // Each acceptance changes the day, so the lesson is looked at again as it now stands.
        AffectedLesson lesson = listed;
        // The change index is looked up again because an acceptance earlier in this loop may
        // already have decided this lesson.
        lesson.change = planner->book().changeIndex(lesson.date, lesson.period, lesson.absentId);
        if (lesson.handled()) {
            if (!allFirst) {
                inv.err << u"この授業はもう変更が決まっています。\n"_s;
                return 1;
            }
            continue;
        }
        const QList<Proposal> proposals = planner->proposals(lesson);
        // --choice 3 gives index 2; with only 2 proposals that is an error, while --all-first
        // instead prints the lesson as having no proposal and goes on.
        const int k = allFirst ? 0 : *choice - 1;
        if (k >= proposals.size()) {
            if (allFirst) {
                inv.out << u"候補なし: "_s << affectedLessonText(lesson) << u'\n';
                continue;
            }
            inv.err << u"候補 "_s << *choice << u" はありません (候補は "_s << proposals.size()
                    << u" 件)。\n"_s;
            return 1;
        }
        // A failed acceptance returns before save, so this run writes nothing.
        if (const QString problem = planner->accept(lesson, proposals[k]); !problem.isEmpty()) {
            inv.err << problem << u'\n';
            return 1;
        }
        done << u"%1限 %2 %3 → %4"_s.arg(lesson.period)
                    .arg(lesson.code, lesson.label, proposals[k].text());
    }
    if (!found) {
        inv.err << u"その時限に不在の先生の授業はありません。\n"_s;
        return 1;
    }
    // No decision means nothing is saved, and the exit code is still 0.
    if (done.isEmpty()) {
        inv.out << u"決めた変更はありません。\n"_s;
        return 0;
    }
    QString error;
    const QString what =
        u"日課変更: %1 %2 件決定"_s.arg(planner->date().toString(u"yyyy-MM-dd"_s)).arg(done.size());
    if (!planner->save(what, kOrigin, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    for (const QString &d : done)
        inv.out << u"決定: "_s << d << u'\n';
    return 0;
}

// Prints the date's absences, then each change touching the date; a swap also prints the date,
// period and label of its other lesson.
int changesList(const Invocation &inv)
{
    AppContext ctx;
    auto planner = openDailyPlanner(ctx, inv, Store::Access::Read, false);
    if (!planner)
        return 1;
    const DailyBook &book = planner->book();
    inv.out << DailyPlanner::dateText(planner->date()) << u'\n';
    for (const Absence &a : book.absencesOn(planner->date()))
        inv.out << u"不在\t"_s << a.staffId << u'\t' << planner->staffName(a.staffId) << u'\t'
                << a.reasonText() << u'\t' << a.periodsText() << u'\n';
    for (const DailyChange &c : book.changesTouching(planner->date())) {
        inv.out << changeKindName(c.kind) << u'\t' << c.date.toString(u"yyyy-MM-dd"_s) << u'\t'
                << c.period << u"限\t"_s << c.code << u'\t' << c.label << u'\t'
                << planner->staffName(c.absentId) << u" → "_s << planner->staffName(c.teacherId);
        if (c.kind == ChangeKind::Swap)
            inv.out << u'\t' << c.otherDate.toString(u"yyyy-MM-dd"_s) << u'\t' << c.otherPeriod
                    << u"限\t"_s << c.otherLabel;
        inv.out << u'\n';
    }
    return 0;
}

int changesClear(const Invocation &inv)
{
    AppContext ctx;
    auto planner = openDailyPlanner(ctx, inv, Store::Access::Write, false);
    if (!planner)
        return 1;
    const auto id = changesIntOption(inv, u"id"_s, 1, 100, 0);
    if (!id)
        return 2;
    // With no --id, 0 is passed to clear; the teacher's name is added to the text only when an id
    // was given.
    const int removed = planner->book().clear(planner->date(), *id);
    // Nothing removed means nothing saved.
    if (removed == 0) {
        inv.out << u"消す記録はありません。\n"_s;
        return 0;
    }
    QString error;
    QString what = u"日課変更の消去: "_s + planner->date().toString(u"yyyy-MM-dd"_s);
    if (*id)
        what += u' ' + planner->staffName(*id);
    if (!planner->save(what, kOrigin, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << removed << u" 件を消しました。\n"_s;
    return 0;
}

// Prints the jobs one after another, each from a new page, into one PDF file.
bool printChangeJobs(const Invocation &inv, const QList<PrintJob> &jobs, const QString &file)
{
    // Font substitutes are installed before any page is painted.
    installPrintFontSubstitutes();
    PrintSettings settings;
    settings.PrintDate = QDate::currentDate().toString(u"yyyy/MM/dd"_s);
    // The document title is the first line of the first job's title; both callers hand over at
    // least one job.
    PdfPrintDocument document(file, jobs.value(0).PrintTitle.section(u'\n', 0, 0));
    int pages = 0;
    for (int i = 0; i < jobs.size(); ++i) {
        // A page break comes before every job but the first, so each job starts on a new page.
        if (i > 0)
            document.surface().newPage();
        GridPrinter printer(document.surface(), settings, jobs[i]);
        pages += printer.GridPrint();
    }
    QString error;
    if (!document.finish(&error)) {
        inv.err << error << u'\n';
        return false;
    }
    inv.out << file << u": "_s << pages << u" ページ\n"_s;
    return true;
}

int changesNotice(const Invocation &inv)
{
    // --pdf is checked before any data is opened.
    const QString file = inv.option(u"pdf"_s);
    if (file.isEmpty()) {
        inv.err << u"--pdf OUT.pdf を指定して下さい。\n"_s;
        return 2;
    }
    AppContext ctx;
    auto planner = openDailyPlanner(ctx, inv, Store::Access::Read);
    if (!planner)
        return 1;
    QList<PrintJob> jobs;
    // --classes-only drops the staff notice; --classes or --classes-only add one notice per
    // changed class.
    if (!inv.flag(u"classes-only"_s))
        jobs << staffNoticeJob(*planner);
    if (inv.flag(u"classes"_s) || inv.flag(u"classes-only"_s)) {
        for (const QString &c : changedClasses(*planner))
            jobs << classNoticeJob(*planner, c);
    }
    if (jobs.isEmpty()) {
        inv.out << u"印刷するお知らせはありません。\n"_s;
        return 0;
    }
    return printChangeJobs(inv, jobs, file) ? 0 : 1;
}

// Needs no date, so the context is opened directly; the year defaults to the school year of today
// and must lie in 1990..2200.
int changesCounts(const Invocation &inv)
{
    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    const auto year =
        changesIntOption(inv, u"year"_s, 1990, 2200, schoolYearOf(QDate::currentDate()));
    if (!year)
        return 2;
    DailyBook book;
    QString error;
    if (!book.load(ctx.dataDir(), &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    SchoolRecords school(ctx);
    const CoverCounts counts = coverCounts(school, book, *year);
    // With --pdf only the PDF is made; otherwise a table goes to out.
    if (const QString file = inv.option(u"pdf"_s); !file.isEmpty())
        return printChangeJobs(inv, {coverCountsJob(counts)}, file) ? 0 : 1;
    inv.out << *year << u"年度\n番号\t氏名\t補欠・自習\t不在日数\n"_s;
    for (const CoverCountRow &r : counts.rows)
        inv.out << r.staffId << u'\t' << r.name << u'\t' << r.covers << u'\t' << r.absences
                << u'\n';
    inv.out << u"最多 "_s << counts.largest << u" 回  最少 "_s << counts.smallest << u" 回  差 "_s
            << counts.spread() << u" 回\n"_s;
    return 0;
}

int runChanges(const Invocation &inv)
{
    // The static set is filled on the first call only, guarded by filled.
    static SubcommandSet subs(u"soranowa-cli changes ACTION --date YYYY-MM-DD [options]"_s,
                              u"unknown action"_s, 8);
    static bool filled = false;
    if (!filled) {
        filled = true;
        subs.add({u"absent"_s,
                  u"--id N [--periods 1-4] --reason 出張|年休|病休|研修|その他 [--note T]"_s,
                  {},
                  changesAbsent});
        subs.add({u"propose"_s,
                  u"the lessons to change and their ranked proposals"_s,
                  {},
                  changesPropose});
        subs.add(
            {u"accept"_s, u"--all-first | --period P --id N [--choice K]"_s, {}, changesAccept});
        subs.add({u"list"_s, u"the absences and changes of the date"_s, {}, changesList});
        subs.add({u"clear"_s,
                  u"[--id N]: remove the date's records (of one teacher)"_s,
                  {},
                  changesClear});
        subs.add({u"notice"_s,
                  u"--pdf F [--classes | --classes-only]: print the notices"_s,
                  {},
                  changesNotice});
        subs.add({u"counts"_s,
                  u"[--year Y] [--pdf F]: covers per teacher in a school year"_s,
                  {},
                  changesCounts});
    }
    return subs.run(inv);
}

// A namespace-scope object, constructed before main with the command's name, summary, help text
// and runChanges.
const Registrar changesCommand(
    {u"changes"_s, u"daily changes: absences, swaps, covers and self-study of one date"_s,
     u"soranowa-cli changes absent --date D --id N [--periods 1-4] --reason 出張 [--note T]\n"
     u"soranowa-cli changes propose --date D [--limit 5] [--level 0] [--seed S]\n"
     u"soranowa-cli changes accept --date D (--all-first | --period P --id N [--choice K])\n"
     u"soranowa-cli changes list --date D\n"
     u"soranowa-cli changes clear --date D [--id N]\n"
     u"soranowa-cli changes notice --date D --pdf F [--classes | --classes-only]\n"
     u"soranowa-cli changes counts [--year Y] [--pdf F]\n\n"
     u"Dates are YYYY-MM-DD. A teacher is away for the whole day or the periods given, for a "
     u"reason (出張, 年休, 病休, 研修, or その他 with --note). propose lists each lesson of the "
     u"absent teachers that day (from the regular week, or from the special timetable whose "
     u"dated day it is) with its proposals, best first: swaps with another lesson of the class "
     u"that the move search allows (same day first, then later days of the week), covers by a "
     u"free teacher (same subject, then teachers of the class, then anyone; fewest covers this "
     u"school year first; never one away that day or over --limit lessons that day), then "
     u"self-study with a supervisor. accept takes proposal K (default 1) of one lesson, or the "
     u"first of every lesson still open. The changes are kept in 日課変更.DAT of the data folder; "
     u"Table.Dat and the special timetables are never changed. history undo takes a step back."_s,
     runChanges, true});

} // namespace
} // namespace soranowa::cli
