// check: the timetable checker of the screen 検索/修正, and its automatic correction.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/TimetableQuality.h"
#include "cli/CliArgs.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "data/Records.h"
#include "data/Settings.h"
#include "views/TimetableChecker.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Slots are numbered from 1 with eight periods a day, so the day is (slot - 1) / 8 + 1 and the
// period is (slot - 1) % 8 + 1; slot 10 gives day 2, period 2, printed as the heading of day 2
// followed by 2.
QString slotText(const TimetableSource &timetable, int slot)
{
    const int day = (slot - 1) / 8 + 1;
    return timetable.dayHeading(day) + QString::number((slot - 1) % 8 + 1);
}

// Prints one checker list: a heading of "check" plus the checker's columns, then each row with the
// rule number in front, so the lists of several rules stay apart in one output. An empty list
// still prints its heading.
void writeList(QTextStream &out, int rule, const QList<CheckRow> &rows)
{
    QStringList head{u"check"_s};
    head << TimetableChecker::headers();
    writeRow(out, head);
    for (const CheckRow &row : rows) {
        QStringList cells{QString::number(rule)};
        cells << row.cells();
        writeRow(out, cells);
    }
}

// The quality figures: a table of the rules and their figures with the total, then one table
// per rule.
void writeQuality(QTextStream &out, const QualityFigures &figures, const TimetableSource &timetable)
{
    writeRow(out, {u"quality"_s, u"件数"_s});
    for (int rule = 0; rule < QualityFigures::RuleCount; ++rule) {
        writeRow(out, {QualityFigures::ruleTitle(rule, figures.limits),
                       QString::number(figures.ruleFigure(rule))});
    }
    writeRow(out, {u"合計"_s, QString::number(figures.total())});
    // worstIdle may return null, and then なし is printed instead of a name and a count.
    const LecturerQuality *worst = figures.worstIdle();
    writeRow(out, {u"空き時限の最も多い講師"_s,
                   worst ? worst->name + u' ' + QString::number(worst->idle) : u"なし"_s});
    // Each per-rule table starts with a blank line and repeats the rule's title and figure above
    // its own column headings.
    for (int rule = 0; rule < QualityFigures::RuleCount; ++rule) {
        out << u'\n';
        writeRow(out, {QualityFigures::ruleTitle(rule, figures.limits),
                       QString::number(figures.ruleFigure(rule))});
        writeRow(out, figures.headers(rule));
        for (const QStringList &row : figures.rows(rule, timetable))
            writeRow(out, row);
    }
}

int runQuality(const Invocation &inv)
{
    // Both values are range-checked here even when absent, with the built-in defaults as fallback;
    // a parsed value is applied below only when its option was given, so an absent option keeps
    // the limit from the settings file.
    const auto runLimit = intOption(inv, u"run-limit"_s, 1, 8, QualityLimits{}.runLimit);
    const auto spreadMax = intOption(inv, u"spread-max"_s, 2, 9, QualityLimits{}.spreadMaxCount);
    // A bad value gives status 2 before any file is read.
    if (!runLimit || !spreadMax)
        return 2;
    AppContext ctx;
    if (!openContext(ctx, inv))
        return 1;
    ClassCodeSet(ctx.settings);
    SchoolRecords school(ctx);
    RegularTimetable timetable(ctx);
    // The settings file's limits, unless the options say otherwise.
    QualityLimits limits = QualitySettings::load(joinPath(ctx.ProgDir, settingsFileName())).limits;
    if (!inv.option(u"run-limit"_s).isEmpty())
        limits.runLimit = *runLimit;
    if (!inv.option(u"spread-max"_s).isEmpty())
        limits.spreadMaxCount = *spreadMax;
    writeQuality(inv.out, measureQuality(school, timetable, limits), timetable);
    return 0;
}

