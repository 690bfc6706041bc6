/*
 * Exercises the daily-change planner: recording absences for a date, listing the lessons they
 * affect, ranking swap, cover and self-study proposals, accepting them, saving the DailyBook and
 * printing notices. DailySchool builds a fixed seven-teacher school, and planner() makes and loads
 * a DailyPlanner for one date. Tests call addAbsence, affected, proposals, accept and save in that
 * order, because affected lessons come from the recorded absences and proposals are made for one
 * affected lesson. Several tests append DailyChange records straight into book() to build a cover
 * history without calling accept. The dates fall in January 2027, which belongs to school year
 * 2026.
 */
#include "daily/DailyPlanner.h"
#include "daily/DailyPrint.h"
#include "data/RecordFile.h"
#include "special/OpenSpecialTimetable.h"
#include "special/SpecialTimetable.h"
#include "special/SpecialTimetableStore.h"
#include "support/FileHash.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::fileHash;
using soranowa::test::TestSchool;
using soranowa::test::writeFile;

namespace {

// A week in January 2027 with no holiday: Monday 18th to Friday 22nd.
const QDate kMonday(2027, 1, 18);
// The swap partner's day. Moving the Monday lesson here is the swap most tests expect.
const QDate kWednesday(2027, 1, 20);

// Class 1-1 is taught by 1 (数Ⅰ) on Monday 1 and by 2 (英Ⅰ) on Wednesday 1: the two can change
// places. 3 teaches 数Ⅰ to 1-2, 4 teaches 1-1 another subject, 5..7 teach only 2-x.
struct DailySchool
{
    // store() writes everything to disk. Tests that add slots or meetings call it again before
    // planner(), because the planner loads from those files.
    DailySchool()
    {
        school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
        school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"英Ⅰ"_s, 3, 101);
        school.teacher(3, u"上田"_s).assign(u"1-2"_s, u"数Ⅰ"_s, 3, 102);
        school.teacher(4, u"江藤"_s).assign(u"1-1"_s, u"国総"_s, 3, 101);
        school.teacher(5, u"小野"_s).assign(u"2-1"_s, u"化学"_s, 2, 201);
        school.teacher(6, u"加藤"_s).assign(u"2-2"_s, u"化学"_s, 2, 202);
        school.teacher(7, u"木村"_s).assign(u"2-3"_s, u"化学"_s, 2, 203);
        school.place(1, 1, 1, u"1-1"_s);
        school.place(2, 3, 1, u"1-1"_s);
        school.store();
    }

    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
    // returning void.
    std::unique_ptr<DailyPlanner> planner(const QDate &date, DailyOptions options = {})
    {
        // A new planner each call, so unsaved absences from an earlier planner are not seen.
        auto p = std::make_unique<DailyPlanner>(school.ctx(), date, options);
        EXPECT_TRUE(p->load());
        return p;
    }

    TestSchool school;
};

// Keeps the proposals' order, so index checks on the result test the ranking.
QList<int> teachersOf(const QList<Proposal> &proposals, ChangeKind kind)
{
    // Ids in proposal order; the same teacher can appear twice.
    QList<int> ids;
    for (const Proposal &p : proposals) {
        if (p.kind == kind)
            ids << p.teacherId;
    }
    return ids;
}

// Returns a pointer into the caller's list, valid only while that list lives. Returns null when no
// lesson matches.
const AffectedLesson *lessonAt(const QList<AffectedLesson> &lessons, int period, int absentId)
{
    for (const AffectedLesson &l : lessons) {
        // Both period and absent teacher must match, because two absent teachers can share a
        // period.
        if (l.period == period && l.absentId == absentId)
            return &l;
    }
    return nullptr;
}

} // namespace

// An empty period list means the whole day. Periods 1 and 3 are lessons, while the meeting in
// period 2 is never listed as a lesson.
TEST(DailyAbsenceTest, LessonsOfTheAwayPeriodsAreListedMeetingsAndOtherPeriodsAreNot)
{
    DailySchool s;
    s.school.place(1, 1, 3, u"1-1"_s);
    s.school.meeting(1, 1, 2, u"教科会"_s);
    s.school.store();
    const struct
    {
        QList<int> periods;
        QList<int> listed;
    } cases[] = {
        {{}, {1, 3}},    // the whole day: both lessons, not the meeting
        {{2, 3}, {3}},   // periods 2-3: the meeting is no lesson
        {{4, 5, 6}, {}}, // no lesson in those periods
    };
    // A fresh planner for each case, so absences do not pile up between cases. Nothing is saved.
    for (const auto &c : cases) {
        auto p = s.planner(kMonday);
        // An empty string means the absence was accepted.
        ASSERT_EQ(p->addAbsence(1, c.periods, u"出張"_s), QString());
        QList<int> listed;
        for (const AffectedLesson &l : p->affected()) {
            listed << l.period;
            EXPECT_EQ(l.code, u"1-1"_s);
            EXPECT_EQ(l.label, u"数Ⅰ"_s);
            EXPECT_EQ(l.reason, u"出張"_s);
        }
        // The case's period count labels a failing case.
        EXPECT_EQ(listed, c.listed) << c.periods.size();
    }
}

