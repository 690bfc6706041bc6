/*
 * Checks the move search of the personal timetable. From 山田's lesson on Tuesday 2 it lists periods
 * where a partner who teaches the same class could swap with him, and tests which rules drop a
 * candidate at each search level 0 to 4. Every table case builds a fresh school from baseSchool
 * plus its own setup, runs search at all five levels and compares the candidates. A rule that
 * first allows the move at level n keeps the row away below n, and fromLevel(5) means never
 * listed. Later tests cover the source cells the search refuses, the captions of the result and
 * the cell marks it leaves behind.
 */
#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

using Stop = MoveSearchResult::Stop;

// 山田 (7) teaches 1-3 数学 in room 103 on Tuesday period 2. 鈴木 (12) teaches 1-3 英語 in
// the same room on Thursday period 5 and is free on Tuesday period 2: the one candidate.
// Monday..Friday have 6 periods, Saturday none.
void baseSchool(TestSchool &s)
{
    s.teacher(3, u"田中"_s); // record 1: staff and records differ
    // The 1-1 assignment gives 山田 a second class, for the cases where "another class" must not
    // count.
    s.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3, 103).assign(u"1-1"_s, u"数学"_s, 3, 101);
    s.teacher(12, u"鈴木"_s)
        .assign(u"1-3"_s, u"英語"_s, 4, 103)
        .assign(u"1-10"_s, u"英語"_s, 4, 110);
    // 佐藤 teaches 1-3 in room 301, not 103, so a swap with him changes rooms. The room cases place
    // him at Thursday 5 for that.
    s.teacher(20, u"佐藤"_s)
        .assign(u"1-3"_s, u"国語"_s, 4, 301)
        .assign(u"2-5"_s, u"国語"_s, 3, 103);
    s.place(7, 2, 2, u"1-3"_s);
    s.place(12, 4, 5, u"1-3"_s);
}

// Candidates as "木5/12" (day, period, partner's staff number).
QStringList search(TestSchool &s, int level, int day = 2, int period = 2, Stop *stop = nullptr)
{
    // Everything is built anew per call. No state from an earlier level's search carries into the
    // next one, and each reads the school's current files.
    RegularTimetable timetable(s.ctx());
    SchoolRecords records(s.ctx());
    PersonalTimetable model(records, timetable);
    model.listTeachers();
    model.showTeacher(7);
    model.setSearchLevel(level);
    model.setCurrentCell(day, period);
    // The search runs from the current cell at the set level. When nothing runs, stop tells why.
    const MoveSearchResult result = model.KomaSerch();
    if (stop)
        *stop = result.stop;
    QStringList rows;
    for (const MoveCandidate &c : result.rows)
        rows << c.dayChar + QString::number(c.period) + u'/' + QString::number(c.partnerId);
    return rows;
}

// A table case: a name for the trace, a setup applied after baseSchool, and the rows expected at
// each level.
struct Case
{
    const char *what;
    std::function<void(TestSchool &)> setup;
    // Candidates at levels 0..4.
    std::array<QStringList, 5> expected;
};

const QStringList kBase{u"木5/12"_s};
const QStringList kNone{};

// fromLevel(4) gives empty lists at levels 0 to 3 and the rows at level 4, while fromLevel(5)
// leaves all five levels empty.
std::array<QStringList, 5> fromLevel(int first, const QStringList &rows = kBase)
{
    std::array<QStringList, 5> e;
    for (int level = 0; level < 5; ++level)
        e[level] = level >= first ? rows : kNone;
    return e;
}

void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        // A fresh school per case, so setups never stack on one another.
        TestSchool s;
        baseSchool(s);
        c.setup(s);
        for (int level = 0; level < 5; ++level) {
            SCOPED_TRACE(std::string(c.what) + ", LEVEL" + std::to_string(level));
            EXPECT_EQ(search(s, level), c.expected[level]);
        }
    }
}

} // namespace

