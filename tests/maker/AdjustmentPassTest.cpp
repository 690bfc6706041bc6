// The adjustment pass: free periods of the classes, and the three ways of fitting a lesson.

#include "MakerTestUtil.h"

#include "maker/AdjustmentPass.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

class Adjustment : public testing::Test
{
protected:
    Adjustment()
    {
        school.teacher(1, u"本人"_s)
            .assign(u"1-1"_s, u"数学"_s, 3, 101)
            .assign(u"1-1"_s, u"理科"_s, 2, 101)
            .assign(u"1-2"_s, u"数学"_s, 3, 102);
        school.teacher(2, u"相手"_s)
            .assign(u"1-1"_s, u"英語"_s, 4, 101)
            .assign(u"1-2"_s, u"英語"_s, 4, 102);
        school.teacher(3, u"第三"_s).assign(u"1-2"_s, u"化学"_s, 2, 5);
    }

    // A failure row of teacher 1 for class 1-1, given its day and period.
    void listLesson(const QString &subject, int day, int period, int room = 101)
    {
        FailureRow row;
        row.record = school.recordOf(1);
        row.no = static_cast<int>(work().state().failures.size()) + 1;
        row.teacher = u"本人"_s;
        row.classCode = u"1-1"_s;
        row.room = room;
        row.subject = subject;
        row.day = day;
        row.period = period;
        work().state().failures.append(row);
    }

    MakerWorkspace &work()
    {
        if (!m_work)
            m_work = std::make_unique<MakerWorkspace>(school.ctx(), answers);
        return *m_work;
    }
    const FailureRow &row(int i) { return work().state().failures.at(i); }
    // One round; the workspace keeps the timetable in memory, so it is written for the checks.
    void adjust()
    {
        AdjustmentPass(work()).KomaChousei();
        work().flushTimetable();
    }

    TestSchool school;
    ScriptedAnswers answers;

private:
    std::unique_ptr<MakerWorkspace> m_work;
};

TEST_F(Adjustment, NullDispHandsOutTheClassesFreePeriodsInOrder)
{
    school.periods({2, 1, 0, 0, 0, 0});
    school.place(2, 1, 1, u"1-1"_s);
    listLesson(u"数学"_s, 0, 0);
    listLesson(u"数学"_s, 0, 0);
    listLesson(u"理科"_s, 0, 0);
    AdjustmentPass(work()).NullDisp();
    EXPECT_EQ(std::make_pair(row(0).day, row(0).period), std::make_pair(1, 2));
    EXPECT_EQ(std::make_pair(row(1).day, row(1).period), std::make_pair(2, 1));
    // More lessons than free periods: the last row gets none and stays unplaced.
    EXPECT_EQ(std::make_pair(row(2).day, row(2).period), std::make_pair(0, 0));
    adjust();
    EXPECT_TRUE(row(2).result.isEmpty());
    EXPECT_FALSE(row(2).hidden);
}

TEST_F(Adjustment, ClosedPeriodTakesAColleaguesLessonOfTheClass)
{
    school.closePeriod(1, 1, 1);
    school.place(2, 2, 3, u"1-1"_s);
    listLesson(u"数学"_s, 1, 1);
    adjust();
    EXPECT_EQ(row(0).result, u"ooo"_s);
    EXPECT_TRUE(row(0).hidden);
    EXPECT_EQ(school.slot(2, 1, 1).code, u"1-1"_s);
    EXPECT_TRUE(school.slot(2, 2, 3).isEmpty());
    EXPECT_EQ(school.slot(1, 2, 3).label, u"数学"_s);
    EXPECT_EQ(school.slot(1, 1, 1).code, u"×"_s);
    EXPECT_EQ(work().state().NokoriKoma, 0);
}

TEST_F(Adjustment, ClosedPeriodNeverMovesAHomeroomOrDoubleBooksARoom)
{
    school.closePeriod(1, 1, 1);
    school.lhr(2, 2, 3, u"1-1"_s);
    school.place(2, 4, 2, u"1-1"_s);
    // Room 5 is taken on Thursday 2 by another class.
    school.place(3, 4, 2, u"1-2"_s);
    listLesson(u"理科"_s, 1, 1, 5);
    adjust();
    EXPECT_EQ(row(0).result, u"xxx"_s);
    EXPECT_FALSE(row(0).hidden);
    EXPECT_EQ(work().state().NokoriKoma, 1);
    EXPECT_EQ(school.slot(2, 2, 3).label, u"LHR"_s);
    EXPECT_EQ(school.slot(2, 4, 2).code, u"1-1"_s);
    EXPECT_TRUE(school.slot(1, 4, 2).isEmpty());
}

