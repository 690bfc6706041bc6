#pragma once

#include "board/TimetableSource.h"
#include "maker/MakerOptions.h"

namespace soranowa {

// How much one teacher may teach on a day, tested after the new lesson was put into the week
// in memory. Each step has its own rules; true means the day is acceptable.
class LoadRules
{
public:
    // Periods from..to of the day whose code is not empty ("×" counts).
    static int filled(const Week &week, int day, int from, int to);

    // Step 2, groups: at most 4 of periods 1..6, and no run over 1-3, 2-4 or 5-7.
    static bool consecutiveGroup(const Week &week, int day);
    // Step 2, single-class lessons: at most 4 of periods 1..6 and at most 3 of 1..4.
    static bool consecutiveSingle(const Week &week, int day);
    // Step 3: the options of the screen, and no period taken on 5 or more days. A plain "×"
    // counts for the latter only.
    static bool groupLesson(const Week &week, int day, int period, int periodCount,
                            const MakerOptions &options);
    // Step 4: at most 4 lessons a day, no run over 1-3, 2-4 or 5-7, and the period not taken
    // (a label) on 4 or more days.
    static bool singleLesson(const Week &week, int day, int period, int periodCount);
};

} // namespace soranowa