// The group lesson 1-A in Monday period 4 is taught by teachers 1 and 3. The test expects no swap,
// and no cover from 3, who is already in that lesson.
TEST(DailyAbsenceTest, GroupLessonShowsEveryTeacherAndIsCoveredByNoneOfThem)
{
    DailySchool s;
    s.school.group(u"1-A"_s, u"選択"_s, 1)
        .classes({1, 2})
        .lesson(1, u"音楽"_s)
        .lesson(3, u"美術"_s);
    s.school.placeGroup(u"1-A"_s, 1, 4);
    s.school.store();
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->addAbsence(1, {4}, u"年休"_s), QString());
    const QList<AffectedLesson> lessons = p->affected();
    ASSERT_EQ(lessons.size(), 1);
    EXPECT_TRUE(lessons[0].group);
    EXPECT_EQ(lessons[0].groupTeachers, (QList<int>{1, 3}));
    const QList<Proposal> proposals = p->proposals(lessons[0]);
    // Swaps are expected to be empty for group lessons, while covers are not.
    EXPECT_TRUE(teachersOf(proposals, ChangeKind::Swap).isEmpty()) << "groups are not swapped";
    EXPECT_FALSE(teachersOf(proposals, ChangeKind::Cover).contains(3));
    EXPECT_FALSE(teachersOf(proposals, ChangeKind::Cover).isEmpty());
}

