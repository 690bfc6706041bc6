/*
 * Runs one step of the timetable maker at a time on a MakerWorkspace. chooseStep records the step,
 * and execute checks the staff file, opens one Transaction and reloads the timetable into memory.
 * It then goes through runChosen to the step classes, and flushes and commits whatever the step
 * placed. runChosen asks for confirmation (except for step 3) and maps each step's own result onto
 * StepResult. toolbarClicked resets the stop flag, SearchLevel and KoushiOk before every command.
 * summarizeTimetable compares the week's required lessons with what the timetable holds.
 */
#include "maker/Maker.h"

#include "core/AppContext.h"
#include "data/Transaction.h"

#include "board/LessonCodes.h"
#include "data/Settings.h"
#include "data/TextUtil.h"
#include "maker/ConsecutiveStep.h"
#include "maker/GroupStep.h"
#include "maker/LecturerStep.h"
#include "maker/MakerTexts.h"
#include "maker/SchoolCheck.h"
#include "maker/SingleStep.h"

#include <algorithm>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

Maker::Maker(AppContext &ctx, MakerInteraction &ask, MakerProgress *progress)
    : m_work(std::make_unique<MakerWorkspace>(ctx, ask, progress))
{
    // Limits and weights come from the settings file in the program folder; values it rejects are
    // kept as messages for qualitySettingsProblems instead of failing construction.
    const QualitySettings quality =
        QualitySettings::load(joinPath(ctx.ProgDir, settingsFileName()));
    m_work->options().qualityLimits = quality.limits;
    m_work->options().qualityWeights = quality.weights;
    m_qualitySettingsProblems = quality.problems;
}

Maker::~Maker() = default;

void Maker::toolbarClicked()
{
    MakerState &st = m_work->state();
    m_work->clearStop();
    st.SearchLevel = 0;
    st.KoushiOk = 0;
    m_work->setLabel2(QString());
}

void Maker::chooseStep(int step)
{
    toolbarClicked();
    // toolbarClicked has already run, so a step outside 1..5 still resets the state but leaves
    // StepNo as it was.
    if (step < 1 || step > kCompletionStep)
        return;
    m_work->state().StepNo = step;
    m_work->setLabel6(MakerTexts::StepChosen(step));
    if (step == 2 || step == 3)
        m_work->clearList1();
}

StepResult Maker::run(int step)
{
    chooseStep(step);
    return execute();
}

StepResult Maker::execute()
{
    toolbarClicked();
    // A staff file that is missing or damaged would read as a school without lessons, and the
    // steps would empty the timetable.
    if (const QString problem = m_work->context().store.masterProblem(); !problem.isEmpty()) {
        m_work->inform(problem);
        return StepResult::Failed;
    }
    // The whole step is one action: undone in one, and rolled back whole when a write fails.
    static const QStringList kSteps{u"講師と固定コマ"_s, u"連続コマ"_s, u"同時展開"_s,
                                    u"単独コマ"_s, u"仕上げ"_s};
    // kSteps.value gives an empty string for a StepNo outside 1..5, so the action is still named.
    Transaction action(u"時間割の自動作成: %1"_s.arg(kSteps.value(m_work->state().StepNo - 1)));
    // The steps work in memory; whatever way a step ends, what it placed goes to the file.
    m_work->reloadTimetable();
    StepResult result = StepResult::Failed;
    try {
        result = runChosen();
    } catch (const MakerWriteError &error) {
        m_work->inform(error.message);
        result = StepResult::Failed;
    }
    try {
        // A failing flush turns even a successful step into Failed.
        m_work->flushTimetable();
    } catch (const MakerWriteError &error) {
        m_work->inform(error.message);
        result = StepResult::Failed;
    }
    QString failure;
    // commit reports its reason through failure; a step that succeeded in memory is still Failed
    // when the action cannot be committed.
    if (!action.commit(&failure)) {
        m_work->inform(failure);
        result = StepResult::Failed;
    }
    // The step message says the step is over; a step never started keeps its message.
    if (result != StepResult::NotRun && result != StepResult::Cancelled) {
        m_work->setLabel6(MakerTexts::StepEnded(
            m_work->state().StepNo, result == StepResult::Success, result == StepResult::Stopped));
    }
    return result;
}

