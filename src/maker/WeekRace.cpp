#include "maker/WeekRace.h"

#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"
#include "maker/SearchMemory.h"

#include <chrono>
#include <exception>
#include <thread>

namespace soranowa::completion {

const WeekSearch *WeekRace::run(Model &model)
{
    MakerWorkspace &s = m_work;
    const QElapsedTimer &clock = m_clock;
    std::atomic<bool> &helperWon = m_helperWon;
    std::atomic<bool> &ownDone = m_ownDone;
    Budget &budget = m_budget;
    Budget &helperBudget = m_helperBudget;
    WeekSearch &own = m_own;
    WeekSearch &helper = m_helper;
    WeekSearch &left = m_left;
    prepareSearchMemory();
    Model helperModel = model; // its own variables
    // The earlier steps leave most lessons unplaced only on a school whose teachers have
    // little time to spare (elsewhere they place five in six). There the search that keeps
    // their placements gives up, and the one that starts afresh starts at once beside it; a
    // week it finds still waits until the keeping search has given up or run its time alone,
    // so that placements that can stay (a partly filled week of an easy school) do.
    int placedBefore = 0;
    int lessonsToPlace = 0;
    for (const Unit &u : model.units) {
        placedBefore += static_cast<int>(u.hints.size()) * u.length;
        lessonsToPlace += u.count * u.length;
    }
    const bool littleToKeep = 2 * placedBefore < lessonsToPlace;
    bool helperStrict = false;
    {
        std::atomic<bool> strictEnded{false};
        std::atomic<bool> strictRefuted{false}; // no week keeps every rule
        // The earlier placements could not stay: a school with little time to spare, on which
        // the search that starts afresh should not wait.
        std::atomic<bool> keepingGaveUp{false};
        std::atomic<bool> freshFound{false}; // the search that starts afresh has a week
        const qint64 aloneUntil = clock.elapsed() + kStrictAloneMs;
        // A failure on either thread (out of memory) ends both searches and is raised here.
        std::exception_ptr helperError;
        std::exception_ptr ownError;
        std::thread helperThread([&] {
            prepareSearchMemory();
            try {
                helper = searchWeek(
                    helperModel, DayRules::Kept, helperBudget, nullptr,
                    [&](const WeekSearch &w) {
                        helperStrict = w.answer == 10;
                        helperWon = helperStrict;
                        strictRefuted = w.answer == 20;
                        strictEnded = true;
                    },
                    Start::Keeping,
                    [&] {
                        keepingGaveUp = true;
                        if (freshFound)
                            ownDone = true;
                    });
                if (!helperStrict && !helperBudget.halted()) {
                    helper = searchWeek(
                        helperModel, DayRules::SpacingLoose, helperBudget, nullptr,
                        [&](const WeekSearch &w) { helperWon = w.answer == 10; }, Start::Preferred);
                }
            } catch (...) {
                helperError = std::current_exception();
                helper = WeekSearch{};
                strictEnded = true;
                helperWon = true;
            }
        });
        // The search that keeps every rule runs alone at first: most schools have their week
        // from it before a second search would have been built, and two searches at once run
        // slower each.
        auto keepingMayGoOn = [&] {
            return !strictEnded && !keepingGaveUp && clock.elapsed() < aloneUntil && !s.StopFlag();
        };
        while (!littleToKeep && keepingMayGoOn())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        try {
            if (!helperWon && !strictRefuted) {
                own = searchWeek(
                    model, DayRules::Kept, budget, &s,
                    [&](const WeekSearch &w) {
                        freshFound = w.answer == 10;
                        ownDone = freshFound && !keepingMayGoOn();
                    },
                    Start::Fresh);
                while (freshFound && !helperWon && keepingMayGoOn())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (!helperWon && own.answer != 10 && !budget.halted()) {
                own = searchWeek(model, DayRules::SpacingLoose, budget, &s,
                                 [&](const WeekSearch &) { ownDone = true; });
            }
        } catch (...) {
            ownError = std::current_exception();
        }
        ownDone = true;
        helperThread.join();
        if (ownError)
            std::rethrow_exception(ownError);
        if (helperError)
            std::rethrow_exception(helperError);
    }
    // Both models list the same units with the same starts: an answer reads on either.
    if (helper.answer == 10 &&
        (helperStrict || own.answer != 10 || helper.spacingBroken < own.spacingBroken)) {
        return &helper;
    }
    if (own.answer == 10)
        return &own;
    if (!budget.stopped && !budget.outOfTime) {
        s.setLabel2(MakerTexts::CompletionSearching(static_cast<int>(clock.elapsed() / 1000)));
        left = searchWeek(model, DayRules::Left, budget, &s, [](const WeekSearch &) {});
        if (left.answer == 10)
            return &left;
    }
    return nullptr;
}

} // namespace soranowa::completion
