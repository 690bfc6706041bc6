/*
 * Tests the checker that decides whether a code may go into one of teacher 7's timetable slots,
 * along with the code helpers it relies on. The fixture builds a small school through TestSchool,
 * and each check makes a fresh RegularTimetable, SchoolRecords and SlotRules over the same store
 * before asking KomaCheck. A CheckResult of 0 with empty text means free; -1 comes with text
 * naming the clash. That text is the own slot's code or label, "code/subject" for another slot, or
 * a group's code and name run together when two groups clash. The last test runs the same rules
 * over the ten-day SpecialTimetable kept in Table2.Dat.
 */
#include "board/SlotRules.h"
#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "data/RecordCodec.h"
#include "special/SpecialTimetable.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

TEST(TenkaiNo, RecordNumbersOfGroupCodes)
{
    const struct
    {
        const char16_t *code;
        // The expected numbers follow grade, "#" and letter: 2-C is 52 + 3 = 55, 1-#A is 26 + 1 =
        // 27, and 3-#Z is 104 + 26 + 26 = 156. Grade 0 or 4, a lowercase letter, a digit or a
        // missing letter all give 0.
        int expected;
    } cases[] = {
        {u"1-A", 1}, {u"1-#A", 27}, {u"2-C", 55},  {u"3-#Z", 156}, {u"2-#C", 81},
        {u"4-A", 0}, {u"1-a", 0},   {u"1-3", 0},   {u"", 0},       {u"0-A", 0},
        {u"1-#", 0}, {u"×", 0},     {u"3-Z", 130},
    };
    // The code is streamed so that a failing case names its input.
    for (const auto &c : cases)
        EXPECT_EQ(TenkaiNo(QStringView(c.code)), c.expected)
            << QString::fromUtf16(c.code).toStdString();
}

TEST(LessonCodes, KindsAndLabels)
{
    EXPECT_EQ(codeKind(u"1-3"), CodeKind::SingleClass);
    EXPECT_EQ(codeKind(u"2-11"), CodeKind::SingleClass);
    EXPECT_EQ(codeKind(u"1-#A"), CodeKind::Group);
    EXPECT_EQ(codeKind(u"×"), CodeKind::Closed);
    EXPECT_EQ(codeKind(u""), CodeKind::Blank);
    // A trailing character makes the whole code unknown rather than a single class.
    EXPECT_EQ(codeKind(u"1-3?"), CodeKind::Unknown);
    // The class number is read whole after the dash, so 1-10 gives 10, not 1.
    EXPECT_EQ(codeClass(u"1-10"), 10);
    EXPECT_EQ(codeClass(u"1-1"), 1);
    // A subject of six bytes is kept as five in a slot; the cut still names it.
    EXPECT_EQ(slotLabelOf(u"数学Ⅰ"), u"数学"_s);
    EXPECT_TRUE(labelNamesSubject(u"数学", u"数学Ⅰ"));
    EXPECT_TRUE(labelNamesSubject(u"数学", u"数学"));
    EXPECT_TRUE(labelNamesSubject(u"数学", u"数学演")); // the cut cannot tell these apart
    // A label must match the whole cut subject, not a prefix of it: 数 does not name 数学, and 数学A is
    // not named by 数学.
    EXPECT_FALSE(labelNamesSubject(u"数", u"数学"));
    EXPECT_FALSE(labelNamesSubject(u"数学", u"数学A"));
}