StepResult Maker::runChosen()
{
    MakerWorkspace &s = *m_work;
    MakerState &st = s.state();
    const int step = st.StepNo;
    switch (step) {
    case 1: {
        if (!s.confirm(MakerTexts::ConfirmStep(1)))
            return StepResult::Cancelled;
        // A school that cannot be timetabled is refused before anything is emptied.
        m_refusal = checkSchool();
        if (!m_refusal.isEmpty()) {
            s.setLabel2(MakerTexts::CompletionImpossible());
            s.inform(MakerTexts::CompletionRefused() + u'\n' + m_refusal.join(u'\n'));
            return StepResult::Failed;
        }
        s.setLabel6(MakerTexts::StepRunning(1));
        LecturerStep lecturers(s);
        lecturers.MakeKoushi0();
        if (s.StopFlag())
            return StepResult::Stopped;
        // The lecturers' own lessons are placed even when their groups could not be, so
        // that the groups are what is left to check.
        const bool lessons = lecturers.MakeKoushi1();
        // Success needs both KoushiOk left at -1 by MakeKoushi0 and MakeKoushi1 returning true.
        return st.KoushiOk == -1 && lessons ? StepResult::Success : StepResult::Failed;
    }
    case 2: {
        if (!s.confirm(MakerTexts::ConfirmStep(2)))
            return StepResult::Cancelled;
        s.setLabel6(MakerTexts::StepRunning(2));
        ConsecutiveStep pairs(s);
        // Each runs whatever the one before reported.
        const bool fixedPairs = pairs.MakeConti01();
        const bool groupPairs = pairs.MakeConti02();
        const bool singlePairs = pairs.MakeConti03();
        return fixedPairs && groupPairs && singlePairs ? StepResult::Success : StepResult::Failed;
    }
    case 3: {
        // Step 3 asks no confirmation; its failure record and the progress display are emptied
        // first, so only this run's failures are shown.
        st.groupFailures = {};
        s.progress().groupFailuresCleared();
        s.setLabel6(MakerTexts::StepRunning(3));
        switch (GroupStep(s).MakeDouji()) {
        case GroupStep::Result::Success:
            return StepResult::Success;
        case GroupStep::Result::Stopped:
            return StepResult::Stopped;
        case GroupStep::Result::Failed:
            return StepResult::Failed;
        }
        // Reached only if MakeDouji returns a value outside its three cases.
        return StepResult::Failed;
    }
    case 4: {
        if (!s.confirm(MakerTexts::ConfirmStep(4)))
            return StepResult::Cancelled;
        s.setLabel6(MakerTexts::StepRunning(4));
        st.SearchLevel = 0;
        switch (SingleStep(s).MakeTandoku()) {
        case SingleStep::Result::Success:
            return StepResult::Success;
        case SingleStep::Result::Stopped:
            return StepResult::Stopped;
        case SingleStep::Result::Cancelled:
            return StepResult::Cancelled;
        }
        // Any other result of MakeTandoku counts as a failure.
        return StepResult::Failed;
    }
    case kCompletionStep: {
        if (!s.confirm(MakerTexts::ConfirmStep(kCompletionStep)))
            return StepResult::Cancelled;
        s.setLabel6(MakerTexts::StepRunning(kCompletionStep));
        m_completion = CompletionStage(s).run();
        switch (m_completion.status) {
        case CompletionResult::Status::Complete: {
            // Counted against every lesson of the week, as the screen's total is: the fixed
            // lessons the stage never moved stayed where they were.
            const MakerSummary week = summarizeTimetable(s.school(), s.timetable());
            // Example: the week holds 300 lessons with 290 placed, and the stage placed 250 and
            // kept 200. fixedStayed is then 40, and the message reports 240 against 300. std::max
            // stops it going negative when the stage counted more than the summary.
            const int fixedStayed = std::max(0, week.placed - m_completion.lessons);
            s.setLabel2(MakerTexts::CompletionDone(week.lessons, m_completion.kept + fixedStayed) +
                        (m_completion.spacingBroken > 0
                             ? MakerTexts::CompletionSpacingBroken(m_completion.spacingBroken)
                             : QString()) +
                        (m_completion.relaxed ? MakerTexts::CompletionRelaxed() : QString()));
            return StepResult::Success;
        }
        case CompletionResult::Status::Stopped:
            return StepResult::Stopped;
        // A school that cannot be timetabled and a run out of time are reported alike, with the
        // stage's explanation under the message.
        case CompletionResult::Status::Impossible:
        case CompletionResult::Status::OutOfTime:
            s.setLabel2(MakerTexts::CompletionImpossible());
            s.inform(MakerTexts::CompletionImpossible() + u'\n' +
                     m_completion.explanation.join(u'\n'));
            return StepResult::Failed;
        }
        return StepResult::Failed;
    }
    default:
        // With NotRun, execute leaves the step message as it was.
        return StepResult::NotRun;
    }
}

