/*
 * Checks the school's records before the maker empties anything. It walks staff records 1..100 and
 * then group records 1..156, and appends one message per finding in record order. A finding is a
 * field outside its range, a staff number already used by an earlier record, or a teacher whose
 * assignment counts add up to more than the week's periods. Unused records are skipped: a staff
 * record with number 0, or a group with no periods and no teacher. Nothing is changed.
 */
#include "maker/SchoolCheck.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "data/TextUtil.h"

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Builds one message naming the owner, the field, the value and the inclusive range, e.g. value 12
// with low 0 and high 9.
QString outOfRange(const QString &who, const QString &field, int value, int low, int high)
{
    return who + u": "_s + field + u" "_s + QString::number(value) + u" は "_s +
           QString::number(low) + u"～"_s + QString::number(high) + u" の範囲外です。"_s;
}

} // namespace

QStringList schoolRecordProblems(const SchoolRecords &school, const TimetableSource &timetable)
{
    QStringList problems;
    // The week's periods are summed over every day; five days of 6 and one of 4 give 34, the
    // ceiling for each teacher's total below.
    int weekPeriods = 0;
    for (int d = 1; d <= timetable.dayCount(); ++d)
        weekPeriods += timetable.periodCount(d);

    // Only the first record keeps a staff number, so the second and any later record with that
    // number is reported, and the message names the first holder.
    std::map<int, int> firstRecordOf; // staff number -> first record holding it
    for (int r = 1; r <= 100; ++r) {
        const MasterRec &rec = school.master(r);
        const QString name = CleanStr(rec.name);
        if (rec.id == 0)
            continue;
        const QString who =
            u"教員 "_s + (name.isEmpty() ? u"(レコード "_s + QString::number(r) + u')' : name);
        // A number out of range ends this record's checks, so the map only ever holds numbers
        // 1..100.
        if (rec.id < 1 || rec.id > 100) {
            problems << outOfRange(who, u"職員番号"_s, rec.id, 1, 100);
            continue;
        }
        // emplace does not overwrite: when the number is taken, it->second is the earlier record.
        const auto [it, fresh] = firstRecordOf.emplace(rec.id, r);
        if (!fresh) {
            problems << who + u": 職員番号 "_s + QString::number(rec.id) + u" は "_s +
                            CleanStr(school.master(it->second).name) + u" と重複しています。"_s;
        }
        int total = 0;
        for (const TantouEntry &e : rec.assign) {
            const QString code = CleanStr(e.classCode);
            // An assignment with an empty class code is an unused entry and counts for nothing.
            if (code.isEmpty())
                continue;
            // A count out of range is reported and left out of the total, so one bad value does
            // not also raise the total message.
            if (e.periods < 0 || e.periods > 9) {
                problems << outOfRange(who + u" の "_s + code + u' ' + CleanStr(e.subject),
                                       u"単位"_s, e.periods, 0, 9);
                continue;
            }
            total += e.periods;
        }
        if (total > weekPeriods) {
            problems << who + u": 担当授業の合計 "_s + QString::number(total) +
                            u" コマが週の時限数 "_s + QString::number(weekPeriods) +
                            u" を超えています。"_s;
        }
    }

    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec &g = school.group(t);
        // A group is checked when it has periods or any teacher other than 0.
        bool used = g.periods != 0;
        for (const int16_t id : g.teacher)
            used = used || id != 0;
        if (!used)
            continue;
        const QString letter = CleanStr(g.letter);
        const QString who =
            u"展開 "_s + QString::number(g.grade) + u'-' + letter +
            (CleanStr(g.groupName).isEmpty() ? QString() : u" ("_s + CleanStr(g.groupName) + u')');
        if (g.periods < 0 || g.periods > 9)
            problems << outOfRange(who, u"時間数"_s, g.periods, 0, 9);
        if (g.grade < 1 || g.grade > 3)
            problems << outOfRange(who, u"学年"_s, g.grade, 1, 3);
        // The teacher and room of member m share an index, and the message numbers members from 1.
        for (std::size_t m = 0; m < g.teacher.size(); ++m) {
            if (g.teacher[m] < 0 || g.teacher[m] > 100)
                problems << outOfRange(who, u"教員 "_s + QString::number(m + 1), g.teacher[m], 0,
                                       100);
            if (g.room[m] < 0 || g.room[m] > 315)
                problems << outOfRange(who, u"教室 "_s + QString::number(m + 1), g.room[m], 0, 315);
        }
        for (std::size_t j = 0; j < g.placeDay.size(); ++j) {
            // Fixed day and fixed period also accept -1 besides 0..5 and 0..7.
            if (g.placeDay[j] < -1 || g.placeDay[j] > 5)
                problems << outOfRange(who, u"固定曜日 "_s + QString::number(j + 1), g.placeDay[j],
                                       -1, 5);
            if (g.placePeriod[j] < -1 || g.placePeriod[j] > 7)
                problems << outOfRange(who, u"固定時限 "_s + QString::number(j + 1),
                                       g.placePeriod[j], -1, 7);
        }
        if (g.consecutive != 0 && g.consecutive != 1)
            problems << outOfRange(who, u"連続"_s, g.consecutive, 0, 1);
    }
    return problems;
}

} // namespace soranowa