namespace {

// Teacher 7 (山田) is the one whose slot is tested: Tuesday period 2, slot 10.
constexpr int kDay = 2;
constexpr int kPeriod = 2;
// With eight periods a day, slot 10 is (2 − 1) × 8 + 2, the same count that gives slotIndex(9, 3)
// = 67 later.
constexpr int kSlot = 10;

class SlotRulesTest : public ::testing::Test
{
protected:
    // In assign the last argument is the room, and in lesson the third is the room, with 0 for
    // none. Teacher 7 teaches 1-3 in room 103 and sits in group 2-A, in room 1 alongside teacher
    // 33.
    SlotRulesTest()
    {
        school.teacher(7, u"山田"_s)
            .assign(u"1-3"_s, u"数学"_s, 3, 103)
            .assign(u"2-A"_s, u"選択"_s, 2);
        school.teacher(12, u"鈴木"_s)
            .assign(u"1-3"_s, u"英語"_s, 4, 103)
            .assign(u"1-4"_s, u"英語"_s, 4, 103)
            .assign(u"1-10"_s, u"英語"_s, 4, 110)
            .assign(u"1-5"_s, u"数学Ⅰ"_s, 3, 103)
            .assign(u"2-3"_s, u"英語"_s, 3, 203);
        school.teacher(20, u"佐藤"_s).assign(u"1-6"_s, u"国語"_s, 3, 106);
        school.group(u"1-A"_s, u"選択Ａ"_s)
            .classes({1, 3})
            .lesson(30, u"音楽"_s, 1)
            .lesson(31, u"美術"_s, 2);
        school.group(u"1-B"_s, u"選択Ｂ"_s).classes({4, 5}).lesson(32, u"書道"_s, 3);
        school.group(u"2-A"_s, u"選択"_s)
            .classes({3, 4})
            .lesson(7, u"選択"_s, 1)
            .lesson(33, u"理科"_s, 0);
        // Compared with 2-A, 2-B shares class 4 of grade 2, 2-C shares nothing, 3-A shares room 1,
        // 3-B shares teacher 33, and 3-C shares only the class number 4 in another grade.
        school.group(u"2-B"_s, u"二Ｂ"_s).classes({4, 6}).lesson(34, u"体育"_s, 0);
        school.group(u"2-C"_s, u"二Ｃ"_s).classes({7}).lesson(35, u"体育"_s, 9);
        school.group(u"3-A"_s, u"三Ａ"_s).classes({4}).lesson(36, u"音楽"_s, 1);
        school.group(u"3-B"_s, u"三Ｂ"_s).classes({4}).lesson(33, u"理科"_s, 5);
        school.group(u"3-C"_s, u"三Ｃ"_s).classes({4}).lesson(37, u"理科"_s, 6);
    }

    // Every week, with or without staff, gets Tuesday period 2 empty again.
    void clearTheSlot()
    {
        // All 100 records are emptied, staffless ones included, because the fixture lives on
        // across the cases of one loop.
        for (int id = 1; id <= 100; ++id)
            school.setSlot(id, kSlot, {QString(), QString(), u"0"_s});
    }

    // Fresh objects on each call mean a check sees whatever the store holds at that moment; room 0
    // stands for no room.
    CheckAnswer check(const QString &koma, int room, int slot = kSlot)
    {
        RegularTimetable timetable(school.ctx());
        SchoolRecords records(school.ctx());
        SlotRules rules(records, timetable);
        // The query fields run code, record, slot, room.
        return rules.KomaCheck({koma, school.recordOf(7), slot, room});
    }

    TestSchool school;
};

} // namespace

TEST_F(SlotRulesTest, OwnSlot)
{
    const struct
    {
        const char *what;
        QString code, label, expected;
        int result;
    } cases[] = {
        {"free", {}, {}, {}, 0},
        {"holds the lesson already", u"1-3"_s, u"数学"_s, {}, 0},
        {"another lesson", u"1-4"_s, u"数学"_s, u"1-4"_s, -1},
        {"a meeting", {}, u"会議"_s, u"会議"_s, -1},
        {"a closed period", u"×"_s, {}, u"×"_s, -1},
        {"a duty that closes it", u"×"_s, u"当番"_s, u"×"_s, -1},
    };
    // The slot is not cleared between cases; each place overwrites teacher 7's slot, and every
    // other record's slot stays empty. A clash reports the slot's code, or its label when the code
    // is empty, so "×" wins over 当番.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        school.place(7, kDay, kPeriod, c.code, c.label);
        const CheckAnswer a = check(u"1-3"_s, 103);
        EXPECT_EQ(a.CheckResult, c.result);
        EXPECT_EQ(a.CheckText, c.expected);
    }
}

TEST_F(SlotRulesTest, NothingToPlaceIsFree)
{
    school.meeting(7, kDay, kPeriod, u"会議"_s);
    // An empty or blank code is free even over a meeting in the teacher's own slot.
    EXPECT_TRUE(check(QString(), 103).isFree());
    EXPECT_TRUE(check(u"  "_s, 103).isFree());
}