TEST_F(Adjustment, FreePeriodMovesTheClassesOtherLessonOfTheDay)
{
    // Teacher 1 has class 1-1 (理科) on Monday 1 already; the listed 数学 goes to Monday 2.
    school.place(1, 1, 1, u"1-1"_s, u"理科"_s);
    school.place(2, 2, 3, u"1-1"_s);
    listLesson(u"数学"_s, 1, 2);
    adjust();
    EXPECT_EQ(row(0).result, u"oo"_s);
    EXPECT_EQ(school.slot(2, 1, 1).code, u"1-1"_s);
    // The lesson that moved keeps its subject.
    EXPECT_EQ(school.slot(1, 2, 3).label, u"理科"_s);
    EXPECT_EQ(school.slot(1, 1, 2).label, u"数学"_s);
    EXPECT_TRUE(school.slot(1, 1, 1).isEmpty());
}

TEST_F(Adjustment, FreePeriodWithoutAnExchangeIsTakenAnyway)
{
    school.place(1, 1, 1, u"1-1"_s, u"理科"_s);
    listLesson(u"数学"_s, 1, 2);
    adjust();
    EXPECT_EQ(row(0).result, u"oo-"_s);
    EXPECT_TRUE(row(0).hidden);
    // The lesson that could not move is counted although the row is placed.
    EXPECT_EQ(work().state().NokoriKoma, 1);
    EXPECT_EQ(school.slot(1, 1, 2).label, u"数学"_s);
    EXPECT_EQ(school.slot(1, 1, 1).label, u"理科"_s);
}

TEST_F(Adjustment, AMeetingIsNeverWrittenOver)
{
    school.meeting(1, 1, 2, u"会議"_s);
    listLesson(u"数学"_s, 1, 2);
    adjust();
    EXPECT_EQ(row(0).result, u"xxx"_s);
    EXPECT_EQ(school.slot(1, 1, 2).label, u"会議"_s);
}

TEST_F(Adjustment, BusyPeriodMovesTheOtherClassAway)
{
    school.place(1, 1, 1, u"1-2"_s);
    school.place(2, 2, 3, u"1-2"_s);
    listLesson(u"数学"_s, 1, 1);
    adjust();
    EXPECT_EQ(row(0).result, u"o"_s);
    EXPECT_EQ(school.slot(2, 1, 1).code, u"1-2"_s);
    EXPECT_EQ(school.slot(1, 2, 3).code, u"1-2"_s);
    EXPECT_EQ(school.slot(1, 1, 1).code, u"1-1"_s);
    EXPECT_EQ(school.slot(1, 1, 1).label, u"数学"_s);
}

TEST_F(Adjustment, TheCandidateOnTheLightestDayComesFirst)
{
    school.teacher(4).assign(u"1-2"_s, u"英語"_s, 4, 102);
    school.place(1, 1, 1, u"1-2"_s);
    school.place(1, 2, 1, u"1-2"_s);
    school.place(1, 2, 2, u"1-2"_s, u"数学"_s);
    // Tuesday (2 lessons of teacher 1) comes before Thursday (none) in day order, but
    // List4 puts the lighter day first.
    school.place(2, 2, 5, u"1-2"_s);
    school.place(4, 4, 5, u"1-2"_s);
    listLesson(u"数学"_s, 1, 1);
    adjust();
    EXPECT_EQ(row(0).result, u"o"_s);
    EXPECT_EQ(school.slot(4, 1, 1).code, u"1-2"_s);
    EXPECT_EQ(school.slot(2, 2, 5).code, u"1-2"_s);
}

TEST_F(Adjustment, NoCandidateAtLevelFourEndsTheRound)
{
    school.place(1, 1, 1, u"1-2"_s);
    school.place(1, 1, 3, u"1-2"_s);
    listLesson(u"数学"_s, 1, 1);
    listLesson(u"数学"_s, 1, 3);
    work().state().SearchLevel = 3;
    adjust();
    EXPECT_EQ(work().state().SearchLevel, 4);
    EXPECT_EQ(row(0).result, u"x"_s);
    EXPECT_TRUE(row(1).result.isEmpty());
    EXPECT_EQ(work().state().NokoriKoma, 1);
}

} // namespace