QStringList Maker::checkSchool()
{
    // Absurd records first: the counts would only repeat them in other words.
    const QStringList records = schoolRecordProblems(m_work->school(), m_work->timetable());
    if (!records.isEmpty())
        return records;
    // Reached only when every record passes; the counts come from a fresh CompletionStage over the
    // same workspace.
    return CompletionStage(*m_work).simpleCounts();
}

void Maker::close()
{
    m_work->state().SearchLevel = 0;
    m_work->personal().clear();
    m_work->showTeacher(0);
}

MakerSummary summarizeTimetable(const SchoolRecords &school, const TimetableSource &timetable)
{
    MakerSummary summary;
    // Staff records run 1..100; an Id of 0 marks a record that is skipped.
    for (int r = 1; r <= 100; ++r) {
        const int staffId = school.Id(r);
        if (staffId == 0)
            continue;
        const StaffMember &staff = school.staff(r);
        const Week week = timetable.week(staffId);
        // Each record has 20 assignment entries; only single-class codes with at least one weekly
        // period are counted.
        for (int k = 0; k < 20; ++k) {
            const TantouEntry &e = staff.rec.assign[k];
            const QString code = CleanStr(e.classCode);
            if (codeKind(code) != CodeKind::SingleClass || e.periods < 1)
                continue;
            int held = 0;
            // Slots 1..48, also bounded by the week's size; slot 0 is never read.
            for (int s = 1; s <= 48 && s < static_cast<int>(week.slot.size()); ++s) {
                const TableSlot &slot = week.slot[s];
                // A slot counts when it holds the class code and a label this assignment accepts
                // that has no LHR in any letter case. held is capped at the weekly periods, so
                // extra slots never raise placed.
                if (slot.code == code && staff.labelNames(k, slot.label) &&
                    !containsLhrAnyCase(slot.label))
                    ++held;
            }
            summary.lessons += e.periods;
            summary.placed += std::min<int>(held, e.periods);
        }
    }
    // Groups 1..156 with 1..9 weekly periods. Teachers that IdIndex does not find are left out,
    // and a group with none left is skipped.
    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec &group = school.group(t);
        if (group.periods < 1 || group.periods > 9)
            continue;
        std::vector<int> teachers;
        for (const int16_t id : group.teacher) {
            if (school.IdIndex(id) > 0)
                teachers.push_back(id);
        }
        if (teachers.empty())
            continue;
        // Grade, a hyphen and the trimmed letter: grade 2 and letter " B" give "2-B".
        const QString code = QString::number(group.grade) + u'-' + group.letter.trimmed();
        int held = 0;
        // A period counts only when every remaining teacher holds the code there. Example: a
        // 3-period group found together in 4 slots adds 3 to placed.
        for (int s = 1; s <= 48; ++s) {
            bool all = true;
            for (const int id : teachers)
                all = all && timetable.slot(id, s).code == code;
            held += all ? 1 : 0;
        }
        summary.lessons += group.periods;
        summary.placed += std::min<int>(held, group.periods);
    }
    return summary;
}

} // namespace soranowa