TEST_F(SlotRulesTest, SingleClassAgainstOtherTeachers)
{
    struct Case
    {
        const char *what;
        std::function<void(TestSchool &)> setup;
        QString koma;
        int room;
        QString expected; // empty: free
    };
    const Case cases[] = {
        {"class taught by another",
         [](TestSchool &s) { s.place(12, kDay, kPeriod, u"1-3"_s, u"英語"_s); }, u"1-3"_s, 103,
         u"1-3/英語"_s},
        {"room taken by another class",
         [](TestSchool &s) { s.place(12, kDay, kPeriod, u"1-4"_s, u"英語"_s); }, u"1-3"_s, 103,
         u"1-4/英語"_s},
        {"room of a lesson the entry does not name",
         [](TestSchool &s) { s.place(12, kDay, kPeriod, u"1-4"_s, u"数学"_s); },
         u"1-3"_s,
         103,
         {}},
        {"room of a six-byte subject cut in the slot",
         [](TestSchool &s) { s.place(12, kDay, kPeriod, u"1-5"_s, u"数学"_s); }, u"1-3"_s, 103,
         u"1-5/数学Ⅰ"_s},
        {"other room",
         [](TestSchool &s) { s.place(20, kDay, kPeriod, u"1-6"_s, u"国語"_s); },
         u"1-3"_s,
         103,
         {}},
        {"1-10 is not 1-1",
         [](TestSchool &s) { s.place(12, kDay, kPeriod, u"1-10"_s, u"英語"_s); },
         u"1-1"_s,
         101,
         {}},
        {"group of the grade with the class",
         [](TestSchool &s) { s.placeGroup(u"1-A"_s, kDay, kPeriod); }, u"1-3"_s, 103,
         u"1-A/選択Ａ"_s},
        {"group of the grade without the class",
         [](TestSchool &s) { s.placeGroup(u"1-B"_s, kDay, kPeriod); },
         u"1-3"_s,
         103,
         {}},
        {"group of another grade with that class number",
         [](TestSchool &s) { s.placeGroup(u"2-B"_s, kDay, kPeriod); },
         u"1-4"_s,
         104,
         {}},
        {"LHR of any teacher", [](TestSchool &s) { s.lhr(20, kDay, kPeriod, u"3-2"_s); }, u"1-3"_s,
         103, u"3-2/LHR"_s},
        {"LHR in a record without staff", [](TestSchool &s) { s.lhr(99, kDay, kPeriod, u"3-2"_s); },
         u"1-3"_s, 103, u"3-2/LHR"_s},
        {"a lesson in a record without staff",
         [](TestSchool &s) { s.place(99, kDay, kPeriod, u"1-3"_s, u"英語"_s); },
         u"1-3"_s,
         103,
         {}},
        {"several conflicts: the first teacher record decides",
         [](TestSchool &s) {
             // Teacher 20 clashes on class 1-3 and teacher 12 on room 103; only teacher 12's clash
             // is reported.
             s.place(20, kDay, kPeriod, u"1-3"_s, u"国語"_s);
             s.place(12, kDay, kPeriod, u"1-4"_s, u"英語"_s);
         },
         u"1-3"_s, 103, u"1-4/英語"_s},
        {"no room: not tested",
         [](TestSchool &s) {
             // With room 0 neither the class clash nor the LHR is reported.
             s.place(12, kDay, kPeriod, u"1-3"_s, u"英語"_s);
             s.lhr(20, kDay, kPeriod, u"3-2"_s);
         },
         u"1-3"_s,
         0,
         {}},
        {"other teachers' meetings and closed periods",
         [](TestSchool &s) {
             // Meetings and closed periods count only in the teacher's own slot.
             s.meeting(12, kDay, kPeriod, u"会議"_s);
             s.closePeriod(20, kDay, kPeriod);
         },
         u"1-3"_s,
         103,
         {}},
        {"another slot",
         [](TestSchool &s) { s.place(12, kDay, kPeriod + 1, u"1-3"_s, u"英語"_s); },
         u"1-3"_s,
         103,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearTheSlot();
        c.setup(school);
        const CheckAnswer a = check(c.koma, c.room);
        // An empty expected text stands for a free answer (0).
        EXPECT_EQ(a.CheckResult, c.expected.isEmpty() ? 0 : -1);
        EXPECT_EQ(a.CheckText, c.expected);
    }
}

TEST_F(SlotRulesTest, LhrInTheTeachersOwnSlot)
{
    // The homeroom teacher's own LHR holds the class code, so the own-slot test passes.
    school.lhr(7, kDay, kPeriod, u"1-3"_s);
    // The cross-check over every record then meets teacher 7's own LHR, and LHR counts for any
    // teacher.
    EXPECT_EQ(check(u"1-3"_s, 103).CheckText, u"1-3/LHR"_s);
}

TEST_F(SlotRulesTest, GroupAgainstOtherTeachers)
{
    struct Case
    {
        const char *what;
        std::function<void(TestSchool &)> setup;
        QString expected;
    };
    // Teacher 7 places group 2-A (classes 3 and 4 of grade 2, room 1; with teacher 33, no room).
    const Case cases[] = {
        {"group of the grade sharing class 4",
         [](TestSchool &s) { s.placeGroup(u"2-B"_s, kDay, kPeriod); }, u"2-B二Ｂ"_s},
        {"group of the grade, other classes, other room",
         [](TestSchool &s) { s.placeGroup(u"2-C"_s, kDay, kPeriod); },
         {}},
        {"group of another grade sharing a room",
         [](TestSchool &s) { s.placeGroup(u"3-A"_s, kDay, kPeriod); }, u"3-A三Ａ"_s},
        {"group of another grade sharing a teacher",
         [](TestSchool &s) { s.placeGroup(u"3-B"_s, kDay, kPeriod); }, u"3-B三Ｂ"_s},
        {"group of another grade, nothing shared",
         [](TestSchool &s) { s.placeGroup(u"3-C"_s, kDay, kPeriod); },
         {}},
        {"a class of the group taught alone",
         [](TestSchool &s) { s.place(12, kDay, kPeriod, u"2-3"_s, u"英語"_s); }, u"2-3/英語"_s},
        {"a class of the group without an assignment",
         [](TestSchool &s) { s.place(20, kDay, kPeriod, u"2-4"_s, u"補習"_s); }, u"2-4/補習"_s},
        {"that class number in another grade",
         [](TestSchool &s) { s.place(12, kDay, kPeriod, u"1-3"_s, u"英語"_s); },
         {}},
        {"another class in a room of the group",
         [](TestSchool &s) {
             // Teacher 21 stays in the school for the later cases; clearTheSlot empties slots
             // only.
             s.teacher(21, u"高橋"_s).assign(u"3-7"_s, u"音楽"_s, 2, 1);
             s.place(21, kDay, kPeriod, u"3-7"_s, u"音楽"_s);
         },
         u"3-7/音楽"_s},
        {"another teacher of the same group",
         [](TestSchool &s) { s.place(33, kDay, kPeriod, u"2-A"_s, u"理科"_s); },
         {}},
        {"LHR elsewhere does not stop a group",
         [](TestSchool &s) { s.lhr(20, kDay, kPeriod, u"1-6"_s); },
         {}},
    };
    // A slot holding one class of grade 2, or a class using room 1, clashes. Another teacher
    // placing the same group does not, and neither does an LHR, unlike for a single class.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearTheSlot();
        c.setup(school);
        // Room 0 is passed, yet room clashes are still found through room 1 of teacher 7's group
        // lesson.
        const CheckAnswer a = check(u"2-A"_s, 0);
        EXPECT_EQ(a.CheckResult, c.expected.isEmpty() ? 0 : -1);
        EXPECT_EQ(a.CheckText, c.expected);
    }
}

