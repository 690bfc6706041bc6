/*
 * Checks Meetings against a four-teacher school. It covers which staff each preset ticks, writing
 * and deleting meetings and LHRs in the timetable, searching for periods that suit the ticked
 * staff, and correcting lesson labels from the teachers' entries. MeetingSchool connects
 * SchoolRecords, a RegularTimetable and Meetings to one TestSchool context. Every test reads the
 * outcome back with school.slot(id, day, period).
 */
#include "lessons/Meetings.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

struct MeetingSchool
{
    MeetingSchool()
    {
        // Teachers 1 and 2 hold duty 1 with a class role. Teachers 3 and 4 hold duty 4, and only
        // teacher 3 has a role text.
        school.teacher(1, u"青木"_s).duty(1, u" 1組"_s);
        school.teacher(2, u"井上"_s).duty(1, u" 2組"_s);
        school.teacher(3, u"上田"_s).duty(4, u"部長"_s);
        school.teacher(4, u"江藤"_s).duty(4);
    }
    int rec(int id) { return school.recordOf(id); }

    TestSchool school;
    SchoolRecords records{school.ctx()};
    RegularTimetable timetable{school.ctx()};
    Meetings meetings{records};
};

} // namespace

TEST(MeetingsTest, PresetTicks)
{
    MeetingSchool s;
    // kLhr ticks the duty-1 teachers, 4 ticks both duty-4 teachers, kKouun ticks only teacher 3,
    // and kKakushi ticks no one here. homeroomClass gives "1-2" for teacher 2, whose role is "
    // 2組".
    EXPECT_EQ(s.meetings.presetRecords(Meetings::kLhr), (QList<int>{s.rec(1), s.rec(2)}));
    EXPECT_EQ(s.meetings.presetRecords(4), (QList<int>{s.rec(3), s.rec(4)}));
    EXPECT_EQ(s.meetings.presetRecords(Meetings::kKouun), (QList<int>{s.rec(3)}));
    EXPECT_TRUE(s.meetings.presetRecords(Meetings::kKakushi).isEmpty());
    EXPECT_EQ(s.meetings.homeroomClass(s.rec(2)), u"1-2"_s);
}

TEST(MeetingsTest, LhrClosesEveryoneElse)
{
    MeetingSchool s;
    s.school.closePeriod(3, 5, 6, QString()); // already closed, label kept
    s.school.teacher(4).assign(u"2-1"_s, u"数学"_s, 3);
    s.school.place(4, 5, 6, u"2-1"_s);
    QString message;
    // Slot 38 is the one the checks read as day 5, period 6. The ticked homeroom teachers get
    // their class code and the label, and teacher 3 gets "×". Teacher 4's lesson there is left in
    // place.
    ASSERT_TRUE(s.meetings.write(s.timetable, u"LHR"_s, true, 38, {s.rec(1), s.rec(2)}, &message));
    EXPECT_EQ(s.school.slot(1, 5, 6).code, u"1-1"_s);
    EXPECT_EQ(s.school.slot(1, 5, 6).label, u"LHR"_s);
    EXPECT_EQ(s.school.slot(2, 5, 6).code, u"1-2"_s);
    EXPECT_EQ(s.school.slot(3, 5, 6).code, u"×"_s);
    EXPECT_EQ(s.school.slot(4, 5, 6).code, u"2-1"_s); // a lesson is not closed over
    EXPECT_FALSE(message.isEmpty());

    // Deleting the LHR at 金6 empties it for everybody, the lesson stays.
    EXPECT_EQ(s.meetings.remove(s.timetable, u"LHR"_s, Meetings::kLhr, 38), 3);
    // The removal above counts 3, matching teachers 1 to 3, whose slots there were written or
    // closed.
    EXPECT_TRUE(s.school.slot(1, 5, 6).isEmpty());
    EXPECT_EQ(s.school.slot(4, 5, 6).code, u"2-1"_s);
}

