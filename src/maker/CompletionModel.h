#pragma once

#include "data/Records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace soranowa {
class MakerWorkspace;
class PendingWeeks;
class SchoolRecords;
struct StaffMember;
} // namespace soranowa

namespace soranowa::completion {

constexpr int kSlots = 48;

inline int dayOfSlot(int s)
{
    return (s - 1) / 8 + 1;
}

inline int periodOfSlot(int s)
{
    return (s - 1) % 8 + 1;
}

inline int classKey(int grade, int classNumber)
{
    return grade * 100 + classNumber;
}

QString classText(int key);

// Two lessons of a two-lesson subject (kind 1) go two or three days apart, in different
// periods, not both after period 5; those of a two-lesson group (kind 2) at most three days
// apart, on different days.
bool spacingForbids(int kind, int a, int b);

// The fixed periods (1..48) of a group with fixed times, in the order of its record.
std::vector<int> fixedSlotsOf(const TenkaiRec &g);

// Periods (1..48) taken, by teacher, class or room.
using Occupancy = std::map<int, std::array<bool, kSlots + 1>>;

bool busyAt(const Occupancy &taken, int key, int s);

// A lesson of the week to be placed: a single-class assignment or a group, as many times as
// it still needs periods, one period or a consecutive pair at a time.
struct Unit
{
    bool group = false;
    int record = 0; // Master.Dat record of the teacher (single-class assignments)
    int entry = 0;  // assignment 0..19
    int t = 0;      // Tenkai.Dat record (groups)
    QString code;
    int length = 1;  // 2: a consecutive pair
    int count = 0;   // starts to place
    int perDay = 1;  // starts a day at most
    int spacing = 0; // 1: two-lesson subject, 2: two-lesson group
    bool fixedGroup = false;
    std::vector<int> teachers; // staff numbers
    std::vector<int> classes;  // class keys
    std::vector<int> rooms;
    std::vector<std::pair<int, QString>> labels; // what each teacher's slot gets
    std::vector<int> held;                       // immovable periods of the same lesson
    std::set<int> hints;                         // starts it had before
    std::vector<int> forced;                     // fixed starts of a fixed group
    int besideHeld = 0;      // a pair's lesson that stays: the other goes next to it
    std::vector<int> starts; // allowed starts
    std::vector<int> vars;   // variable of each allowed start
    // Per day: literals whose true ones count the unit's lessons that day (a pair's twice).
    std::map<int, std::vector<int>> dayLessons;
    // Per day: a literal true when the unit has a start that day.
    std::map<int, int> dayStart;
};

// The starts (indices into Unit::starts) each unit has in an answer.
using Answer = std::vector<std::vector<std::size_t>>;

// The school read into lessons to place and periods that stay as they are.
class Model
{
public:
    explicit Model(MakerWorkspace &work);

    std::vector<Unit> units;
    // What stays: busy periods of teachers (staff number), classes and rooms, and each
    // teacher's lessons a day that stay.
    Occupancy teacherBusy, classBusy, roomBusy;
    std::map<int, std::array<int, 7>> teacherDayLessons;
    // (staff number, class key) -> days on which the teacher keeps a lesson with the class
    std::map<std::pair<int, int>, std::set<int>> keptClassDays;
    std::array<bool, kSlots + 1> lhr{};
    std::array<bool, kSlots + 1> open{}; // the period exists in the week
    // Teachers' periods the stage may rewrite.
    std::map<int, std::set<int>> movable;
    // Every group with fixed times, placed or not.
    struct FixedTimes
    {
        QString name;
        std::vector<int> times;
        std::vector<int> teachers, classes, rooms;
    };
    std::vector<FixedTimes> fixedGroups;

    QString unitName(const Unit &u) const;
    QString teacherName(int staffId) const;
    QString roomText(int room) const;
    QString slotText(int s) const;

    // Allowed starts of every unit; false with the findings when a count already fails.
    void computeStarts();
    QStringList countFindings() const;
    // Fixed times of groups that fall on what stays of the week (a lesson, closed period or
    // group that stays there): a search would put the group on top of it.
    QStringList blockedFixedTimes() const;

    // Puts the answer into the teachers' weeks: the periods the stage may rewrite are emptied
    // and the answer's lessons written. Counts the lessons placed and those of them in the
    // period they held before.
    struct Placed
    {
        int lessons = 0;
        int kept = 0;
    };
    Placed place(const Answer &chosen, PendingWeeks &weeks) const;
    // The same counts without writing.
    Placed count(const Answer &chosen) const;

private:
    void read();
    void markBusy(int staffId, int s, const TableSlot &slot);
    int entryOf(const StaffMember &staff, const QString &code, const QString &label) const;

    MakerWorkspace &m_work;
    const SchoolRecords &m_school;
};

} // namespace soranowa::completion
