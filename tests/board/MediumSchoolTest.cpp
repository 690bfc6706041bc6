/*
 * Checks that the school generated for the benchmark has no clashes, by walking every slot of
 * every record and failing when a class or a room is used twice in one slot. A single-class lesson
 * takes its room from the assignment with the same class and subject, and an LHR takes no room. A
 * group lesson counts its flagged classes only under its first teacher and takes the room at the
 * teacher's own position. The number of filled slots must equal the placed lessons plus the
 * homerooms.
 */
#include "support/MediumSchool.h"
#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

// The school the benchmark uses is filled under the slot rules; whatever they let through
// must be a timetable without clashes of classes or rooms.
TEST(MediumSchool, SlotRulesKeepAFullWeekFreeOfClashes)
{
    TestSchool school;
    const test::MediumSchoolStats stats = test::buildMediumSchool(school, 7);
    EXPECT_EQ(stats.staff, 65);
    // More than nine tenths of the lessons to place got a slot.
    EXPECT_GT(stats.placed, stats.lessons * 9 / 10);

    RegularTimetable timetable(school.ctx());
    SchoolRecords records(school.ctx());
    int lessons = 0;
    for (int s = 1; s <= 48; ++s) {
        QSet<QString> classes; // "1-3"
        QSet<int> rooms;
        for (int id = 1; id <= 100; ++id) {
            const TableSlot slot = timetable.slot(id, s);
            if (slot.code.isEmpty())
                continue;
            ++lessons;
            QStringList taken;
            int room = 0;
            if (codeKind(slot.code) == CodeKind::SingleClass) {
                taken << slot.code;
                for (const TantouEntry &e : records.master(records.IdIndex(id)).assign) {
                    if (e.classCode == slot.code && e.subject == slot.label)
                        room = e.room;
                }
                // An LHR uses no room, even when the matching assignment names one.
                if (slot.label == u"LHR"_s)
                    room = 0;
            } else {
                // A group's classes are those flagged 1, named as grade-class.
                const TenkaiRec &g = records.group(TenkaiNo(slot.code));
                for (int c = 1; c <= 12; ++c) {
                    if (g.classFlags[c] == 1 && g.teacher[0] == id) // count a group once
                        taken << QString::number(g.grade) + u'-' + QString::number(c);
                }
                for (int k = 0; k < 15; ++k) {
                    if (g.teacher[k] == id)
                        room = g.room[k];
                }
            }
            for (const QString &c : taken) {
                EXPECT_FALSE(classes.contains(c))
                    << "class " << c.toStdString() << " twice in slot " << s;
                classes.insert(c);
            }
            if (room > 0) {
                EXPECT_FALSE(rooms.contains(room)) << "room " << room << " twice in slot " << s;
                rooms.insert(room);
            }
        }
    }
    EXPECT_EQ(lessons, stats.placed + 24); // and the homerooms
}
