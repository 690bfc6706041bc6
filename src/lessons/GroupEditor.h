#pragma once

#include "data/Records.h"

#include <array>
#include <QList>
#include <QString>
#include <QStringList>

namespace soranowa {

class SchoolRecords;
class SlotRules;
class Store;
class TimetableSource;
struct SystemSettings;

// Which groups an editor works on: every group of a grade, or only the "#" groups, which
// special timetables use as events.
enum class GroupScope
{
    All,
    EventsOnly,
};

// The group numbers 1..52 of the scope, in order.
QList<int> groupNumbers(GroupScope scope);

// One parallel lesson of a group as the editor shows it.
struct GroupLesson
{
    int teacherId = 0; // staff number
    QString subject;
    int room = 0; // 0 = none
};

// A group as the editor holds it until it is stored.
struct GroupDraft
{
    int grade = 0;
    int number = 0;                 // 1..52
    std::array<bool, 13> classes{}; // [1..12]
    QString name;
    QString memo;
    int periods = 0;
    bool consecutive = false;
    int colorIndex = 0;
    std::array<int, 10> placeDay{};    // 0..5 = 月..土, -1 none
    std::array<int, 10> placePeriod{}; // 0..7 = periods 1..8, -1 none
    QList<GroupLesson> lessons;

    QString code() const;
    int record() const;
    bool valid() const { return record() >= 1 && record() <= 156; }
};

// A row of the list of all groups: the cells of the list grid.
struct GroupListRow
{
    int grade = 0;
    int number = 0;
    QStringList cells; // 群, 名称, 単位, 対象クラス, then per lesson "subject\nname\nroom"
};

// The group editor's rules: a group read and stored together with the group entry of each of
// its teachers, its placement into a timetable (コマ入れ) and removal from it, deletion, the
// repair pass, and the list of all groups. The timetable is the one the caller passes, so the
// special-timetable events use the same rules.
class GroupEditor
{
public:
    explicit GroupEditor(SchoolRecords &records);

    // TenkaiDisp: the group as stored.
    GroupDraft load(int grade, int number) const;

    // What store() would refuse: unknown teacher, more than 15 lessons, a subject, name or
    // memo the file cannot hold, a teacher with no free entry for the group. Empty when fine.
    QString check(const GroupDraft &draft) const;

    // TenkaiSave: writes the group and makes the group entry of every teacher match it (a
    // teacher taken out of the group loses the entry, and the group's periods in that
    // teacher's week of `timetable`). All or nothing; false with *error.
    bool store(const GroupDraft &draft, TimetableSource *timetable, QString *error = nullptr);

    // An event's teacher without a subject takes the event's name as the subject, cut to what
    // the subject field holds.
    static void nameUnnamedLessons(GroupDraft &draft);

    // The slotList the stored group's lessons are fixed at, or a message of the editor when a
    // lesson has no day or period, there is no lesson, or no class is ticked.
    static QList<int> fixedSlots(const GroupDraft &draft, QString *message);

    // KomaIn over `slotList`: every teacher of the stored group gets the group in every slot,
    // after KomaCheck found no conflict in any of them. On a conflict nothing is written and
    // *message names the slot (with `slotCaption`), the teacher and what is there.
    bool placeInto(const SlotRules &rules, TimetableSource &timetable, int grade, int number,
                   const QList<int> &slotList, QString *message);
    // KomaOut: every slot of `timetable` holding the group's code is emptied (fixed flags
    // stay). Returns the number of slotList emptied, -1 on a failed write.
    int takeOut(TimetableSource &timetable, const QString &code, QString *error = nullptr);
    // Takes the group out and places it into `slotList`; when refused, the timetable is put
    // back as it was and *message says why.
    bool replaceInto(const SlotRules &rules, TimetableSource &timetable, int grade, int number,
                     const QList<int> &slotList, QString *message);
    // コマ入れ of the editor: take out, then place at the fixed slotList of the stored group.
    bool komaIre(const SlotRules &rules, TimetableSource &timetable, int grade, int number,
                 QString *message);

    // DataDell: the group's lessons, classes, name, memo and placements are emptied, every
    // teacher loses the group's entry, and the group leaves `timetable` (when given).
    bool remove(int grade, int number, TimetableSource *timetable, QString *error = nullptr);
    // mnuRemake: grade and letter from the record number, class flags 0/1, subjects cut.
    bool repairAll(QString *error = nullptr);
    // mnuwrite: every group of the grade (in the scope) stored again, rebuilding the teachers'
    // group entries. Stops at the first group that cannot be stored (*error).
    bool rewriteTeachers(int grade, GroupScope scope, QString *error = nullptr);

    // The list of tab 1: groups with a weekly count above 0 of the grades (0 = all three).
    QList<GroupListRow> list(int grade, GroupScope scope) const;
    static QStringList listHeadings();

    // Position of the text "1限" etc.; caption of a slot "月1限".
    QString slotCaption(const TimetableSource &timetable, int slot) const;

private:
    SchoolRecords &m_records;
};

} // namespace soranowa