// Each refusal returns a message containing the given phrase and leaves the absence list empty.
// parsePeriods sorts its result ("5,2" → 2,5) and rejects reversed ranges, zero, 9, letters and
// double ranges, setting the error text.
TEST(DailyAbsenceTest, RefusalsLeaveTheBookAsItWas)
{
    DailySchool s;
    const struct
    {
        QDate date;
        int id;
        QList<int> periods;
        QString reason;
        QString note;
        QString mentions;
    } cases[] = {
        {QDate(2027, 1, 17), 1, {}, u"出張"_s, {}, u"授業のない日"_s}, // Sunday
        {QDate(2027, 1, 11), 1, {}, u"出張"_s, {}, u"成人の日"_s},     // a holiday
        {QDate(2027, 1, 16), 1, {}, u"出張"_s, {}, u"授業のない日"_s}, // no Saturday lessons
        {kMonday, 42, {}, u"出張"_s, {}, u"職員番号 42"_s},            // nobody
        {kMonday, 1, {7}, u"出張"_s, {}, u"6 時限まで"_s},             // beyond the day
        {kMonday, 1, {}, u"旅行"_s, {}, u"理由"_s},                    // unknown reason
        {kMonday, 1, {}, u"その他"_s, {}, u"内容を入力"_s},            // その他 needs words
        {kMonday, 1, {}, u"その他"_s, u"😀"_s, u"😀"_s},                 // not storable
    };
    // The cases use independent planners, so one refusal cannot affect another.
    for (const auto &c : cases) {
        auto p = s.planner(c.date);
        const QString problem = p->addAbsence(c.id, c.periods, c.reason, c.note);
        EXPECT_TRUE(problem.contains(c.mentions)) << problem.toStdString();
        // Checked per case: a refused call adds nothing.
        EXPECT_TRUE(p->book().absences.isEmpty());
    }
    QString error;
    EXPECT_TRUE(DailyPlanner::parsePeriods(u"1-4"_s, &error) == (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(DailyPlanner::parsePeriods(u"5,2"_s, &error) == (QList<int>{2, 5}));
    for (const QString &bad : {u"4-1"_s, u"0"_s, u"9"_s, u"a"_s, u"1-2-3"_s}) {
        // Cleared first, so each bad input must set the error itself.
        error.clear();
        EXPECT_TRUE(DailyPlanner::parsePeriods(bad, &error).isEmpty());
        EXPECT_FALSE(error.isEmpty()) << bad.toStdString();
    }
}

// Monday 18 January is day 1 of a special timetable "学年末" that has three periods. Its table2
// record, not the regular week, decides which lessons the absent teacher has.
TEST(DailyAbsenceTest, SpecialTimetableDayIsTakenFromItsTable2)
{
    DailySchool s;
    const QString dataDir = s.school.ctx().dataDir();
    SpecialTimetableStore store(dataDir);
    ASSERT_TRUE(store.create(u"学年末"_s));
    SpecialTimetableSettings settings;
    // Two special days, 1/18 and 1/19, each with three periods.
    settings.dayCount = 2;
    settings.year = 2027;
    settings.dates[1] = u"1/18"_s;
    settings.dates[2] = u"1/19"_s;
    settings.periods[1] = 3;
    settings.periods[2] = 3;
    ASSERT_TRUE(writeSpecialSettings(store.folderOf(u"学年末"_s), settings));
    {
        RecordFile table2;
        ASSERT_TRUE(table2.open(store.folderOf(u"学年末"_s) + specialTimetableFileName(),
                                kSpecialRecordLength));
        // The file needs blank weeks before one week can be read and rewritten.
        ASSERT_TRUE(writeBlankWeeks(table2));
        SpecialTimetable special(table2);
        Week w = special.week(1);
        w.slot[slotIndex(1, 2)] = {u"1-3"_s, u"数A"_s, {}}; // special day 1, period 2
        ASSERT_TRUE(special.writeWeek(1, w));
    }
    auto p = s.planner(kMonday);
    // The planner finds the special timetable from the date alone.
    EXPECT_EQ(p->day().specialName, u"学年末"_s);
    EXPECT_EQ(p->day().periods, 3);
    ASSERT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
    const QList<AffectedLesson> lessons = p->affected();
    ASSERT_EQ(lessons.size(), 1) << "the regular Monday 1 is not taught on a special day";
    EXPECT_EQ(lessons[0].period, 2);
    EXPECT_EQ(lessons[0].code, u"1-3"_s);
    // A day of the special timetable limits the periods to its own.
    auto q = s.planner(kMonday);
    EXPECT_TRUE(q->addAbsence(1, {4}, u"出張"_s).contains(u"3 時限まで"_s));
}

// A swap is offered first only when the move is possible. Each case changes one condition: the
// absent teacher would teach 1-1 twice on Wednesday, the partner is busy on Monday 1, or teacher 1
// is away on Wednesday too.
TEST(DailyProposalTest, SwapIsOfferedWhereTheMoveSearchAllowsIt)
{
    const struct
    {
        const char *name;
        std::function<void(TestSchool &)> arrange;
        QDate absentOn;
        bool swapOffered;
    } cases[] = {
        {"the partner's Wednesday lesson changes places", [](TestSchool &) {}, kMonday, true},
        {"the absent teacher would meet 1-1 twice on Wednesday",
         [](TestSchool &t) { t.place(1, 3, 3, u"1-1"_s); }, kMonday, false},
        {"the partner is busy on Monday 1", [](TestSchool &t) { t.meeting(2, 1, 1, u"学年会"_s); },
         kMonday, false},
        {"Wednesday is away too", [](TestSchool &) {}, kWednesday, false},
    };
    for (const auto &c : cases) {
        // Each case builds its own school, because arrange changes the timetable.
        DailySchool s;
        c.arrange(s.school);
        s.school.store();
        auto p = s.planner(kMonday);
        ASSERT_EQ(p->addAbsence(1, {1}, u"出張"_s), QString());
        if (c.absentOn == kWednesday) {
            auto w = s.planner(kWednesday);
            ASSERT_EQ(w->addAbsence(1, {}, u"出張"_s), QString());
            // book() is writable, so the Wednesday absence is merged in without saving either
            // planner.
            p->book().absences += w->book().absences;
        }
        const QList<AffectedLesson> lessons = p->affected();
        ASSERT_EQ(lessons.size(), 1) << c.name;
        const QList<Proposal> proposals = p->proposals(lessons[0]);
        ASSERT_FALSE(proposals.isEmpty()) << c.name;
        // Only the first proposal is checked, so a swap must also outrank every cover.
        const bool swap = proposals[0].kind == ChangeKind::Swap;
        EXPECT_EQ(swap, c.swapOffered) << c.name;
        if (swap) {
            EXPECT_EQ(proposals[0].teacherId, 2);
            EXPECT_EQ(proposals[0].otherDate, kWednesday);
            EXPECT_EQ(proposals[0].otherPeriod, 1);
            EXPECT_EQ(proposals[0].otherLabel, u"英Ⅰ"_s);
        }
    }
}

// Both lessons are moved so teacher 1 teaches on Wednesday and the partner on Monday. Moving back
// into Monday, already past in that week, is not offered.
TEST(DailyProposalTest, SwapIntoAnEarlierDayOfTheWeekIsNotOffered)
{
    DailySchool s;
    // Absent on Wednesday: the partner's lesson of 1-1 was on Monday, already taught.
    s.school.setSlot(1, slotIndex(1, 1), {});
    s.school.setSlot(2, slotIndex(3, 1), {});
    s.school.place(1, 3, 1, u"1-1"_s);
    s.school.place(2, 1, 1, u"1-1"_s);
    s.school.store();
    auto p = s.planner(kWednesday);
    ASSERT_EQ(p->addAbsence(1, {1}, u"出張"_s), QString());
    const QList<AffectedLesson> lessons = p->affected();
    ASSERT_EQ(lessons.size(), 1);
    EXPECT_TRUE(teachersOf(p->proposals(lessons[0]), ChangeKind::Swap).isEmpty());
}

// Ranks covers: first the same-subject teacher 3, then the class's other teachers 2 and 4 in
// either order, then anyone. Self-study is the last proposal.
TEST(DailyProposalTest, CoversRankSameSubjectThenClassTeachersThenAnyone)
{
    DailySchool s;
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->addAbsence(1, {}, u"病休"_s), QString());
    const QList<AffectedLesson> lessons = p->affected();
    ASSERT_EQ(lessons.size(), 1);
    const QList<Proposal> proposals = p->proposals(lessons[0]);
    const QList<int> covers = teachersOf(proposals, ChangeKind::Cover);
    ASSERT_GE(covers.size(), 5);
    EXPECT_EQ(covers[0], 3) << "same subject";
    // 2 and 4 teach the class; the swap partner 2 may also cover.
    EXPECT_TRUE((QList<int>{covers[1], covers[2]}) == (QList<int>{2, 4}) ||
                (QList<int>{covers[1], covers[2]}) == (QList<int>{4, 2}));
    EXPECT_FALSE(covers.contains(1)) << "the absent teacher";
    // Self-study comes last, with supervisors.
    EXPECT_EQ(proposals.last().kind, ChangeKind::SelfStudy);
}

// Teacher 3 gets five Monday lessons, periods 2 to 6. A limit of 5 keeps 3 out of both covers and
// self-study, and a limit of 6 lets 3 in.
TEST(DailyProposalTest, TeacherAtThePerDayLimitIsNeverProposed)
{
    DailySchool s;
    for (int period = 2; period <= 6; ++period)
        s.school.place(3, 1, period, u"1-2"_s); // five lessons on Monday
    s.school.store();
    const struct
    {
        int limit;
        bool proposed;
    } cases[] = {{5, false}, {6, true}};
    for (const auto &c : cases) {
        DailyOptions options;
        options.perDayLimit = c.limit;
        auto p = s.planner(kMonday, options);
        ASSERT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
        const QList<Proposal> proposals = p->proposals(p->affected()[0]);
        EXPECT_EQ(teachersOf(proposals, ChangeKind::Cover).contains(3), c.proposed) << c.limit;
        EXPECT_EQ(teachersOf(proposals, ChangeKind::SelfStudy).contains(3), c.proposed);
    }
    // A teacher away for part of the day covers nothing that day either.
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
    ASSERT_EQ(p->addAbsence(5, {5, 6}, u"年休"_s), QString());
    EXPECT_FALSE(teachersOf(p->proposals(p->affected()[0]), ChangeKind::Cover).contains(5));
}

// School years start in April. 7's covers (31 March 2026 and October 2025) both fall in school
// year 2025, so this year 7 has 0, 6 has 1 and 5 has 2. The tier-2 order is therefore 7, 6, 5.
TEST(DailyProposalTest, FewerCoversThisSchoolYearComeFirst)
{
    DailySchool s;
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
    // Builds a cover record by hand. Only teacher and date vary.
    auto cover = [](int teacher, const QDate &date) {
        DailyChange c;
        c.date = date;
        c.period = 2;
        c.absentId = 4;
        c.kind = ChangeKind::Cover;
        c.teacherId = teacher;
        c.code = u"1-1"_s;
        c.label = u"国総"_s;
        return c;
    };
    // 5 covered twice this school year, 6 once; 7's covers were in the last school year.
    p->book().changes << cover(5, QDate(2026, 4, 10)) << cover(5, QDate(2026, 12, 1))
                      << cover(6, QDate(2027, 1, 12)) << cover(7, QDate(2026, 3, 31))
                      << cover(7, QDate(2025, 10, 1));
    const QList<Proposal> proposals = p->proposals(p->affected()[0]);
    QList<int> anyone;
    for (const Proposal &q : proposals) {
        // Tier 2 holds the teachers with no link to the lesson's subject or class.
        if (q.kind == ChangeKind::Cover && q.tier == 2)
            anyone << q.teacherId;
    }
    EXPECT_EQ(anyone, (QList<int>{7, 6, 5}));
    // Counting by school year: the 2026 count for 5 includes both its April and December dates.
    EXPECT_EQ(p->book().coverCounts(2026)[5], 2);
    EXPECT_EQ(p->book().coverCounts(2025)[7], 2);
}

// Seven more teachers, 8 to 14, have no covers and are equal. With 5, 6 and 7 that gives ten
// tier-2 covers. Seed 11 must give the same order twice, and at least one of seeds 12 to 19 must
// give a different order.
TEST(DailyProposalTest, TiesAreBrokenBySeedTheSameWayEachTime)
{
    DailySchool s;
    for (int id = 8; id <= 14; ++id)
        s.school.teacher(id, u"職員"_s + QString::number(id)).assign(u"3-1"_s, u"体育"_s, 2, 301);
    s.school.store();
    // Each call builds a fresh planner, so only the seed differs between orders.
    auto order = [&](uint64_t seed) {
        DailyOptions options;
        options.seed = seed;
        auto p = s.planner(kMonday, options);
        EXPECT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
        QList<int> ids;
        for (const Proposal &q : p->proposals(p->affected()[0])) {
            if (q.kind == ChangeKind::Cover && q.tier == 2)
                ids << q.teacherId;
        }
        return ids;
    };
    const QList<int> first = order(11);
    EXPECT_EQ(first.size(), 10);
    EXPECT_EQ(order(11), first);
    bool someDiffer = false;
    for (uint64_t seed = 12; seed < 20; ++seed)
        someDiffer = someDiffer || order(seed) != first;
    EXPECT_TRUE(someDiffer) << "the seed decides the order among equals";
}

// Accepts a swap for period 1 and a cover for period 2, saves, then reloads in a new planner. The
// dated week shows 1-1 moved to teacher 2 on Monday and 数Ⅰ on Wednesday, the cover in Monday
// period 2, and Table.Dat unchanged.
TEST(DailyAcceptTest, AcceptedChangesShowInTheDatedWeekAndTableDatStaysAsItWas)
{
    DailySchool s;
    s.school.place(1, 1, 2, u"1-1"_s);
    s.school.store();
    const QString table = s.school.folder() + u"Table.Dat"_s;
    const QByteArray before = fileHash(table);
    {
        auto p = s.planner(kMonday);
        ASSERT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
        const QList<AffectedLesson> lessons = p->affected();
        ASSERT_EQ(lessons.size(), 2);
        // Period 1 by the swap with Wednesday, period 2 by a cover.
        const QList<Proposal> first = p->proposals(*lessonAt(lessons, 1, 1));
        ASSERT_EQ(first[0].kind, ChangeKind::Swap);
        ASSERT_EQ(p->accept(*lessonAt(lessons, 1, 1), first[0]), QString());
        const QList<Proposal> second = p->proposals(*lessonAt(lessons, 2, 1));
        // Swaps come first in the list, so the number of swaps is the index of the first non-swap
        // proposal, asserted to be a cover.
        const Proposal cover = second[teachersOf(second, ChangeKind::Swap).size()];
        ASSERT_EQ(cover.kind, ChangeKind::Cover);
        ASSERT_EQ(p->accept(*lessonAt(lessons, 2, 1), cover), QString());
        // The same lesson cannot be taken twice.
        EXPECT_FALSE(p->accept(*lessonAt(lessons, 2, 1), cover).isEmpty());
        QString error;
        // The two strings are passed to save; the error text explains a failure.
        ASSERT_TRUE(p->save(u"日課変更"_s, u"test"_s, &error)) << error.toStdString();
    }
    // A new planner reads what save wrote.
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->book().changes.size(), 2);
    const DatedWeek &w = p->week();
    EXPECT_TRUE(w.slot(1, slotIndex(1, 1)).isEmpty());
    EXPECT_EQ(w.slot(2, slotIndex(1, 1)).code, u"1-1"_s);
    EXPECT_EQ(w.slot(2, slotIndex(1, 1)).label, u"英Ⅰ"_s);
    EXPECT_EQ(w.slot(1, slotIndex(3, 1)).label, u"数Ⅰ"_s) << "the lesson went to Wednesday";
    EXPECT_TRUE(w.slot(2, slotIndex(3, 1)).isEmpty());
    // changes[1] is the cover, because it was accepted second.
    const int coverId = p->book().changes[1].teacherId;
    EXPECT_EQ(w.slot(coverId, slotIndex(1, 2)).code, u"1-1"_s);
    EXPECT_EQ(fileHash(table), before);
    // Every affected lesson is marked as taken.
    for (const AffectedLesson &l : p->affected())
        EXPECT_TRUE(l.handled());
}

