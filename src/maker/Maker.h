#pragma once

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

// The automatic timetable maker behind the screen "時間割自動作成": the four steps, run one
// at a time as the toolbar runs them, with the screen's state kept between commands.
//
// Built for a worker thread: requestStop() may be called from any thread; progress goes to
// the MakerProgress given, questions and messages to the MakerInteraction. Every placement is
// written to Table.Dat at once, so a stopped run keeps what it placed. While it runs, nothing
// else may use the context's files.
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

    // A step button of the toolbar (1..4).
    void chooseStep(int step);
    // "実行": runs the chosen step.
    StepResult execute();
    // Both, for one step.
    StepResult run(int step);
    // "中止": the running step stops where it tests the stop flag. Any thread.
    void requestStop() { m_work->requestStop(); }
    // "終了": the screen closes.
    void close();

private:
    // What every toolbar button does first.
    void toolbarClicked();
    StepResult runChosen();

    std::unique_ptr<MakerWorkspace> m_work;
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
