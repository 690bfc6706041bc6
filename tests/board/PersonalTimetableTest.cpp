/*
 * Tests the personal timetable model: how it turns one teacher's week into cell texts and shades,
 * builds the assignment list with placement checks and filters the staff list. It also covers the
 * writes the model makes: closing, meetings, deleting, placing, forced placing and drag-and-drop
 * swaps, plus the all-or-nothing exchange of two teachers' weeks. The fixture builds one school,
 * and model() creates the timetable, records and model on first use, so it reads what the test set
 * up before that call. Tests call refresh() before reading the display after later changes.
 * SwapTest adds a search from 山田's Monday 1 lesson, and FailingTimetable wraps a source so that
 * writes for one staff number fail.
 */
#include "board/PersonalTimetable.h"
#include "board/Interaction.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/WeekTransaction.h"
#include "special/SpecialTimetable.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class PersonalTimetableTest : public ::testing::Test
{
protected:
    PersonalTimetableTest()
    {
        // Saturday has 4 periods, so its periods 5 and 6 show as ※※. Room 5 has a name, which a
        // cell shows on a third line.
        school.periods({6, 6, 6, 6, 6, 4}).roomName(5, u"視聴覚"_s);
        // The third argument is the subject area that the subject filter matches.
        school.teacher(3, u"田中"_s, 2);
        // 1-3's room 5 is the named room. 1-5 wants zero lessons a week, so its placement is never
        // checked.
        school.teacher(7, u"山田"_s, 4)
            .assign(u"1-3"_s, u"数学"_s, 3, 5)
            .assign(u"1-4"_s, u"数学Ⅰ"_s, 2, 104)
            .assign(u"1-1"_s, u"数学"_s, 2, 101)
            .assign(u"1-5"_s, u"演習"_s, 0, 105);
        // job(8) puts 鈴木 alone under the Lecturers filter.
        school.teacher(12, u"鈴木"_s, 4).assign(u"1-3"_s, u"英語"_s, 4, 103).job(8);
        school.group(u"2-A"_s, u"選択"_s, 2)
            .classes({1, 2})
            .lesson(7, u"音楽"_s, 1)
            .lesson(12, u"美術"_s, 2);
        // Room 400 lies above the room range, which leaves the group's room line blank.
        school.group(u"2-B"_s, u"二Ｂ"_s).classes({3}).lesson(12, u"体育"_s, 400);
    }

    // Built on first call, after the test has prepared the school; later calls return the same
    // model.
    PersonalTimetable &model()
    {
        if (!m_model) {
            m_timetable = std::make_unique<RegularTimetable>(school.ctx());
            m_records = std::make_unique<SchoolRecords>(school.ctx());
            m_model = std::make_unique<PersonalTimetable>(*m_records, *m_timetable);
            m_model->listTeachers();
        }
        return *m_model;
    }

    PersonalTimetable &show(int id)
    {
        model().showTeacher(id);
        return model();
    }

    TestSchool school;

private:
    // Held by pointer so they can be created late, and they live as long as the fixture.
    std::unique_ptr<RegularTimetable> m_timetable;
    std::unique_ptr<SchoolRecords> m_records;
    std::unique_ptr<PersonalTimetable> m_model;
};

} // namespace

