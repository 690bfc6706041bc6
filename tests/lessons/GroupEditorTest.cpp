/*
 * Checks GroupEditor, which turns a GroupDraft into a group record and keeps each member teacher's
 * card entries and the weekly timetable in step with it. GroupSchool builds a school of four
 * teachers and the objects the editor works through. Its draft helper gives a standard group:
 * classes at indices 1 and 2, two periods and three lessons. Tests store a draft, then read back
 * teacher entries, group records and week slots. They also check codes and record numbers,
 * refusals that must leave everything unchanged, placing and removing groups in the timetable, the
 * fixed-slot messages, listing, repair and deletion.
 */
#include "lessons/GroupEditor.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// Members are built in declaration order. records and timetable need the school's context, rules
// needs both of them, and editor needs records, so reordering the fields would hand over unbuilt
// objects.
struct GroupSchool
{
    GroupSchool()
    {
        school.teacher(1, u"青木"_s);
        school.teacher(2, u"井上"_s);
        school.teacher(3, u"上田"_s);
        school.teacher(4, u"江藤"_s);
    }
    // Entries of a teacher holding the code, as "subject periods room consecutive".
    QStringList entries(int id, const QString &code)
    {
        QStringList out;
        for (const TantouEntry &e : school.store().master(school.recordOf(id)).assign) {
            if (e.classCode == code)
                out.append(
                    u"%1 %2 %3 %4"_s.arg(e.subject).arg(e.periods).arg(e.room).arg(e.consecutive));
        }
        return out;
    }
    GroupDraft draft(int grade, int number)
    {
        // load gives the draft for that grade and number. The helper then overwrites its classes,
        // periods, name and lessons, so the result does not depend on what was stored before.
        GroupDraft d = editor.load(grade, number);
        d.classes[1] = d.classes[2] = true;
        d.periods = 2;
        d.name = u"選択"_s;
        d.lessons = {{1, u"音楽"_s, 1}, {2, u"美術"_s, 2}, {3, u"書道"_s, 3}};
        return d;
    }

    TestSchool school;
    SchoolRecords records{school.ctx()};
    RegularTimetable timetable{school.ctx()};
    SlotRules rules{records, timetable};
    GroupEditor editor{records};
};

} // namespace

TEST(GroupEditorTest, CodesAndScopes)
{
    GroupDraft d;
    d.grade = 1;
    d.number = 29;
    EXPECT_EQ(d.code(), u"1-#C"_s);
    EXPECT_EQ(d.record(), 29);
    d.grade = 3;
    d.number = 26;
    EXPECT_EQ(d.code(), u"3-Z"_s);
    // Fits record = (grade − 1) × 52 + number, for example (3 − 1) × 52 + 26 = 130. Each grade has
    // 52 group numbers, of which 26 from 27 on are event groups.
    EXPECT_EQ(d.record(), 130);
    EXPECT_EQ(groupNumbers(GroupScope::All).size(), 52);
    EXPECT_EQ(groupNumbers(GroupScope::EventsOnly).front(), 27);
    EXPECT_EQ(groupNumbers(GroupScope::EventsOnly).size(), 26);
}

TEST(GroupEditorTest, StoreKeepsTeachersInStep)
{
    GroupSchool s;
    GroupDraft d = s.draft(1, 1);
    ASSERT_TRUE(s.editor.store(d, &s.timetable));
    // Each lesson reads as teacher, subject and room. 青木 gets "音楽 2 1 0", with the group's two
    // periods, room 1 and not consecutive.
    EXPECT_EQ(s.entries(1, u"1-A"_s), QStringList{u"音楽 2 1 0"_s});
    EXPECT_EQ(s.entries(3, u"1-A"_s), QStringList{u"書道 2 3 0"_s});

    // Teacher, subject and room changes, and a lesson removed, in one save.
    d.lessons = {{1, u"器楽"_s, 1}, {4, u"工芸"_s, 2}};
    d.consecutive = true;
    ASSERT_TRUE(s.editor.store(d, &s.timetable));
    EXPECT_EQ(s.entries(1, u"1-A"_s), QStringList{u"器楽 2 1 1"_s});
    EXPECT_TRUE(s.entries(2, u"1-A"_s).isEmpty());
    EXPECT_TRUE(s.entries(3, u"1-A"_s).isEmpty());
    EXPECT_EQ(s.entries(4, u"1-A"_s), QStringList{u"工芸 2 2 1"_s});
    const TenkaiRec rec = s.school.store().tenkai(1);
    EXPECT_EQ(rec.teacher[0], 1);
    EXPECT_EQ(rec.teacher[1], 4);
    // Teacher slots follow the lesson order, and unused slots hold 0.
    EXPECT_EQ(rec.teacher[2], 0);
    EXPECT_EQ(rec.consecutive, 1);

    // And back again: the stored group reads as it was saved.
    const GroupDraft again = s.editor.load(1, 1);
    ASSERT_EQ(again.lessons.size(), 2);
    EXPECT_EQ(again.lessons[1].subject, u"工芸"_s);
    EXPECT_TRUE(again.classes[2]);
    EXPECT_FALSE(again.classes[3]);
}

