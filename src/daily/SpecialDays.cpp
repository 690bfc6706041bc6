/*
 * Finds which dates are dated days of a special timetable and holds read-only access to those
 * timetables. The constructor walks every special timetable in the store and collects each valid,
 * in-use date up to the day count and kSpecialMaxDays. It opens a reader only for timetables with
 * at least one such date. Each (date, SpecialDay) pair shares the timetable of its reader, and the
 * readers are owned here for the object's lifetime. dayOf is a linear search in insertion order.
 */
#include "daily/SpecialDays.h"

#include "special/SpecialTimetable.h"
#include "special/SpecialTimetableReader.h"
#include "special/SpecialTimetableStore.h"

namespace soranowa {

SpecialDays::SpecialDays(const QString &dataDir)
{
    const SpecialTimetableStore store(dataDir);
    for (const QString &name : store.ListWaku()) {
        const QString folder = store.folderOf(name);
        const SpecialTimetableSettings settings = readSpecialSettings(folder);
        std::vector<std::pair<QDate, int>> dated;
        // Days beyond either the timetable's dayCount or kSpecialMaxDays are never looked at.
        for (int day = 1; day <= settings.dayCount && day <= kSpecialMaxDays; ++day) {
            const QDate date = settings.date(day);
            if (date.isValid() && settings.dayInUse(day))
                dated.emplace_back(date, day);
        }
        // A timetable with no usable date is skipped before any reader is opened for it.
        if (dated.empty())
            continue;
        // Read only: a missing or short Table2.Dat reads as blank weeks.
        auto opened = std::make_unique<SpecialTimetableReader>(folder);
        // A timetable whose reader does not open contributes no days at all.
        if (!opened->isOpen())
            continue;
        for (const auto &[date, day] : dated) {
            m_days.emplace_back(date,
                                SpecialDay{name, day, settings.periods[day], opened->timetable()});
        }
        // The reader is kept alive alongside the days that share its timetable.
        m_opened.push_back(std::move(opened));
    }
}

SpecialDays::~SpecialDays() = default;

const SpecialDay *SpecialDays::dayOf(const QDate &date) const
{
    // The first entry in insertion order wins when two timetables claim the same date.
    for (const auto &[d, day] : m_days) {
        if (d == date)
            return &day;
    }
    return nullptr;
}

} // namespace soranowa