TEST_F(PersonalTimetableTest, CellTexts)
{
    school.place(7, 1, 1, u"1-3"_s);            // special room: named on a third line
    school.place(7, 1, 2, u"1-4"_s, u"数学"_s); // six-byte subject, cut in the slot
    school.place(7, 1, 3, u"1-3"_s, u"国語"_s); // not among the assignments
    school.lhr(7, 1, 4, u"1-6"_s);
    school.place(7, 1, 5, u"1-6"_s, u"lhr"_s);
    school.placeGroup(u"2-A"_s, 2, 1);          // room 1 of the group
    school.place(7, 2, 2, u"2-B"_s, u"体育"_s); // 山田 has no lesson in 2-B
    school.closePeriod(7, 2, 3);
    school.closePeriod(7, 2, 4, u"当番"_s);
    school.meeting(7, 2, 5, u"会議"_s);
    school.place(7, 2, 6, u"1-3?"_s, u"数学"_s); // a code of no known kind
    school.place(7, 3, 1, u"1-1"_s, u"数学"_s, true);
    school.place(7, 3, 2, QString(), QString(), true);
    school.placeGroup(u"2-B"_s, 3, 3);
    school.place(7, 3, 3, u"2-B"_s, u"体育"_s);

    const struct
    {
        int day, period;
        QString text;
        CellShade shade;
    } cases[] = {
        {1, 1, u"1-3\n数学\n視聴覚"_s, CellShade::Grade},
        {1, 2, u"1-4\n数学"_s, CellShade::Grade},
        {1, 3, u"1-3\n国語??"_s, CellShade::Grade},
        {1, 4, u"1-6\nLHR"_s, CellShade::Grade},
        {1, 5, u"1-6\nlhr"_s, CellShade::Grade},
        {1, 6, {}, CellShade::Plain},
        {2, 1, u"2-A\n音楽\n音楽"_s, CellShade::Grade},
        {2, 2, u"2-B\n体育??"_s, CellShade::Grade},
        {2, 3, u"×\n"_s, CellShade::LightGrey},
        {2, 4, u"×\n当番"_s, CellShade::LightGrey},
        {2, 5, u"\n会議"_s, CellShade::Plain},
        {2, 6, u"1-3?\n数学"_s, CellShade::Grade},
        {3, 1, u"1-1\n数学★"_s, CellShade::Grade},
        {3, 2, u"★"_s, CellShade::Plain},
        {3, 3, u"2-B\n体育??"_s, CellShade::Grade},
        {6, 4, {}, CellShade::Plain},
        {6, 5, u"※※"_s, CellShade::DarkGrey},
        {6, 6, u"※※"_s, CellShade::DarkGrey},
    };
    PersonalTimetable &m = show(7);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.period));
        EXPECT_EQ(m.cell(c.day, c.period).text, c.text);
        EXPECT_EQ(m.cell(c.day, c.period).shade, c.shade);
    }
    // A group cell takes its grade from the group, here 2.
    EXPECT_EQ(m.cell(2, 1).grade, 2);
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_EQ(m.Label1(), u"山田 先生"_s);
    EXPECT_EQ(m.Label2(), u"4時間"_s); // 1-3, 1-4, 2-A, 1-1
    // DayPattern puts a 1 for each busy period in an eight-character string. Monday is busy at 1
    // to 5.
    EXPECT_EQ(m.DayPattern(1), u"11111   "_s);
    EXPECT_EQ(m.DayCount(1), 5);
    // Tuesday: period 3 is closed without a label, and period 4 (当番), the meeting at 5 and the
    // unknown code at 6 are busy.
    EXPECT_EQ(m.DayPattern(2), u"11 111  "_s); // a closed period without label is not busy
    EXPECT_EQ(m.DayCount(2), 5);
    // List4 joins each day's pattern and count. On Wednesday the fixed empty cell at 2 is not
    // busy, leaving periods 1 and 3.
    EXPECT_EQ(m.List4(), QStringList({u"11111   5"_s, u"11 111  5"_s, u"1 1     2"_s,
                                      u"        0"_s, u"        0"_s, u"        0"_s}));
}

TEST_F(PersonalTimetableTest, GroupRoomAboveTheRangeIsBlank)
{
    school.placeGroup(u"2-B"_s, 1, 1);
    // The room line is empty but its line break stays.
    EXPECT_EQ(show(12).cell(1, 1).text, u"2-B\n体育\n"_s);
    EXPECT_EQ(model().cell(1, 1).grade, 2);
}