TEST(GroupEditorTest, StoreRefusals)
{
    const struct
    {
        const char *name;
        std::function<void(GroupSchool &, GroupDraft &)> change;
        QString mentions;
    } cases[] = {
        {"full card",
         [](GroupSchool &s, GroupDraft &d) {
             auto t = s.school.teacher(4);
             for (int i = 0; i < 20; ++i)
                 t.assign(u"2-1"_s, u"数学"_s, 1);
             d.lessons.append({4, u"工芸"_s, 0});
         },
         u"江藤"_s},
        {"unknown teacher",
         [](GroupSchool &, GroupDraft &d) {
             d.lessons.append({77, u"X"_s, 0});
         },
         u"77"_s},
        {"16 lessons",
         [](GroupSchool &, GroupDraft &d) {
             while (d.lessons.size() < 16)
                 d.lessons.append({4, u"X"_s, 0});
         },
         u"15"_s},
        {"subject too long",
         [](GroupSchool &, GroupDraft &d) { d.lessons[0].subject = u"音楽音楽音"_s; }, u"科目名"_s},
        {"name not in code page 932", [](GroupSchool &, GroupDraft &d) { d.name = u"😀"_s; },
         u"名称"_s},
    };
    for (const auto &c : cases) {
        GroupSchool s;
        // A first store gives a saved state, against which each refused store is compared.
        ASSERT_TRUE(s.editor.store(s.draft(1, 1), &s.timetable));
        GroupDraft d = s.draft(1, 1);
        d.lessons[0].subject = u"器楽"_s;
        c.change(s, d);
        QString error;
        // Each refusal must be found before anything is written. The checks after this one show
        // that neither the cards nor the group record changed.
        EXPECT_FALSE(s.editor.store(d, &s.timetable, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.mentions)) << c.name << ": " << error.toStdString();
        // Nothing changed, in the group nor in any teacher.
        EXPECT_EQ(s.entries(1, u"1-A"_s), QStringList{u"音楽 2 1 0"_s}) << c.name;
        EXPECT_EQ(s.school.store().tenkai(1).subject[0], u"音楽"_s) << c.name;
    }
}

TEST(GroupEditorTest, KomaIreAndTakeOut)
{
    GroupSchool s;
    GroupDraft d = s.draft(1, 1);
    d.placeDay[0] = 0;    // 月
    // A slot number fits day × 8 + period + 1, so 月1 is slot 1, 水3 is 2×8+2+1 = 19, and 火2 is 10.
    d.placePeriod[0] = 0; // 1限
    d.placeDay[1] = 2;    // 水
    d.placePeriod[1] = 2; // 3限
    ASSERT_TRUE(s.editor.store(d, &s.timetable));
    QString message;
    ASSERT_TRUE(s.editor.komaIre(s.rules, s.timetable, 1, 1, &message)) << message.toStdString();
    for (int id : {1, 2, 3}) {
        EXPECT_EQ(s.school.week(id).slot[1].code, u"1-A"_s);
        EXPECT_EQ(s.school.week(id).slot[19].code, u"1-A"_s);
    }
    // Each teacher's slot carries that teacher's own subject as its label.
    EXPECT_EQ(s.school.week(2).slot[19].label, u"美術"_s);
    EXPECT_EQ(s.school.ctx().TableChanged, -1);

    // Moved to 火2 while 井上 teaches 1-5 there: refused, and the old places stay.
    s.school.teacher(2).assign(u"1-5"_s, u"数学"_s, 3);
    s.school.place(2, 2, 2, u"1-5"_s);
    d.placeDay[0] = 1;
    d.placePeriod[0] = 1;
    // Storing the moved placement succeeds. The clash is only found when komaIre places the group,
    // and the earlier slots are left as they were.
    ASSERT_TRUE(s.editor.store(d, &s.timetable));
    EXPECT_FALSE(s.editor.komaIre(s.rules, s.timetable, 1, 1, &message));
    EXPECT_TRUE(message.startsWith(u"火2限に井上の["_s)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(u"]が既に登録されています。"_s));
    EXPECT_EQ(s.school.week(1).slot[1].code, u"1-A"_s);
    EXPECT_EQ(s.school.week(1).slot[10].code, QString());
    EXPECT_EQ(s.school.week(2).slot[10].code, u"1-5"_s);

    // A teacher taken out of the group leaves no slot behind.
    d.placeDay[0] = 0;
    d.placePeriod[0] = 0;
    d.lessons.removeLast();
    ASSERT_TRUE(s.editor.store(d, &s.timetable));
    EXPECT_TRUE(s.school.week(3).slot[1].isEmpty());
    EXPECT_EQ(s.school.week(1).slot[1].code, u"1-A"_s);

    // Teachers 1 and 2 each hold slots 1 and 19, so four slots are cleared.
    EXPECT_EQ(s.editor.takeOut(s.timetable, u"1-A"_s), 4);
    EXPECT_TRUE(s.school.week(1).slot[19].isEmpty());
}

