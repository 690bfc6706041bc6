#pragma once

#include "board/PersonalTimetable.h"

#include <QList>
#include <QString>

#include <initializer_list>

namespace soranowa {

class MakerWorkspace;
class PendingWeeks;
struct FailureRow;

// The adjustment pass of step 4: gives every unplaced lesson of the failure list a free
// period of its class (NullDisp), then tries to make that period usable for the lesson's
// teacher by exchanging lessons with other teachers of the class (KomaChousei), driving the
// personal timetable and its move search.
//
// Every exchange is judged on the timetable as it would be afterwards and written all at
// once: a lesson only lands where the slot rules allow it (class, room, homeroom, groups).
class AdjustmentPass
{
public:
    explicit AdjustmentPass(MakerWorkspace &work) : m_work(work) {}

    void NullDisp();
    // One round over the rows not yet placed at the next search level; sets NokoriKoma.
    void KomaChousei();

private:
    struct Placement
    {
        int staffId;
        int slot;
        QString code;
        int room;
    };
    QString periodTaken(const FailureRow &row, int teacher, int slot);
    QString periodFree(const FailureRow &row, int teacher, int slot);
    QString periodTeaching(const FailureRow &row, int teacher, int slot, bool *endRound);
    // True when every placement passes the slot rules on the changed timetable.
    bool fitsAfter(const PendingWeeks &pending, std::initializer_list<Placement> placements) const;
    // Room of a teacher's lesson: the first assignment of the class whose subject holds the label.
    int roomOf(int staffId, const QString &code, const QString &label) const;
    void commit(PendingWeeks &pending);

    MakerWorkspace &m_work;
};

} // namespace soranowa
