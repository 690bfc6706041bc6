/*
 * Checks measureQuality(), which reads a school's records and regular timetable and counts
 * breaches under five rules: lecturer idle periods, lecturer extra days, runs longer than the
 * limit, a subject on neighbouring days and uneven daily load. Each hand-made case builds a week
 * in a fresh TestSchool and states the figure every rule must give, and total() must be their
 * plain sum. Another test checks which lecturer is reported worst and how breaches become table
 * rows. The last reads limits and weights from a Shift_JIS settings file, keeping the default for
 * each rejected value and naming it.
 */
#include "board/TimetableQuality.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "data/Sjis.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// The figures a hand-made week must give, rule by rule.
struct QualityCase
{
    const char *name;
    std::function<void(TestSchool &)> build; // Monday..Friday, six periods
    // Expected figures in initialiser order: idleTotal(), extraDaysTotal(), the number of long
    // runs, the number of spreads and loadExcessTotal().
    int idle;
    int extraDays;
    int longRuns;
    int spreads;
    int loadExcess;
    // Defaults unless a case gives other limits as its last initialiser.
    QualityLimits limits = {};
};

// Records and timetable are read only after the case has built its week, so every placement
// counts.
QualityFigures measure(TestSchool &school, const QualityLimits &limits)
{
    SchoolRecords records(school.ctx());
    RegularTimetable timetable(school.ctx());
    return measureQuality(records, timetable, limits);
}

// A lecturer's lessons with class 1-1 at the given (day, period)s.
void lecturerAt(TestSchool &school, std::initializer_list<std::pair<int, int>> at)
{
    // Staff 9 gets job(8) and as many 音楽 lessons for 1-1 as positions given, so each lesson has a
    // place.
    school.teacher(9, u"講師"_s).job(8).assign(u"1-1"_s, u"音楽"_s, static_cast<int>(at.size()));
    for (const auto &[day, period] : at)
        school.place(9, day, period, u"1-1"_s);
}

