// make: the automatic timetable maker, steps 1 to 4, without the screen.

#include "cli/CliArgs.h"
#include "core/AppContext.h"
#include "data/Transaction.h"
#include "maker/Maker.h"
#include "maker/MakerTexts.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Captions are indexed by step - 1, for steps 1 to 5.
const QStringList kStepCaptions{u"講師と固定コマ"_s, u"連続コマ"_s, u"同時展開"_s, u"単独コマ"_s,
                                u"仕上げ"_s};

// Progress on the error stream, so that the results on the output stay clean.
class ProgressLines : public MakerProgress
{
public:
    explicit ProgressLines(QTextStream &err) : m_err(err) {}
    // Qt::endl flushes each line, so progress appears while a long step is still running.
    void stepMessage(const QString &text) override { m_err << text << Qt::endl; }
    void attemptChanged(int attempt) override
    {
        m_err << u"  "_s << attempt << u" 回目"_s << Qt::endl;
    }

private:
    QTextStream &m_err;
};

bool parseSteps(const Invocation &inv, int *first, int *last)
{
    const QString steps = inv.option(u"steps"_s);
    const QString step = inv.option(u"step"_s);
    const bool complete = inv.flag(u"complete"_s);
    // At most one of --steps, --step and --complete may be given. For example, --step 2 together
    // with --complete is refused.
    if (int(!steps.isEmpty()) + int(!step.isEmpty()) + int(complete) > 1) {
        inv.err << u"--steps、--step、--complete はどれか一つだけ指定できます。\n"_s;
        return false;
    }
    // --complete runs the completion step alone, on the timetable as it is.
    if (complete) {
        *first = *last = Maker::kCompletionStep;
        return true;
    }
    if (!step.isEmpty()) {
        const auto n = intOption(inv, u"step"_s, 1, 5);
        if (!n)
            return false;
        *first = *last = *n;
        return true;
    }
    *first = 1;
    *last = 4;
    if (steps.isEmpty())
        return true;
    // The value is one digit 1..5, optionally followed by a dash and a second digit. Comparing
    // single-digit captures as text orders them as numbers, so "3-2" is refused and "5" means 5 to
    // 5.
    static const QRegularExpression range(u"^([1-5])(?:-([1-5]))?$"_s);
    const auto match = range.match(steps);
    if (!match.hasMatch() || (match.hasCaptured(2) && match.captured(2) < match.captured(1))) {
        inv.err << u"--steps は 1-5 や 2-3 のように 1..5 の範囲で指定してください: "_s << steps
                << u'\n';
        return false;
    }
    *first = match.captured(1).toInt();
    *last = match.hasCaptured(2) ? match.captured(2).toInt() : *first;
    return true;
}

// The quality figures of the week before and after its optimisation, tab-separated.
void printQuality(QTextStream &out, const CompletionResult &done)
{
    const completion::PolishState &before = done.polish.before;
    const completion::PolishState &after = done.polish.after;
    out << u"品質\t最適化前\t最適化後\n"_s;
    // One row per quality rule, with its title and the figure before and after optimisation, all
    // tab-separated.
    for (int rule = 0; rule < QualityFigures::RuleCount; ++rule) {
        out << QualityFigures::ruleTitle(rule, before.figures.limits) << u'\t'
            << before.figures.ruleFigure(rule) << u'\t' << after.figures.ruleFigure(rule) << u'\n';
    }
    // The last row shows kept/placed lessons before and after, for example 180/200.
    out << u"元の配置に残った授業\t"_s << before.kept << u'/' << before.placed << u'\t'
        << after.kept << u'/' << after.placed << u'\n';
    if (done.optimized) {
        out << u"optimization: "_s << done.polish.tries << u" tries, "_s << done.polish.improved
            << u" improvements"_s << (done.polish.stopped ? u", stopped"_s : QString()) << u'\n';
    }
}

