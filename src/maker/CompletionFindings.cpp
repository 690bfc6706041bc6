/*
 * Turns a completion model into messages about why the week cannot be finished. countFindings
 * reads the allowed starts that Model::computeStarts leaves on each unit and compares counts: a
 * unit's lessons against its starts and days, each resource's lessons against the periods open to
 * it, and groups fixed to one period with a shared resource. blockedFixedTimes checks forced
 * starts against what stays. conflictingRequirements asks the SAT solver for a small set of
 * requirements that cannot hold together.
 */
#include "maker/CompletionModel.h"
#include "maker/CompletionProblem.h"

#include "board/SchoolRecords.h"

#include "maker/MakerTexts.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace soranowa::completion {

QStringList Model::countFindings() const
{
    QStringList findings;
    // Lessons a unit cannot fit in the starts and days it has.
    for (const Unit &u : units) {
        // With perDay starts a day at most, a unit places no more than days × perDay and no more
        // than it has starts: five starts on two days with perDay 1 allow min(5, 2) = 2, so a
        // count of 3 is reported.
        std::set<int> days;
        for (int s : u.starts)
            days.insert(dayOfSlot(s));
        const int possible =
            std::min(static_cast<int>(u.starts.size()), static_cast<int>(days.size()) * u.perDay);
        if (possible < u.count)
            findings << MakerTexts::CompletionTooFewPeriods(unitName(u), u.count, possible);
    }
    // Resources: the lessons still to place against the periods left open to them.
    struct Need
    {
        int lessons = 0;
        std::set<int> periods;
    };
    std::map<int, Need> teachers, classes, rooms;
    for (const Unit &u : units) {
        // Every period any start could cover, a pair's second period included, each kept once
        // however many starts reach it.
        std::set<int> cover;
        for (int s : u.starts)
            for (int k = 0; k < u.length; ++k)
                cover.insert(s + k);
        for (int id : u.teachers) {
            // Demand is in periods, a pair counting twice, and a resource shared by several units
            // sums them all against the union of their periods.
            teachers[id].lessons += u.count * u.length;
            teachers[id].periods.insert(cover.begin(), cover.end());
        }
        for (int c : u.classes) {
            classes[c].lessons += u.count * u.length;
            classes[c].periods.insert(cover.begin(), cover.end());
        }
        for (int room : u.rooms) {
            rooms[room].lessons += u.count * u.length;
            rooms[room].periods.insert(cover.begin(), cover.end());
        }
    }
    for (const auto &[id, need] : teachers) {
        // At most five lessons a day, less what stays.
        int dayRoom = 0;
        // Each day adds the lesser of the teacher's open periods that day and what five leaves
        // after the lessons that stay: four open periods and three kept lessons add min(4, 2) = 2.
        // A teacher absent from teacherDayLessons keeps all five.
        const auto kept = teacherDayLessons.find(id);
        for (int d = 1; d <= 6; ++d) {
            int free = 0;
            for (int s : need.periods)
                free += dayOfSlot(s) == d ? 1 : 0;
            const int stays = kept == teacherDayLessons.end() ? 0 : kept->second[d];
            dayRoom += std::min(free, std::max(0, 5 - stays));
        }
        const int open = std::min(static_cast<int>(need.periods.size()), dayRoom);
        if (need.lessons > open)
            findings << MakerTexts::CompletionTeacherCount(teacherName(id), need.lessons, open);
    }
    for (const auto &[c, need] : classes) {
        if (need.lessons > static_cast<int>(need.periods.size()))
            findings << MakerTexts::CompletionClassCount(classText(c), need.lessons,
                                                         static_cast<int>(need.periods.size()));
    }
    for (const auto &[room, need] : rooms) {
        if (need.lessons > static_cast<int>(need.periods.size()))
            findings << MakerTexts::CompletionRoomCount(roomText(room), need.lessons,
                                                        static_cast<int>(need.periods.size()));
    }
    // Two groups fixed to one period that share a teacher, a class or a room.
    auto shared = [](const std::vector<int> &a, const std::vector<int> &b) {
        std::vector<int> both;
        for (int x : a) {
            if (std::find(b.begin(), b.end(), x) != b.end())
                both.push_back(x);
        }
        return both;
    };
    for (std::size_t i = 0; i < fixedGroups.size(); ++i) {
        for (std::size_t j = i + 1; j < fixedGroups.size(); ++j) {
            const FixedTimes &a = fixedGroups[i];
            const FixedTimes &b = fixedGroups[j];
            // Beyond a day's periods too: a fixed group is placed there all the same.
            for (int s : shared(a.times, b.times)) {
                QStringList names;
                for (int id : shared(a.teachers, b.teachers))
                    names << MakerTexts::CompletionTeacher(teacherName(id));
                for (int c : shared(a.classes, b.classes))
                    names << MakerTexts::CompletionClass(classText(c));
                for (int room : shared(a.rooms, b.rooms))
                    names << MakerTexts::CompletionRoom(roomText(room));
                // A shared time alone is no clash; it needs a teacher, class or room in both
                // groups, and all of them go into one finding for that time.
                if (!names.isEmpty())
                    findings << MakerTexts::CompletionFixedClash(a.name, b.name, slotText(s),
                                                                 names);
            }
        }
    }
    return findings;
}

