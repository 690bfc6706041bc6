#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// What the group correction tells when it has run: how many slots it changed.
QString groupRelabelMessage(int changed);

// Meetings, long homerooms and other named items written into the timetable of chosen staff,
// the search for periods at which they are free, and the two subject-name corrections.
class Meetings
{
public:
    // The positions of the name box: 0 "LHR", 1..20 the duties, 21 "校運", 22 "拡指"; -1 a
    // typed name.
    static constexpr int kLhr = 0;
    static constexpr int kKouun = 21;
    static constexpr int kKakushi = 22;
    static constexpr int kTyped = -1;

    explicit Meetings(SchoolRecords &records);

    // Master.Dat records of every staff member with a staff number, in record order.
    QList<int> staffRecords() const;
    // The names of the name box, in order.
    QStringList itemNames() const;
    // Records ticked when an item of the box is chosen: the homeroom teachers for LHR, the
    // members of a duty, the heads and chiefs for 校運, nobody for 拡指.
    QList<int> presetRecords(int item) const;
    // The homeroom class of a staff member ("1-3"), empty when none.
    QString homeroomClass(int record) const;

    // Periods (weekday character and period, "月 1") at which at most maxBusy of the records
    // have a labelled slot. Empty with *message when no name or nobody is given.
    QStringList freePeriods(const TimetableSource &timetable, const QString &name,
                            const QList<int> &records, int maxBusy, QString *message) const;

    // Writes the item into `slot` for the ticked records: LHR puts each homeroom teacher's
    // class with "LHR" and closes the period of every other listed member; another item
    // closes the period of the ticked members with the item's name. Refused as a whole
    // (*message) when a ticked member's period is already labelled, when the name is empty or
    // cannot be stored, or when nobody is ticked.
    bool write(TimetableSource &timetable, const QString &name, bool isLhr, int slot,
               const QList<int> &ticked, QString *message);

    // Removes the item: at `slot` (for LHR every slot there; for a list item where the label
    // is the name; a typed name nothing), or, with slot 0, every slot labelled with the name.
    // Returns the number of slots emptied, -1 on a failed write.
    int remove(TimetableSource &timetable, const QString &name, int item, int slot,
               QString *error = nullptr);

    // One corrected slot of KomaRemake.
    struct Rename
    {
        int day = 0;
        int period = 0;
        QString teacher;
        QString classCode;
        QString oldName; // the label followed by "/////", cut to 5 columns
        QString newName;
    };
    // KomaRemake: single-class slot labels taken from the teacher's one entry for the class.
    QList<Rename> renameSingleClassLabels(TimetableSource &timetable, QString *error = nullptr);
    // TenkaiKamokuRemake: group slot labels taken from the teacher's group entry. Returns the
    // number of slots changed, -1 on a failed write.
    int renameGroupLabels(TimetableSource &timetable, QString *error = nullptr);

private:
    SchoolRecords &m_records;
};

} // namespace soranowa