// Teacher 2 is also away in Monday period 1 and has 2-1 then. Teacher 3 appears in the proposals
// for the first lesson. After it is accepted, offering 3 for the second lesson is refused, and 3
// disappears from that lesson's proposals.
TEST(DailyAcceptTest, ProposalThatNoLongerFitsIsRefused)
{
    DailySchool s;
    s.school.place(2, 1, 1, u"2-1"_s, u"英Ⅰ"_s);
    s.school.store();
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->addAbsence(1, {1}, u"出張"_s), QString());
    ASSERT_EQ(p->addAbsence(2, {1}, u"出張"_s), QString());
    const QList<AffectedLesson> lessons = p->affected();
    ASSERT_EQ(lessons.size(), 2);
    // Both lessons offer teacher 3 (free, fewest covers); the second acceptance must not
    // put 3 in two classes at once.
    Proposal three;
    for (const Proposal &q : p->proposals(lessons[0])) {
        if (q.kind == ChangeKind::Cover && q.teacherId == 3)
            three = q;
    }
    // Fails if 3 was never offered, because the default Proposal has another id.
    ASSERT_EQ(three.teacherId, 3);
    ASSERT_EQ(p->accept(lessons[0], three), QString());
    EXPECT_FALSE(p->accept(lessons[1], three).isEmpty());
    EXPECT_FALSE(teachersOf(p->proposals(lessons[1]), ChangeKind::Cover).contains(3));
}

