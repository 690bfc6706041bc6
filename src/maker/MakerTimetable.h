#pragma once

#include "board/RegularTimetable.h"

#include <QElapsedTimer>

#include <array>
#include <bitset>
#include <functional>

namespace soranowa {

// The regular timetable as the maker works on it: every week held in memory, the changed
// ones written to Table.Dat when the caller flushes (at the end of a step, when it stops or
// fails) and, while a step runs, at least once a second. Each flush writes whole records, all
// or none, so what is on disk is always a timetable the maker had built at some moment.
class MakerTimetable : public TimetableSource
{
public:
    explicit MakerTimetable(RegularTimetable &file);

    // Reads every week from the file again, dropping unwritten changes.
    void reload();
    // Writes the changed weeks. False with lastError() when the file could not be written;
    // the changes are then kept for the next try.
    bool flush();
    bool hasChanges() const { return m_dirty.any(); }
    // Periods 0..48 of a week that a write changed.
    using ChangedSlots = std::bitset<49>;
    // Told of every change in memory: the staff number of a week and the periods that
    // changed; staff number 0 after a reload.
    void setChangeListener(std::function<void(int staffId, const ChangedSlots &)> listener)
    {
        m_changed = std::move(listener);
    }

    int dayCount() const override { return m_dayCount; }
    int periodCount(int day) const override { return m_periods[std::clamp(day, 0, 7)]; }
    QString dayHeading(int day) const override { return m_file.dayHeading(day); }
    Week week(int staffId) const override { return weekRef(staffId); }
    TableSlot slot(int staffId, int s) const override { return slotRef(staffId, s); }
    const TableSlot *heldSlot(int staffId, int s) const override { return &slotRef(staffId, s); }
    const Week *heldWeek(int staffId) const override { return &weekRef(staffId); }
    bool writeWeek(int staffId, const Week &week) override;
    bool writeWeeks(const std::map<int, Week> &weeks) override;
    QString lastError() const override { return m_error; }

    // The same without a copy; an unknown staff number or slot reads blank.
    const Week &weekRef(int staffId) const;
    const TableSlot &slotRef(int staffId, int s) const;

private:
    bool validStaff(int staffId) const { return staffId >= 1 && staffId <= 100; }
    void keep(int staffId, const Week &week);
    void flushWhenDue();

    RegularTimetable &m_file;
    std::array<Week, 101> m_weeks;
    int m_dayCount = 0;
    std::array<int, 8> m_periods{};
    std::bitset<101> m_dirty;
    Week m_blank;
    TableSlot m_blankSlot;
    QElapsedTimer m_sinceFlush;
    QString m_error;
    std::function<void(int, const ChangedSlots &)> m_changed;
};

} // namespace soranowa