TEST(KomaSerch, WhoCanBeAPartner)
{
    // Fixed lessons, an LHR, the partner busy or closed at the source time, and the teacher busy
    // or fixed-empty at the target all block at every level. So does a partner teaching another
    // class. A week under staff 99, who is not on the staff, adds no partner. Two targets come
    // back in day order.
    runCases({
        {"the base case", [](TestSchool &) {}, fromLevel(0)},
        {"partner's lesson fixed",
         [](TestSchool &s) { s.place(12, 4, 5, u"1-3"_s, u"英語"_s, true); }, fromLevel(5)},
        {"partner's period is the class's LHR", [](TestSchool &s) { s.lhr(12, 4, 5, u"1-3"_s); },
         fromLevel(5)},
        {"partner busy at the source time", [](TestSchool &s) { s.meeting(12, 2, 2, u"会議"_s); },
         fromLevel(5)},
        {"partner closed at the source time", [](TestSchool &s) { s.closePeriod(12, 2, 2); },
         fromLevel(5)},
        {"teacher busy at the target", [](TestSchool &s) { s.meeting(7, 4, 5, u"会議"_s); },
         fromLevel(5)},
        {"teacher's target only looks free: fixed and empty",
         [](TestSchool &s) { s.place(7, 4, 5, {}, {}, true); }, fromLevel(5)},
        {"partner teaches 1-10, not 1-3", [](TestSchool &s) { s.place(12, 4, 5, u"1-10"_s); },
         fromLevel(5)},
        {"a week without staff is no partner",
         [](TestSchool &s) { s.place(99, 3, 1, u"1-3"_s, u"英語"_s); }, fromLevel(0)},
        {"two targets, in day and period order", [](TestSchool &s) { s.place(12, 1, 6, u"1-3"_s); },
         fromLevel(0, {u"月6/12"_s, u"木5/12"_s})},
    });
}

TEST(KomaSerch, PartnerRules)
{
    // These rules look at 鈴木's Tuesday, which gains the moved-in lesson at period 2. Teaching 1-3
    // twice that day passes only from level 4. A run of three passes from level 1, a run of four
    // from level 2, and five busy periods of six from level 3. Four of six is fine at every level.
    // An LHR or another class does not make the class twice, and closed periods without a label
    // are not busy.
    runCases({
        {"partner already teaches the class on the source day",
         [](TestSchool &s) { s.place(12, 2, 5, u"1-3"_s, u"英語"_s, true); }, fromLevel(4)},
        {"... but that is the class's LHR", [](TestSchool &s) { s.lhr(12, 2, 5, u"1-3"_s); },
         fromLevel(0)},
        {"... 1-10 is another class", [](TestSchool &s) { s.place(12, 2, 5, u"1-10"_s); },
         fromLevel(0)},
        {"three in a row at periods 1-3",
         [](TestSchool &s) {
             // With the swap 鈴木 gains period 2, which makes 1, 2 and 3 a run of three.
             s.meeting(12, 2, 1, u"会議"_s);
             s.meeting(12, 2, 3, u"会議"_s);
         },
         fromLevel(1)},
        {"three in a row at periods 2-4",
         [](TestSchool &s) {
             // Periods 2, 3 and 4 become the run once period 2 is filled.
             s.meeting(12, 2, 3, u"会議"_s);
             s.meeting(12, 2, 4, u"会議"_s);
         },
         fromLevel(1)},
        {"four in a row",
         [](TestSchool &s) {
             // Busy at 1 to 4 after the swap: four in a row, so the row is listed only from level
             // 2.
             s.meeting(12, 2, 1, u"会議"_s);
             s.meeting(12, 2, 3, u"会議"_s);
             s.meeting(12, 2, 4, u"会議"_s);
         },
         fromLevel(2)},
        {"five of six periods",
         [](TestSchool &s) {
             // Busy at 1, 2, 4, 5 and 6 after the swap: five of six, so the row is kept out below
             // level 3.
             s.meeting(12, 2, 1, u"会議"_s);
             s.meeting(12, 2, 4, u"会議"_s);
             s.meeting(12, 2, 5, u"会議"_s);
             s.meeting(12, 2, 6, u"会議"_s);
         },
         fromLevel(3)},
        {"four of six periods",
         [](TestSchool &s) {
             // Busy at 1, 2, 4 and 6: four of six with no run of three, so the row is listed at
             // every level.
             s.meeting(12, 2, 4, u"会議"_s);
             s.meeting(12, 2, 6, u"会議"_s);
             s.meeting(12, 2, 1, u"会議"_s);
         },
         fromLevel(0)},
        {"a closed period without label does not count",
         [](TestSchool &s) {
             // If these periods counted, 1 to 3 would be a run of three.
             s.closePeriod(12, 2, 1);
             s.closePeriod(12, 2, 3);
         },
         fromLevel(0)},
    });
}

