/*
 * Blanks the slots a mode selects in timetable weeks and commits them through one WeekTransaction.
 * clears picks the slots for a mode, and clearWeek blanks them in the transaction's copy of a
 * week. TableClear chooses the weeks: every staff number 1..100 for three of the modes, and only
 * teaching staff for the single-class mode. Nothing reaches the timetable until commit.
 */
#include "board/TableClear.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "board/WeekTransaction.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

bool clears(int mode, const TableSlot &slot)
{
    switch (mode) {
    case ClearAll:
        return true;
    case ClearLessons:
        // This mode keeps any slot whose label contains LHR in any letter case.
        return isLessonCode(slot.code) && !slot.label.toUpper().contains(u"LHR"_s);
    case ClearClosed:
        return slot.code.contains(u'×') && !containsLhr(slot.label);
    case ClearSingleClasses:
        // A group's code has a letter after the hyphen, which reads as class 0.
        return isLessonCode(slot.code) && codeClass(slot.code) > 0 && !containsLhr(slot.label);
    default:
        return false;
    }
}

void clearWeek(WeekTransaction &tx, int staffId, int mode)
{
    Week &week = tx.week(staffId);
    for (TableSlot &slot : week.slot) {
        if (clears(mode, slot))
            slot = {QString(), QString(), u"0"_s};
    }
}

// Every week or none: a failed write puts back the weeks already cleared.
bool commit(WeekTransaction &tx, QString *error)
{
    if (tx.commit())
        return true;
    if (error)
        *error = tx.error();
    return false;
}

} // namespace

QString tableClearCaption(int mode)
{
    switch (mode) {
    case ClearAll:
        return u"全データ初期化"_s;
    case ClearLessons:
        return u"全授業の初期化"_s;
    case ClearClosed:
        return u"禁止時間の初期化"_s;
    case ClearSingleClasses:
        return u"単独授業の初期化(時間講師を除く)"_s;
    default:
        return {};
    }
}

bool TableClear(const SchoolRecords &school, TimetableSource &timetable, int mode, QString *error)
{
    // Modes are the four consecutive values 0..3; anything else fails before any week is touched.
    if (mode < ClearAll || mode > ClearSingleClasses) {
        if (error)
            *error = u"初期化の種類 %1 はありません。"_s.arg(mode);
        return false;
    }
    WeekTransaction tx(timetable);
    // These modes go straight over staff numbers 1..100, whether or not a staff record uses the
    // number.
    if (mode != ClearSingleClasses) {
        for (int n = 1; n <= 100; ++n)
            clearWeek(tx, n, mode);
        return commit(tx, error);
    }
    for (int r = 1; r <= 100; ++r) {
        // The single-class mode goes by Master.Dat record and clears the week stored under that
        // record's staff number.
        const int id = school.Id(r);
        // Part-time lecturers (job code 8) and other non-teaching staff keep everything.
        if (id < 1 || school.master(r).jobCode > 7)
            continue;
        clearWeek(tx, id, mode);
    }
    return commit(tx, error);
}

} // namespace soranowa