TEST_F(PersonalTimetableTest, SpecialDaysLeaveMissingPeriodsEmpty)
{
    RecordFile table2;
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    SpecialTimetable special(table2);
    special.setPeriodCounts({0, 3, 0, 2});
    special.setDayHeadings({{}, u"7/15(月)"_s, u"7/16(火)"_s, u"7/17(水)"_s});
    Week w = special.week(7);
    w.slot[slotIndex(3, 1)] = {u"1-3"_s, u"数学"_s, u"0"_s};
    w.slot[slotIndex(1, 2)] = {u"1-3"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(special.writeWeek(7, w));
    SchoolRecords records(school.ctx());
    PersonalTimetable m(records, special);
    m.listTeachers();
    m.showTeacher(7);
    // The special source's day and period counts drive the grid, with 3 rows, matching the largest
    // period count given.
    EXPECT_EQ(m.dayCount(), 10);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.cell(3, 1).text, u"1-3\n数学\n視聴覚"_s);
    EXPECT_TRUE(m.cell(3, 3).isEmpty());
    EXPECT_EQ(m.cell(3, 3).shade, CellShade::Plain);
    // The special week holds 2 of 1-3's 3 lessons, giving -1.
    EXPECT_EQ(m.entries()[0].check, u"-1"_s);
    // The heading drops the parentheses from the special day's text.
    EXPECT_EQ(m.dayHeading(2), u"7/16火"_s);
    EXPECT_EQ(m.writeMenuTitle(1, 2), u"7/15月曜日2限に、以下のデータを書き込みます"_s);
    // The regular week is not touched.
    EXPECT_TRUE(school.week(7).slot[slotIndex(3, 1)].isEmpty());
}

TEST_F(PersonalTimetableTest, LessonListAndPlacementCheck)
{
    school.place(7, 1, 1, u"1-3"_s);
    school.place(7, 2, 1, u"1-3"_s);
    school.lhr(7, 3, 1, u"1-3"_s);              // an LHR is no lesson of 1-3
    school.place(7, 1, 2, u"1-4"_s, u"数学"_s); // cut subject
    school.place(7, 2, 2, u"1-4"_s, u"数学"_s);
    school.place(7, 3, 2, u"1-4"_s, u"数学"_s);
    school.place(7, 1, 3, u"1-10"_s, u"数学"_s); // 1-10 is not 1-1
    school.place(7, 1, 4, u"1-5"_s, u"演習"_s);  // no lessons a week: not checked

    PersonalTimetable &m = show(7);
    const QList<EntryRow> &rows = m.entries();
    // Only the first five rows hold entries: 山田's four assignments and the 2-A group lesson.
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows[0].classCode, u"1-3"_s);
    EXPECT_EQ(rows[0].periodsText, u"3"_s);
    EXPECT_EQ(rows[0].roomText, u"視聴覚"_s);
    EXPECT_EQ(rows[0].grade, 1);
    EXPECT_EQ(rows[1].roomText, u"1-4"_s);
    // Check is placed minus wanted. 1-3 has 2 of 3 (the LHR is not counted), giving -1. The three
    // cut 数学 lessons count for 1-4's 数学Ⅰ, which wants 2, giving 1. 1-1 has none of 2, because 1-10
    // is another class, giving -2.
    EXPECT_EQ(rows[0].check, u"-1"_s);
    EXPECT_EQ(rows[1].check, u"1"_s);
    EXPECT_EQ(rows[2].check, u"-2"_s);
    EXPECT_EQ(rows[3].check, QString());
    EXPECT_EQ(rows[3].periodsText, QString());
    EXPECT_EQ(rows[4].check, u"-2"_s); // 2-A, group lesson not placed
    EXPECT_TRUE(rows[5].classCode.isEmpty());

    school.place(7, 4, 1, u"1-3"_s);
    m.refresh();
    // 1-3 now has exactly 3 of 3, shown as ○.
    EXPECT_EQ(m.entries()[0].check, u"○"_s);

    // The five lessons to place are the four assignments and the group, captioned "class
    // /subject". The group item's CheckKoma is the group code.
    const QList<LessonItem> items = m.lessonItems();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].caption, u"1-3 /数学"_s);
    EXPECT_EQ(items[1].caption, u"1-4 /数学Ⅰ"_s);
    EXPECT_EQ(items[4].CheckKoma, u"2-A"_s);
}

