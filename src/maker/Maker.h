#pragma once

#include "maker/CompletionStage.h"
#include "maker/MakerWorkspace.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace soranowa {

class AppContext;

// How a step ended.
enum class StepResult
{
    NotRun,    // no step chosen
    Success,   // "成功！" (step 3: the pass number and "回目で成功！")
    Failed,    // the step gave up (its message was shown)
    Stopped,   // the stop button
    Cancelled, // the confirmation or "続行しますか。" answered with Cancel
};

// The automatic timetable maker behind the screen "時間割自動作成": the four steps and the
// completion stage, run one at a time as the toolbar runs them, with the screen's state kept
// between commands.
//
// Steps: 1 講師と固定コマ, 2 連続コマ, 3 同時展開, 4 単独コマ, 5 仕上げ (kCompletionStep).
// Step 5 places every lesson still missing, moving what steps 1-4 placed where it must, and
// writes the timetable once at the end, all or nothing; when no timetable exists it writes
// nothing and lastCompletion().explanation says why (also shown through inform()). A screen
// adds one button that calls run(5) on its worker thread, exactly as for the other steps.
//
// Before step 1 empties anything, the school is checked: absurd records and a school that the
// simple counts show cannot be timetabled are refused with the reason (inform()), and nothing
// is changed (StepResult::Failed).
//
// Built for a worker thread: requestStop() may be called from any thread; progress goes to
// the MakerProgress given, questions and messages to the MakerInteraction. Steps 1-4 write
// every placement to Table.Dat at once, so a stopped run keeps what it placed. While it runs,
// nothing else may use the context's files.
class Maker
{
public:
    Maker(AppContext &ctx, MakerInteraction &ask, MakerProgress *progress = nullptr);
    ~Maker();

    MakerWorkspace &work() { return *m_work; }
    const MakerState &state() const { return m_work->state(); }
    MakerOptions &options() { return m_work->options(); }
    // Replaces the random source; a seeded one makes runs repeatable.
    void setRandom(const MakerRandom &random) { m_work->setRandom(random); }

    static constexpr int kCompletionStep = 5;

    // A step button of the toolbar (1..5).
    void chooseStep(int step);
    // "実行": runs the chosen step.
    StepResult execute();
    // Both, for one step.
    StepResult run(int step);
    // "中止": the running step stops where it tests the stop flag. Any thread.
    void requestStop() { m_work->requestStop(); }
    // "終了": the screen closes.
    void close();

    // How the last run of step 5 ended: the explanation of an impossible school, the lessons
    // it placed and kept.
    const CompletionResult &lastCompletion() const { return m_completion; }
    // Values of the settings file's section [最適化] that were not taken, one message each.
    const QStringList &qualitySettingsProblems() const { return m_qualitySettingsProblems; }
    // The simple counts and the record checks that run before step 1; empty when the school
    // passes. Nothing is changed.
    QStringList checkSchool();
    // Why the last step 1 refused the school; empty when it was not refused.
    const QStringList &lastRefusal() const { return m_refusal; }

private:
    // What every toolbar button does first.
    void toolbarClicked();
    StepResult runChosen();

    std::unique_ptr<MakerWorkspace> m_work;
    CompletionResult m_completion;
    QStringList m_qualitySettingsProblems;
    QStringList m_refusal;
};

// How much of the week's lessons the timetable holds.
struct MakerSummary
{
    int lessons = 0; // lessons a week of all single-class assignments and all groups
    int placed = 0;  // of those, in the timetable (never more than the weekly count)
    int unplaced() const { return lessons - placed; }
};

// Counts single-class assignments by their teacher's slots holding the class and the subject,
// and groups by the periods in which every teacher of the group holds its code.
MakerSummary summarizeTimetable(const SchoolRecords &school, const TimetableSource &timetable);

} // namespace soranowa
