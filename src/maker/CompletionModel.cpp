/*
 * Reads the school's records and the teachers' current weeks into the units a completion stage
 * must place and the periods that stay. read walks groups, then single-class assignments, then
 * each teacher's week, sorting every open period into movable (the stage may rewrite it, and it
 * becomes a hint of its unit) or staying (markBusy fills the busy maps), and then sets each unit's
 * count, shape, spacing and forced starts. computeStarts, run after construction, derives allowed
 * starts from those maps; place writes an answer back and count scores it against the hints.
 */
#include "maker/CompletionModel.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "data/TextUtil.h"
#include "maker/MakerWorkspace.h"
#include "maker/PendingWeeks.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::completion {

// Reverses classKey: key 305 gives "3-5".
QString classText(int key)
{
    return QString::number(key / 100) + u'-' + QString::number(key % 100);
}

bool spacingForbids(int kind, int a, int b)
{
    // Slots run eight to a day, so slot 3 is day 1 period 3 and slot 19 is day 3 period 3: kind 1
    // forbids that pair (two days apart but the same period), kind 2 allows it. Any other kind
    // forbids nothing.
    const int apart = std::abs(dayOfSlot(a) - dayOfSlot(b));
    const int pa = periodOfSlot(a);
    const int pb = periodOfSlot(b);
    if (kind == 1)
        return apart < 2 || apart > 3 || pa == pb || (pa > 5 && pb > 5);
    if (kind == 2)
        return apart < 1 || apart > 3;
    return false;
}

std::vector<int> fixedSlotsOf(const TenkaiRec &g)
{
    std::vector<int> fixed;
    // At most ten entries are read; an entry with a day or period out of range, such as a negative
    // day for an unplaced one, is skipped. Day and period count from 0, so day 1, period 2 gives
    // slot 1 × 8 + 2 + 1 = 11, day 2 period 3.
    for (int j = 0; j < g.periods && j < 10; ++j) {
        const int d = g.placeDay[j];
        const int p = g.placePeriod[j];
        if (d >= 0 && d <= 5 && p >= 0 && p <= 7)
            fixed.push_back(d * 8 + p + 1);
    }
    return fixed;
}

bool busyAt(const Occupancy &taken, int key, int s)
{
    const auto it = taken.find(key);
    // A key with no entry in the map is free in every period.
    return it != taken.end() && it->second[s];
}

Model::Model(MakerWorkspace &work) : m_work(work), m_school(work.school())
{
    // Everything is read at construction; computeStarts is separate and must run before starts are
    // used.
    read();
}

QString Model::unitName(const Unit &u) const
{
    if (u.group) {
        const QString name = CleanStr(m_school.group(u.t).groupName);
        return u"展開 "_s + u.code + (name.isEmpty() ? QString() : u'(' + name + u')');
    }
    return m_school.Name(u.record).trimmed() + u" の "_s + u.code + u' ' +
           CleanStr(m_school.master(u.record).assign[u.entry].subject);
}

QString Model::teacherName(int staffId) const
{
    // A staff number without a positive record index is shown as the number itself.
    const int r = m_school.IdIndex(staffId);
    return r > 0 ? m_school.Name(r).trimmed() : QString::number(staffId);
}

QString Model::roomText(int room) const
{
    const QString name = m_school.roomName(room);
    return name.isEmpty() ? QString::number(room) : name.trimmed();
}

QString Model::slotText(int s) const
{
    return m_work.timetable().dayHeading(dayOfSlot(s)) + QString::number(periodOfSlot(s)) + u"限"_s;
}

int Model::entryOf(const StaffMember &staff, const QString &code, const QString &label) const
{
    // The first of the twenty entries with 1..9 periods, the same class code and a label
    // labelNames accepts; -1 when none does.
    for (int k = 0; k < 20; ++k) {
        const TantouEntry &e = staff.rec.assign[k];
        if (e.periods >= 1 && e.periods <= 9 && CleanStr(e.classCode) == code &&
            staff.labelNames(k, label))
            return k;
    }
    return -1;
}

