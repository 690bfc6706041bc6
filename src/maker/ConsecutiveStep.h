#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace soranowa {

class MakerWorkspace;
struct TableSlot;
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
    // A teacher whose consecutive assignments this pass has placed.
    struct PlacedTeacher
    {
        int record = 0;
        int staffId = 0;
        std::vector<int> entries;      // the consecutive single-class assignments
        std::vector<TableSlot> before; // the week before they were placed
    };
    // One assignment of a pair, of a teacher.
    struct PairTask
    {
        int record = 0;
        int staffId = 0;
        int entry = 0;
    };
    // Every consecutive assignment of a teacher, in order. When one by one they do not all
    // fit, the teacher's pairs are placed together, and then together with those of the
    // teachers placed before who share a class or a room with them.
    bool placeTeacher(int record, int staffId, const std::vector<int> &entries,
                      std::vector<PlacedTeacher> &placed);
    bool searchPairs(std::vector<PairTask> pending, int &nodes);
    bool placeOthers(const std::vector<PairTask> &owners);

    // Why a pair has no start: each start the step would take and what blocks it.
    QStringList explainPair(int record, int staffId, const TantouEntry &entry) const;
    QStringList explainGroupPair(int t, const QString &code, const std::vector<int> &days) const;

    MakerWorkspace &m_work;
    // Why the last pair that could not be placed found no start; shown with the step's
    // failure message.
    QStringList m_blocked;
};

} // namespace soranowa