TEST_F(SlotRulesTest, BadQueriesAreRefusedNotCrashed)
{
    RegularTimetable timetable(school.ctx());
    SchoolRecords records(school.ctx());
    SlotRules rules(records, timetable);
    EXPECT_EQ(rules.KomaCheck({u"1-3"_s, 0, kSlot, 103}).CheckResult, -1);  // no such record
    EXPECT_EQ(rules.KomaCheck({u"1-3"_s, 55, kSlot, 103}).CheckResult, -1); // record not in use
    // The regular week has 48 slots, so slots 0 and 49 are refused alongside record 0 and unused
    // record 55.
    EXPECT_EQ(rules.KomaCheck({u"1-3"_s, school.recordOf(7), 0, 103}).CheckResult, -1);
    EXPECT_EQ(rules.KomaCheck({u"1-3"_s, school.recordOf(7), 49, 103}).CheckResult, -1);
    // Codes that are neither lessons nor groups are only tested against the own slot.
    EXPECT_TRUE(rules.KomaCheck({u"×"_s, school.recordOf(7), kSlot, 0}).isFree());
    EXPECT_TRUE(rules.KomaCheck({u"9-?"_s, school.recordOf(7), kSlot, 0}).isFree());
}

TEST_F(SlotRulesTest, SeesChangesMadeBehindItsBack)
{
    RegularTimetable timetable(school.ctx());
    SchoolRecords records(school.ctx());
    SlotRules rules(records, timetable);
    const CheckQuery q{u"1-3"_s, school.recordOf(7), kSlot, 103};
    // One SlotRules serves every check below, and each KomaCheck reads the store afresh.
    EXPECT_TRUE(rules.KomaCheck(q).isFree());
    // Written straight to the store, not through the timetable object.
    school.place(12, kDay, kPeriod, u"1-3"_s, u"英語"_s);
    EXPECT_EQ(rules.KomaCheck(q).CheckText, u"1-3/英語"_s);
    // The assignment that makes a room conflict appears later.
    school.place(12, kDay, kPeriod, u"1-9"_s, u"英語"_s);
    // 1-9 replaces 1-3 in that slot and has no assignment yet, so no room is known and nothing
    // clashes.
    EXPECT_TRUE(rules.KomaCheck(q).isFree());
    school.teacher(12).assign(u"1-9"_s, u"英語"_s, 1, 103);
    EXPECT_EQ(rules.KomaCheck(q).CheckText, u"1-9/英語"_s);
    // A staff number given up: that teacher's week no longer counts.
    MasterRec rec = school.store().master(school.recordOf(12));
    // A staff number of 0 takes teacher 12's lessons out of the check.
    rec.id = 0;
    school.store().writeMaster(school.recordOf(12), rec);
    EXPECT_TRUE(rules.KomaCheck(q).isFree());
}