TEST(GroupEditorTest, FixedSlotMessages)
{
    const struct
    {
        int periods;
        int days; // lessons with a day and a period
        bool classes;
        QString message;
    } cases[] = {
        {0, 0, true, u"単位数を登録して下さい"_s},
        {2, 1, true, u"曜日を指定して下さい"_s},
        {1, 1, false, u"対象クラスを指定して下さい"_s},
        {2, 2, true, {}},
    };
    for (const auto &c : cases) {
        GroupDraft d;
        d.grade = 1;
        d.number = 1;
        d.periods = c.periods;
        // -1 marks a lesson with no day or period.
        d.placeDay.fill(-1);
        d.placePeriod.fill(-1);
        for (int i = 0; i < c.days; ++i) {
            d.placeDay[i] = i;
            d.placePeriod[i] = 3;
        }
        d.classes[4] = c.classes;
        QString message;
        const QList<int> placed = GroupEditor::fixedSlots(d, &message);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(placed.isEmpty(), !c.message.isEmpty());
        if (c.message.isEmpty()) {
            // Day 0 and day 1 at period 3 give slots 0×8+3+1 = 4 and 1×8+3+1 = 12.
            EXPECT_EQ(placed, (QList<int>{4, 12}));
        }
    }
}

TEST(GroupEditorTest, EventGroupsDeleteRepairAndList)
{
    GroupSchool s;
    GroupDraft d = s.draft(1, 29); // 1-#C
    d.consecutive = true;
    d.classes[10] = true;
    ASSERT_TRUE(s.editor.store(d, &s.timetable));
    EXPECT_EQ(s.entries(2, u"1-#C"_s), QStringList{u"美術 2 2 1"_s});
    ASSERT_TRUE(s.editor.store(s.draft(2, 1), &s.timetable));

    const QList<GroupListRow> all = s.editor.list(0, GroupScope::All);
    ASSERT_EQ(all.size(), 2);
    // Classes are listed by their flag indices, each right-aligned to two characters: " 1, 2,10".
    EXPECT_EQ(all[0].cells.mid(0, 4), (QStringList{u"1-#C"_s, u"選択"_s, u"2★"_s, u" 1, 2,10"_s}));
    EXPECT_EQ(all[0].cells[4], u"音楽\n青木\n音楽"_s);
    // A grade of 2 narrows the list to the one grade-2 group, and EventsOnly keeps only 1-#C.
    EXPECT_EQ(s.editor.list(2, GroupScope::All).size(), 1);
    EXPECT_EQ(s.editor.list(0, GroupScope::EventsOnly).size(), 1);

    // A class flag written as the character "1" reads as ticked after the repair.
    TenkaiRec raw = s.school.store().tenkai(29);
    // 49 is the character "1". The repair reads it as ticked and sets other stray values, such as
    // 7, to 0.
    raw.classFlags[4] = 49;
    raw.classFlags[5] = 7;
    s.school.store().writeTenkai(29, raw);
    ASSERT_TRUE(s.editor.repairAll());
    EXPECT_EQ(s.school.store().tenkai(29).classFlags[4], 1);
    EXPECT_EQ(s.school.store().tenkai(29).classFlags[5], 0);

    s.school.placeGroup(u"1-#C"_s, 1, 1);
    // Deleting clears the teachers' entries and the placed slots, zeroes the periods and teachers,
    // and resets the places to -1, while the subjects stay in the record.
    ASSERT_TRUE(s.editor.remove(1, 29, &s.timetable));
    EXPECT_TRUE(s.entries(2, u"1-#C"_s).isEmpty());
    EXPECT_TRUE(s.school.week(2).slot[1].isEmpty());
    const TenkaiRec removed = s.school.store().tenkai(29);
    EXPECT_EQ(removed.periods, 0);
    EXPECT_EQ(removed.teacher[0], 0);
    EXPECT_EQ(removed.placeDay[0], -1);
    EXPECT_EQ(removed.subject[0], u"音楽"_s); // kept as the editor keeps it
}
