#pragma once

#include <QString>

#include <vector>

namespace soranowa {

class MakerWorkspace;
struct TantouEntry;

// Step 2: the lessons taught as two consecutive periods: the fixed consecutive groups at
// their fixed periods, the other consecutive groups, then the consecutive single-class
// assignments of the regular teachers (job code below 8).
class ConsecutiveStep
{
public:
    explicit ConsecutiveStep(MakerWorkspace &work) : m_work(work) {}

    // Each returns true when it ended with success.
    bool MakeConti01();
    bool MakeConti02();
    bool MakeConti03();

private:
    // Empties the regular teachers' lessons that step 2 and the later steps own.
    void emptyForPairs();
    // The day and period lists of MakeConti02 are kept from group to group and from pass to
    // pass, so what earlier groups recorded still restricts the days of later ones.
    bool placeFreeGroup(int t, const QString &code, std::vector<int> &days,
                        std::vector<int> &periods);
    bool placeAssignment(int record, int staffId, const TantouEntry &entry);
    // A pair of two lessons, placed as one unit.
    bool placeGroupPair(int t, const QString &code, std::vector<int> &days,
                        std::vector<int> &periods);
    bool placePair(int record, int staffId, const TantouEntry &entry);

    MakerWorkspace &m_work;
};

} // namespace soranowa