void Model::markBusy(int staffId, int s, const TableSlot &slot)
{
    // Every staying period takes the teacher; only lesson codes count toward the five-a-day limit
    // in teacherDayLessons.
    teacherBusy[staffId][s] = true;
    const QString code = CleanStr(slot.code);
    if (containsLhr(slot.label))
        lhr[s] = true;
    if (isLessonCode(code))
        ++teacherDayLessons[staffId][dayOfSlot(s)];
    switch (codeKind(code)) {
    case CodeKind::SingleClass: {
        const int key = classKey(codeGrade(code), codeClass(code));
        classBusy[key][s] = true;
        // LHR periods take the class but do not stop the teacher's other lessons with it on that
        // day.
        if (!containsLhrAnyCase(slot.label))
            keptClassDays[{staffId, key}].insert(dayOfSlot(s));
        const int r = m_school.IdIndex(staffId);
        if (r > 0) {
            // The room comes from the entry matching code and label; with no entry or no room, no
            // room is marked.
            const int k = entryOf(m_school.staff(r), code, slot.label);
            if (k >= 0 && m_school.master(r).assign[k].room > 0)
                roomBusy[m_school.master(r).assign[k].room][s] = true;
        }
        break;
    }
    case CodeKind::Group: {
        const int t = TenkaiNo(code);
        if (t < 1)
            break;
        const TenkaiRec &g = m_school.group(t);
        // Index 0 of classFlags is skipped; a flag of 1 marks that class of the group's grade.
        for (int c = 1; c < static_cast<int>(g.classFlags.size()); ++c) {
            if (g.classFlags[c] == 1)
                classBusy[classKey(g.grade, c)][s] = true;
        }
        for (const int16_t room : g.room) {
            if (room > 0)
                roomBusy[room][s] = true;
        }
        break;
    }
    default:
        break;
    }
}