QStringList Model::blockedFixedTimes() const
{
    QStringList findings;
    // Only forced starts are looked at, which read gives only to fixed groups; each period a start
    // covers, both of a pair, is checked against the busy maps, and each blocked period gives its
    // own finding.
    for (const Unit &u : units) {
        for (int start : u.forced) {
            for (int s = start; s < start + u.length; ++s) {
                QStringList names;
                for (int id : u.teachers) {
                    if (busyAt(teacherBusy, id, s))
                        names << MakerTexts::CompletionTeacher(teacherName(id));
                }
                for (int c : u.classes) {
                    if (busyAt(classBusy, c, s))
                        names << MakerTexts::CompletionClass(classText(c));
                }
                for (int room : u.rooms) {
                    if (busyAt(roomBusy, room, s))
                        names << MakerTexts::CompletionRoom(roomText(room));
                }
                if (!names.isEmpty())
                    findings << MakerTexts::CompletionFixedBlocked(unitName(u), slotText(s), names);
            }
        }
    }
    return findings;
}

QStringList conflictingRequirements(Model &model, Budget &budget)
{
    CaDiCaL::Solver solver;
    solver.set("quiet", 1);
    Problem problem(model, solver, true, DayRules::Left);
    // The budget is the terminator, so a solve can be cut short; it is disconnected before
    // returning.
    solver.connect_terminator(&budget);
    std::vector<Problem::Guard> core = problem.guards;
    // CaDiCaL keeps assumptions for one solve only, so every call assumes its whole list again.
    auto solveWith = [&](const std::vector<Problem::Guard> &assumed) {
        for (const Problem::Guard &g : assumed)
            solver.assume(g.lit);
        return solver.solve();
    };
    // 20 is CaDiCaL's unsatisfiable result; on a satisfiable or interrupted solve there is nothing
    // to report and the list comes back empty.
    if (solveWith(core) == 20) {
        std::vector<Problem::Guard> failed;
        for (const Problem::Guard &g : core) {
            if (solver.failed(g.lit))
                failed.push_back(g);
        }
        core = failed;
        // Drop what the proof does not need, while the budget lasts.
        for (std::size_t i = 0; i < core.size() && !budget.outOfTime && !budget.stopped;) {
            std::vector<Problem::Guard> without = core;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
            // Any other result, an interrupted solve included, keeps the guard, so the core stays
            // sufficient though maybe not minimal.
            if (solveWith(without) == 20) {
                std::vector<Problem::Guard> kept;
                for (const Problem::Guard &g : without) {
                    if (solver.failed(g.lit))
                        kept.push_back(g);
                }
                core = kept;
            } else {
                ++i;
            }
        }
    } else {
        core.clear();
    }
    solver.disconnect_terminator();
    QStringList names;
    // Several guards can carry one text, so each name is listed once, in core order.
    for (const Problem::Guard &g : core) {
        if (!names.contains(g.text))
            names << g.text;
    }
    return names;
}

} // namespace soranowa::completion