int runMake(const Invocation &inv)
{
    const QStringList withValue{u"steps"_s,    u"step"_s,       u"seed"_s,
                                u"accept"_s,   u"same-day"_s,   u"douji-options"_s,
                                u"continue"_s, u"time-limit"_s, u"optimize"_s};
    // Every argument must be a known option. A value option takes either --name=value or the next
    // argument, which the ++i skips. Only --quiet and --complete stand alone, and a bare word has
    // an empty name, so it is refused. For example, a trailing "--seed" with nothing after it
    // reports a missing value.
    for (qsizetype i = 0; i < inv.args.size(); ++i) {
        const QString &a = inv.args[i];
        const QString name = a.startsWith(u"--"_s) ? a.mid(2).section(u'=', 0, 0) : QString();
        if (withValue.contains(name)) {
            if (!a.contains(u'=') && ++i >= inv.args.size()) {
                inv.err << a << u" に値がありません。\n"_s;
                return 2;
            }
        } else if (name != u"quiet"_s && name != u"complete"_s) {
            inv.err << u"make: 不明な引数です: "_s << a
                    << u"\nsoranowa-cli make --help で使い方を表示します。\n"_s;
            return 2;
        }
    }

    int first = 1;
    int last = 4;
    if (!parseSteps(inv, &first, &last))
        return 2;
    // The defaults are accept 0, same-day 3 and time-limit 60 seconds. A value outside its range
    // exits 2.
    const auto accept = intOption(inv, u"accept"_s, 0, 5, 0);
    const auto sameDay = intOption(inv, u"same-day"_s, 1, 5, 3);
    const auto timeLimit = intOption(inv, u"time-limit"_s, 1, 86400, 60);
    if (!accept || !sameDay || !timeLimit)
        return 2;
    // --optimize defaults to 2 seconds and may be fractional, such as 0.5. The value must parse
    // and lie between 0 and 3600.
    double optimizeSeconds = 2;
    if (const QString text = inv.option(u"optimize"_s); !text.isEmpty()) {
        bool ok = false;
        optimizeSeconds = text.toDouble(&ok);
        if (!ok || optimizeSeconds < 0 || optimizeSeconds > 3600) {
            inv.err << u"--optimize は 0 から 3600 までの秒数です: "_s << text << u'\n';
            return 2;
        }
    }
    // Exactly five characters, each 0 or 1, with the default 11111. For example, "1101" or "11121"
    // is refused.
    const QString douji = inv.option(u"douji-options"_s, u"11111"_s);
    static const QRegularExpression bits(u"^[01]{5}$"_s);
    if (!bits.match(douji).hasMatch()) {
        inv.err << u"--douji-options は 0 と 1 の 5 文字で指定してください (例 11111): "_s << douji
                << u'\n';
        return 2;
    }
    const QString continueText = inv.option(u"continue"_s, u"no"_s);
    if (continueText != u"yes"_s && continueText != u"no"_s) {
        inv.err << u"--continue は yes か no です: "_s << continueText << u'\n';
        return 2;
    }
    // Without --seed the maker keeps its own random source. Any text that does not parse as an
    // unsigned 64-bit number is refused.
    std::optional<uint64_t> seed;
    if (const QString seedText = inv.option(u"seed"_s); !seedText.isEmpty()) {
        bool ok = false;
        seed = seedText.toULongLong(&ok);
        if (!ok) {
            inv.err << u"--seed は 0 以上の整数です: "_s << seedText << u'\n';
            return 2;
        }
    }
    const bool quiet = inv.flag(u"quiet"_s);

    AppContext ctx;
    if (!openContext(ctx, inv))
        return 1;

    ScriptedAnswers answers;
    // The scripted answers stand in for the screen's questions. The answer to 続行しますか comes from
    // --continue, and leaving lessons unplaced is always accepted there. The step-4 threshold set
    // from --accept below is a separate setting.
    answers.continueRuns = continueText == u"yes"_s;
    answers.acceptUnplaced = true;
    ProgressLines progress(inv.err);
    // With --quiet the maker gets no progress object, so no progress lines are written.
    Maker maker(ctx, answers, quiet ? nullptr : &progress);
    if (seed)
        maker.setRandom(MakerRandom(*seed));
    // Problems with the quality settings are reported but do not stop the run.
    for (const QString &problem : maker.qualitySettingsProblems())
        inv.err << u"make: "_s << problem << u'\n';
    MakerOptions &options = maker.options();
    options.acceptUnplaced = *accept;
    options.sameDayLimit = *sameDay;
    options.completionSeconds = *timeLimit;
    options.optimizeSeconds = optimizeSeconds;
    // Step 4 need not retry what the completion stage will place anyway.
    options.completionFollows = first <= 4 && last == Maker::kCompletionStep;
    // Each character sets one load option in the order the help text lists. For example, 10111
    // turns off only the second option.
    for (int i = 0; i < 5; ++i)
        options.douji[i] = douji[i] == u'1';

    bool allSucceeded = true;
    for (int step = first; step <= last; ++step) {
        // Steps run in order from first to last. takeMessages drains the answers after each step,
        // so every message is printed under its own step only.
        const StepResult result = maker.run(step);
        inv.out << u"== "_s << step << u' ' << kStepCaptions[step - 1] << u" ==\n"_s;
        const QStringList messages = answers.takeMessages();
        for (const QString &message : messages) {
            // The step's own confirmation is answered by running the command.
            if (message != MakerTexts::ConfirmStep(step))
                inv.out << message << u'\n';
        }
        // A failure reaches the error stream too, also with --quiet.
        if (result == StepResult::Failed) {
            // A failed step is named on the error stream with the maker's status text, or 失敗しました
            // when that text is empty, followed by its messages.
            inv.err << u"make: "_s << step << u' ' << kStepCaptions[step - 1] << u": "_s;
            const QString status = maker.state().Label2;
            inv.err << (status.isEmpty() ? u"失敗しました"_s : status) << u'\n';
            for (const QString &message : messages) {
                if (message != MakerTexts::ConfirmStep(step))
                    inv.err << message << u'\n';
            }
        }
        // Success prints the status text as it is. Cancelled and failed steps add (中止) or (失敗) and
        // clear allSucceeded.
        const QString status = maker.state().Label2;
        switch (result) {
        case StepResult::Success:
            inv.out << status << u'\n';
            break;
        case StepResult::Cancelled:
            inv.out << (status.isEmpty() ? u"中止しました"_s : status) << u" (中止)\n"_s;
            allSucceeded = false;
            break;
        default:
            inv.out << (status.isEmpty() ? u"失敗しました"_s : status) << u" (失敗)\n"_s;
            allSucceeded = false;
            break;
        }
        // Only a successful completion step prints its counts, duration and quality table.
        if (step == Maker::kCompletionStep && result == StepResult::Success) {
            const CompletionResult &done = maker.lastCompletion();
            inv.out << u"completion: "_s << done.lessons << u" lessons placed, "_s << done.kept
                    << u" kept in place, "_s << QString::number(done.seconds, 'f', 2) << u" s\n"_s;
            printQuality(inv.out, done);
        }
        // A refused school is left as it was: no later step runs either. Nor after a failed
        // write: the whole run is rolled back.
        if (!maker.lastRefusal().isEmpty() || !Transaction::currentFailure().isEmpty())
            break;
        // After step 4, the lessons it could not place at first are listed, one tab-separated row
        // each.
        if (step == 4 && !maker.state().failures.isEmpty()) {
            inv.out << u"教員\tｸﾗｽ\t教室\t科目\tox\n"_s;
            const SchoolRecords &school = maker.work().school();
            for (const FailureRow &row : maker.state().failures) {
                // A room with no name is shown by its number.
                const QString room = school.roomName(row.room);
                inv.out << row.teacher << u'\t' << row.classCode << u'\t'
                        << (room.isEmpty() ? QString::number(row.room) : room) << u'\t'
                        << row.subject << u'\t' << row.result << u'\n';
            }
        }
    }
    // The completion stage places what the steps before it left: its result is the run's.
    if (last == Maker::kCompletionStep && maker.lastCompletion().complete())
        allSucceeded = true;
    // The summary counts placed and unplaced lessons of the week in work, whether or not the steps
    // succeeded.
    const MakerSummary summary =
        summarizeTimetable(maker.work().school(), maker.work().timetable());
    inv.out << u"placed "_s << summary.placed << u" of "_s << summary.lessons
            << u" lessons, unplaced "_s << summary.unplaced() << u'\n';
    // Exit 0 when every step succeeded, or when the completion stage ended complete; otherwise 1.
    // Bad options already returned 2.
    return allSucceeded ? 0 : 1;
}

