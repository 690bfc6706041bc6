#pragma once

#include "data/Records.h"

#include <QList>
#include <QString>

namespace soranowa {

class Store;
struct SystemSettings;

// The rules of the lesson card: one teacher's 20 entries edited cell by cell, sorted, aligned,
// and the bulk commands over the teachers of a subject area. Group entries are kept in step by
// the group editor and are read-only here. Nothing here looks at data protection: the screen
// does not call the changing functions while editing is disabled.
class LessonCard
{
public:
    // Grid columns of the card.
    enum Column
    {
        ColNo = 0,
        ColClass = 1,
        ColSubject = 2,
        ColCredits = 3,
        ColRoom = 4,
        ColRoomName = 5,
        ColConsecutive = 6,
    };
    // What mnuKoma clears.
    enum ClearKind
    {
        ClearAllEntries = 0,
        ClearSingleClass = 1,
        ClearGroups = 2,
    };

    LessonCard(Store &store, const SystemSettings &settings);

    // Master.Dat records listed for a subject area (0 = every area): staff number set and a
    // subject area above 0, in record order.
    QList<int> teachersOf(int kyouka) const;

    // The cell texts of entry `index` (0..19) as the card shows them, by column.
    QString cellText(const TantouEntry &e, int column, int row) const;
    // Sum of the credits 1..10 of the teacher's entries.
    static int totalCredits(const MasterRec &rec);

    // Stores a typed cell into entry `index` of the teacher (DataSave). The text is narrowed
    // and upper-cased first; *shown gets the text the cell shows afterwards. Refused with
    // *error (nothing written) for a group row and for a code or subject the file cannot hold.
    bool setCell(int record, int index, int column, const QString &text, QString *shown = nullptr,
                 QString *error = nullptr);

    // Sorts the leading run of filled entries (class code set) by the given columns, left to
    // right: as numbers when both cells read as numbers, else as text. Whole entries move.
    bool sortEntries(int record, const QList<int> &keyColumns, bool ascending,
                     QString *error = nullptr);
    // Moves every filled entry to the front in its order (整列).
    bool alignEntries(int record, QString *error = nullptr);
    // Writes all 20 entries in the given order (the grid after a row move).
    bool setEntries(int record, const std::array<TantouEntry, 20> &entries,
                    QString *error = nullptr);
    // The teacher's card memo. Refused when the file cannot hold it.
    bool setMemo(int record, const QString &memo, QString *error = nullptr);

    // Clearing lesson data of every teacher of the subject area (0 = all). Returns the number
    // of entries emptied, -1 on a failed write (*error).
    int clearLessons(int kyouka, ClearKind kind, QString *error = nullptr);
    // Home-room codes for the single-class entries of the subject area's teachers (0 = all,
    // records 1..TeacherCount). Returns the number of entries changed, -1 on a failed write.
    int writeHomeRooms(int kyouka, QString *error = nullptr);

    // The double-click on a group row: puts the teacher into the group's parallel lessons
    // (or updates the room and subject of the lesson already there). False when the group is
    // full; the group editor is opened all the same.
    bool joinGroup(int record, int index, QString *error = nullptr);

    static bool isGroupRow(const TantouEntry &e);

private:
    bool write(int record, const MasterRec &rec, QString *error);

    Store &m_store;
    const SystemSettings &m_settings;
};

// Room of a typed single-class code: first digit * 100 + the number from the third character
// on; 0 when that is not 1..500.
int roomOfClassCode(const QString &code);

} // namespace soranowa