const std::vector<QualityCase> &qualityCases()
{
    static const std::vector<QualityCase> cases = {
        {"lecturer waits two periods between lessons",
         [](TestSchool &s) {
             // Periods 2 and 3 lie empty between Monday's first and fourth periods: 2 idle.
             lecturerAt(s, {{1, 1}, {1, 4}});
         },
         2, 0, 0, 0, 0},
        {"lecturer's idle periods add up over the days",
         [](TestSchool &s) {
             // Monday 1 and 3 leave period 2 empty and Tuesday 2, 3, 4, 6 leave period 5: 1 + 1
             // idle, whatever the order the periods are given in.
             lecturerAt(s, {{1, 1}, {1, 3}, {2, 2}, {2, 6}, {2, 3}, {2, 4}});
         },
         2, 0, 0, 0, 2},
        {"lecturer comes on two days where one would do",
         [](TestSchool &s) {
             // Two lessons on Monday and Thursday would fit in one day: one extra day.
             lecturerAt(s, {{1, 1}, {4, 1}});
         },
         0, 1, 0, 0, 0},
        {"lecturer with more than a day's five lessons needs two days",
         [](TestSchool &s) {
             // Six lessons, three on Monday and three on Tuesday, count no extra day.
             lecturerAt(s, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}});
         },
         0, 0, 0, 0, 0},
        {"lecturer's closed periods leave fewer lessons a day",
         [](TestSchool &s) {
             // Three lessons on days with two open periods each need both days, so no extra day;
             // the three-lesson subject meeting Monday and Tuesday is one spread.
             lecturerAt(s, {{1, 1}, {1, 2}, {2, 1}});
             // Monday and Tuesday keep two open periods each, the other days none: two days
             // are needed.
             for (int p = 3; p <= 6; ++p) {
                 s.closePeriod(9, 1, p);
                 s.closePeriod(9, 2, p);
             }
             for (int d = 3; d <= 5; ++d) {
                 for (int p = 1; p <= 6; ++p)
                     s.closePeriod(9, d, p);
             }
         },
         0, 0, 0, 1, 0},
        {"a meeting between a lecturer's lessons is waiting too",
         [](TestSchool &s) {
             // The meeting fills Monday 2 between the lessons, and that period still counts as 1
             // idle.
             lecturerAt(s, {{1, 1}, {1, 3}});
             s.meeting(9, 1, 2, u"会議"_s);
         },
         1, 0, 0, 0, 0},
        {"five lessons in a row break a limit of four",
         [](TestSchool &s) {
             s.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数学"_s, 5);
             for (int p = 1; p <= 5; ++p)
                 s.place(1, 3, p, u"1-1"_s);
             // Five lessons on Wednesday, none on the other days: 5 more than even.
         },
         0, 0, 1, 0, 5},
        {"an LHR in the run counts as a lesson",
         [](TestSchool &s) {
             s.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数学"_s, 4);
             for (int p = 1; p <= 4; ++p)
                 s.place(1, 2, p, u"1-1"_s);
             // The LHR makes five in a row on Tuesday: one run, and the same load excess of 5 as
             // the Wednesday case.
             s.lhr(1, 2, 5, u"1-1"_s);
         },
         0, 0, 1, 0, 5},
        {"the run limit is a setting",
         [](TestSchool &s) {
             // With these limits the same five Wednesday lessons make no long run, while the load
             // excess stays 5.
             s.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数学"_s, 5);
             for (int p = 1; p <= 5; ++p)
                 s.place(1, 3, p, u"1-1"_s);
         },
         0, 0, 0, 0, 5, QualityLimits{5, 3, 5}},
        {"a two-lesson subject on Monday and Tuesday",
         [](TestSchool &s) {
             // Two lessons on neighbouring days: one spread.
             s.teacher(1).assign(u"1-1"_s, u"世史"_s, 2);
             s.place(1, 1, 2, u"1-1"_s);
             s.place(1, 2, 5, u"1-1"_s);
         },
         0, 0, 0, 1, 0},
        {"a two-lesson subject on Monday and Thursday",
         [](TestSchool &s) {
             // Monday and Thursday are not neighbours: no spread.
             s.teacher(1).assign(u"1-1"_s, u"世史"_s, 2);
             s.place(1, 1, 2, u"1-1"_s);
             s.place(1, 4, 5, u"1-1"_s);
         },
         0, 0, 0, 0, 0},
        {"three lessons Monday to Wednesday are two breaches",
         [](TestSchool &s) {
             // Monday–Tuesday and Tuesday–Wednesday are each a breach: 2 spreads.
             s.teacher(1).assign(u"2-3"_s, u"古典"_s, 3);
             s.place(1, 1, 1, u"2-3"_s);
             s.place(1, 2, 1, u"2-3"_s);
             s.place(1, 3, 1, u"2-3"_s);
         },
         0, 0, 0, 2, 0},
        {"a four-lesson subject may meet on neighbouring days",
         [](TestSchool &s) {
             // Four lessons on four neighbouring days give no spread under the default limits.
             s.teacher(1).assign(u"2-3"_s, u"英語"_s, 4);
             for (int d = 1; d <= 4; ++d)
                 s.place(1, d, 1, u"2-3"_s);
         },
         0, 0, 0, 0, 0},
        {"the subject count is a setting",
         [](TestSchool &s) {
             // Under QualityLimits{4, 2, 5} the three-lesson subject on Monday, Tuesday and
             // Thursday counts no spread, although Monday and Tuesday neighbour.
             s.teacher(1).assign(u"2-3"_s, u"古典"_s, 3);
             s.place(1, 1, 1, u"2-3"_s);
             s.place(1, 2, 1, u"2-3"_s);
             s.place(1, 4, 1, u"2-3"_s);
         },
         0, 0, 0, 0, 0, QualityLimits{4, 2, 5}},
        {"two teachers of one class's subject count together",
         [](TestSchool &s) {
             // One 化学 lesson each from two teachers for 1-2, on Thursday and Friday, counts as one
             // two-lesson subject on neighbouring days: one spread.
             s.teacher(1).assign(u"1-2"_s, u"化学"_s, 1);
             s.teacher(2).assign(u"1-2"_s, u"化学"_s, 1);
             s.place(1, 4, 1, u"1-2"_s);
             s.place(2, 5, 3, u"1-2"_s);
         },
         0, 0, 0, 1, 0},
        {"a two-lesson group on Thursday and Friday",
         [](TestSchool &s) {
             s.teacher(1);
             s.teacher(2);
             // The two-lesson group placed Thursday 1 and Friday 2 counts as one subject on
             // neighbouring days.
             s.group(u"1-A"_s, u"芸術"_s, 2)
                 .classes({1, 2})
                 .lesson(1, u"音楽"_s)
                 .lesson(2, u"美術"_s);
             s.placeGroup(u"1-A"_s, 4, 1);
             s.placeGroup(u"1-A"_s, 5, 2);
         },
         0, 0, 0, 1, 0},
        {"a teacher's lessons spread as evenly as the count allows",
         [](TestSchool &s) {
             // Seven lessons as 2, 2, 1, 1, 1 over the week: no load excess.
             s.teacher(1).assign(u"1-1"_s, u"数学"_s, 7);
             for (const auto &[d, p] :
                  {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 3}, {3, 1}, {4, 2}, {5, 4}})
                 s.place(1, d, p, u"1-1"_s);
         },
         0, 0, 0, 0, 0},
        {"three lessons on Monday and one on each other day",
         [](TestSchool &s) {
             // Seven lessons as 3, 1, 1, 1, 1: a load excess of 1.
             s.teacher(1).assign(u"1-1"_s, u"数学"_s, 7);
             for (const auto &[d, p] :
                  {std::pair{1, 1}, {1, 2}, {1, 4}, {2, 1}, {3, 1}, {4, 2}, {5, 4}})
                 s.place(1, d, p, u"1-1"_s);
         },
         0, 0, 0, 0, 1},
        {"a day closed from first to last period is not a working day",
         [](TestSchool &s) {
             // With Friday closed in full, four working days hold one lesson each: no load excess.
             s.teacher(1).assign(u"1-1"_s, u"数学"_s, 4);
             for (int d = 1; d <= 4; ++d)
                 s.place(1, d, 2, u"1-1"_s);
             for (int p = 1; p <= 6; ++p)
                 s.closePeriod(1, 5, p);
         },
         0, 0, 0, 0, 0},
    };
    return cases;
}