TEST_F(PersonalTimetableTest, TeacherListFilters)
{
    school.teacher(40, u"未配属"_s, 0); // no subject area: never listed
    // 伊藤 shares subject area 2 with 田中 and is listed among the Teachers.
    school.teacher(41, u"伊藤"_s, 2).job(7);
    // 0 means any for both filters, and the lists come in staff order. Subject 9 matches nobody.
    const struct
    {
        int subject, type;
        std::vector<int> ids;
    } cases[] = {
        {0, PersonalTimetable::AllStaff, {3, 7, 12, 41}},
        {4, PersonalTimetable::AllStaff, {7, 12}},
        {2, PersonalTimetable::AllStaff, {3, 41}},
        {0, PersonalTimetable::Teachers, {3, 7, 41}},
        {0, PersonalTimetable::Lecturers, {12}},
        {4, PersonalTimetable::Lecturers, {12}},
        {9, PersonalTimetable::AllStaff, {}},
    };
    for (const auto &c : cases) {
        model().setSubjectFilter(c.subject);
        model().setStaffTypeFilter(c.type);
        std::vector<int> ids;
        for (const ListedTeacher &t : model().teachers())
            ids.push_back(t.staffId);
        EXPECT_EQ(ids, c.ids) << c.subject << "/" << c.type;
    }
    model().setSubjectFilter(0);
    model().setStaffTypeFilter(0);
    // Positions count from 0, so position 1 is 山田 and position 9 is past the list.
    EXPECT_EQ(model().teachers()[1].record, school.recordOf(7));
    EXPECT_TRUE(model().selectPosition(1));
    EXPECT_EQ(model().staffId(), 7);
    EXPECT_FALSE(model().selectPosition(9));
}

TEST_F(PersonalTimetableTest, WritingSlots)
{
    PersonalTimetable &m = show(7);
    // Reset so that the -1 a write sets can be seen.
    school.ctx().TableChanged = 0;

    EXPECT_TRUE(m.closePeriod(1, 1).written());
    EXPECT_EQ(school.slot(7, 1, 1).code, u"×"_s);
    EXPECT_EQ(m.cell(1, 1).text, u"×\n"_s);
    EXPECT_EQ(school.ctx().TableChanged, -1);

    // The label is trimmed, then cut, leaving 職員.
    EXPECT_TRUE(m.writeMeeting(1, 2, u" 職員会議 "_s).written());
    EXPECT_EQ(school.slot(7, 1, 2).label, u"職員"_s); // five bytes kept
    EXPECT_TRUE(school.slot(7, 1, 2).code.isEmpty());
    // A label with an emoji, and a blank label, are refused without writing.
    EXPECT_EQ(m.writeMeeting(1, 2, u"会議😀"_s).result, SaveOutcome::Result::Refused);
    EXPECT_EQ(m.writeMeeting(1, 2, u"  "_s).result, SaveOutcome::Result::Refused);

    EXPECT_TRUE(m.deleteSlot(1, 1).written());
    EXPECT_TRUE(school.slot(7, 1, 1).isEmpty());
    EXPECT_EQ(m.deleteSlot(6, 5).result, SaveOutcome::Result::Refused); // beyond Saturday's periods

    FixedAnswer never(false);
    // A free slot needs no question, so the answer that would refuse is never asked.
    const SaveOutcome placed = m.placeLesson(2, 3, m.lessonItems()[0], never);
    EXPECT_TRUE(placed.written());
    EXPECT_TRUE(never.asked().isEmpty());
    EXPECT_EQ(school.slot(7, 2, 3).code, u"1-3"_s);
    EXPECT_EQ(school.slot(7, 2, 3).label, u"数学"_s);
    EXPECT_EQ(school.slot(7, 2, 3).fixed, u"0"_s);
    // Placing moves the current cell to the written slot.
    EXPECT_EQ(m.currentDay(), 2);
    EXPECT_EQ(m.currentPeriod(), 3);
    // 1-3 now has 1 of 3 placed, giving -2.
    EXPECT_EQ(m.entries()[0].check, u"-2"_s);
}

TEST_F(PersonalTimetableTest, ConsecutiveLessonIsPlacedFixed)
{
    // This assignment's fifth argument is true, and placing its lesson writes the slot fixed,
    // shown with ★.
    school.teacher(7).assign(u"1-7"_s, u"理科"_s, 2, 107, true);
    FixedAnswer never(false);
    EXPECT_TRUE(show(7).placeLesson(4, 1, u"1-7"_s, u"理科"_s, never).written());
    EXPECT_EQ(school.slot(7, 4, 1).fixed, u"1"_s);
    EXPECT_EQ(model().cell(4, 1).text, u"1-7\n理科★"_s);
}

