#pragma once

#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "maker/ClassVacancies.h"
#include "maker/MakerInteraction.h"
#include "maker/MakerOptions.h"
#include "maker/MakerProgress.h"
#include "maker/MakerRandom.h"
#include "maker/MakerState.h"
#include "maker/MakerTimetable.h"
#include "maker/SlotOccupancy.h"

#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace soranowa {

class AppContext;

// A write to Table.Dat failed: the running step ends and the user is told.
struct MakerWriteError
{
    QString message;
};

// One maker screen's worth of engine: the open school, the timetable it writes, the
// personal timetable and class vacancies it drives, the options, the random source, the
// state kept between commands, and the vocabulary every step shares (random draws, the
// placement test, group codes, the stop flag, progress).
class MakerWorkspace
{
public:
    MakerWorkspace(AppContext &ctx, MakerInteraction &ask, MakerProgress *progress = nullptr);
    ~MakerWorkspace();
    MakerWorkspace(const MakerWorkspace &) = delete;
    MakerWorkspace &operator=(const MakerWorkspace &) = delete;

    AppContext &context() const { return m_ctx; }
    SchoolRecords &school() { return m_school; }
    const SchoolRecords &school() const { return m_school; }
    // The timetable the steps work on, in memory; see MakerTimetable.
    MakerTimetable &timetable() { return m_timetable; }
    const MakerTimetable &timetable() const { return m_timetable; }
    // Reads the timetable from the file again (before a step) and writes what changed (after
    // it); flushing throws MakerWriteError when the file could not be written.
    void reloadTimetable() { m_timetable.reload(); }
    void flushTimetable();
    const SlotRules &rules() const { return m_rules; }
    PersonalTimetable &personal() { return m_personal; }
    ClassVacancies &vacancies() { return *m_vacancies; }
    // Replaces how the adjustment pass learns the classes' free periods.
    void setVacancies(std::unique_ptr<ClassVacancies> vacancies);
    MakerInteraction &ask() { return m_ask; }
    MakerProgress &progress() { return *m_progress; }
    MakerOptions &options() { return m_options; }
    MakerRandom &random() { return m_random; }
    void setRandom(const MakerRandom &random) { m_random = random; }
    MakerState &state() { return m_state; }
    const MakerState &state() const { return m_state; }

    // ---- Stop flag: set from any thread, tested where the steps test StopFlag ----
    void requestStop() { m_stop.store(true); }
    void clearStop() { m_stop.store(false); }
    bool StopFlag() const { return m_stop.load(); }

    // ---- What the screen shows ----
    void setLabel1(int number);
    void setLabel2(const QString &text);
    void setLabel6(const QString &text);
    void clearList1();
    void addList1(const QString &line);
    void failuresChanged();
    void showTeacher(int staffId);
    // A message box with an OK button.
    void inform(const QString &text);
    // An OK/Cancel question with Cancel preselected; true for OK.
    bool confirm(const QString &text);
    void markTableChanged();

    // ---- Groups ----
    // Which groups a part-time lecturer teaches in (KoushiTenkai).
    void KoushiTenkaiBuild();
    bool isLecturerGroup(int t) const;
    // FixFlag(t) := 1 for every group with a fixed first lesson; lecturer groups only, all of
    // them, or all but the lecturer groups.
    enum class FixKind
    {
        LecturerGroups,
        AllGroups,
        OtherGroups
    };
    void rebuildFixFlag(FixKind kind);
    // The group's code from its grade and letter; empty when the record does not describe
    // itself (the code would name another record), which keeps garbage out of the timetable.
    QString groupCode(int t) const;
    // A group's teacher entry that the steps test and write: a staff number with a staff
    // record. Others are passed over.
    bool usableTeacher(int staffId) const;
    // The placement test for every usable teacher of the group at a slot.
    bool groupFits(int t, const QString &code, int slot) const;
    // Writes the group's code and each teacher's subject into the slot of every teacher.
    void writeGroup(int t, const QString &code, int slot);
    // Places the chosen groups of grade 3, then 2, then 1, in record order, each with a code:
    // place(t, code) puts one group in and says whether it could; a placed group is listed.
    // Stops at the first group that could not be placed and returns false.
    bool placeGroupsTopGradeFirst(const std::function<bool(int t)> &chosen,
                                  const std::function<bool(int t, const QString &code)> &place);
    // True when every usable teacher of the group, with the group's lesson put into the slots
    // of a copy of the week, still passes the rule (a load rule over that week).
    bool groupTeachersPass(int t, const QString &code, std::initializer_list<int> atSlots,
                           const std::function<bool(const Week &)> &rule) const;