TEST(TimetableQuality, EachRuleCountsTheBreachesOfAHandMadeWeek)
{
    for (const QualityCase &c : qualityCases()) {
        TestSchool school;
        school.settings().TeacherCount = 10;
        c.build(school);
        const QualityFigures f = measure(school, c.limits);
        // The case name goes into each failure message, since one test runs every case.
        EXPECT_EQ(f.idleTotal(), c.idle) << c.name;
        EXPECT_EQ(f.extraDaysTotal(), c.extraDays) << c.name;
        EXPECT_EQ(f.runs.size(), c.longRuns) << c.name;
        EXPECT_EQ(f.spreads.size(), c.spreads) << c.name;
        EXPECT_EQ(f.loadExcessTotal(), c.loadExcess) << c.name;
        // Each breach counts one in total().
        EXPECT_EQ(f.total(), c.idle + c.extraDays + c.longRuns + c.spreads + c.loadExcess)
            << c.name;
    }
}

TEST(TimetableQuality, NamesTheWorstLecturerAndTheBreaches)
{
    TestSchool school;
    school.settings().TeacherCount = 10;
    // 講師甲 waits one period on Monday and 講師乙 three on Tuesday: idleTotal 4, and 乙 is the worst.
    school.teacher(8, u"講師甲"_s).job(8).assign(u"1-1"_s, u"書道"_s, 2);
    school.place(8, 1, 1, u"1-1"_s);
    school.place(8, 1, 3, u"1-1"_s);
    school.teacher(9, u"講師乙"_s).job(8).assign(u"1-2"_s, u"書道"_s, 2);
    school.place(9, 2, 1, u"1-2"_s);
    school.place(9, 2, 5, u"1-2"_s);
    // Five lessons from Wednesday 2 to 6: one run, reported with its day, first period and length.
    school.teacher(1, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 5);
    for (int p = 2; p <= 6; ++p)
        school.place(1, 3, p, u"1-3"_s);

    SchoolRecords records(school.ctx());
    RegularTimetable timetable(school.ctx());
    // No limits given, so the defaults apply, under which a five-lesson run is a breach.
    const QualityFigures f = measureQuality(records, timetable);
    ASSERT_NE(f.worstIdle(), nullptr);
    EXPECT_EQ(f.worstIdle()->name, u"講師乙"_s);
    EXPECT_EQ(f.idleTotal(), 4);
    ASSERT_EQ(f.runs.size(), 1);
    EXPECT_EQ(f.runs[0].name, u"山田"_s);
    EXPECT_EQ(f.runs[0].day, 3);
    EXPECT_EQ(f.runs[0].firstPeriod, 2);
    EXPECT_EQ(f.runs[0].length, 5);
    const QList<QStringList> rows = f.rows(QualityFigures::LongRuns, timetable);
    ASSERT_EQ(rows.size(), 1);
    // A run row holds the name, the day's heading, first and last period joined by a hyphen, and
    // the length: 2 + 5 − 1 = 6.
    EXPECT_EQ(rows[0], (QStringList{u"山田"_s, u"水"_s, u"2-6"_s, u"5"_s}));
    // One row per lecturer with idle periods.
    EXPECT_EQ(f.rows(QualityFigures::LecturerIdle, timetable).size(), 2);
    // For every rule the title is non-empty and each row has as many cells as the headers.
    for (int rule = 0; rule < QualityFigures::RuleCount; ++rule) {
        EXPECT_FALSE(QualityFigures::ruleTitle(rule, f.limits).isEmpty());
        for (const QStringList &row : f.rows(rule, timetable))
            EXPECT_EQ(row.size(), f.headers(rule).size()) << rule;
    }
}

} // namespace

