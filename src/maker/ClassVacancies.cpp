/*
 * Lists the classes of grades 1 to 3 from the settings, in one block of rows per grade. rebuild
 * scans the weeks of staff ids 1 to 100 and marks a class busy wherever a single-class code names
 * it, or wherever a group code belongs to a group that flags it. isFree only reads that table, so
 * it reports false until rebuild has run.
 */
#include "maker/ClassVacancies.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "data/Settings.h"

namespace soranowa {

TimetableClassVacancies::TimetableClassVacancies(const SchoolRecords &school,
                                                 const TimetableSource &timetable)
    : m_school(school), m_timetable(timetable)
{
}

int TimetableClassVacancies::rowOf(int grade, int classNumber) const
{
    // Grade and class outside the ranges built by rebuild give -1, which callers skip.
    if (grade < 1 || grade > 3 || classNumber < 1 || classNumber > m_classes[grade])
        return -1;
    return m_firstRow[grade] + classNumber - 1;
}

void TimetableClassVacancies::rebuild()
{
    const SystemSettings &s = m_school.settings();
    m_codes.clear();
    for (int g = 1; g <= 3; ++g) {
        m_firstRow[g] = static_cast<int>(m_codes.size());
        // Clamping keeps a bad ClassCount from giving negative or oversized row counts.
        m_classes[g] = std::clamp(s.ClassCount[g], 0, kMaxClasses);
        for (int c = 1; c <= m_classes[g]; ++c)
            m_codes << QString::number(g) + u'-' + QString::number(c);
    }
    m_busy.assign(m_codes.size(), {});

    // Capped at 48 slots, eight periods for six days; index 0 of each row stays unused.
    const int slotCount = std::min(m_timetable.slotCount(), 48);
    for (int staffId = 1; staffId <= 100; ++staffId) {
        if (m_school.IdIndex(staffId) == 0)
            continue;
        const Week week = m_timetable.week(staffId);
        for (int s = 1; s <= slotCount && s < static_cast<int>(week.slot.size()); ++s) {
            const QString &code = week.slot[s].code;
            switch (codeKind(code)) {
            case CodeKind::SingleClass:
                if (const int row = rowOf(codeGrade(code), codeClass(code)); row >= 0)
                    m_busy[row][s] = true;
                break;
            case CodeKind::Group: {
                const int t = TenkaiNo(code);
                if (t == 0)
                    break;
                const auto &flags = m_school.group(t).classFlags;
                // The group's class flags start at index 1, and the grade comes from the group's
                // code.
                for (int c = 1; c < static_cast<int>(flags.size()); ++c) {
                    if (flags[c] != 1)
                        continue;
                    if (const int row = rowOf(codeGrade(code), c); row >= 0)
                        m_busy[row][s] = true;
                }
                break;
            }
            default:
                break;
            }
        }
    }
}

bool TimetableClassVacancies::isFree(int row, int day, int period) const
{
    // Out-of-range rows, days or periods count as not free.
    if (row < 0 || row >= static_cast<int>(m_busy.size()) || day < 1 || day > 6 || period < 1 ||
        period > 8)
        return false;
    return !m_busy[row][slotIndex(day, period)];
}

} // namespace soranowa