int runCheck(const Invocation &inv)
{
    // These options take a value, written either as --name=value or as --name followed by a
    // separate argument.
    const QStringList withValue{u"rule"_s, u"level"_s, u"run-limit"_s, u"spread-max"_s};
    // Rejects anything that is not a known option before any file is opened; an argument that does
    // not start with -- gives an empty name and is refused too, so check takes no positional
    // arguments.
    for (qsizetype i = 0; i < inv.args.size(); ++i) {
        const QString &a = inv.args[i];
        const QString name = a.startsWith(u"--"_s) ? a.mid(2).section(u'=', 0, 0) : QString();
        if (withValue.contains(name)) {
            // For --name value the increment skips the value's argument; running past the end
            // means the value is missing, as with a trailing --rule.
            if (!a.contains(u'=') && ++i >= inv.args.size()) {
                inv.err << a << u" に値がありません。\n"_s;
                return 2;
            }
        } else if (name != u"fix"_s && name != u"quality"_s) {
            inv.err << u"check: 不明な引数です: "_s << a
                    << u"\nsoranowa-cli check --help で使い方を表示します。\n"_s;
            return 2;
        }
    }
    const bool fix = inv.flag(u"fix"_s);
    const bool quality = inv.flag(u"quality"_s);
    const bool qualityOptions =
        !inv.option(u"run-limit"_s).isEmpty() || !inv.option(u"spread-max"_s).isEmpty();
    // The combinations refused here are --quality with --rule or --fix, the quality limits without
    // --quality, and below --level without --fix; each gives status 2.
    if (quality && (fix || !inv.option(u"rule"_s).isEmpty())) {
        inv.err << u"--quality は --rule、--fix と一緒には指定できません。\n"_s;
        return 2;
    }
    if (qualityOptions && !quality) {
        inv.err << u"--run-limit、--spread-max は --quality と一緒に指定します。\n"_s;
        return 2;
    }
    if (quality)
        return runQuality(inv);
    // Without --rule every check runs; the fallback 0 of intOption then only lets validation pass
    // and is not used, because first and last come from allRules.
    const bool allRules = inv.option(u"rule"_s).isEmpty();
    const auto rule = intOption(inv, u"rule"_s, 0, 4, 0);
    if (!rule)
        return 2;
    std::optional<int> level;
    if (!inv.option(u"level"_s).isEmpty()) {
        if (!fix) {
            inv.err << u"--level は --fix と一緒に指定します。\n"_s;
            return 2;
        }
        // No fallback is given, but this is reached only when --level is present; an out-of-range
        // value gives status 2.
        level = intOption(inv, u"level"_s, 0, 4);
        if (!level)
            return 2;
    }

    AppContext ctx;
    // Only --fix changes the timetable, so listing opens the data read-only.
    if (!openContext(ctx, inv, fix ? Store::Access::Write : Store::Access::Read))
        return 1;
    ClassCodeSet(ctx.settings);
    SchoolRecords school(ctx);
    RegularTimetable timetable(ctx);
    TimetableChecker checker(school, timetable);

    // For example, --rule 3 runs only rule 3 (first = last = 3); without --rule the loop goes from
    // 0 to RuleCount - 1.
    const int first = allRules ? 0 : *rule;
    const int last = allRules ? TimetableChecker::RuleCount - 1 : *rule;
    bool anyListed = false;
    for (int r = first; r <= last; ++r) {
        if (!fix) {
            const QList<CheckRow> rows = checker.run(r);
            writeList(inv.out, r, rows);
            anyListed = anyListed || !rows.isEmpty();
            continue;
        }
        // Without --level each rule uses the checker's own default level for that rule.
        const CorrectionOutcome outcome =
            checker.correct(r, level.value_or(TimetableChecker::defaultLevel(r)));
        // The exchanges table has its own heading, printed even when no exchange was made, and
        // each change row starts with the rule number, as the lists do.
        writeRow(inv.out, {u"修正"_s, u"NO"_s, u"教員"_s, u"ｸﾗｽ"_s, u"移動前"_s, u"移動後"_s,
                           u"科目"_s, u"交換相手"_s, u"科目"_s});
        for (const CheckChange &c : outcome.changes) {
            // Teacher and partner ids become names through their index in the school records, and
            // slots are shown as day heading plus period by slotText.
            writeRow(inv.out,
                     {QString::number(r), QString::number(c.row),
                      school.Name(school.IdIndex(c.teacherId)), c.code,
                      slotText(timetable, c.fromSlot), slotText(timetable, c.toSlot),
                      c.teacherLabel, school.Name(school.IdIndex(c.partnerId)), c.partnerLabel});
        }
        inv.out << u'\n';
        writeList(inv.out, r, outcome.rows);
        inv.out << u'\n';
        // The summary of exchanges made and rows left for each rule goes to the error stream, so
        // the standard output holds only tables.
        inv.err << TimetableChecker::ruleTitles()[r] << u": "_s << outcome.changes.size()
                << u" 件交換、"_s << outcome.rows.size() << u" 件残り\n"_s;
        // A correction error ends the command at once with status 1, so later rules are not run;
        // this rule's tables have already been printed.
        if (!outcome.error.isEmpty()) {
            inv.err << outcome.error << u'\n';
            return 1;
        }
        anyListed = anyListed || !outcome.rows.isEmpty();
    }
    // Status 1 when any list, or with --fix any remainder, has rows; status 0 only when all of
    // them were empty.
    return anyListed ? 1 : 0;
}

