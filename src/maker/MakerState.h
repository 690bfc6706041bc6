#pragma once

#include "maker/FailureRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace soranowa {

// What the maker's screen keeps between its commands, under the names the steps use.
struct MakerState
{
    int StepNo = 0;                          // the step chosen, 1..4; 0 before any choice
    int16_t KoushiOk = 0;                    // -1: the lecturer groups of step 1 were placed
    int16_t FixedOk = 0;                     // -1: the fixed groups were placed
    int16_t NokoriKoma = 0;                  // lessons the last adjustment round could not place
    int SearchLevel = 0;                     // strictness of the move search, 0..5
    std::array<int16_t, 157> FixFlag{};      // 1: the running step treats the group as fixed
    std::array<int16_t, 157> KoushiTenkai{}; // 1: a part-time lecturer teaches in the group
    // Grid1: how often a group made a pass of step 3 fail, [letter 1..26][grade 1..3].
    std::array<std::array<int, 4>, 27> groupFailures{};
    QList<FailureRow> failures; // Sheet
    QStringList List1;
    QString Label1;
    QString Label2;
    QString Label6;
};

} // namespace soranowa