    // ---- The week and the draws ----
    int periodCount(int day) const;
    // Random day 1..7 (7 never has periods).
    int drawDay();
    // Random period 1..PeriodCount(day); the day must have periods.
    int drawPeriod(int day);
    // The weighted day draw: the digit string of the days by their free periods.
    QString weightedDayDigits(const Week &week) const;
    // A day from the digit string; 0 when it is empty (no free period at all).
    int drawWeightedDay(const QString &digits);

    // A slot a lesson could take, with its chance relative to the others.
    struct SlotChoice
    {
        int slot = 0;
        double weight = 0;
    };
    // One of the choices, drawn with a probability proportional to its weight, from one
    // random number: the same distribution as drawing until a try passes, without a limit
    // on the tries. 0 when there is no choice.
    int drawAmong(const std::vector<SlotChoice> &choices);
    // The chance of a day of the plain draw (1..7, a day without periods drawn again) and of
    // a period of the day: the same for every period of every day with periods.
    double plainWeight(int day) const;
    // The chance of each day of the weighted day draw, by its free periods (see above).
    std::array<int, 7> weightedDayFree(const Week &week) const;

    // May the lesson go into the slot of the teacher (Master.Dat record)?
    bool placementTest(const QString &code, int record, int slot, int room = 0) const;
    // What keeps the lesson out of the teacher's slot, for a message: the teacher's own
    // period, or what the placement test names with the teachers who hold it; empty when
    // nothing does.
    QString blockedBy(const QString &code, int record, int slot, int room = 0) const;
    // A day's heading and a period: 月3.
    QString periodText(int day, int period) const;

    Week week(int staffId) const { return m_timetable.week(staffId); }
    const Week &weekRef(int staffId) const { return m_timetable.weekRef(staffId); }
    // Writes the week at once; throws MakerWriteError when the file could not be written.
    void writeWeek(int staffId, const Week &week);
    // Writes a consecutive pair at slot and slot + 1 into the week and the week to the file;
    // the pair is marked fixed, by which step 4 keeps it.
    void writePair(int staffId, Week week, int slot, const QString &code, const QString &label);
    // Empties the slot: no code, no label, not fixed.
    static void emptySlot(TableSlot &slot);
    // Empties every slot of the teacher's week that pick() chooses and writes the week when
    // anything changed.
    void emptySlots(int staffId, const std::function<bool(const TableSlot &)> &pick);

private:
    // The occupancy follows every change of the timetable in memory.
    void keepOccupancy();

    AppContext &m_ctx;
    MakerInteraction &m_ask;
    MakerProgress m_silent;
    MakerProgress *m_progress;
    SchoolRecords m_school;
    RegularTimetable m_file;
    MakerTimetable m_timetable;
    SlotOccupancy m_occupancy;
    SlotRules m_rules;
    PersonalTimetable m_personal;
    std::unique_ptr<ClassVacancies> m_vacancies;
    MakerOptions m_options;
    MakerRandom m_random;
    MakerState m_state;
    std::atomic<bool> m_stop{false};
};

// Right-aligned in width characters; a wider number keeps its last digits.
QString rightNumber(int n, int width);
// The number in characters from..from+width-1 (1-based) of a work-list item.
int itemNumber(const QString &item, int from, int width);
// True when day is one of days[1..upTo] (the days a lesson already has in the week being built).
bool dayAmong(const std::vector<int> &days, int upTo, int day);

} // namespace soranowa