// Built during static initialisation, this object adds the command to the registry with its help
// text and runCheck as the function to run.
const Registrar checkCommand(
    {u"check"_s, u"the timetable checker and its automatic correction"_s,
     u"soranowa-cli [--prog-dir DIR] check [--rule 0..4] [--fix [--level 0..4]]\n"
     u"soranowa-cli [--prog-dir DIR] check --quality [--run-limit N] [--spread-max N]\n\n"
     u"Lists the places in the regular timetable that break a rule of a good timetable, as the "
     u"screen 検索/修正 does: 0 a teacher teaches the same class twice on one day, 1 a "
     u"teacher's day with 5 or more lessons, 2 with 4 or more lessons in a row, 3 with 3 or "
     u"more in a row, 4 a class with two lessons of the same subject family (first character "
     u"of the subject) on one day. Without --rule every check runs in turn.\n\n"
     u"Each list is printed as tab-separated rows under a heading: the check number, then the "
     u"columns of the screen (REC, NO, 教員, ｸﾗｽ, 曜日コード, 科目, 曜, periods 1..8, 処理).\n\n"
     u"--fix corrects the check automatically in rounds, exchanging lessons with other "
     u"teachers of the same class through the move search at the level given (default: the "
     u"screen's preset for the check). An exchange is made only when both lessons may stand "
     u"where they land and it leaves fewer faults; every exchange is written at once. It "
     u"prints the exchanges made (teacher, class, from, to, subject, partner, partner's "
     u"subject), then the list that remains.\n\n"
     u"--quality prints the figures of the timetable as it stands beyond its rules: part-time "
     u"lecturers' idle periods between lessons and their days beyond what their lessons need "
     u"(at most 5 a day), teachers' runs of more lessons in a row than --run-limit (default 4, or "
     u"連続の上限 of the section [最適化] of the settings file), "
     u"two lessons of a class's subject or a group on neighbouring days when it has 2 to "
     u"--spread-max (default 3, or 連日を避ける週コマ数) lessons a week, and each teacher's spread "
     u"of lessons over their "
     u"working days beyond what the count forces. First a table of the rules with their "
     u"figures and the total, then a table per rule; tab-separated; exit status 0.\n\n"
     u"The exit status is 0 when every list is empty (after --fix: what remains), 1 when a "
     u"list has rows or a write failed, 2 for bad options."_s,
     runCheck});

} // namespace
} // namespace soranowa::cli
