#pragma once

#include "board/TimetableSource.h"

#include <QString>

#include <deque>

namespace soranowa {

// Changes to the weeks of several teachers that must land together, such as an exchange of
// lessons between two teachers: either every changed week is written, or none is.
class WeekTransaction
{
public:
    explicit WeekTransaction(TimetableSource &timetable);

    // The teacher's week, read on first use; change it in place. The reference stays valid
    // while the transaction lives, also when other weeks are added.
    Week &week(int staffId);
    // Writes every week that changed, all or nothing: when a write fails, the file is left as
    // it was and false is returned with error() (which names any record that could not be
    // put back).
    bool commit();
    QString error() const { return m_error; }

private:
    struct Entry
    {
        int staffId;
        Week before;
        Week after;
    };
    TimetableSource &m_timetable;
    std::deque<Entry> m_entries; // a deque keeps references to its elements as it grows
    QString m_error;
};

// A slot and a teacher's lesson there in words, for the history: "月1", "2-4 古典 月1 (教員 12)".
QString slotWords(const TimetableSource &timetable, int slot);
QString lessonWords(const TimetableSource &timetable, int staffId, int slot);

// True when the two weeks hold the same codes, labels and fixed flags.
bool sameWeek(const Week &a, const Week &b);

// Exchanges two teachers' lessons of one class: the partner's lesson at targetSlot moves to
// sourceSlot of the partner's week, and the teacher's lesson at sourceSlot moves to
// targetSlot of the teacher's week; the two slots left behind become blank. Codes and labels
// move, the fixed flags stay with their slots. All or nothing; false with *error otherwise.
bool ExchangeLessons(TimetableSource &timetable, int teacherId, int partnerId, int sourceSlot,
                     int targetSlot, QString *error = nullptr);

// Moves a teacher's lesson from one slot to another of the same week (code and label).
bool MoveLesson(TimetableSource &timetable, int teacherId, int fromSlot, int toSlot,
                QString *error = nullptr);

} // namespace soranowa
