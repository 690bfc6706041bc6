#include "maker/CompletionProblem.h"

#include "maker/MakerTexts.h"

#include <algorithm>
#include <array>
#include <map>

namespace soranowa::completion {

void Problem::unitRules(Unit &u)
{
    const int g = guard([&] { return m_model.unitName(u); });
    const bool loose = m_dayRules == DayRules::Left && !u.group;
    const int perDay = loose ? u.count : u.perDay;
    std::map<int, std::vector<int>> byDay;
    for (std::size_t i = 0; i < u.starts.size(); ++i)
        byDay[dayOfSlot(u.starts[i])].push_back(u.vars[i]);
    u.dayLessons.clear();
    u.dayStart.clear();
    // The literal the spacing clauses carry: the unit's guard, or its own with the spacing
    // loosened.
    int spacingGuard = g;
    if (m_dayRules == DayRules::SpacingLoose && !u.group && u.spacing != 0 && u.count > 1) {
        spacingGuard = m_enc.newVar();
        preferences.push_back({Preference::Kind::Spacing,
                               spacingGuard,
                               {static_cast<std::size_t>(&u - m_model.units.data())},
                               {},
                               0});
    }
    if (perDay != 1) {
        for (const auto &[d, vars] : byDay) {
            m_enc.atMost(vars, perDay, g);
            for (int v : vars)
                u.dayLessons[d].insert(u.dayLessons[d].end(), u.length, v);
        }
        m_enc.exactly(u.vars, u.count, g);
        if (u.spacing != 0 && !loose) {
            for (std::size_t i = 0; i < u.starts.size(); ++i) {
                for (std::size_t j = i + 1; j < u.starts.size(); ++j) {
                    const int a = u.starts[i];
                    const int b = u.starts[j];
                    // Two starts on one day are the day rule's business.
                    if (dayOfSlot(a) != dayOfSlot(b) && spacingForbids(u.spacing, a, b))
                        m_enc.clause({-u.vars[i], -u.vars[j]}, spacingGuard);
                }
            }
        }
        return;
    }
    // One start a day: a literal per day says whether the unit has its start there, and the
    // count and the spacing are rules on those.
    std::vector<int> days, dayVars;
    for (const auto &[d, vars] : byDay) {
        m_enc.atMost(vars, 1, g);
        int y = vars.front();
        if (vars.size() > 1) {
            // y <-> a start on the day
            y = m_enc.newVar();
            std::vector<int> any{-y};
            for (int v : vars) {
                m_enc.clause({-v, y});
                any.push_back(v);
            }
            m_enc.clause(any);
        }
        days.push_back(d);
        dayVars.push_back(y);
        u.dayLessons[d].assign(u.length, y);
        u.dayStart[d] = y;
    }
    m_enc.exactly(dayVars, u.count, g);
    if (u.spacing == 0 || loose)
        return;
    for (std::size_t i = 0; i < days.size(); ++i) {
        for (std::size_t j = i + 1; j < days.size(); ++j) {
            const int apart = days[j] - days[i];
            if (apart < (u.spacing == 1 ? 2 : 1) || apart > 3)
                m_enc.clause({-dayVars[i], -dayVars[j]}, spacingGuard);
        }
    }
    if (u.spacing == 1) {
        // Two-lesson subjects: different periods, not both after period 5.
        std::map<int, std::vector<int>> byPeriod;
        std::vector<int> late;
        for (std::size_t i = 0; i < u.starts.size(); ++i) {
            byPeriod[periodOfSlot(u.starts[i])].push_back(u.vars[i]);
            if (periodOfSlot(u.starts[i]) > 5)
                late.push_back(u.vars[i]);
        }
        for (const auto &[p, lits] : byPeriod)
            m_enc.atMost(lits, 1, spacingGuard);
        m_enc.atMost(late, 1, spacingGuard);
    }
}

void Problem::fewestDoubledDays()
{
    // (teacher, class) -> the teacher's single lessons with the class
    std::map<std::pair<int, int>, std::vector<std::size_t>> byTeacherClass;
    std::set<std::pair<int, int>> withConsecutive;
    for (std::size_t n = 0; n < m_model.units.size(); ++n) {
        const Unit &u = m_model.units[n];
        if (u.group)
            continue;
        const std::pair<int, int> key{u.teachers.front(), u.classes.front()};
        // A consecutive pair meets the class twice a day by itself.
        if (u.length != 1 || u.besideHeld != 0)
            withConsecutive.insert(key);
        byTeacherClass[key].push_back(n);
    }
    for (const auto &[key, lessonsWithClass] : byTeacherClass) {
        if (withConsecutive.count(key))
            continue;
        int lessons = 0;
        std::map<int, std::vector<int>> dayLits;
        for (std::size_t n : lessonsWithClass) {
            const Unit &u = m_model.units[n];
            lessons += u.count;
            for (const auto &[d, lits] : u.dayLessons)
                dayLits[d].insert(dayLits[d].end(), lits.begin(), lits.end());
        }
        const int days = static_cast<int>(dayLits.size());
        if (days == 0 || lessons <= days)
            continue;
        Preference rule{Preference::Kind::FewestDoubledDays,
                        m_enc.newVar(),
                        lessonsWithClass,
                        {},
                        (lessons + days - 1) / days};
        for (const auto &[d, lits] : dayLits) {
            rule.days.insert(d);
            m_enc.clause(lits, rule.lit);
            m_enc.atMost(lits, rule.mostPerDay, rule.lit);
        }
        preferences.push_back(std::move(rule));
    }
}

void Problem::build()
{
    // Variables first: one per allowed start of every unit.
    for (Unit &u : m_model.units) {
        u.vars.clear();
        for (std::size_t i = 0; i < u.starts.size(); ++i)
            u.vars.push_back(m_enc.newVar());
    }

    // Per unit: how many, how many a day, the spacing, the fixed starts.
    for (Unit &u : m_model.units) {
        unitRules(u);
        for (int s : u.forced) {
            const auto it = std::find(u.starts.begin(), u.starts.end(), s);
            const int fg = guard(
                [&] { return MakerTexts::CompletionFixedPlacement(u.code, m_model.slotText(s)); });
            m_enc.clause({u.vars[it - u.starts.begin()]}, fg);
        }
    }

    // Resources: who holds each period. A pair covers its start and the next period.
    struct Cover
    {
        std::array<std::vector<int>, kSlots + 1> bySlot; // slot -> literals
        int usedSlots = 0;                               // slots with a literal
        int demand = 0;                                  // periods its lessons take
        void add(int s, int lit)
        {
            usedSlots += bySlot[s].empty() ? 1 : 0;
            bySlot[s].push_back(lit);
        }
    };
    // Each slot that has literals, in order.
    auto forSlots = [](const Cover &cover, auto &&f) {
        for (int s = 1; s <= kSlots; ++s) {
            if (!cover.bySlot[s].empty())
                f(s, cover.bySlot[s]);
        }
    };
    std::map<int, Cover> teachers, classes, rooms;
    // (teacher, class) -> day -> starts of the teacher's lessons with the class
    std::map<std::pair<int, int>, std::map<int, std::vector<int>>> teacherClassDays;
    std::map<std::pair<int, int>, int> teacherClassStarts, teacherClassUnits;
    std::map<int, std::vector<const Unit *>> teacherUnits, classUnits;
    for (const Unit &u : m_model.units) {
        for (std::size_t i = 0; i < u.starts.size(); ++i) {
            for (int k = 0; k < u.length; ++k) {
                const int s = u.starts[i] + k;
                for (int id : u.teachers)
                    teachers[id].add(s, u.vars[i]);
                for (int c : u.classes)
                    classes[c].add(s, u.vars[i]);
                for (int room : u.rooms)
                    rooms[room].add(s, u.vars[i]);
            }
        }
        for (int id : u.teachers) {
            teacherUnits[id].push_back(&u);
            teachers[id].demand += u.count * u.length;
        }
        for (int c : u.classes) {
            classUnits[c].push_back(&u);
            classes[c].demand += u.count * u.length;
        }
        for (int room : u.rooms)
            rooms[room].demand += u.count * u.length;
        if (!u.group) {
            const std::pair<int, int> key{u.teachers.front(), u.classes.front()};
            for (const auto &[d, lit] : u.dayStart)
                teacherClassDays[key][d].push_back(lit);
            // Two a day are allowed already: no rule of one a day for the pair of them.
            teacherClassStarts[key] += u.perDay == 1 ? u.count : 1000;
            ++teacherClassUnits[key];
        }
    }

    for (const auto &[id, cover] : teachers) {
        const int g = guard([&] { return MakerTexts::CompletionTeacher(m_model.teacherName(id)); });
        forSlots(cover, [&](int, const std::vector<int> &lits) { m_enc.atMost(lits, 1, g); });
        if (m_dayRules == DayRules::Left)
            continue;
        // At most five lessons a day, counting what stays, and (with m_openPerDay) no more
        // than the periods the day leaves open to the teacher. The second follows from one
        // lesson a period, but said by the day it lets the solver see at once that a teacher's
        // day is full, as the classes' counts below do: on a school whose teachers have little
        // time to spare the week is mostly found with a fifth fewer conflicts, though on some
        // with twice as many.
        const auto kept = m_model.teacherDayLessons.find(id);
        for (int d = 1; d <= 6; ++d) {
            const int stays = kept == m_model.teacherDayLessons.end() ? 0 : kept->second[d];
            int open = 0;
            forSlots(cover, [&](int s, const std::vector<int> &) { open += dayOfSlot(s) == d; });
            const int limit = m_openPerDay ? std::min(open, 5 - stays) : 5 - stays;
            // Otherwise a day with no more periods open to the teacher than five needs no
            // count: one lesson a period already keeps it.
            if (!m_openPerDay && open <= limit)
                continue;
            std::vector<int> lits;
            for (const Unit *u : teacherUnits[id]) {
                const auto it = u->dayLessons.find(d);
                if (it != u->dayLessons.end())
                    lits.insert(lits.end(), it->second.begin(), it->second.end());
            }
            m_enc.atMost(lits, std::max(0, limit));
        }
    }
    // A teacher's lessons with one class on different days, where the week has the days.
    if (m_dayRules != DayRules::Left) {
        for (const auto &[key, days] : teacherClassDays) {
            // One lesson entry alone keeps the rule by its own starts a day.
            if (teacherClassStarts[key] > static_cast<int>(days.size()) ||
                teacherClassUnits[key] < 2)
                continue;
            for (const auto &[d, lits] : days)
                m_enc.atMost(lits, 1);
        }
        fewestDoubledDays();
    }
    for (const auto &[c, cover] : classes) {
        const int g = guard([&] { return MakerTexts::CompletionClass(classText(c)); });
        forSlots(cover, [&](int, const std::vector<int> &lits) { m_enc.atMost(lits, 1, g); });
    }
    for (const auto &[room, cover] : rooms) {
        const int g = guard([&] { return MakerTexts::CompletionRoom(m_model.roomText(room)); });
        forSlots(cover, [&](int, const std::vector<int> &lits) { m_enc.atMost(lits, 1, g); });
    }
    if (m_guarded)
        return;
    // A class, teacher or room whose lessons fill the periods open to it is busy in every
    // one of them: said outright, the solver need not find it out by search.
    for (const auto *resources : {&teachers, &classes, &rooms}) {
        for (const auto &[key, cover] : *resources) {
            if (cover.demand != cover.usedSlots)
                continue;
            forSlots(cover, [&](int, const std::vector<int> &lits) { m_enc.clause(lits); });
        }
    }
    // The same by the day, for classes: no more lessons on a day than the periods it has
    // open, and as many as that where the lessons fill the week. The day rules have the
    // solver choose days before periods; these counts tell it at once that a class's day is
    // full, where one lesson a period alone has it try every way the lessons could share the
    // periods. (Teachers and rooms, with free periods to spare, gain nothing by them.)
    for (const auto &[c, cover] : classes) {
        const bool fills = cover.demand == cover.usedSlots;
        std::array<int, 7> open{};
        forSlots(cover, [&](int s, const std::vector<int> &) { ++open[dayOfSlot(s)]; });
        for (int d = 1; d <= 6; ++d) {
            std::vector<int> lits;
            for (const Unit *u : classUnits[c]) {
                const auto it = u->dayLessons.find(d);
                if (it != u->dayLessons.end())
                    lits.insert(lits.end(), it->second.begin(), it->second.end());
            }
            if (static_cast<int>(lits.size()) <= open[d])
                continue;
            if (fills)
                m_enc.exactly(lits, open[d]);
            else
                m_enc.atMost(lits, open[d]);
        }
    }
}

} // namespace soranowa::completion