TEST_F(PersonalTimetableTest, ForcedPlacement)
{
    // 鈴木 teaches 1-3 at Tuesday 3, so placing 山田's 1-3 there clashes on the class, and the user is
    // asked with this text.
    school.place(12, 2, 3, u"1-3"_s);
    const QString question =
        u"1-3 /数学の登録\nここには既に [1-3/英語] が登録されています。\n強制的に登録しますか"_s;

    FixedAnswer cancel(false);
    // Declining writes nothing and reports the clashing entry.
    const SaveOutcome declined = show(7).placeLesson(2, 3, u"1-3"_s, u"数学"_s, cancel);
    EXPECT_EQ(declined.result, SaveOutcome::Result::Declined);
    EXPECT_EQ(declined.CheckText, u"1-3/英語"_s);
    EXPECT_EQ(cancel.asked(), QStringList{question});
    EXPECT_TRUE(school.slot(7, 2, 3).isEmpty());

    FixedAnswer ok(true);
    const SaveOutcome forced = model().placeLesson(2, 3, u"1-3"_s, u"数学"_s, ok);
    EXPECT_TRUE(forced.written());
    EXPECT_EQ(school.slot(7, 2, 3).code, u"1-3"_s);

    // The teacher's own meeting blocks the slot and is named.
    school.meeting(7, 2, 4, u"会議"_s);
    FixedAnswer cancel2(false);
    model().refresh();
    // When the teacher's own slot is taken, CheckText names the meeting.
    EXPECT_EQ(model().placeLesson(2, 4, u"1-4"_s, u"数学Ⅰ"_s, cancel2).CheckText, u"会議"_s);
}

TEST_F(PersonalTimetableTest, WhatCanBeDragged)
{
    school.place(7, 1, 1, u"1-3"_s);
    school.lhr(7, 1, 2, u"1-3"_s);
    school.place(7, 1, 3, u"1-3"_s, u"lhr"_s);
    school.closePeriod(7, 1, 4, u"当番"_s);
    school.meeting(7, 1, 5, u"会議"_s);
    PersonalTimetable &m = show(7);
    // Only a lesson can be dragged. An LHR, given by the lhr helper or by the label "lhr", answers
    // Lhr. Closed periods, meetings, empty cells and ※※ answer None.
    EXPECT_EQ(m.canDrag(1, 1), DragStart::Allowed);
    EXPECT_EQ(m.canDrag(1, 2), DragStart::Lhr);
    EXPECT_EQ(m.canDrag(1, 3), DragStart::Lhr);
    EXPECT_EQ(m.canDrag(1, 4), DragStart::None);
    EXPECT_EQ(m.canDrag(1, 5), DragStart::None);
    EXPECT_EQ(m.canDrag(1, 6), DragStart::None);
    EXPECT_EQ(m.canDrag(6, 5), DragStart::None); // "※※"
    EXPECT_EQ(PersonalTimetable::LhrMessage(), u"LHRの個別変更は出来ません。"_s);
}

namespace {

// 山田 teaches 1-3 on Monday 1; 鈴木 teaches 1-3 on Wednesday 3 and is free on Monday 1.
class SwapTest : public PersonalTimetableTest
{
protected:
    SwapTest()
    {
        school.teacher(12).job(4);
        school.place(7, 1, 1, u"1-3"_s);
        school.place(12, 3, 3, u"1-3"_s);
        school.teacher(13, u"高橋"_s).assign(u"2-1"_s, u"化学"_s, 2, 201);
        // 高橋's fixed 2-1 lessons take both times, so they are never a partner.
        school.place(13, 1, 1, u"2-1"_s, u"化学"_s, true);
        school.place(13, 3, 3, u"2-1"_s, u"化学"_s, true);
    }

    // Searching from Monday 1 marks Wednesday 3, 鈴木's 1-3 lesson, as a target.
    PersonalTimetable &searched()
    {
        PersonalTimetable &m = show(7);
        m.setCurrentCell(1, 1);
        m.KomaSerch();
        return m;
    }
};

} // namespace

