/*
 * Builds a mid-sized school through TestSchool and then fills its timetable greedily with one
 * seeded random engine, so the same seed always gives the same school. Staff, single-class
 * assignments, the art groups and the homeroom slots are written first. After that the
 * Store-backed timetable, records and slot rules are opened on the finished staff. Groups are
 * placed before single lessons, and each lesson takes the first shuffled weekday slot that the
 * rules and the teacher's week allow. The returned stats compare the lessons asked for with the
 * lessons placed.
 */
#include "support/MediumSchool.h"

#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "support/TestSchool.h"

#include <QList>

#include <algorithm>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::test {

namespace {

// classesPerTeacher is how many consecutive classes one teacher takes before a new teacher is
// made: 国語 with 2 needs 24 / 2 = 12 teachers. Over all eight subjects this gives 62 staff, plus 3
// art teachers, for 65.
struct Subject
{
    QString name;
    int area; // index of the default subject areas
    int periods;
    int classesPerTeacher;
};

// 25 single lessons a class, plus 2 of the art group and the homeroom.
const QList<Subject> kSubjects = {
    {u"国語"_s, 1, 4, 2}, {u"地歴"_s, 2, 3, 4}, {u"公民"_s, 3, 2, 6}, {u"数学"_s, 4, 4, 2},
    {u"理科"_s, 5, 3, 4}, {u"保体"_s, 6, 3, 4}, {u"英語"_s, 8, 4, 2}, {u"家庭"_s, 9, 2, 6},
};

// One weekly period still to place. A class's subject adds as many of these as it has periods.
struct Lesson
{
    int teacher;
    QString code;
    QString subject;
    int room;
};

} // namespace

MediumSchoolStats buildMediumSchool(TestSchool &school, unsigned seed)
{
    std::mt19937 random(seed);
    MediumSchoolStats stats;
    school.periods({6, 6, 6, 6, 6, 0}).classes(8, 8, 8);

    int nextId = 1;
    // Staff numbers run from 1 in creation order, so the first 24 are the first teachers of 国語,
    // 地歴, 公民 and 数学.
    auto newTeacher = [&](int area) {
        const int id = nextId++;
        school.teacher(id, u"教員"_s + QString::number(id), area);
        ++stats.staff;
        return id;
    };

    QList<Lesson> singles;
    for (const Subject &subject : kSubjects) {
        int teacher = 0;
        int taken = subject.classesPerTeacher;
        for (int grade = 1; grade <= 3; ++grade) {
            for (int cls = 1; cls <= 8; ++cls) {
                // taken starts full, so the first class of each subject creates its first teacher.
                // With 2 classes per teacher, 1-1 and 1-2 go to one teacher and 1-3 to the next.
                if (taken == subject.classesPerTeacher) {
                    teacher = newTeacher(subject.area);
                    taken = 0;
                }
                ++taken;
                const QString code = QString::number(grade) + u'-' + QString::number(cls);
                // Every lesson in the class's home room, as the per-class entry writes it.
                const int room = grade * 100 + cls;
                school.teacher(teacher).assign(code, subject.name, subject.periods, room);
                for (int n = 0; n < subject.periods; ++n)
                    singles.append({teacher, code, subject.name, room});
            }
        }
    }
    // Art: three teachers share the art rooms; each group of four classes meets twice a week.
    const int music = newTeacher(7);
    const int painting = newTeacher(7);
    const int writing = newTeacher(7);
    QStringList groups;
    for (int grade = 1; grade <= 3; ++grade) {
        for (const QString &letter : {u"A"_s, u"B"_s}) {
            const QString code = QString::number(grade) + u'-' + letter;
            // Each group meets 2 periods a week. Classes 1..4 form group A and 5..8 form group B,
            // in every grade.
            auto g = school.group(code, u"芸術"_s + letter, 2);
            g.classes(letter == u"A"_s ? std::initializer_list<int>{1, 2, 3, 4}
                                       : std::initializer_list<int>{5, 6, 7, 8});
            // The trailing numbers are the rooms of the three parallel lessons.
            g.lesson(music, u"音楽"_s, 1)
                .lesson(painting, u"美術"_s, 2)
                .lesson(writing, u"書道"_s, 3);
            // The code is added once per weekly meeting, giving 12 entries over 3 grades × 2
            // groups.
            groups << code << code;
        }
    }
    // Homeroom teachers hold their class's LHR on Wednesday 6, the school-wide homeroom.
    for (int grade = 1; grade <= 3; ++grade) {
        for (int cls = 1; cls <= 8; ++cls) {
            // Staff 1..24 each hold one class's LHR, whatever their subject. The slot is filled
            // before placing, so nothing else goes there for them.
            const int id = (grade - 1) * 8 + cls;
            school.lhr(id, 3, 6, QString::number(grade) + u'-' + QString::number(cls));
        }
    }
    // 24 classes × 25 periods = 600 single lessons, plus 12 group meetings × 3 teachers = 36, for
    // 636.
    stats.lessons = static_cast<int>(singles.size() + groups.size() * 3);

    // ctx() rebuilds the stale staff indexes here, before the records and rules below read them.
    AppContext &ctx = school.ctx();
    RegularTimetable timetable(ctx);
    SchoolRecords records(ctx);
    const SlotRules rules(records, timetable);
    // The 30 slots Monday..Friday periods 1..6; Saturday has 0 periods.
    QList<int> weekSlots;
    for (int d = 1; d <= 5; ++d) {
        for (int p = 1; p <= 6; ++p)
            weekSlots << slotIndex(d, p);
    }

    // Reads the whole week, changes one slot and writes the week back, always as not fixed ("0").
    auto placeFor = [&](int id, int slot, const QString &code, const QString &label) {
        Week w = timetable.week(id);
        w.slot[slot] = {code, label, u"0"_s};
        timetable.writeWeek(id, w);
    };

    for (const QString &code : groups) {
        // Shuffling with the seeded engine keeps the order the same for a given seed.
        std::shuffle(weekSlots.begin(), weekSlots.end(), random);
        const TenkaiRec &group = records.group(TenkaiNo(code));
        for (const int s : weekSlots) {
            bool fits = true;
            // A slot fits only if all three teachers are both allowed there by the rules and empty
            // there.
            for (int k = 0; k < 3 && fits; ++k) {
                fits = rules.KomaCheck({code, records.IdIndex(group.teacher[k]), s, 0}).isFree() &&
                       timetable.slot(group.teacher[k], s).isEmpty();
            }
            // A group with no fitting slot stays unplaced, and stats.placed ends below
            // stats.lessons.
            if (!fits)
                continue;
            for (int k = 0; k < 3; ++k)
                placeFor(group.teacher[k], s, code, group.subject[k]);
            stats.placed += 3;
            break;
        }
    }

    // Lessons are shuffled once, then each one tries its own fresh order of slots.
    std::shuffle(singles.begin(), singles.end(), random);
    for (const Lesson &lesson : singles) {
        std::shuffle(weekSlots.begin(), weekSlots.end(), random);
        const int record = records.IdIndex(lesson.teacher);
        for (const int s : weekSlots) {
            if (!timetable.slot(lesson.teacher, s).isEmpty())
                continue;
            // The rules check this class and room at the slot for the teacher's record.
            if (!rules.KomaCheck({lesson.code, record, s, lesson.room}).isFree())
                continue;
            placeFor(lesson.teacher, s, lesson.code, lesson.subject);
            ++stats.placed;
            // The first fitting slot wins. A lesson with no fitting slot is skipped.
            break;
        }
    }
    return stats;
}

} // namespace soranowa::test