TEST(KomaSerch, TeacherRules)
{
    // The same rules apply to 山田's Thursday, which gains period 5. There the class twice passes
    // only from level 4.
    runCases({
        {"teacher already teaches the class on the target day",
         [](TestSchool &s) { s.place(7, 4, 1, u"1-3"_s); }, fromLevel(4)},
        {"... but it is the class's LHR", [](TestSchool &s) { s.lhr(7, 4, 1, u"1-3"_s); },
         fromLevel(0)},
        {"... 1-1 is another class", [](TestSchool &s) { s.place(7, 4, 1, u"1-1"_s); },
         fromLevel(0)},
        {"new three in a row at 4-6",
         [](TestSchool &s) {
             // 4, 5 and 6 make a new run of three, kept out at level 0.
             s.meeting(7, 4, 4, u"会議"_s);
             s.meeting(7, 4, 6, u"会議"_s);
         },
         fromLevel(1)},
        {"three in a row at 3-5 is allowed",
         [](TestSchool &s) {
             s.meeting(7, 4, 3, u"会議"_s);
             s.meeting(7, 4, 4, u"会議"_s);
         },
         fromLevel(0)},
        {"a run the day already had does not count",
         [](TestSchool &s) {
             // Periods 1 to 3 were a run before the move, and adding period 5 does not lengthen
             // it.
             s.meeting(7, 4, 1, u"会議"_s);
             s.meeting(7, 4, 2, u"会議"_s);
             s.meeting(7, 4, 3, u"会議"_s);
         },
         fromLevel(0)},
        {"four in a row",
         [](TestSchool &s) {
             // 2, 3 and 4 plus the new 5 make four in a row.
             s.meeting(7, 4, 2, u"会議"_s);
             s.meeting(7, 4, 3, u"会議"_s);
             s.meeting(7, 4, 4, u"会議"_s);
         },
         fromLevel(2)},
        {"five of six periods",
         [](TestSchool &s) {
             // With 5 added, 山田 is busy at five of six periods.
             s.meeting(7, 4, 1, u"会議"_s);
             s.meeting(7, 4, 2, u"会議"_s);
             s.meeting(7, 4, 4, u"会議"_s);
             s.meeting(7, 4, 6, u"会議"_s);
         },
         fromLevel(3)},
        {"four of six periods",
         [](TestSchool &s) {
             // With 5 added, he is busy at 1, 3, 5 and 6: four of six, with no run longer than
             // two.
             s.meeting(7, 4, 1, u"会議"_s);
             s.meeting(7, 4, 3, u"会議"_s);
             s.meeting(7, 4, 6, u"会議"_s);
         },
         fromLevel(0)},
    });
}

TEST(KomaSerch, SameDay)
{
    // Target Tuesday 5 on the source day: the class-twice rules do not apply, the source
    // period is given up on the same day, and no lesson is added to the day's count.
    auto partnerOnTuesday = [](TestSchool &s) {
        // 鈴木's Thursday lesson is cleared and his 1-3 lesson moves to Tuesday 5, so the only
        // target lies on the source day.
        s.place(12, 4, 5, {}, {});
        s.place(12, 2, 5, u"1-3"_s);
    };
    runCases({
        {"partner on the same day", partnerOnTuesday, fromLevel(0, {u"火5/12"_s})},
        {"the source period is given up",
         [&](TestSchool &s) {
             partnerOnTuesday(s);
             s.meeting(7, 2, 3, u"会議"_s); // 3-4-5 after the move, not 2-3-4-5
             s.meeting(7, 2, 4, u"会議"_s);
         },
         fromLevel(0, {u"火5/12"_s})},
        {"the day's count stays",
         [&](TestSchool &s) {
             // After the move 山田 is busy at 1, 4, 5 and 6. The new run 4-5-6 holds the row back to
             // level 1, not the count.
             partnerOnTuesday(s);
             s.meeting(7, 2, 1, u"会議"_s); // 4 of 6 before and after
             s.meeting(7, 2, 4, u"会議"_s);
             s.meeting(7, 2, 6, u"会議"_s);
         },
         fromLevel(1, {u"火5/12"_s})},
    });
}