TEST_F(SwapTest, ExchangeOnOk)
{
    PersonalTimetable &m = searched();
    ASSERT_TRUE(m.isCandidate(3, 3));
    school.ctx().TableChanged = 0;
    FixedAnswer ok(true);
    // Arguments are the source day and period, the target day and period, and the answer. A marked
    // target asks once and, on yes, swaps the two lessons in both weeks.
    const DropOutcome out = m.dropLesson(1, 1, 3, 3, ok);
    EXPECT_EQ(out.result, DropOutcome::Result::Swapped);
    EXPECT_EQ(out.partnerId, 12);
    EXPECT_EQ(ok.asked(), QStringList{u"1-3(数学)を鈴木先生の授業と交換しますか？"_s});
    EXPECT_EQ(school.slot(7, 3, 3).code, u"1-3"_s);
    EXPECT_EQ(school.slot(7, 3, 3).label, u"数学"_s);
    EXPECT_TRUE(school.slot(7, 1, 1).isEmpty());
    EXPECT_EQ(school.slot(12, 1, 1).label, u"英語"_s);
    EXPECT_TRUE(school.slot(12, 3, 3).isEmpty());
    EXPECT_EQ(m.cell(3, 3).text, u"1-3\n数学\n視聴覚"_s);
    // The swap is a write, so TableChanged is set to -1.
    EXPECT_EQ(school.ctx().TableChanged, -1);
    // The display is new: no candidates are left to drop on.
    EXPECT_FALSE(m.isCandidate(3, 3));
}

TEST_F(SwapTest, NothingOnCancel)
{
    PersonalTimetable &m = searched();
    // Snapshots of both weeks taken before the cancelled drop.
    const TableRec before7 = school.week(7);
    const TableRec before12 = school.week(12);
    FixedAnswer cancel(false);
    EXPECT_EQ(m.dropLesson(1, 1, 3, 3, cancel).result, DropOutcome::Result::NotMoved);
    EXPECT_EQ(cancel.asked().size(), 1);
    EXPECT_EQ(school.week(7).slot[1].code, before7.slot[1].code);
    EXPECT_EQ(school.week(12).slot[19].code, before12.slot[19].code);
}

TEST_F(SwapTest, DropsThatAreIgnored)
{
    FixedAnswer ok(true);
    // No search yet: no candidate.
    EXPECT_EQ(show(7).dropLesson(1, 1, 3, 3, ok).result, DropOutcome::Result::Ignored);
    PersonalTimetable &m = searched();
    EXPECT_EQ(m.dropLesson(1, 1, 3, 4, ok).result, DropOutcome::Result::Ignored); // not yellow
    EXPECT_EQ(m.dropLesson(1, 1, 1, 1, ok).result, DropOutcome::Result::Ignored); // itself
    // Day 7 lies off the grid.
    EXPECT_EQ(m.dropLesson(1, 1, 7, 1, ok).result, DropOutcome::Result::Ignored); // off the grid
    // The marks belong to Monday 1: another lesson cannot use them.
    school.place(7, 2, 2, u"1-3"_s);
    EXPECT_EQ(m.dropLesson(2, 2, 3, 3, ok).result, DropOutcome::Result::Ignored);
    EXPECT_TRUE(ok.asked().isEmpty());
}

TEST_F(SwapTest, PartnerChangedSinceTheSearch)
{
    PersonalTimetable &m = searched();
    // 鈴木's lesson was fixed meanwhile, and nobody else teaches on Wednesday 3 but 高橋,
    // whose lesson is fixed too: the lesson would simply move, but 1-3 is taught by 鈴木.
    school.place(12, 3, 3, u"1-3"_s, u"英語"_s, true);
    FixedAnswer ok(true);
    // The drop rechecks the school at drop time. 鈴木's lesson is now fixed and cannot be swapped,
    // and a plain move would put 1-3 twice on Wednesday, so it is refused without asking.
    const DropOutcome out = m.dropLesson(1, 1, 3, 3, ok);
    EXPECT_EQ(out.result, DropOutcome::Result::Refused);
    EXPECT_EQ(out.error, u"このクラスは既に[1-3/英語]が登録されています"_s);
    EXPECT_EQ(school.slot(7, 1, 1).code, u"1-3"_s);
    EXPECT_TRUE(ok.asked().isEmpty());

    // Had the period been free everywhere, the lesson moves.
    school.place(12, 3, 3, {}, {});
    const DropOutcome moved = m.dropLesson(1, 1, 3, 3, ok);
    EXPECT_EQ(moved.result, DropOutcome::Result::Moved);
    EXPECT_EQ(school.slot(7, 3, 3).code, u"1-3"_s);
    EXPECT_TRUE(school.slot(7, 1, 1).isEmpty());
}

