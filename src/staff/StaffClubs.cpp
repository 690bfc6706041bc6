/*
 * Reads and writes the four clubs of a staff record: clubs 1..3 from attr[1..3], and the fourth as
 * decimal digits in reserved1. Also totals the weekly lessons of its assignments.
 */
#include "staff/StaffClubs.h"

namespace soranowa {

int fourthClub(const MasterRec &rec)
{
    const QString &text = rec.reserved1;
    // Only one to three digits are accepted: "12" reads 12, while "1234", "7a" or "0" read 0.
    if (text.isEmpty() || text.size() > 3)
        return 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
    }
    const int club = text.toInt();
    return club >= 1 && club <= kMaxClubNumber ? club : 0;
}

void setFourthClub(MasterRec &rec, int club)
{
    rec.reserved1 = club >= 1 && club <= kMaxClubNumber ? QString::number(club) : QString();
}

std::array<int, kClubSlots> clubNumbers(const MasterRec &rec)
{
    std::array<int, kClubSlots> clubs{};
    for (int s = 1; s <= 3; ++s) {
        const int n = rec.attr[s];
        clubs[s - 1] = n >= 1 && n <= kMaxClubNumber ? n : 0;
    }
    clubs[3] = fourthClub(rec);
    return clubs;
}

int weeklyLessonsOf(const std::array<int, 20> &periods)
{
    int total = 0;
    for (const int p : periods) {
        // Out-of-range entries are skipped, so {3, 2, 25} totals 5.
        if (p >= 0 && p <= 10)
            total += p;
    }
    return total;
}

int weeklyLessons(const MasterRec &rec)
{
    std::array<int, 20> periods{};
    for (std::size_t k = 0; k < rec.assign.size(); ++k)
        periods[k] = rec.assign[k].periods;
    return weeklyLessonsOf(periods);
}

} // namespace soranowa