void Model::read()
{
    const TimetableSource &tt = m_work.timetable();
    // A slot is open when its period is within the day's period count in the timetable.
    for (int s = 1; s <= kSlots; ++s)
        open[s] = periodOfSlot(s) <= tt.periodCount(dayOfSlot(s));

    std::map<int, Week> weeks;
    for (int r = 1; r <= 100; ++r) {
        const int id = m_school.Id(r);
        if (id > 0)
            weeks[id] = tt.week(id);
    }
    // Slots beyond a week's stored length read as a blank slot, so short weeks need no checks
    // below.
    auto slotOf = [&](int id, int s) -> const TableSlot & {
        static const TableSlot blank;
        const Week &w = weeks[id];
        return s < static_cast<int>(w.slot.size()) ? w.slot[s] : blank;
    };

    // Groups first: which are there to place, and where each already is.
    std::map<int, int> groupUnit; // t -> index in units
    // A group becomes a unit only with 1..9 periods, a code, and at least one usable teacher;
    // duplicate teachers and rooms are dropped.
    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec &g = m_school.group(t);
        if (g.periods < 1 || g.periods > 9)
            continue;
        const QString code = m_work.groupCode(t);
        if (code.isEmpty())
            continue;
        Unit u;
        u.group = true;
        u.t = t;
        u.code = code;
        // Fixed when its first placement has a day; fixedGroups keeps every such group for the
        // clash check even if it is later removed as fully held.
        u.fixedGroup = g.placeDay[0] >= 0;
        for (std::size_t m = 0; m < g.teacher.size(); ++m) {
            const int id = g.teacher[m];
            if (!m_work.usableTeacher(id) ||
                std::find(u.teachers.begin(), u.teachers.end(), id) != u.teachers.end())
                continue;
            u.teachers.push_back(id);
            u.labels.emplace_back(id, slotLabelOf(g.subject[m]));
        }
        if (u.teachers.empty())
            continue;
        for (int c = 1; c < static_cast<int>(g.classFlags.size()); ++c) {
            if (g.classFlags[c] == 1)
                u.classes.push_back(classKey(g.grade, c));
        }
        for (const int16_t room : g.room) {
            if (room > 0 && std::find(u.rooms.begin(), u.rooms.end(), room) == u.rooms.end())
                u.rooms.push_back(room);
        }
        if (u.fixedGroup)
            fixedGroups.push_back({unitName(u), fixedSlotsOf(g), u.teachers, u.classes, u.rooms});
        // groupUnit and entryUnit hold indices into units; they stay valid only until the erase_if
        // at the end of read, which is why they are local.
        groupUnit[t] = static_cast<int>(units.size());
        units.push_back(std::move(u));
    }

    // Single-class assignments.
    std::map<std::pair<int, int>, int> entryUnit; // (record, entry) -> index
    for (int r = 1; r <= 100; ++r) {
        const int id = m_school.Id(r);
        if (id == 0)
            continue;
        const StaffMember &staff = m_school.staff(r);
        for (int k = 0; k < 20; ++k) {
            const TantouEntry &e = staff.rec.assign[k];
            const QString code = CleanStr(e.classCode);
            if (codeKind(code) != CodeKind::SingleClass || e.periods < 1 || e.periods > 9)
                continue;
            Unit u;
            u.record = r;
            u.entry = k;
            u.code = code;
            u.teachers = {id};
            u.labels.emplace_back(id, slotLabelOf(CleanStr(e.subject)));
            u.classes = {classKey(codeGrade(code), codeClass(code))};
            if (e.room > 0)
                u.rooms = {e.room};
            entryUnit[{r, k}] = static_cast<int>(units.size());
            units.push_back(std::move(u));
        }
    }

    // Each teacher's periods: a lesson the stage may move, or something that stays.
    std::map<int, std::map<int, int>> groupHolders; // t -> slot -> teachers holding it
    for (const auto &[id, week] : weeks) {
        const int r = m_school.IdIndex(id);
        const StaffMember &staff = m_school.staff(r);
        for (int s = 1; s <= kSlots; ++s) {
            const TableSlot &slot = slotOf(id, s);
            if (!open[s] || slot.isEmpty())
                continue;
            const QString code = CleanStr(slot.code);
            const CodeKind kind = codeKind(code);
            // A single-class lesson is movable when its entry is found and the slot is not fixed,
            // or it is fixed but its entry is consecutive. A found entry otherwise stays as held;
            // an unmatched lesson is neither, and is marked busy below.
            if (kind == CodeKind::SingleClass && !containsLhrAnyCase(slot.label)) {
                const int k = entryOf(staff, code, slot.label);
                // Step 2 marks the pairs it places as fixed; those are the maker's own.
                if (k >= 0 && (!slot.isFixed() || staff.rec.assign[k].consecutive == 1)) {
                    movable[id].insert(s);
                    units[entryUnit[{r, k}]].hints.insert(s);
                    continue;
                }
                if (k >= 0)
                    units[entryUnit[{r, k}]].held.push_back(s);
            } else if (kind == CodeKind::Group) {
                const int t = TenkaiNo(code);
                const auto it = groupUnit.find(t);
                // Group periods move only for non-fixed groups in unfixed slots; holders counts
                // the teachers that have the group there.
                if (it != groupUnit.end() && !units[it->second].fixedGroup && !slot.isFixed()) {
                    movable[id].insert(s);
                    ++groupHolders[t][s];
                    continue;
                }
            }
        }
    }
    for (const auto &[t, holders] : groupHolders) {
        Unit &u = units[groupUnit[t]];
        for (const auto &[s, n] : holders) {
            // A period is a group's hint only if every teacher holds it: with three teachers and
            // two holding slot 12, slot 12 is no hint.
            if (n == static_cast<int>(u.teachers.size()))
                u.hints.insert(s);
        }
    }
    // What stays occupies its teacher, class and room.
    for (const auto &[id, week] : weeks) {
        for (int s = 1; s <= kSlots; ++s) {
            const TableSlot &slot = slotOf(id, s);
            // Whatever is open, non-empty and not movable stays, including held groups and
            // unmatched lessons.
            if (!open[s] || slot.isEmpty() || movable[id].count(s))
                continue;
            markBusy(id, s, slot);
        }
    }
    // A group that stays where it is: held where every teacher holds it.
    for (Unit &u : units) {
        if (!u.group)
            continue;
        for (int s = 1; s <= kSlots; ++s) {
            // Movable periods of the first teacher are skipped; elsewhere the group is held only
            // where every teacher's slot carries its code.
            if (!open[s] || movable[u.teachers.front()].count(s))
                continue;
            bool all = true;
            for (int id : u.teachers)
                all = all && CleanStr(slotOf(id, s).code) == u.code;
            if (all)
                u.held.push_back(s);
        }
    }

    // How many periods each still needs, and in what shape.
    const int sameDayLimit = m_work.options().sameDayLimit;
    for (Unit &u : units) {
        int n = 0;
        bool consecutive = false;
        if (u.group) {
            const TenkaiRec &g = m_school.group(u.t);
            n = g.periods;
            consecutive = g.consecutive == 1;
            // Groups with more periods than sameDayLimit may take two starts a day.
            u.perDay = n <= sameDayLimit ? 1 : 2;
            if (u.fixedGroup) {
                for (int s : fixedSlotsOf(g)) {
                    if (std::find(u.held.begin(), u.held.end(), s) == u.held.end())
                        u.forced.push_back(s);
                }
            }
        } else {
            const TantouEntry &e = m_school.master(u.record).assign[u.entry];
            n = e.periods;
            consecutive = e.consecutive == 1;
        }
        const int held = static_cast<int>(u.held.size());
        // Held periods count off the total, never below zero; a unit reaching zero is dropped at
        // the end.
        u.count = std::max(0, n - held);
        // A fixed pair is forced by its first period; fixed periods that are no pair are
        // forced one by one, and their days are the ones fixed, spaced or not.
        std::sort(u.forced.begin(), u.forced.end());
        const bool fixedPair = u.forced.size() == 2 && u.forced[1] == u.forced[0] + 1 &&
                               dayOfSlot(u.forced[0]) == dayOfSlot(u.forced[1]);
        // A consecutive two-period lesson with nothing held becomes one pair start, the forced
        // pair keeping its first slot; hints shrink to slots whose next slot is also a hint that
        // day: hints {10, 11} give {10}.
        if (consecutive && n == 2 && held == 0 && (u.forced.empty() || fixedPair)) {
            u.length = 2;
            u.count = 1;
            if (fixedPair)
                u.forced.pop_back();
            std::set<int> starts;
            for (int s : u.hints) {
                if (u.hints.count(s + 1) && dayOfSlot(s) == dayOfSlot(s + 1))
                    starts.insert(s);
            }
            u.hints = starts;
        } else if (consecutive && n == 2 && held == 1 && u.forced.empty()) {
            // With one of the pair held, the other is a single start that computeStarts keeps next
            // to it.
            u.besideHeld = u.held.front();
        } else if (n == 2 && u.forced.empty()) {
            // Other two-period units without forced starts get spacing: 1 for single-class
            // assignments, 2 for groups.
            u.spacing = u.group ? 2 : 1;
        }
        for (int start : u.forced) {
            const auto sameDay = std::count_if(u.forced.begin(), u.forced.end(), [&](int x) {
                return dayOfSlot(x) == dayOfSlot(start);
            });
            // perDay grows to the largest number of forced starts on one day, so forced starts
            // never break the day limit.
            u.perDay = std::max(u.perDay, static_cast<int>(sameDay));
        }
        // Hints beyond count × length are dropped from the latest slots.
        while (static_cast<int>(u.hints.size()) > u.count * u.length)
            u.hints.erase(std::prev(u.hints.end()));
    }
    std::erase_if(units, [](const Unit &u) { return u.count == 0; });
}