// A save and load keep every field. The note's tab comes back as a space in reasonText, and
// periods 2 and 3 read as "2,3限". A line the code cannot parse becomes one warning and is written
// back on the next save.
TEST(DailyBookTest, FileKeepsEveryRecordAndLinesItCannotRead)
{
    TestSchool school;
    const QString dir = school.folder();
    DailyBook book;
    Absence a;
    a.date = kMonday;
    a.staffId = 12;
    // Indexes 2 and 3 are periods 2 and 3, matching "2,3限" below.
    a.periods[2] = a.periods[3] = true;
    a.reason = u"その他"_s;
    a.note = u"通院\tタブ"_s;
    book.absences << a;
    DailyChange swap;
    swap.date = kMonday;
    swap.period = 2;
    swap.absentId = 12;
    swap.kind = ChangeKind::Swap;
    swap.teacherId = 7;
    swap.code = u"2-4"_s;
    swap.label = u"英W"_s;
    swap.otherDate = kWednesday;
    swap.otherPeriod = 1;
    swap.otherLabel = u"数Ⅱ"_s;
    book.changes << swap;
    QString error;
    ASSERT_TRUE(book.save(dir, &error)) << error.toStdString();
    // Another version's line stays through a load and a save.
    writeFile(dir + dailyFileName(), fileBytes(dir + dailyFileName()) + "?\tfuture\r\n");

    DailyBook read;
    ASSERT_TRUE(read.load(dir));
    ASSERT_EQ(read.absences.size(), 1);
    EXPECT_EQ(read.absences[0].reasonText(), u"その他(通院 タブ)"_s);
    EXPECT_EQ(read.absences[0].periodsText(), u"2,3限"_s);
    ASSERT_EQ(read.changes.size(), 1);
    EXPECT_EQ(read.changes[0].otherDate, kWednesday);
    EXPECT_EQ(read.changes[0].otherLabel, u"数Ⅱ"_s);
    // The appended line produces exactly one warning.
    EXPECT_EQ(read.warnings.size(), 1);
    ASSERT_TRUE(read.save(dir));
    EXPECT_TRUE(fileBytes(dir + dailyFileName()).contains("?\tfuture"));
    // The file is code page 932: 英W is 3 bytes.
    EXPECT_TRUE(fileBytes(dir + dailyFileName()).contains(QByteArray("\x89\x70W")));
}