TEST(MeetingsTest, NamedItemsWriteRefuseAndDelete)
{
    MeetingSchool s;
    const QList<int> three{s.rec(1), s.rec(3), s.rec(4)};
    QString message;
    // Slot 20 lands on day 3, period 4. Each ticked teacher gets "×" with the name as label, and
    // unticked teacher 2 stays empty.
    ASSERT_TRUE(s.meetings.write(s.timetable, u"職会"_s, false, 20, three, &message));
    for (int id : {1, 3, 4}) {
        EXPECT_EQ(s.school.slot(id, 3, 4).code, u"×"_s);
        EXPECT_EQ(s.school.slot(id, 3, 4).label, u"職会"_s);
    }
    EXPECT_TRUE(s.school.slot(2, 3, 4).isEmpty());
    // Gives teacher 2 a 職会 at day 1, period 1, which only the name-wide delete below reaches.
    s.school.meeting(2, 1, 1, u"職会"_s);

    // Refusals change nothing.
    const struct
    {
        QString name;
        int slot;
        QList<int> ticked;
        QString mentions;
    } refusals[] = {
        {u"教科"_s, 20, {s.rec(2), s.rec(4)}, u"江藤は既に [職会]"_s},
        {QString(), 21, {s.rec(2)}, u"会議等の名称"_s},
        {u"教科会議"_s, 21, {s.rec(2)}, u"長すぎます"_s},
        {u"教科"_s, 21, {}, u"書き込みをする職員"_s},
        {u"教科"_s, 0, {s.rec(2)}, u"曜日"_s},
    };
    // The first refusal clashes with 江藤's meeting at slot 20. The others are an empty name, a name
    // that is too long, nobody ticked, and slot 0.
    for (const auto &r : refusals) {
        EXPECT_FALSE(s.meetings.write(s.timetable, r.name, false, r.slot, r.ticked, &message));
        EXPECT_TRUE(message.contains(r.mentions)) << message.toStdString();
    }
    // Slot 21 is day 3, period 5, so these two checks show that no refusal wrote anything.
    EXPECT_TRUE(s.school.slot(2, 3, 4).isEmpty());
    EXPECT_TRUE(s.school.slot(2, 3, 5).isEmpty());

    // Delete at 水4 takes exactly those three; without a slot, every one of the name.
    EXPECT_EQ(s.meetings.remove(s.timetable, u"職会"_s, 5, 20), 3);
    EXPECT_EQ(s.school.slot(2, 1, 1).label, u"職会"_s);
    // With kTyped and slot 20 nothing is left to delete. Slot 0 then removes teacher 2's remaining
    // 職会 wherever it sits.
    EXPECT_EQ(s.meetings.remove(s.timetable, u"職会"_s, Meetings::kTyped, 20), 0);
    EXPECT_EQ(s.meetings.remove(s.timetable, u"職会"_s, Meetings::kTyped, 0), 1);
    EXPECT_TRUE(s.school.slot(2, 1, 1).isEmpty());
}

TEST(MeetingsTest, FreePeriodSearch)
{
    MeetingSchool s;
    // Only days 1 and 2 have periods, two each, so just four periods are searched.
    s.school.settings().PeriodCount = {0, 2, 2, 0, 0, 0, 0};
    s.school.meeting(1, 1, 1, u"A"_s);
    s.school.meeting(2, 1, 1, u"B"_s);
    s.school.meeting(1, 1, 2, u"C"_s);
    const QList<int> ticked{s.rec(1), s.rec(2)};
    QString message;
    // The last argument is how many ticked staff may be busy. At 0, only 火 1 and 火 2 suit both
    // teachers. At 1, 月 2 joins, since only teacher 1 is busy there, while 月 1, with both busy,
    // stays out.
    EXPECT_EQ(s.meetings.freePeriods(s.timetable, u"会"_s, ticked, 0, &message),
              (QStringList{u"火 1"_s, u"火 2"_s}));
    EXPECT_EQ(s.meetings.freePeriods(s.timetable, u"会"_s, ticked, 1, &message),
              (QStringList{u"月 2"_s, u"火 1"_s, u"火 2"_s}));
    EXPECT_TRUE(s.meetings.freePeriods(s.timetable, u"会"_s, {}, 1, &message).isEmpty());
    EXPECT_EQ(message, u"該当職員が誰も指定されていません。"_s);
}

TEST(MeetingsTest, SubjectCorrections)
{
    MeetingSchool s;
    s.school.teacher(1).assign(u"1-3"_s, u"数学Ⅱ"_s, 3).assign(u"1-A"_s, u"器楽"_s, 2);
    s.school.teacher(2).assign(u"1-3"_s, u"数学Ⅰ"_s, 3).assign(u"1-3"_s, u"数学Ａ"_s, 2);
    s.school.teacher(3).assign(u"1-4"_s, u"国語"_s, 3);
    s.school.place(1, 1, 1, u"1-3"_s, u"数学"_s);
    s.school.place(2, 1, 1, u"1-3"_s, u"数学"_s);
    s.school.place(3, 1, 2, u"1-4"_s, u"国語"_s);
    s.school.place(1, 2, 1, u"1-A"_s, u"音楽"_s);

    // Only teacher 1's slot qualifies: the teacher has a single 1-3 entry, and its subject 数学Ⅱ
    // differs from the label. Teacher 3's label already matches.
    const QList<Meetings::Rename> renamed = s.meetings.renameSingleClassLabels(s.timetable);
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed[0].teacher, u"青木"_s);
    EXPECT_EQ(renamed[0].day, 1);
    EXPECT_EQ(renamed[0].period, 1);
    EXPECT_EQ(renamed[0].oldName, u"数学/"_s);
    EXPECT_EQ(renamed[0].newName, u"数学Ⅱ"_s);
    EXPECT_EQ(s.school.slot(1, 1, 1).label, u"数学"_s); // 数学Ⅱ cut to the slot's 5 bytes
    EXPECT_EQ(s.school.slot(2, 1, 1).label, u"数学"_s); // two entries for 1-3: left alone

    // The 1-A group slot takes teacher 1's entry subject 器楽. A second run finds nothing more to
    // change.
    EXPECT_EQ(s.meetings.renameGroupLabels(s.timetable), 1);
    EXPECT_EQ(s.school.slot(1, 2, 1).label, u"器楽"_s);
    EXPECT_EQ(s.meetings.renameGroupLabels(s.timetable), 0);
}
