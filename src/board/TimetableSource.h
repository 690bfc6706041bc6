#pragma once

#include "data/Records.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace soranowa {

// One teacher's week in either timetable: slot 0 is unused, then eight periods per day.
struct Week
{
    int16_t spare = 0;
    std::vector<TableSlot> slot;
};

template <int N> Week toWeek(const TimetableRec<N> &rec)
{
    Week week;
    week.spare = rec.spare;
    week.slot.assign(rec.slot.begin(), rec.slot.end());
    return week;
}

template <int N> TimetableRec<N> fromWeek(const Week &week)
{
    TimetableRec<N> rec;
    rec.spare = week.spare;
    for (int s = 0; s < N && s < static_cast<int>(week.slot.size()); ++s)
        rec.slot[s] = week.slot[s];
    return rec;
}

// A timetable the slot rules, the move search and the personal timetable work on: the
// regular week (Table.Dat, 6 days) or an open special timetable (Table2.Dat, 10 days).
// Teachers are addressed by staff number 1..100, which is also their record number.
class TimetableSource
{
public:
    virtual ~TimetableSource() = default;

    virtual int dayCount() const = 0;
    int slotCount() const { return dayCount() * 8; }
    // Periods of day 1..dayCount(), 0..8.
    virtual int periodCount(int day) const = 0;
    // Heading of a day: the weekday character, or the special day's date and weekday.
    virtual QString dayHeading(int day) const = 0;

    // The teacher's week with slotCount() + 1 slots; an unknown staff number gives a blank week.
    virtual Week week(int staffId) const = 0;
    // One slot; a slot outside 1..slotCount() reads blank.
    virtual TableSlot slot(int staffId, int slot) const = 0;
    // The slot itself, where the timetable holds its weeks in memory; null otherwise. A search
    // that reads a period of every teacher reads it without a copy.
    virtual const TableSlot *heldSlot(int /*staffId*/, int /*slot*/) const { return nullptr; }
    // The same for a whole week.
    virtual const Week *heldWeek(int /*staffId*/) const { return nullptr; }
    // Writes the teacher's week at once. False, with lastError(), when it could not be written.
    virtual bool writeWeek(int staffId, const Week &week) = 0;
    // Writes several teachers' weeks, all or nothing: when one cannot be written, the file is
    // left as it was. False, with lastError(), otherwise. File-backed timetables do it record
    // by record; this default, for timetables held in memory, puts written weeks back.
    virtual bool writeWeeks(const std::map<int, Week> &weeks)
    {
        std::vector<std::pair<int, Week>> written;
        for (const auto &[staffId, w] : weeks) {
            Week before = week(staffId);
            if (!writeWeek(staffId, w)) {
                for (auto it = written.rbegin(); it != written.rend(); ++it)
                    writeWeek(it->first, it->second);
                return false;
            }
            written.emplace_back(staffId, std::move(before));
        }
        return true;
    }
    virtual QString lastError() const = 0;

    // True for an open special timetable: all teachers on its board, dates over its days, and
    // the regular Table.Dat left alone.
    virtual bool isSpecial() const { return false; }

    bool validSlot(int s) const { return s >= 1 && s <= slotCount(); }
};

// A teacher's slot or week: the timetable's own where it holds it in memory, else a copy in
// `copy`. The searches that read a period of every teacher read it so.
inline const TableSlot &readSlot(const TimetableSource &timetable, int staffId, int s,
                                 TableSlot &copy)
{
    if (const TableSlot *held = timetable.heldSlot(staffId, s))
        return *held;
    copy = timetable.slot(staffId, s);
    return copy;
}

inline const Week &readWeek(const TimetableSource &timetable, int staffId, Week &copy)
{
    if (const Week *held = timetable.heldWeek(staffId))
        return *held;
    copy = timetable.week(staffId);
    return copy;
}

} // namespace soranowa