namespace {

TEST(QualitySettings, TakesTheSectionsValuesInRangeAndNamesTheOthers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"settings.ini"_s);
    // The file does not exist yet, so loading gives the default weights.
    EXPECT_EQ(QualitySettings::load(path).weights.lecturerIdle, QualityWeights{}.lecturerIdle);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The settings file is in Shift_JIS, as the office's other programs write it.
    file.write(sjis::encode(u"[最適化]\r\n講師の空き時限=20\r\n元の配置=0\r\n連続の上限=5\r\n"
                            u"科目の連日=x\r\n授業数の偏り=1001\r\n連日を避ける週コマ数=1\r\n"_s));
    file.close();
    // 20, 0 and 5 are taken; 科目の連日=x is not a number, and 1001 and 1 are the other two rejected
    // values, three problems in all.
    const QualitySettings s = QualitySettings::load(path);
    EXPECT_EQ(s.weights.lecturerIdle, 20);
    EXPECT_EQ(s.weights.kept, 0);
    EXPECT_EQ(s.limits.runLimit, 5);
    // Out of range or not a number: the default stays and the value is named.
    EXPECT_EQ(s.weights.subjectSpread, QualityWeights{}.subjectSpread);
    EXPECT_EQ(s.weights.dailyLoad, QualityWeights{}.dailyLoad);
    EXPECT_EQ(s.limits.spreadMaxCount, QualityLimits{}.spreadMaxCount);
    ASSERT_EQ(s.problems.size(), 3);
    // problems[0] is for 科目の連日=x, the first rejected line in the file, given with its section and
    // key=value as written.
    EXPECT_TRUE(s.problems[0].startsWith(u"[最適化] 科目の連日=x"_s))
        << s.problems[0].toStdString();
}

} // namespace
