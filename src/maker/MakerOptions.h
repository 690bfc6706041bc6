#pragma once

#include "board/TimetableQuality.h"

#include <QStringList>

#include <array>

namespace soranowa {

// The choices on the maker's screen that the steps read.
struct MakerOptions
{
    // The load options of the group step, in the order of their check boxes.
    enum DoujiOption
    {
        FiveADay = 0,     // "1日５時間以内"
        AvoidPeriods123,  // "１，２，３限連続はさける"
        AvoidPeriods234,  // "２、３、４限連続はさける"
        AvoidPeriods567,  // "５、６、７限連続はさける"
        AvoidPeriods1234, // "１、２、３、４限連続はさける"
    };
    std::array<bool, 5> douji{true, true, true, true, true};

    // Combo1: subjects of at most this many lessons a week get no two lessons on one day.
    int sameDayLimit = 3;
    // Combo2: when at most this many single lessons stay unplaced, the step offers to stop.
    int acceptUnplaced = 0;
    // Step 4 ends after its first pass, without the adjustment, leaving what it could not
    // place to the completion stage that runs next (no new passes, no questions).
    bool completionFollows = false;
    // The completion stage gives up after this many seconds.
    int completionSeconds = 60;
    // Once the completion stage has a week, it improves the quality figures for this long
    // (0: it writes the first week it finds). A stop ends it with the best week so far.
    double optimizeSeconds = 0;
    // What the optimisation weighs and the limits of its figures: the settings file's.
    QualityLimits qualityLimits;
    QualityWeights qualityWeights;

    static QStringList doujiCaptions()
    {
        return {QStringLiteral("1日５時間以内"), QStringLiteral("１，２，３限連続はさける"),
                QStringLiteral("２、３、４限連続はさける"),
                QStringLiteral("５、６、７限連続はさける"),
                QStringLiteral("１、２、３、４限連続はさける")};
    }
};

} // namespace soranowa
