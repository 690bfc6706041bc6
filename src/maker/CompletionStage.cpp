/*
 * Runs the completion stage, from a model of the workspace either to a written timetable or to a
 * reason why none was written. run() first builds the model and its cheap counts, then hands it to
 * a WeekRace. A week it finds is either polished within its own budget or only measured. It is
 * then placed into a PendingWeeks buffer and committed in one step. With no week, the race's
 * Budget decides between stopped, out of time and impossible; only the last calls
 * conflictingRequirements, on the same budget.
 */
#include "maker/CompletionStage.h"

#include "maker/CompletionModel.h"
#include "maker/CompletionProblem.h"
#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"
#include "maker/PendingWeeks.h"
#include "maker/WeekRace.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// The same model setup and counts as at the start of run(), with no search and nothing written.
QStringList CompletionStage::simpleCounts()
{
    completion::Model model(m_work);
    model.computeStarts();
    return model.countFindings();
}

CompletionResult CompletionStage::run()
{
    MakerWorkspace &s = m_work;
    QElapsedTimer clock;
    clock.start();
    CompletionResult result;
    // A setting of zero or less still gives the search one second: 0 becomes 1000 ms.
    const qint64 limitMs = static_cast<qint64>(std::max(1, s.options().completionSeconds)) * 1000;
    // Every return goes through finish, so each outcome carries its elapsed seconds.
    auto finish = [&](CompletionResult::Status status) {
        result.status = status;
        result.seconds = clock.elapsed() / 1000.0;
        return result;
    };

    s.setLabel2(MakerTexts::CompletionPreparing());
    completion::Model model(s);
    model.computeStarts();
    if (s.StopFlag())
        return finish(CompletionResult::Status::Stopped);
    // Both lists are joined, so every failing count is reported at once, before any solver runs.
    result.explanation = model.countFindings() + model.blockedFixedTimes();
    if (!result.explanation.isEmpty())
        return finish(CompletionResult::Status::Impossible);

    completion::WeekRace race(s, clock, limitMs);
    // found is null when neither search produced a week; the race's budget then says why.
    const completion::WeekSearch *found = race.run(model);
    completion::Budget &budget = race.budget();
    if (found) {
        if (s.StopFlag())
            return finish(CompletionResult::Status::Stopped);
        result.spacingBroken = found->spacingBroken;
        result.relaxed = race.relaxed(found);
        completion::Answer chosen = found->chosen;
        const MakerOptions &options = s.options();
        completion::WeekPolish polish(s, model, found->dayRules);
        // A week that keeps only the rules of teachers, classes and rooms is written as found:
        // its day rules are not the solver's to keep.
        const qint64 budgetMs = static_cast<qint64>(options.optimizeSeconds * 1000);
        // A relaxed week is never polished. Example: optimizeSeconds 0 gives budgetMs 0, so the
        // week is only measured and polish.before equals polish.after.
        if (budgetMs > 0 && !result.relaxed) {
            s.setLabel2(MakerTexts::Optimizing(0, 0, 0));
            result.optimized = true;
            result.polish =
                polish.run(chosen, clock, budgetMs, options.qualityLimits, options.qualityWeights,
                           [&](const completion::PolishState &before,
                               const completion::PolishState &best, qint64 elapsedMs) {
                               // Shows the score gained so far (before minus best), the best
                               // week's total figures and the whole seconds elapsed.
                               s.setLabel2(MakerTexts::Optimizing(
                                   before.score - best.score, best.figures.total(),
                                   static_cast<int>(elapsedMs / 1000)));
                               s.progress().qualityChanged(before.figures, best.figures,
                                                           before.kept, best.kept, best.placed);
                           });
            // A stop while the week is improved writes the best week so far.
            s.clearStop();
        } else {
            result.polish.before = result.polish.after =
                polish.measure(chosen, options.qualityLimits, options.qualityWeights);
        }
        // Write the answer, all or nothing.
        s.setLabel2(MakerTexts::CompletionWriting());
        // Nothing reaches the timetable until commit; a failed commit throws instead of returning
        // a result.
        PendingWeeks pending(s.timetable());
        const completion::Model::Placed placed = model.place(chosen, pending);
        result.lessons = placed.lessons;
        result.kept = placed.kept;
        if (!pending.commit())
            throw MakerWriteError{pending.lastError()};
        s.markTableChanged();
        s.setLabel2(MakerTexts::Success());
        return finish(CompletionResult::Status::Complete);
    }
    // A stop is reported before running out of time; only a search that ended on its own is taken
    // as proof that no week exists.
    if (budget.stopped)
        return finish(CompletionResult::Status::Stopped);
    if (budget.outOfTime) {
        result.explanation << MakerTexts::CompletionOutOfTime(static_cast<int>(limitMs / 1000));
        return finish(CompletionResult::Status::OutOfTime);
    }

    // No timetable exists: find a small set of requirements that cannot hold together.
    s.setLabel2(MakerTexts::CompletionExplaining());
    // Shares the race's budget, so a stop during the explanation is still honoured below.
    const QStringList names = completion::conflictingRequirements(model, budget);
    if (budget.stopped)
        return finish(CompletionResult::Status::Stopped);
    result.explanation << MakerTexts::CompletionConflict(names);
    return finish(CompletionResult::Status::Impossible);
}

} // namespace soranowa