void Model::computeStarts()
{
    const TimetableSource &tt = m_work.timetable();
    for (Unit &u : units) {
        u.starts.clear();
        for (int s = 1; s <= kSlots; ++s) {
            const int d = dayOfSlot(s);
            const int p = periodOfSlot(s);
            if (!open[s])
                continue;
            if (u.length == 2) {
                // A pair needs its second period on the same day; singles start pairs only at odd
                // periods and groups no later than period 5.
                if (p + 1 > tt.periodCount(d))
                    continue;
                // Where the steps start pairs: singles at 1, 3, 5, 7; groups up to period 5.
                if (!u.group && p % 2 == 0)
                    continue;
                if (u.group && p > 5)
                    continue;
            }
            bool ok = true;
            for (int k = 0; k < u.length && ok; ++k) {
                const int x = s + k;
                // LHR periods block single-class units, not groups.
                if (!u.group && lhr[x])
                    ok = false;
                for (int id : u.teachers)
                    ok = ok && !busyAt(teacherBusy, id, x);
                for (int c : u.classes)
                    ok = ok && !busyAt(classBusy, c, x);
                for (int room : u.rooms)
                    ok = ok && !busyAt(roomBusy, room, x);
            }
            // The other lesson of a pair next to the one that stays.
            if (ok && u.besideHeld != 0)
                ok = dayOfSlot(u.besideHeld) == d && std::abs(u.besideHeld - s) == 1;
            // A teacher's lessons with one class on different days.
            if (ok && !u.group && u.length == 1 && u.besideHeld == 0) {
                const auto it = keptClassDays.find({u.teachers.front(), u.classes.front()});
                // Lone single lessons avoid days on which the teacher already keeps a lesson with
                // the class.
                ok = it == keptClassDays.end() || !it->second.count(d);
            }
            // The spacing against a lesson of the same subject that stays.
            for (int h : u.held)
                ok = ok && !spacingForbids(u.spacing, h, s);
            if (ok)
                u.starts.push_back(s);
        }
        // Forced starts are added even where the checks failed; blockedFixedTimes reports those,
        // and build needs them present to pin them.
        for (int s : u.forced) {
            if (std::find(u.starts.begin(), u.starts.end(), s) == u.starts.end())
                u.starts.push_back(s);
        }
        std::sort(u.starts.begin(), u.starts.end());
        // The spacing of two-lesson subjects where the periods open to them allow it (a
        // lecturer who comes in on two days in a row keeps both lessons).
        if (u.spacing != 0 && u.held.empty()) {
            bool possible = false;
            for (std::size_t i = 0; i < u.starts.size() && !possible; ++i) {
                for (std::size_t j = i + 1; j < u.starts.size() && !possible; ++j)
                    possible = !spacingForbids(u.spacing, u.starts[i], u.starts[j]);
            }
            if (!possible)
                u.spacing = 0;
        }
        // Lessons on different days only where the week leaves enough days for them.
        std::set<int> days;
        for (int s : u.starts)
            days.insert(dayOfSlot(s));
        // perDay rises until the days can hold the count or perDay equals it: count 3 on two days
        // with perDay 1 ends at 2, since 2 × 2 ≥ 3.
        while (static_cast<int>(days.size()) * u.perDay < u.count && u.perDay < u.count)
            ++u.perDay;
    }
}