// The staff notice has one row per affected period: the swap in period 1 and "未定" for the
// still-open period 2. The class notice is limited to 1-1. A Wednesday planner given the same book
// shows the swap's other half, naming 青木.
TEST(DailyPrintTest, StaffNoticeListsEachChangeByPeriodAndTheClassNoticeItsClass)
{
    DailySchool s;
    s.school.place(1, 1, 2, u"1-1"_s);
    s.school.store();
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->addAbsence(1, {}, u"研修"_s), QString());
    const QList<AffectedLesson> lessons = p->affected();
    // The first proposal for period 1 is the swap.
    ASSERT_EQ(p->accept(lessons[0], p->proposals(lessons[0])[0]), QString()); // the swap
    const PrintJob staff = staffNoticeJob(*p);
    ASSERT_EQ(staff.LastRow, 2);
    EXPECT_EQ(staff.PrintCell(1, 0), u"1"_s);
    EXPECT_EQ(staff.PrintCell(1, 3), u"交換"_s);
    EXPECT_TRUE(staff.PrintCell(1, 4).contains(u"井上"_s));
    EXPECT_EQ(staff.PrintCell(2, 3), u"未定"_s) << "period 2 is still open";
    EXPECT_EQ(staff.PrintCell(2, 5), u"研修"_s);
    EXPECT_TRUE(staff.FootLines.value(0).contains(u"青木"_s));
    EXPECT_EQ(changedClasses(*p), QStringList{u"1-1"_s});
    const PrintJob notice = classNoticeJob(*p, u"1-1"_s);
    EXPECT_EQ(notice.LastRow, 2);
    EXPECT_TRUE(notice.PrintTitle.contains(u"1-1"_s));
    // On Wednesday the other half of the swap shows.
    auto w = s.planner(kWednesday);
    // The book is copied in, not saved, so the Wednesday view uses Monday's changes.
    w->book() = p->book();
    const PrintJob wednesday = staffNoticeJob(*w);
    EXPECT_EQ(wednesday.PrintCell(1, 3), u"交換"_s);
    EXPECT_TRUE(wednesday.PrintCell(1, 4).contains(u"青木"_s));
}