TEST(KomaSerch, Rooms)
{
    runCases({
        {"partner's room differs, both free",
         [](TestSchool &s) {
             // 鈴木's target lesson is cleared and 佐藤 (room 301) takes 1-3 at Thursday 5. The swap
             // then needs 103 free at Thursday 5 and 301 free at Tuesday 2.
             s.place(12, 4, 5, {}, {});
             s.place(20, 4, 5, u"1-3"_s);
         },
         fromLevel(0, {u"木5/20"_s})},
        {"teacher's room taken at the target",
         [](TestSchool &s) {
             s.place(12, 4, 5, {}, {});
             s.place(20, 4, 5, u"1-3"_s);
             s.place(12, 4, 5, u"1-10"_s, u"英語"_s);
             // 鈴木's 1-9 lesson also uses room 103, so 山田's room is taken at Thursday 5.
             s.teacher(12).assign(u"1-9"_s, u"英語"_s, 1, 103);
             s.place(12, 4, 5, u"1-9"_s, u"英語"_s);
         },
         fromLevel(5)},
        {"partner's room taken at the source time",
         [](TestSchool &s) {
             s.place(12, 4, 5, {}, {});
             s.place(20, 4, 5, u"1-3"_s);
             // 伊藤's 3-1 lesson in room 301 at Tuesday 2 takes 佐藤's room at the source time.
             s.teacher(30, u"伊藤"_s).assign(u"3-1"_s, u"化学"_s, 2, 301);
             s.place(30, 2, 2, u"3-1"_s);
         },
         fromLevel(5)},
        {"same room: no room test",
         [](TestSchool &s) {
             // 伊藤 also uses room 103 at Thursday 5. 鈴木's lesson there is in 103 as well, so the
             // two lessons only trade places within one room and the candidate stays.
             s.teacher(30, u"伊藤"_s).assign(u"2-2"_s, u"化学"_s, 2, 103);
             s.place(30, 4, 5, u"2-2"_s);
         },
         fromLevel(0)},
        {"an LHR at the target blocks a room change",
         [](TestSchool &s) {
             s.place(12, 4, 5, {}, {});
             s.place(20, 4, 5, u"1-3"_s);
             s.lhr(30, 4, 5, u"3-3"_s);
         },
         fromLevel(5)},
        {"partner's lesson has no assignment",
         [](TestSchool &s) { s.place(12, 4, 5, u"1-3"_s, u"体育"_s); }, fromLevel(5)},
        {"partner's assignment has no room",
         [](TestSchool &s) {
             s.teacher(30, u"伊藤"_s).assign(u"1-3"_s, u"体育"_s, 2, 0);
             s.place(30, 3, 3, u"1-3"_s);
         },
         fromLevel(0)},
    });
}

TEST(KomaSerch, FirstFailingPartnerGivesUpTheTarget)
{
    // Two teachers hold 1-3 on Thursday 5 (a clash the board let through).
    runCases({
        {"the first fails",
         [](TestSchool &s) {
             // 高橋 also holds 1-3 at Thursday 5, so that target has two partners, 12 listed before
             // 13.
             s.teacher(13, u"高橋"_s).assign(u"1-3"_s, u"英語"_s, 1, 103);
             s.place(13, 4, 5, u"1-3"_s);
             s.place(12, 2, 6, u"1-3"_s, u"英語"_s, true); // 12 fails: 1-3 on Tuesday already
         },
         fromLevel(4, {u"木5/12"_s, u"木5/13"_s})},
        {"the second fails",
         [](TestSchool &s) {
             s.teacher(13, u"高橋"_s).assign(u"1-3"_s, u"英語"_s, 1, 103);
             s.place(13, 4, 5, u"1-3"_s);
             s.place(13, 2, 6, u"1-3"_s, u"英語"_s, true);
         },
         [] {
             // When only 高橋 fails, 鈴木's row is listed first and stays at levels 0 to 3. Both rows
             // come back at level 4.
             auto e = fromLevel(4, {u"木5/12"_s, u"木5/13"_s});
             for (int level = 0; level < 4; ++level)
                 e[level] = {u"木5/12"_s};
             return e;
         }()},
    });
}