Model::Placed Model::count(const Answer &chosen) const
{
    Placed placed;
    for (std::size_t n = 0; n < units.size() && n < chosen.size(); ++n) {
        const Unit &u = units[n];
        for (const std::size_t i : chosen[n]) {
            placed.lessons += u.length;
            // Only the start is looked up in hints, which for pairs hold starts, so a pair in its
            // old place counts both periods as kept.
            if (u.hints.count(u.starts[i]))
                placed.kept += u.length;
        }
    }
    return placed;
}

Model::Placed Model::place(const Answer &chosen, PendingWeeks &weeks) const
{
    // Every movable period is emptied first, so a lesson placed elsewhere does not also stay in
    // its old slot.
    for (const auto &[id, periods] : movable) {
        Week &w = weeks.edit(id);
        for (int x : periods)
            MakerWorkspace::emptySlot(w.slot[x]);
    }
    for (std::size_t n = 0; n < units.size() && n < chosen.size(); ++n) {
        const Unit &u = units[n];
        // Single-class pairs from consecutive entries are written fixed, as read treats fixed
        // slots of such entries as movable; groups and others are written unfixed.
        const bool pairFixed =
            !u.group && m_school.master(u.record).assign[u.entry].consecutive == 1;
        for (const std::size_t i : chosen[n]) {
            for (int k = 0; k < u.length; ++k) {
                for (const auto &[id, label] : u.labels) {
                    // Each teacher of the unit gets the code and that teacher's own label in every
                    // period of the start.
                    TableSlot &slot = weeks.edit(id).slot[u.starts[i] + k];
                    slot.code = u.code;
                    slot.label = label;
                    // Step 2 marks the pairs it places; step 4 keeps them by it.
                    slot.fixed = pairFixed ? u"1"_s : u"0"_s;
                }
            }
        }
    }
    return count(chosen);
}

} // namespace soranowa::completion