// Teachers 2, 3 and 4 have covered twice, 6 and 7 once, and 5 never. With window 1 the two-cover
// gap puts 5 first. With 2, and with -1, same-subject teacher 3 stays first.
TEST(DailyProposalTest, FairnessComesBeforeTheSubjectOnceATeacherHasCoveredTwoMore)
{
    const struct
    {
        int window;
        int first;
    } cases[] = {{1, 5}, {2, 3}, {-1, 3}};
    for (const auto &c : cases) {
        DailySchool s;
        DailyOptions options;
        options.fairnessWindow = c.window;
        auto p = s.planner(kMonday, options);
        ASSERT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
        // The same-subject teacher 3 and the class's teachers 2 and 4 have covered twice,
        // 6 and 7 once, 5 never.
        for (int t : {2, 3, 4}) {
            for (int n = 0; n < 2; ++n) {
                DailyChange earlier;
                // May and June 2026 both fall in school year 2026, the year being planned.
                earlier.date = QDate(2026, 5, 10 + n);
                earlier.period = 1;
                earlier.absentId = 9;
                earlier.teacherId = t;
                earlier.code = u"1-1"_s;
                earlier.label = u"英Ⅰ"_s;
                p->book().changes << earlier;
            }
        }
        for (int t : {6, 7}) {
            DailyChange once;
            once.date = QDate(2026, 6, t);
            once.period = 2;
            once.absentId = 1;
            once.teacherId = t;
            once.code = u"1-1"_s;
            once.label = u"数Ⅰ"_s;
            p->book().changes << once;
        }
        const QList<int> covers = teachersOf(p->proposals(p->affected()[0]), ChangeKind::Cover);
        ASSERT_FALSE(covers.isEmpty());
        EXPECT_EQ(covers[0], c.first) << c.window;
    }
}

// 1-1's homeroom is Monday period 6. Teachers 3 and 5 have that period closed for LHR, 6 teaches
// then, and 7's period is closed for another reason. Teacher 3, on grade 1's team, comes first
// with 学年団 in its text, and no swap is offered.
TEST(DailyProposalTest, HomeroomIsTakenByTeachersWhosePeriodIsClosedForIt)
{
    DailySchool s;
    s.school.lhr(1, 1, 6, u"1-1"_s);
    s.school.closePeriod(5, 1, 6, u"LHR"_s);
    s.school.closePeriod(3, 1, 6, u"LHR"_s);
    s.school.closePeriod(7, 1, 6, u"出張"_s); // closed for something else
    s.school.place(6, 1, 6, u"2-2"_s);
    s.school.teacher(3).duty(1); // grade 1's team
    s.school.store();
    auto p = s.planner(kMonday);
    ASSERT_EQ(p->addAbsence(1, {6}, u"病休"_s), QString());
    const QList<AffectedLesson> lessons = p->affected();
    ASSERT_EQ(lessons.size(), 1);
    const QList<Proposal> proposals = p->proposals(lessons[0]);
    const QList<int> covers = teachersOf(proposals, ChangeKind::Cover);
    ASSERT_GE(covers.size(), 2);
    EXPECT_EQ(covers[0], 3);
    EXPECT_TRUE(proposals[0].text().contains(u"学年団"_s));
    EXPECT_TRUE(covers.contains(5));
    EXPECT_FALSE(covers.contains(6)) << "teaching then";
    EXPECT_FALSE(covers.contains(7)) << "closed for another reason";
    EXPECT_TRUE(teachersOf(proposals, ChangeKind::Swap).isEmpty()) << "a homeroom stays put";
}