TEST(KomaSerch, WhatIsNeverMoved)
{
    // Each kind of source cell the search refuses, with the Stop it reports. The search runs at
    // level 4, the loosest, so only the source decides.
    const struct
    {
        const char *what;
        std::function<void(TestSchool &)> setup;
        Stop stop;
    } cases[] = {
        {"empty", [](TestSchool &s) { s.place(7, 2, 2, {}, {}); }, Stop::EmptyCell},
        {"a meeting", [](TestSchool &s) { s.meeting(7, 2, 2, u"会議"_s); }, Stop::NotSingleClass},
        {"a closed period", [](TestSchool &s) { s.closePeriod(7, 2, 2, u"当番"_s); }, Stop::Closed},
        {"an LHR", [](TestSchool &s) { s.lhr(7, 2, 2, u"1-3"_s); }, Stop::Lhr},
        {"a group", [](TestSchool &s) { s.place(7, 2, 2, u"1-A"_s, u"選択"_s); },
         Stop::NotSingleClass},
        {"a code of no known kind", [](TestSchool &s) { s.place(7, 2, 2, u"1-3?"_s, u"数学"_s); },
         Stop::NotSingleClass},
        {"a fixed lesson", [](TestSchool &s) { s.place(7, 2, 2, u"1-3"_s, u"数学"_s, true); },
         Stop::Fixed},
        {"a period the day does not have",
         [](TestSchool &s) {
             // Monday keeps 6 periods but Tuesday gets only one, so period 2 does not exist there.
             s.periods({6, 1});
         },
         Stop::BeyondPeriods},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSchool s;
        baseSchool(s);
        c.setup(s);
        Stop stop = Stop::None;
        EXPECT_EQ(search(s, 4, 2, 2, &stop), kNone);
        EXPECT_EQ(stop, c.stop);
    }
}

TEST(KomaSerch, ResultAndMarks)
{
    TestSchool s;
    baseSchool(s);
    // A second candidate at Monday 6 comes first in day order, which makes rows[1] the Thursday
    // one.
    s.place(12, 1, 6, u"1-3"_s);
    RegularTimetable timetable(s.ctx());
    SchoolRecords records(s.ctx());
    PersonalTimetable model(records, timetable);
    model.listTeachers();
    model.showTeacher(7);
    model.setCurrentCell(2, 2);
    const MoveSearchResult r = model.KomaSerch();
    ASSERT_TRUE(r.ran());
    ASSERT_EQ(r.rows.size(), 2);
    const MoveCandidate &c = r.rows[1];
    EXPECT_EQ(c.dayChar, u"木"_s);
    EXPECT_EQ(c.period, 5);
    EXPECT_EQ(c.partnerName, u"鈴木"_s);
    EXPECT_EQ(c.partnerLabel, u"英語"_s);
    EXPECT_EQ(c.partnerId, 12);
    EXPECT_EQ(r.caption, u"山田 先生"_s);
    EXPECT_EQ(r.sourceText, u"1-3\n数学"_s);
    EXPECT_EQ(r.heading, u"[火曜2限の移動先一覧]"_s);
    EXPECT_EQ(r.CheckKoma, u"1-3"_s);
    EXPECT_EQ(r.CheckLabel, u"数学"_s);
    // The search marks each target on the grid; Thursday 4 is not a target.
    EXPECT_TRUE(model.isCandidate(1, 6));
    EXPECT_TRUE(model.isCandidate(4, 5));
    EXPECT_FALSE(model.isCandidate(4, 4));

    // Searching from a cell with nothing to move leaves the marks; a search that runs turns
    // them white.
    model.setCurrentCell(3, 3);
    // Wednesday 3 is empty, so the search does not run and Monday 6 and Thursday 5 keep their
    // marks.
    EXPECT_FALSE(model.KomaSerch().ran());
    EXPECT_TRUE(model.isCandidate(4, 5));
    // Giving 山田 a 2-5 lesson at Wednesday 3 gives that cell something to move, and refresh rereads
    // the school.
    s.teacher(7).assign(u"2-5"_s, u"数学"_s, 1, 205);
    s.place(7, 3, 3, u"2-5"_s);
    model.refresh();
    // The refresh cleared the marks, so the Tuesday 2 search sets them again before the Wednesday
    // 3 search turns them White.
    model.setCurrentCell(2, 2);
    model.KomaSerch();
    model.setCurrentCell(3, 3);
    EXPECT_TRUE(model.KomaSerch().ran());
    EXPECT_EQ(model.cell(4, 5).shade, CellShade::White);
    EXPECT_EQ(model.cell(1, 6).shade, CellShade::White);
    // A new display clears every mark.
    model.refresh();
    EXPECT_EQ(model.cell(4, 5).shade, CellShade::Plain);
}
