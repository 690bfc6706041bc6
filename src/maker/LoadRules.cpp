/*
 * Implements the per-day load tests of the maker's steps by reading one teacher's week. Each rule
 * counts or scans the slots of a single day, or of one period across days, through the local
 * helpers. The caller puts the new lesson into the week first and then asks. Nothing here changes
 * the week.
 */
#include "maker/LoadRules.h"

#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const TableSlot &at(const Week &week, int day, int period)
{
    // Returned for any index outside the week's slots, so a short week or a negative slotIndex
    // reads as an empty slot instead of indexing out of range.
    static const TableSlot blank;
    const int s = slotIndex(day, period);
    return s >= 0 && s < static_cast<int>(week.slot.size()) ? week.slot[s] : blank;
}

bool hasCode(const Week &week, int day, int period)
{
    return !CleanStr(at(week, day, period).code).isEmpty();
}

// A code other than empty and other than exactly "×".
bool hasLesson(const Week &week, int day, int period)
{
    const QString code = CleanStr(at(week, day, period).code);
    return !code.isEmpty() && code != u"×"_s;
}

// True when test holds for every period from..to; an empty range (from > to) gives true.
template <typename Test> bool allOf(Test test, int from, int to)
{
    for (int p = from; p <= to; ++p) {
        if (!test(p))
            return false;
    }
    return true;
}

} // namespace

int LoadRules::filled(const Week &week, int day, int from, int to)
{
    int n = 0;
    for (int p = from; p <= to; ++p)
        n += hasCode(week, day, p) ? 1 : 0;
    return n;
}

bool LoadRules::consecutiveGroup(const Week &week, int day)
{
    const auto code = [&](int p) { return hasCode(week, day, p); };
    // Example: periods 1, 2 and 4 filled pass; filling 3 as well makes 1-3 a run and fails the
    // day.
    return filled(week, day, 1, 6) <= 4 && !allOf(code, 1, 3) && !allOf(code, 2, 4) &&
           !allOf(code, 5, 7);
}

bool LoadRules::consecutiveSingle(const Week &week, int day)
{
    // Example: periods 1, 2, 3 and 5 give 4 of 1..6 and 3 of 1..4, which passes; adding 4 makes 5
    // of 1..6 and fails.
    return filled(week, day, 1, 6) <= 4 && filled(week, day, 1, 4) <= 3;
}

bool LoadRules::groupLesson(const Week &week, int day, int period, int periodCount,
                            const MakerOptions &options)
{
    const auto lesson = [&](int p) { return hasLesson(week, day, p); };
    using O = MakerOptions;
    if (options.douji[O::FiveADay]) {
        int n = 0;
        for (int p = 1; p <= periodCount; ++p)
            n += lesson(p) ? 1 : 0;
        if (n > 5)
            return false;
    }
    // The avoid options test lesson, not code, so a slot holding only "×" breaks no run.
    if (options.douji[O::AvoidPeriods123] && allOf(lesson, 1, 3))
        return false;
    if (options.douji[O::AvoidPeriods1234] && allOf(lesson, 1, 4))
        return false;
    if (options.douji[O::AvoidPeriods234] && allOf(lesson, 2, 4))
        return false;
    if (options.douji[O::AvoidPeriods567] && allOf(lesson, 5, 7))
        return false;
    // Counts this period on days 1..6 with hasCode, so "×" counts here: 4 days taken pass, 5 fail.
    int days = 0;
    for (int d = 1; d <= 6; ++d)
        days += hasCode(week, d, period) ? 1 : 0;
    return days < 5;
}

bool LoadRules::singleLesson(const Week &week, int day, int period, int periodCount)
{
    const auto code = [&](int p) { return hasCode(week, day, p); };
    // Unlike groupLesson, these tests use hasCode, so "×" counts both toward a run and toward the
    // total of periods 1..periodCount.
    if (filled(week, day, 1, periodCount) > 4 || allOf(code, 1, 3) || allOf(code, 2, 4) ||
        allOf(code, 5, 7))
        return false;
    // Days are counted by label, not code, and the day under test counts too: 3 labelled days
    // pass, a fourth fails.
    int days = 0;
    for (int d = 1; d <= 6; ++d)
        days += at(week, d, period).label.isEmpty() ? 0 : 1;
    return days < 4;
}

} // namespace soranowa