namespace {

// Fails every write for one staff number, to see that a two-record change is all or nothing.
class FailingTimetable : public TimetableSource
{
public:
    FailingTimetable(TimetableSource &inner, int failFor) : m_inner(inner), m_failFor(failFor) {}
    int dayCount() const override { return m_inner.dayCount(); }
    int periodCount(int d) const override { return m_inner.periodCount(d); }
    QString dayHeading(int d) const override { return m_inner.dayHeading(d); }
    Week week(int id) const override { return m_inner.week(id); }
    TableSlot slot(int id, int s) const override { return m_inner.slot(id, s); }
    bool writeWeek(int id, const Week &w) override
    {
        // The inner write is never tried for the failing staff number, so that week stays as it
        // was.
        return id != m_failFor && m_inner.writeWeek(id, w);
    }
    // A fixed text, so the test can see the exchange pass the source's error on.
    QString lastError() const override { return u"書き込めません"_s; }

private:
    TimetableSource &m_inner;
    int m_failFor;
};

} // namespace

TEST_F(SwapTest, ExchangeIsAllOrNothing)
{
    RegularTimetable regular(school.ctx());
    // The partner is written first, the teacher second; the teacher's write fails.
    FailingTimetable failing(regular, 7);
    QString error;
    // The arguments are the teacher, the partner and the two slot indices. The teacher's write
    // fails after the partner's, yet 鈴木 still holds 1-3 at Wednesday 3, so the partner's write was
    // undone.
    EXPECT_FALSE(ExchangeLessons(failing, 7, 12, slotIndex(1, 1), slotIndex(3, 3), &error));
    EXPECT_EQ(error, u"書き込めません"_s);
    EXPECT_EQ(school.slot(12, 3, 3).code, u"1-3"_s);
    EXPECT_TRUE(school.slot(12, 1, 1).isEmpty());
    EXPECT_EQ(school.slot(7, 1, 1).code, u"1-3"_s);

    // Through the model, the failure is reported and nothing changes either.
    SchoolRecords records(school.ctx());
    PersonalTimetable m(records, failing);
    m.listTeachers();
    m.showTeacher(7);
    m.setCurrentCell(1, 1);
    m.KomaSerch();
    FixedAnswer ok(true);
    const DropOutcome out = m.dropLesson(1, 1, 3, 3, ok);
    // Through the model the same failure comes back as Failed, with 鈴木's week unchanged.
    EXPECT_EQ(out.result, DropOutcome::Result::Failed);
    EXPECT_EQ(school.slot(12, 3, 3).code, u"1-3"_s);

    // Fixed flags stay with their periods.
    school.place(12, 3, 3, u"1-3"_s, u"英語"_s, false);
    school.place(12, 1, 1, {}, {}, true);
    // Only code and label trade places, while each period keeps its own fixed flag: Monday 1 stays
    // "1" after taking 1-3, and Wednesday 3 stays "0".
    ASSERT_TRUE(ExchangeLessons(regular, 7, 12, slotIndex(1, 1), slotIndex(3, 3), &error));
    EXPECT_EQ(school.slot(12, 1, 1).fixed, u"1"_s);
    EXPECT_EQ(school.slot(12, 1, 1).code, u"1-3"_s);
    EXPECT_EQ(school.slot(12, 3, 3).fixed, u"0"_s);
}

TEST_F(PersonalTimetableTest, OverUnderWalk)
{
    school.teacher(3).assign(u"3-1"_s, u"国語"_s, 1, 301);
    school.place(3, 1, 1, u"3-1"_s);
    // 田中 (3) is complete; 山田 (7) is not.
    PersonalTimetable &m = model();
    // overUnderCheck walks the listed staff to the first whose placement check is off, selects
    // them and returns 1. 田中's only lesson is placed, so 山田 is found.
    EXPECT_EQ(m.overUnderCheck(), 1);
    EXPECT_EQ(m.staffId(), 7);

    model().setSubjectFilter(2);
    // With only 田中 listed, nobody is off, so it returns -1 and the selection ends on 田中.
    EXPECT_EQ(m.overUnderCheck(), -1);
    EXPECT_EQ(m.staffId(), 3);
    EXPECT_EQ(PersonalTimetable::AllCheckedMessage(), u"該当の先生はいませんでした"_s);
}