TEST_F(SlotRulesTest, WritesThroughTheTimetableAreSeen)
{
    RegularTimetable timetable(school.ctx());
    SchoolRecords records(school.ctx());
    SlotRules rules(records, timetable);
    const CheckQuery q{u"1-3"_s, school.recordOf(7), kSlot, 103};
    // The week is edited as a copy and written back; writeWeek reports success.
    Week w = timetable.week(12);
    w.slot[kSlot] = {u"1-3"_s, u"英語"_s, u"0"_s};
    ASSERT_TRUE(timetable.writeWeek(12, w));
    EXPECT_EQ(rules.KomaCheck(q).CheckText, u"1-3/英語"_s);
    // The write reaches the store as well as the checker.
    EXPECT_EQ(school.slot(12, kDay, kPeriod).code, u"1-3"_s);
}

TEST(SpecialSlotRules, SameRulesOnTheTenDays)
{
    TestSchool school;
    school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3, 103);
    school.teacher(12, u"鈴木"_s).assign(u"1-4"_s, u"英語"_s, 3, 103);
    school.group(u"1-#A"_s, u"遠足"_s).classes({3}).lesson(20, u"引率"_s);

    RecordFile table2;
    // Table2.Dat holds 812-byte records, and 100 blank ones are written before use.
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    for (int n = 1; n <= 100; ++n)
        ASSERT_TRUE(table2.write(n, Table2Rec{}));
    SpecialTimetable special(table2);
    // One period count per day follows a leading 0; days 6 to 10 have four periods, so period 3 of
    // day 9 exists.
    special.setPeriodCounts({0, 6, 6, 6, 6, 6, 4, 4, 4, 4, 4});
    SchoolRecords records(school.ctx());
    // SlotRules works over the special timetable just as over the regular one.
    SlotRules rules(records, special);

    auto put = [&](int id, int slot, const QString &code, const QString &label) {
        Week w = special.week(id);
        w.slot[slot] = {code, label, u"0"_s};
        ASSERT_TRUE(special.writeWeek(id, w));
    };
    const int day9Period3 = slotIndex(9, 3); // 67: beyond the regular week
    put(12, day9Period3, u"1-4"_s, u"英語"_s);
    EXPECT_EQ(rules.KomaCheck({u"1-3"_s, school.recordOf(7), day9Period3, 103}).CheckText,
              u"1-4/英語"_s);
    // Group 1-#A covers class 3 of grade 1, so placing 1-3 clashes with teacher 20's slot,
    // reported as code/name.
    put(20, slotIndex(10, 1), u"1-#A"_s, u"引率"_s);
    EXPECT_EQ(rules.KomaCheck({u"1-3"_s, school.recordOf(7), slotIndex(10, 1), 103}).CheckText,
              u"1-#A/遠足"_s);
    // Ten days of eight periods give 80 slots, so slot 81 is refused.
    EXPECT_EQ(rules.KomaCheck({u"1-3"_s, school.recordOf(7), 81, 103}).CheckResult, -1);
    // The regular timetable is untouched by all this.
    EXPECT_TRUE(school.week(12).slot[day9Period3 - 40].isEmpty());
    EXPECT_EQ(table2.read<Table2Rec>(12).slot[day9Period3].code, u"1-4"_s);
}