const Registrar makeCommand(
    {u"make"_s, u"the automatic timetable maker, steps 1 to 5"_s,
     u"soranowa-cli [--prog-dir DIR] make [--steps 1-5 | --step N | --complete] [--seed N]\n"
     u"                  [--accept 0..5] [--same-day 1..5] [--douji-options 11111]\n"
     u"                  [--continue yes|no] [--time-limit SECONDS] [--optimize SECONDS]\n"
     u"                  [--quiet]\n\n"
     u"Fills Table.Dat of the data folder as the screen 時間割自動作成 does, running its steps "
     u"in order: 1 講師と固定コマ (starts the timetable over: groups with a part-time lecturer, "
     u"groups with a fixed day and period, the lecturers' lessons), 2 連続コマ (consecutive "
     u"pairs), 3 同時展開 (the other simultaneous-expansion groups), 4 単独コマ (the remaining "
     u"single-class lessons and the adjustment by exchanges), 5 仕上げ (places every lesson still "
     u"missing, moving what steps 1-4 placed where it must; written once at the end, all or "
     u"nothing; when no timetable exists it says why and writes nothing). Steps 1-4 keep what "
     u"the earlier steps placed and write every placement at once. Before step 1 empties "
     u"anything, a school that cannot be timetabled is refused with the reason.\n\n"
     u"For each step it prints the step's messages and its last progress text; for step 4 "
     u"the lessons it could not place at first (teacher, class, room, subject, the mark of "
     u"the adjustment: o.. placed, x.. not placed); at the end the line \"placed P of L "
     u"lessons, unplaced U\", L being the lessons a week of all assignments and groups. The "
     u"exit status is 0 when every step ended with success, 1 otherwise (the failure is also "
     u"written to the error stream, with --quiet too), 2 for bad options.\n\n"
     u"Options:\n"
     u"  --steps A-B         run steps A to B (default 1-4); --step N runs one step\n"
     u"  --complete          run step 5 alone on the current timetable\n"
     u"  --time-limit S      step 5 gives up after S seconds (default 60)\n"
     u"  --optimize S        once step 5 has a week, it improves the quality figures of "
     u"check --quality for S seconds (default 2, 0: off) without breaking a rule, weighing "
     u"them as the section [最適化] of the settings file says; the figures before and after "
     u"are printed after the step\n"
     u"  --seed N            a seed for the random draws, for repeatable runs (default: the "
     u"clock)\n"
     u"  --accept N          step 4 ends with success when at most N lessons stay unplaced "
     u"after the adjustment (0..5, default 0; the screen's \"コマ以内なら終了する\")\n"
     u"  --same-day N        step 3: subjects of at most N lessons a week get no two lessons "
     u"on one day (1..5, default 3)\n"
     u"  --douji-options B   step 3's five load options as 0/1 in the order 1日５時間以内, "
     u"１，２，３限連続, ２、３、４限連続, ５、６、７限連続, １、２、３、４限連続 (default "
     u"11111)\n"
     u"  --continue yes|no   the answer to \"続行しますか。\" after 1001 passes of step 4 "
     u"(default no: the step ends)\n"
     u"  --quiet             no progress lines on the error stream"_s,
     runMake});

} // namespace
} // namespace soranowa::cli
