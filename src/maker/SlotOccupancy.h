#pragma once

#include "board/LessonCodes.h"

#include <QHash>
#include <QString>

#include <array>
#include <bitset>
#include <vector>

namespace soranowa {

class SchoolRecords;
class MakerTimetable;
struct TableSlot;

// Who holds what in every period, as integers, kept up to date as the maker writes weeks:
// answers the placement test (KomaCheck with TandokuCheck or DoujiCheck) without reading a
// hundred slots and comparing their texts for every try. It gives the same answers as the
// slot rules; a test holds the two side by side on random timetables.
class SlotOccupancy
{
public:
    SlotOccupancy(const SchoolRecords &school, const MakerTimetable &timetable);

    // Everybody's week again, and the school's records (before a step).
    void rebuild();
    // One teacher's week changed: every period, or those set in `changed` (0..48).
    void update(int staffId, const std::bitset<49> *changed = nullptr);

    // KomaCheck(code, record, slot, room).isFree().
    bool isFree(const QString &code, int record, int slot, int room) const;

private:
    // A lesson of a teacher with a staff record, in one period.
    struct Cell
    {
        int staffId = 0;
        int record = 0;              // IdIndex(staffId)
        int codeId = -1;             // the code, interned
        bool single = false;         // a single-class code
        bool groupKind = false;      // a group code
        int group = 0;               // TenkaiNo of the code
        int grade = 0;               // codeGrade
        int classNumber = 0;         // codeClass of a single-class code
        char16_t front = 0;          // first character of the code
        std::vector<int> roomsNamed; // rooms of the teacher's assignments of this code and label
        std::vector<int> roomsAll;   // rooms (> 0) of every assignment of this code
    };

    // What a cell was made from: a period whose code, label and staff record are as they
    // were keeps its cell.
    struct Seen
    {
        QString code;
        QString label;
        int record = 0;
        bool known = false;
    };

    // What a placement test needs of the code it is asked about. The steps ask about one
    // lesson's code in many periods in a row: the last one asked is kept, so that the code is
    // cleaned, read and looked up once for them all.
    struct Asked
    {
        QString code; // as the caller gave it
        QString koma; // cleaned
        CodeKind kind = CodeKind::Blank;
        int id = -2; // interned, -2 when no period holds it
        int group = 0;
        int grade = 0;
        int classNumber = 0;
        char16_t front = 0;
    };
    const Asked &asked(const QString &code) const;
    int internCode(const QString &code);
    void removeAt(int staffId, int s);
    void addAt(int staffId, int record, int s, const TableSlot &slot);
    bool singleFree(const Asked &lesson, int record, int slot, int room) const;
    bool groupFree(const Asked &lesson, int record, int slot) const;

    const SchoolRecords &m_school;
    const MakerTimetable &m_timetable;
    QHash<QString, int> m_codes;
    mutable Asked m_asked;
    mutable bool m_askedValid = false;
    std::array<std::vector<Cell>, 49> m_cells;       // by slot
    std::array<int, 49> m_lhr{};                     // teachers with LHR in the label, by slot
    std::array<std::array<bool, 49>, 101> m_lhrOf{}; // [staffId][slot]
    std::array<std::array<Seen, 49>, 101> m_seen;    // [staffId][slot]
};

} // namespace soranowa
