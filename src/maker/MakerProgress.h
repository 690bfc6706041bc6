#pragma once

#include "board/TimetableQuality.h"
#include "maker/FailureRow.h"

#include <QList>
#include <QString>

namespace soranowa {

// What the maker shows while it works. Called on the thread the maker runs on; a screen
// forwards these to its widgets through queued connections. Every method does nothing
// unless overridden.
class MakerProgress
{
public:
    virtual ~MakerProgress() = default;

    // Label6: the step message.
    virtual void stepMessage(const QString &text) { Q_UNUSED(text) }
    // Label1: the number of the current attempt or pass.
    virtual void attemptChanged(int attempt) { Q_UNUSED(attempt) }
    // Label2: the progress text.
    virtual void statusChanged(const QString &text) { Q_UNUSED(text) }
    // List1: emptied, and a line added.
    virtual void listCleared() {}
    virtual void listAdded(const QString &line) { Q_UNUSED(line) }
    // Grid1: the counts were emptied, and the failure count of group letter 1..26 in grade
    // 1..3 changed.
    virtual void groupFailuresCleared() {}
    virtual void groupFailureCounted(int letter, int grade, int count)
    {
        Q_UNUSED(letter)
        Q_UNUSED(grade)
        Q_UNUSED(count)
    }
    // Sheet: the failure list of step 4 after it changed.
    virtual void failuresChanged(const QList<FailureRow> &rows) { Q_UNUSED(rows) }
    // The personal timetable follows the teacher being worked on (0 = closed).
    virtual void teacherShown(int staffId) { Q_UNUSED(staffId) }
    // A lesson was placed or emptied in the timetable in memory (called for every change:
    // keep it cheap).
    virtual void timetableChanged() {}
    // The completion stage's optimisation found a better week: the figures of the week it
    // started from and of the best week now, with the lessons of each kept in place.
    virtual void qualityChanged(const QualityFigures &before, const QualityFigures &best,
                                int keptBefore, int keptBest, int placed)
    {
        Q_UNUSED(before)
        Q_UNUSED(best)
        Q_UNUSED(keptBefore)
        Q_UNUSED(keptBest)
        Q_UNUSED(placed)
    }
};

} // namespace soranowa