// Monday period 1 was swapped to Wednesday and saved. If teacher 1 is then away on Wednesday, the
// moved lesson needs a cover and the swap stays. If partner 2 is away, the swap is removed and 2's
// own Wednesday lesson is listed instead.
TEST(DailyAcceptTest, LessonBroughtInByASwapIsListedWhenItsTeacherIsAwayThatDay)
{
    const struct
    {
        int awayOnWednesday;
        QStringList listed;
        int changesLeft;
    } cases[] = {
        // The lesson that came to Wednesday needs a cover; the swap stays.
        {1, {u"1 1 数Ⅰ"_s}, 1},
        // The partner away on Wednesday cannot teach Monday's lesson either: the swap is
        // taken back and the partner's own Wednesday lesson needs a cover.
        {2, {u"2 1 英Ⅰ"_s}, 0},
    };
    for (const auto &c : cases) {
        DailySchool s;
        {
            auto p = s.planner(kMonday);
            ASSERT_EQ(p->addAbsence(1, {1}, u"出張"_s), QString());
            const AffectedLesson lesson = p->affected()[0];
            ASSERT_EQ(p->accept(lesson, p->proposals(lesson)[0]), QString()); // to Wednesday 1
            // Saved, so the Wednesday planner loads the swap from disk.
            ASSERT_TRUE(p->save(u"日課変更"_s, u"test"_s));
        }
        auto w = s.planner(kWednesday);
        ASSERT_EQ(w->addAbsence(c.awayOnWednesday, {}, u"研修"_s), QString());
        QStringList listed;
        for (const AffectedLesson &l : w->affected())
            listed << u"%1 %2 %3"_s.arg(l.absentId).arg(l.period).arg(l.label);
        EXPECT_EQ(listed, c.listed) << c.awayOnWednesday;
        EXPECT_EQ(w->book().changes.size(), c.changesLeft);
    }
}

// After a swap and a cover are saved, the display week for the 20th shows "→水1", "→月1" and "→補欠"
// where lessons left, and refuses writes with an error. The following week shows the regular
// timetable again.
TEST(DailyAcceptTest, DisplayWeekShowsWhereLessonsWentAndRefusesWrites)
{
    DailySchool s;
    s.school.place(1, 1, 2, u"1-1"_s);
    s.school.store();
    {
        auto p = s.planner(kMonday);
        ASSERT_EQ(p->addAbsence(1, {}, u"出張"_s), QString());
        const QList<AffectedLesson> lessons = p->affected();
        ASSERT_EQ(p->accept(lessons[0], p->proposals(lessons[0])[0]), QString()); // the swap
        const QList<Proposal> second = p->proposals(lessons[1]);
        // Same index trick as above: the first proposal after the swaps is a cover.
        ASSERT_EQ(p->accept(lessons[1], second[teachersOf(second, ChangeKind::Swap).size()]),
                  QString());
        ASSERT_TRUE(p->save(u"日課変更"_s, u"test"_s));
    }
    QString error;
    const auto week = datedWeekForDisplay(s.school.ctx(), kWednesday, &error);
    ASSERT_TRUE(week) << error.toStdString();
    // Day 1 is headed by its date and weekday.
    EXPECT_EQ(week->dayHeading(1), u"1/18月"_s);
    EXPECT_EQ(week->slot(1, slotIndex(1, 1)).label, u"→水1"_s);
    EXPECT_EQ(week->slot(2, slotIndex(3, 1)).label, u"→月1"_s);
    EXPECT_EQ(week->slot(1, slotIndex(1, 2)).label, u"→補欠"_s);
    EXPECT_EQ(week->slot(1, slotIndex(3, 1)).code, u"1-1"_s);
    // The display week is read-only: writing back a week it just returned still fails.
    EXPECT_FALSE(week->writeWeek(1, week->week(1)));
    EXPECT_FALSE(week->lastError().isEmpty());
    // The next week has none of it.
    const auto next = datedWeekForDisplay(s.school.ctx(), kMonday.addDays(7), &error);
    // One week later the slots hold the regular 1-1 lessons again.
    EXPECT_EQ(next->slot(1, slotIndex(1, 1)).code, u"1-1"_s);
    EXPECT_TRUE(next->slot(1, slotIndex(1, 2)).code == u"1-1"_s);
}
