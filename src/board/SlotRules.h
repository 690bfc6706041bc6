#pragma once

#include <QString>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// What is to be placed where. CheckTeacher is a Master.Dat record number; the teacher's
// week is the timetable record of that record's staff number.
struct CheckQuery
{
    QString CheckKoma;    // lesson code; empty = nothing to place
    int CheckTeacher = 0; // Master.Dat record of the teacher whose slot is tested
    int CheckSlot = 0;    // (day - 1) * 8 + period
    int CheckRoom = 0;    // room of a single-class lesson; 0 = none
};

struct CheckAnswer
{
    int CheckResult = 0; // 0 = may be placed, -1 = conflict
    QString CheckText;   // on a conflict: what blocks the slot

    bool isFree() const { return CheckResult == 0; }
    static CheckAnswer conflict(const QString &text) { return {-1, text}; }
};

// May a lesson occupy a slot, given what every other teacher has there? One implementation
// for both timetables: over the regular one these are KomaCheck, TandokuCheck and
// DoujiCheck, over an open special timetable KomaCheck2, TandokuCheck2 and DoujiCheck2.
class SlotRules
{
public:
    SlotRules(const SchoolRecords &school, const TimetableSource &timetable);

    // The teacher's own slot must be free or hold the lesson already; then the lesson is
    // tested against the other teachers by its kind.
    CheckAnswer KomaCheck(const CheckQuery &q) const;
    // A single-class lesson against the other teachers: LHR, the class, the room, groups.
    CheckAnswer TandokuCheck(const CheckQuery &q) const;
    // A group lesson against the other teachers: its classes, rooms and teachers.
    CheckAnswer DoujiCheck(const CheckQuery &q) const;

    const SchoolRecords &school() const { return m_school; }
    const TimetableSource &timetable() const { return m_timetable; }

private:
    const SchoolRecords &m_school;
    const TimetableSource &m_timetable;
};

} // namespace soranowa
