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
    const qint64 limitMs = static_cast<qint64>(std::max(1, s.options().completionSeconds)) * 1000;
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
    result.explanation = model.countFindings() + model.blockedFixedTimes();
    if (!result.explanation.isEmpty())
        return finish(CompletionResult::Status::Impossible);

    completion::WeekRace race(s, clock, limitMs);
    const completion::WeekSearch *found = race.run(model);
    completion::Budget &budget = race.budget();
    if (found) {
        if (s.StopFlag())
            return finish(CompletionResult::Status::Stopped);
        result.spacingBroken = found->spacingBroken;
        result.relaxed = race.relaxed(found);
        // Write the answer, all or nothing.
        s.setLabel2(MakerTexts::CompletionWriting());
        PendingWeeks pending(s.timetable());
        for (const auto &[id, periods] : model.movable) {
            Week &w = pending.edit(id);
            for (int x : periods)
                MakerWorkspace::emptySlot(w.slot[x]);
        }
        const SchoolRecords &school = s.school();
        for (std::size_t n = 0; n < model.units.size(); ++n) {
            const completion::Unit &u = model.units[n];
            const bool pairFixed =
                !u.group && school.master(u.record).assign[u.entry].consecutive == 1;
            for (const std::size_t i : found->chosen[n]) {
                result.lessons += u.length;
                if (u.hints.count(u.starts[i]))
                    result.kept += u.length;
                for (int k = 0; k < u.length; ++k) {
                    for (const auto &[id, label] : u.labels) {
                        TableSlot &slot = pending.edit(id).slot[u.starts[i] + k];
                        slot.code = u.code;
                        slot.label = label;
                        // Step 2 marks the pairs it places; step 4 keeps them by it.
                        slot.fixed = pairFixed ? u"1"_s : u"0"_s;
                    }
                }
            }
        }
        if (s.StopFlag())
            return finish(CompletionResult::Status::Stopped);
        if (!pending.commit())
            throw MakerWriteError{pending.lastError()};
        s.markTableChanged();
        s.setLabel2(MakerTexts::Success());
        return finish(CompletionResult::Status::Complete);
    }
    if (budget.stopped)
        return finish(CompletionResult::Status::Stopped);
    if (budget.outOfTime) {
        result.explanation << MakerTexts::CompletionOutOfTime(static_cast<int>(limitMs / 1000));
        return finish(CompletionResult::Status::OutOfTime);
    }

    // No timetable exists: find a small set of requirements that cannot hold together.
    s.setLabel2(MakerTexts::CompletionExplaining());
    const QStringList names = completion::conflictingRequirements(model, budget);
    if (budget.stopped)
        return finish(CompletionResult::Status::Stopped);
    result.explanation << MakerTexts::CompletionConflict(names);
    return finish(CompletionResult::Status::Impossible);
}

} // namespace soranowa
