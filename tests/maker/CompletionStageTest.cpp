// The completion stage: it finishes what the steps leave, keeps what must stay, never breaks a
// day rule, and explains a school that has no timetable without writing anything.

#include "MakerTestUtil.h"
#include "TimetableInvariants.h"

#include "maker/CompletionStage.h"
#include "maker/MakerTexts.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

// Counts lessons per day from a list of slot numbers. The map's size is the number of distinct
// days used, and its keys come out in day order.
std::map<int, int> perDay(const std::vector<int> &at)
{
    std::map<int, int> days;
    for (int s : at)
        ++days[dayOf(s)];
    return days;
}

// Each of the three days has a single period. 1-1 has its homeroom on Wednesday, so its two
// lessons must take Monday and Tuesday. 乙 already teaches 1-2 on Monday, which leaves Tuesday for
// 乙's 1-1 lesson, so 甲 has to leave Tuesday for Monday.
TEST(CompletionStage, MovesPlacedLessonsToFinishAndKeepsWhatMustStay)
{
    // Three periods a week. 甲's lesson sits where 乙 needs it; only moving it completes the
    // week. The homeroom on Wednesday, a fixed lesson and a meeting stay.
    TestSchool school;
    // The five entries are periods per day, Monday first. {1, 1, 1, 0, 0} opens one period on each
    // of Monday to Wednesday and none on Thursday or Friday.
    school.periods({1, 1, 1, 0, 0});
    school.teacher(1, u"甲"_s).assign(u"1-1"_s, u"数学"_s, 1, 101);
    school.teacher(2, u"乙"_s)
        .assign(u"1-1"_s, u"英語"_s, 1, 101)
        .assign(u"1-2"_s, u"英語"_s, 1, 102);
    school.teacher(3, u"丙"_s).assign(u"1-2"_s, u"国語"_s, 1, 102);
    school.teacher(4, u"担任"_s);
    school.lhr(4, 3, 1, u"1-1"_s);
    // 甲's meeting on Wednesday is another reason 甲's lesson can only go to Monday.
    school.meeting(1, 3, 1, u"会議"_s);
    school.place(2, 1, 1, u"1-2"_s);
    school.place(1, 2, 1, u"1-1"_s);
    // The last argument marks 丙's Wednesday lesson as fixed. It is checked to still be fixed after
    // the run.
    school.place(3, 3, 1, u"1-2"_s, u"国語"_s, true);
    // The snapshot comes from a separate run made before the real one, so it holds the week as
    // placed. timetableProblems later compares the finished week against it to catch anything that
    // had to stay but moved.
    const WeekSnapshot before = takeSnapshot(MakerRun(school, 1)->work().timetable());

    MakerRun run(school, 1);
    // On failure, the messages the run sent to its answers are printed, so the reason the stage
    // gave is visible.
    ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
        << run.answers.messages().join(u'\n').toStdString();
    // Going by the expectations here, slot numbers run eight to a day from 1: Monday 1 is 1,
    // Tuesday 1 is 9 and Wednesday 1 is 17.
    EXPECT_EQ(slotsOf(school, 1, u"1-1"_s), (std::vector<int>{1}));
    EXPECT_EQ(slotsOf(school, 2, u"1-1"_s), (std::vector<int>{9}));
    EXPECT_EQ(slotsOf(school, 2, u"1-2"_s), (std::vector<int>{1}));
    EXPECT_EQ(slotsOf(school, 3, u"1-2"_s), (std::vector<int>{17}));
    EXPECT_TRUE(school.slot(3, 3, 1).isFixed());
    EXPECT_EQ(school.slot(4, 3, 1).label, u"LHR"_s);
    EXPECT_EQ(school.slot(1, 3, 1).label, u"会議"_s);
    const MakerSummary summary = summarizeTimetable(run->work().school(), run->work().timetable());
    EXPECT_EQ(summary.unplaced(), 0);
    EXPECT_EQ(timetableProblems(run->work().school(), run->work().timetable(), before),
              QStringList{});
    EXPECT_EQ(run->lastCompletion().kept, 1); // 乙's lesson with 1-2 stayed
}

// Teacher c teaches only class 1-c, in room 100+c, with four 国語 and four 数学 lessons over four days
// of four periods. That makes two lessons a day, so no placement conflicts with another.
TEST(CompletionStage, KeepsEveryPlacementThatIsNotInTheWay)
{
    // Four classes, each teacher with one class, eight lessons on four days: two a day, as
    // few days with two as the lessons need. Nothing placed has to move, whether the week is
    // nearly full or a few lessons stand in it (fewer than half: the stage then also searches
    // afresh beside the search that keeps them, and must still keep them).
    struct Case
    {
        const char *name;
        // Given the class number, the day and whether the lesson is the 数学 one, says whether that
        // lesson is placed before the run.
        std::function<bool(int c, int d, bool maths)> placed;
    };
    const std::vector<Case> cases = {
        {"all but one lesson", [](int c, int d, bool maths) { return !maths || c * d != 16; }},
        {"a few lessons", [](int c, int d, bool maths) { return !maths && c <= 3 && d <= 3; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TestSchool school;
        school.periods({4, 4, 4, 4, 0});
        for (int c = 1; c <= 4; ++c) {
            const QString code = u"1-"_s + QString::number(c);
            school.teacher(c)
                .assign(code, u"国語"_s, 4, 100 + c)
                .assign(code, u"数学"_s, 4, 100 + c);
        }
        // Counts the lessons placed in advance; every one of them must be reported as kept.
        int placed = 0;
        for (int c = 1; c <= 4; ++c) {
            const QString code = u"1-"_s + QString::number(c);
            for (int d = 1; d <= 4; ++d) {
                if (k.placed(c, d, false)) {
                    // 国語 of class c goes in period c, so each class takes a different period and
                    // its own room.
                    school.place(c, d, c, code, u"国語"_s);
                    ++placed;
                }
                if (k.placed(c, d, true)) {
                    // 数学 goes in the next period, wrapping from 4 back to 1. For example, class 4
                    // takes period 1, so each teacher's two lessons on a day never share a period.
                    school.place(c, d, c % 4 + 1, code, u"数学"_s);
                    ++placed;
                }
            }
        }
        MakerRun run(school, 1);
        ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
            << run.answers.messages().join(u'\n').toStdString();
        EXPECT_EQ(summarizeTimetable(run->work().school(), run->work().timetable()).unplaced(), 0);
        // Keeping every prior placement is the point: the stage may add lessons around them but
        // moves none.
        EXPECT_EQ(run->lastCompletion().kept, placed);
    }
}

// Each case places lessons where a rule is broken; the stage must end with the rule kept.
struct RuleCase
{
    const char *name;
    std::function<void(TestSchool &)> build;
    // Returns a short tag naming the broken rule so a failure shows which check fired.
    std::function<QString(TestSchool &)> broken; // empty when the rule holds
};

TEST(CompletionStage, NeverBreaksADayRule)
{
    const std::vector<RuleCase> cases = {
        {"one teacher and class once a day",
         [](TestSchool &s) {
             // Two periods on Monday and Tuesday, with both 数学 lessons placed on Monday. The
             // once-a-day rule leaves one of them to move to Tuesday.
             s.periods({2, 2, 0, 0, 0});
             s.teacher(1).assign(u"1-1"_s, u"数学"_s, 2, 101);
             s.place(1, 1, 1, u"1-1"_s);
             s.place(1, 1, 2, u"1-1"_s);
         },
         [](TestSchool &s) {
             return perDay(slotsOf(s, 1, u"1-1"_s)).size() == 2 ? QString() : u"same day"_s;
         }},
        {"a pair in adjacent periods of one day",
         [](TestSchool &s) {
             s.periods({3, 3, 3, 3, 3});
             // The trailing true marks this 情報 entry as a pair. It is placed split across Monday 1
             // and Wednesday 2, so the stage must bring the two together.
             s.teacher(1).assign(u"1-1"_s, u"情報"_s, 2, 101, true);
             s.place(1, 1, 1, u"1-1"_s);
             s.place(1, 3, 2, u"1-1"_s);
         },
         [](TestSchool &s) {
             const auto at = slotsOf(s, 1, u"1-1"_s);
             // The check relies on slotsOf returning slots in ascending order, so the pair's
             // second lesson is the first plus one on the same day.
             return at.size() == 2 && at[1] == at[0] + 1 && dayOf(at[0]) == dayOf(at[1])
                        ? QString()
                        : u"pair apart"_s;
         }},
        {"at most five lessons a teacher a day",
         [](TestSchool &s) {
             // Teacher 1 meets six classes once each, all placed on Monday's six periods, one more
             // than the five-a-day limit allows. Tuesday's six periods give the stage room to move
             // one.
             s.periods({6, 6, 0, 0, 0});
             for (int c = 1; c <= 6; ++c) {
                 s.teacher(1).assign(u"1-"_s + QString::number(c), u"数学"_s, 1);
                 s.place(1, 1, c, u"1-"_s + QString::number(c));
             }
         },
         [](TestSchool &s) {
             int monday = 0;
             for (int p = 1; p <= 6; ++p)
                 monday += s.slot(1, 1, p).code.isEmpty() ? 0 : 1;
             return monday <= 5 ? QString() : u"six on Monday"_s;
         }},
        {"a group's lessons on different days",
         [](TestSchool &s) {
             s.periods({2, 2, 2, 2, 2});
             s.teacher(1);
             s.teacher(2);
             // Group 1-A needs two lessons and is placed twice on Monday. With two periods on each
             // of five days, the rule can only be met by spreading them over two days.
             s.group(u"1-A"_s, u"選択"_s, 2)
                 .classes({1, 2})
                 .lesson(1, u"物理"_s)
                 .lesson(2, u"化学"_s);
             s.placeGroup(u"1-A"_s, 1, 1);
             s.placeGroup(u"1-A"_s, 1, 2);
         },
         [](TestSchool &s) {
             return perDay(slotsOf(s, 1, u"1-A"_s)).size() == 2 ? QString() : u"same day"_s;
         }},
        {"a group holds its classes",
         [](TestSchool &s) {
             // Only Monday 1 and Tuesday 1 exist, and the group and teacher 2's 1-1 lesson are
             // both placed at Monday 1. Keeping the class single-booked means one of them goes to
             // Tuesday.
             s.periods({1, 1, 0, 0, 0});
             s.teacher(1);
             s.teacher(2).assign(u"1-1"_s, u"数学"_s, 1, 101);
             s.group(u"1-A"_s, u"選択"_s, 1).classes({1}).lesson(1, u"物理"_s);
             s.placeGroup(u"1-A"_s, 1, 1);
             s.place(2, 1, 1, u"1-1"_s);
         },
         [](TestSchool &s) {
             // Equal slot lists would mean the group and the 1-1 lesson still share a period.
             return slotsOf(s, 1, u"1-A"_s) != slotsOf(s, 2, u"1-1"_s) ? QString()
                                                                       : u"class twice"_s;
         }},
        {"a room once a period",
         [](TestSchool &s) {
             s.periods({1, 1, 0, 0, 0});
             // Both music lessons use room 1 and both start at Monday 1, so one of them has to
             // take Tuesday 1.
             s.teacher(1).assign(u"1-1"_s, u"音楽"_s, 1, 1);
             s.teacher(2).assign(u"1-2"_s, u"音楽"_s, 1, 1);
             s.place(1, 1, 1, u"1-1"_s);
             s.place(2, 1, 1, u"1-2"_s);
         },
         [](TestSchool &s) {
             return slotsOf(s, 1, u"1-1"_s) != slotsOf(s, 2, u"1-2"_s) ? QString()
                                                                       : u"room twice"_s;
         }},
        {"a group above the same-day limit: all its lessons, two a day at most",
         [](TestSchool &s) {
             s.periods({3, 3, 0, 0, 0});
             s.teacher(1);
             // Four lessons over six periods, with three already on Monday. Ending with all four
             // and at most two a day forces exactly two on Monday and two on Tuesday.
             s.group(u"1-A"_s, u"体育"_s, 4).classes({1}).lesson(1, u"体育"_s);
             s.placeGroup(u"1-A"_s, 1, 1);
             s.placeGroup(u"1-A"_s, 1, 2);
             s.placeGroup(u"1-A"_s, 1, 3);
         },
         [](TestSchool &s) {
             const auto at = slotsOf(s, 1, u"1-A"_s);
             // The lesson count is checked first, so keeping the day limit by dropping a lesson
             // still fails.
             if (at.size() != 4)
                 return u"count"_s;
             for (const auto &[day, n] : perDay(at)) {
                 if (n > 2)
                     return u"three a day"_s;
             }
             return QString();
         }},
        {"two lessons of a subject two or three days apart",
         [](TestSchool &s) {
             s.periods({6, 6, 6, 6, 6});
             s.teacher(1).assign(u"1-1"_s, u"数学"_s, 2, 101);
             // The two 数学 lessons sit on Monday 1 and Tuesday 1: one day apart and in the same
             // period. That breaks the spacing check both ways.
             s.place(1, 1, 1, u"1-1"_s);
             s.place(1, 2, 1, u"1-1"_s);
         },
         [](TestSchool &s) {
             const auto at = slotsOf(s, 1, u"1-1"_s);
             const int apart = at.size() == 2 ? dayOf(at[1]) - dayOf(at[0]) : 0;
             // The check also rejects both lessons falling after period 5; here that means both in
             // period 6.
             const bool late = at.size() == 2 && periodOf(at[0]) > 5 && periodOf(at[1]) > 5;
             return apart >= 2 && apart <= 3 && periodOf(at[0]) != periodOf(at[1]) && !late
                        ? QString()
                        : u"spacing"_s;
         }},
    };
    // These cases carry no SCOPED_TRACE, so each assertion streams the case name itself.
    for (const RuleCase &c : cases) {
        TestSchool school;
        c.build(school);
        MakerRun run(school, 1);
        ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
            << c.name << ": " << run.answers.messages().join(u'\n').toStdString();
        EXPECT_EQ(c.broken(school), QString()) << c.name;
        EXPECT_EQ(summarizeTimetable(run->work().school(), run->work().timetable()).unplaced(), 0)
            << c.name;
    }
}

TEST(CompletionStage, LetsTheSpacingGoOnlyWhereTheWeekHasNoRoomForIt)
{
    // Monday to Wednesday, two periods: three two-lesson subjects of one class would all need
    // Monday and Wednesday. Only one of them can have both; none may meet the class twice a
    // day, and the stage counts the subjects that broke the spacing.
    TestSchool school;
    // Three days of two periods give class 1-1 exactly six slots for its six lessons. Only Monday
    // with Wednesday is two days apart, so at most one subject can be spaced.
    school.periods({2, 2, 2, 0, 0});
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 2, 101);
    school.teacher(2).assign(u"1-1"_s, u"英語"_s, 2, 101);
    school.teacher(3).assign(u"1-1"_s, u"国語"_s, 2, 101);

    MakerRun run(school, 1);
    ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
        << run.answers.messages().join(u'\n').toStdString();
    int spaced = 0;
    for (int id = 1; id <= 3; ++id) {
        const auto at = slotsOf(school, id, u"1-1"_s);
        ASSERT_EQ(at.size(), 2u) << id;
        EXPECT_NE(dayOf(at[0]), dayOf(at[1])) << id;
        // A bool added to an int counts a subject as spaced only when its lessons are two days
        // apart and in different periods.
        spaced += dayOf(at[1]) - dayOf(at[0]) == 2 && periodOf(at[0]) != periodOf(at[1]);
    }
    EXPECT_EQ(spaced, 1);
    // The other two subjects are the ones counted as breaking the spacing.
    EXPECT_EQ(run->lastCompletion().spacingBroken, 2);
    EXPECT_FALSE(run->lastCompletion().relaxed);
}

TEST(CompletionStage, MeetsAClassTwiceADayOnAsFewDaysAsTheLessonsNeed)
{
    // Monday to Friday, two periods. 甲 has more lessons with 1-1 than the week has days, so
    // some day has two; those placed double up on more days than that needs, and one lesson
    // is missing. The stage places it and leaves only as many days with two as the count
    // needs, with a lesson on every day.
    struct Case
    {
        const char *name;
        std::function<void(TestSchool::Teacher &)> assign;
        // Each tuple gives the day and period where one lesson is placed before the run.
        std::vector<std::tuple<int, int, const char16_t *>> placed; // day, period, subject
        // The fewest days with two lessons that the count needs is lessons minus five days. Six
        // lessons need one such day and seven need two.
        int doubledDays;
    };
    const std::vector<Case> cases = {
        {"two entries, six lessons",
         [](TestSchool::Teacher &t) {
             t.assign(u"1-1"_s, u"国語"_s, 3, 101).assign(u"1-1"_s, u"数学"_s, 3, 101);
         },
         {{1, 1, u"国語"}, {2, 1, u"国語"}, {3, 1, u"国語"}, {1, 2, u"数学"}, {2, 2, u"数学"}},
         1},
        {"one entry, seven lessons",
         [](TestSchool::Teacher &t) { t.assign(u"1-1"_s, u"国語"_s, 7, 101); },
         {{1, 1, u"国語"},
          {1, 2, u"国語"},
          {2, 1, u"国語"},
          {2, 2, u"国語"},
          {3, 1, u"国語"},
          {3, 2, u"国語"}},
         2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TestSchool school;
        school.periods({2, 2, 2, 2, 2});
        TestSchool::Teacher teacher = school.teacher(1, u"甲"_s);
        k.assign(teacher);
        for (const auto &[day, period, subject] : k.placed)
            school.place(1, day, period, u"1-1"_s, QString::fromUtf16(subject));

        MakerRun run(school, 1);
        ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
            << run.answers.messages().join(u'\n').toStdString();
        EXPECT_EQ(summarizeTimetable(run->work().school(), run->work().timetable()).unplaced(), 0);
        // Five map entries means the class meets the teacher on every day.
        const std::map<int, int> days = perDay(slotsOf(school, 1, u"1-1"_s));
        EXPECT_EQ(days.size(), 5u);
        EXPECT_EQ(
            std::count_if(days.begin(), days.end(), [](const auto &day) { return day.second > 1; }),
            k.doubledDays);
    }
}

// Schools without a timetable: the stage names the culprit and writes nothing.
struct ImpossibleCase
{
    const char *name;
    std::function<void(TestSchool &)> build;
    QString culprit;
};

TEST(CompletionStage, ExplainsAnImpossibleSchoolAndWritesNothing)
{
    const std::vector<ImpossibleCase> cases = {
        {"a teacher with more lessons than open periods",
         [](TestSchool &s) {
             s.periods({2, 2, 0, 0, 0});
             s.teacher(1, u"多忙"_s)
                 .assign(u"1-1"_s, u"数学"_s, 2)
                 .assign(u"1-2"_s, u"数学"_s, 2)
                 .assign(u"1-3"_s, u"数学"_s, 1);
             s.place(1, 1, 1, u"1-1"_s);
         },
         u"多忙"_s},
        {"a room demanded beyond its periods",
         [](TestSchool &s) {
             s.periods({1, 1, 0, 0, 0});
             s.teacher(1).assign(u"1-1"_s, u"音楽"_s, 2, 1);
             s.teacher(2).assign(u"1-2"_s, u"音楽"_s, 1, 1);
             s.place(2, 1, 1, u"1-2"_s);
         },
         u"音楽"_s},
        {"two fixed groups in one period sharing a teacher",
         [](TestSchool &s) {
             // 兼任 teaches in both groups, and both groups are fixed to Tuesday 3.
             s.teacher(1, u"兼任"_s);
             s.teacher(2);
             s.group(u"1-A"_s, u"選択A"_s, 1).classes({1}).lesson(1, u"物理"_s);
             s.group(u"1-B"_s, u"選択B"_s, 1)
                 .classes({2})
                 .lesson(1, u"化学"_s)
                 .lesson(2, u"生物"_s);
             fixGroup(s, u"1-A"_s, {{2, 3}});
             fixGroup(s, u"1-B"_s, {{2, 3}});
             // Puts a lesson in the week so the comparison below has a placed slot that any write
             // would change.
             s.place(2, 1, 1, u"1-2"_s, u"自習"_s);
         },
         u"1-"_s},
    };
    for (const ImpossibleCase &c : cases) {
        TestSchool school;
        c.build(school);
        MakerRun run(school, 1);
        const WeekSnapshot before = takeSnapshot(run->work().timetable());
        EXPECT_EQ(run->run(Maker::kCompletionStep), StepResult::Failed) << c.name;
        const QString explanation = run->lastCompletion().explanation.join(u'\n');
        EXPECT_TRUE(explanation.contains(c.culprit)) << c.name << ": " << explanation.toStdString();
        // The explanation must also have reached the messages the run showed.
        EXPECT_TRUE(run.answers.messages().join(u'\n').contains(explanation)) << c.name;
        const WeekSnapshot after = takeSnapshot(run->work().timetable());
        // Every slot of teacher numbers 1 to 100 must keep its code, which shows the failed stage
        // wrote nothing.
        for (int id = 1; id <= 100; ++id) {
            for (std::size_t s = 0; s < before.weeks[id].slot.size(); ++s) {
                EXPECT_EQ(after.weeks[id].slot[s].code, before.weeks[id].slot[s].code)
                    << c.name << " teacher " << id << " slot " << s;
            }
        }
    }
}

// Two groups fixed to one period that share a teacher: named with the period and the teacher,
// by the completion stage and before step 1 empties anything.
TEST(CompletionStage, FixedGroupsSharingATeacherInOnePeriodAreNamed)
{
    // Builds the clash used for both entry points below: two single-lesson groups fixed at Tuesday
    // 3 and sharing teacher 1. Teacher 2's placed 1-3 lesson lets the test see whether anything
    // was emptied.
    auto clashing = [](TestSchool &school) {
        school.teacher(1, u"兼任"_s);
        school.teacher(2).assign(u"1-3"_s, u"英語"_s, 1, 103);
        school.group(u"1-A"_s, u"選択A"_s, 1).classes({1}).lesson(1, u"物理"_s);
        school.group(u"1-B"_s, u"選択B"_s, 1).classes({2}).lesson(1, u"化学"_s);
        fixGroup(school, u"1-A"_s, {{2, 3}});
        fixGroup(school, u"1-B"_s, {{2, 3}});
        school.place(2, 1, 1, u"1-3"_s);
    };
    // The explanation must name both groups and the shared teacher.
    auto namesBoth = [](const QStringList &lines) {
        const QString text = lines.join(u'\n');
        return text.contains(u"1-A"_s) && text.contains(u"1-B"_s) && text.contains(u"兼任"_s);
    };
    {
        TestSchool school;
        clashing(school);
        MakerRun run(school, 1);
        EXPECT_EQ(run->run(Maker::kCompletionStep), StepResult::Failed);
        EXPECT_TRUE(namesBoth(run->lastCompletion().explanation))
            << run->lastCompletion().explanation.join(u'\n').toStdString();
    }
    {
        TestSchool school;
        clashing(school);
        MakerRun run(school, 1);
        // Step 1 has to refuse before it empties anything, so teacher 2's Monday lesson is still
        // in place afterwards.
        EXPECT_EQ(run->run(1), StepResult::Failed);
        EXPECT_TRUE(namesBoth(run->lastRefusal())) << run->lastRefusal().join(u'\n').toStdString();
        EXPECT_EQ(school.slot(2, 1, 1).code, u"1-3"_s);
    }
}

// A group whose fixed period holds something that stays (here a closed period of one of its
// teachers, where step 1 could not put it) is not written over it: the stage names the group,
// the period and the teacher, and writes nothing.
TEST(CompletionStage, FixedTimeOnWhatStaysIsNamedAndNothingIsWritten)
{
    TestSchool school;
    school.teacher(1, u"甲"_s);
    school.teacher(2, u"乙"_s).assign(u"1-2"_s, u"英語"_s, 1, 102);
    school.group(u"1-A"_s, u"選択A"_s, 1).classes({1}).lesson(1, u"物理"_s);
    fixGroup(school, u"1-A"_s, {{2, 3}});
    // Closes teacher 1's Tuesday 3, which is the same period group 1-A is fixed to.
    school.closePeriod(1, 2, 3);
    // Copies the closed slot so its code and label can be compared after the run.
    const TableSlot closed = school.slot(1, 2, 3);

    MakerRun run(school, 1);
    EXPECT_EQ(run->run(Maker::kCompletionStep), StepResult::Failed);
    const QString explanation = run->lastCompletion().explanation.join(u'\n');
    EXPECT_TRUE(explanation.contains(u"1-A"_s) && explanation.contains(u"甲"_s))
        << explanation.toStdString();
    EXPECT_EQ(school.slot(1, 2, 3).code, closed.code);
    EXPECT_EQ(school.slot(1, 2, 3).label, closed.label);
    // With the stage failing, neither the group nor teacher 2's unplaced 英語 lesson appears
    // anywhere.
    EXPECT_EQ(slotsOf(school, 1, u"1-A"_s), std::vector<int>{});
    EXPECT_EQ(slotsOf(school, 2, u"1-2"_s), std::vector<int>{});
}

// Run alone on a week the steps have not filled, the stage puts a fixed group at its fixed
// periods however they lie: a pair, or two lessons on one day or far apart.
TEST(CompletionStage, FixedGroupsNotYetPlacedGoToTheirFixedPeriods)
{
    struct Case
    {
        const char *name;
        bool consecutive;
        std::vector<std::pair<int, int>> fixed; // (day, period)
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"a fixed pair", true, {{2, 3}, {2, 4}}, {11, 12}},
        {"two lessons on one day", false, {{1, 1}, {1, 3}}, {1, 3}},
        {"two lessons four days apart", false, {{1, 2}, {5, 2}}, {2, 34}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSchool school;
        school.teacher(1, u"甲"_s);
        school.teacher(2, u"乙"_s).assign(u"1-2"_s, u"英語"_s, 1, 102);
        school.group(u"1-A"_s, u"選択A"_s, 2)
            .classes({1})
            .lesson(1, u"物理"_s)
            .consecutive(c.consecutive);
        fixGroup(school, u"1-A"_s, c.fixed);
        MakerRun run(school, 1);
        EXPECT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
            << run->lastCompletion().explanation.join(u'\n').toStdString();
        EXPECT_EQ(slotsOf(school, 1, u"1-A"_s), c.expected);
    }
}

// One lesson of a group's pair fixed by hand: the other goes next to it, not days away.
TEST(CompletionStage, APairsOtherLessonGoesNextToTheOneThatStays)
{
    TestSchool school;
    school.teacher(1, u"甲"_s);
    school.teacher(2, u"乙"_s).assign(u"1-2"_s, u"英語"_s, 1, 102);
    school.group(u"1-A"_s, u"選択A"_s, 2).classes({1}).lesson(1, u"物理"_s).consecutive();
    // The hand-fixed half of the pair sits at Tuesday 3, slot 11, so the other half can only be
    // slot 10 or slot 12.
    school.place(1, 2, 3, u"1-A"_s, u"物理"_s, true);
    MakerRun run(school, 1);
    ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
        << run->lastCompletion().explanation.join(u'\n').toStdString();
    const std::vector<int> at = slotsOf(school, 1, u"1-A"_s);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_TRUE(at == (std::vector<int>{10, 11}) || at == (std::vector<int>{11, 12}))
        << at.front() << ' ' << at.back();
}

TEST(CompletionStage, StepOneRefusesAnImpossibleSchoolBeforeEmptyingAnything)
{
    TestSchool school;
    // Monday and Tuesday each open one period, two in all, while 多忙 needs three 数学 lessons.
    school.periods({1, 1, 0, 0, 0});
    school.teacher(1, u"多忙"_s).assign(u"1-1"_s, u"数学"_s, 3, 101);
    school.teacher(2).assign(u"1-2"_s, u"英語"_s, 1, 102);
    school.place(2, 1, 1, u"1-2"_s);
    MakerRun run(school, 1);
    EXPECT_EQ(run->run(1), StepResult::Failed);
    EXPECT_EQ(school.slot(2, 1, 1).code, u"1-2"_s);
    ASSERT_FALSE(run->lastRefusal().isEmpty());
    EXPECT_TRUE(run->lastRefusal().join(u'\n').contains(u"多忙"_s));
    // The refusal is also announced through the run's messages with the refusal text.
    EXPECT_TRUE(run.answers.messages().join(u'\n').contains(MakerTexts::CompletionRefused()));
}

// Records no timetable can come from: step 1 names the record and the field and empties
// nothing.
TEST(CompletionStage, StepOneRefusesAbsurdRecords)
{
    struct Case
    {
        const char *name;
        std::function<void(TestSchool &)> spoil;
        QString named;
    };
    // Reads the master record of teacher id, lets the case change it, and writes it back, so the
    // spoilt record is what step 1 reads.
    auto editMaster = [](TestSchool &s, int id, const std::function<void(MasterRec &)> &change) {
        MasterRec rec = s.store().master(s.recordOf(id));
        change(rec);
        s.store().writeMaster(s.recordOf(id), rec);
    };
    // Does the same for group 1-A's record.
    auto editGroup = [](TestSchool &s, const std::function<void(TenkaiRec &)> &change) {
        TenkaiRec rec = s.store().tenkai(TenkaiNo(u"1-A"_s));
        change(rec);
        s.store().writeTenkai(TenkaiNo(u"1-A"_s), rec);
    };
    const std::vector<Case> cases = {
        {"lessons a week beyond 9",
         [&](TestSchool &s) { editMaster(s, 2, [](MasterRec &r) { r.assign[0].periods = 12; }); },
         u"単位 12"_s},
        {"negative lessons a week",
         [&](TestSchool &s) { editMaster(s, 2, [](MasterRec &r) { r.assign[0].periods = -3; }); },
         u"単位 -3"_s},
        {"assignments beyond the week",
         [&](TestSchool &s) {
             // Gives teacher 2 four assignments of nine lessons each, more than the week can hold.
             editMaster(s, 2, [](MasterRec &r) {
                 for (int k = 0; k < 4; ++k) {
                     r.assign[k].classCode = u"1-"_s + QString::number(k + 1);
                     r.assign[k].subject = u"数学"_s;
                     r.assign[k].periods = 9;
                 }
             });
         },
         u"週の時限数 30"_s},
        {"staff number twice",
         [&](TestSchool &s) { editMaster(s, 3, [](MasterRec &r) { r.id = 2; }); }, u"職員番号 2"_s},
        {"staff number beyond 100",
         [&](TestSchool &s) { editMaster(s, 3, [](MasterRec &r) { r.id = 300; }); },
         u"職員番号 300"_s},
        {"group lessons beyond 9",
         [&](TestSchool &s) { editGroup(s, [](TenkaiRec &g) { g.periods = 40; }); }, u"展開 1-A"_s},
        {"group teacher beyond 100",
         [&](TestSchool &s) { editGroup(s, [](TenkaiRec &g) { g.teacher[1] = 700; }); },
         u"教員 2"_s},
        {"group fixed day beyond Saturday",
         [&](TestSchool &s) { editGroup(s, [](TenkaiRec &g) { g.placeDay[0] = 9; }); },
         u"固定曜日 1"_s},
    };
    for (const Case &c : cases) {
        TestSchool school;
        school.teacher(2, u"乙"_s).assign(u"1-1"_s, u"英語"_s, 2, 101);
        school.teacher(3, u"丙"_s).assign(u"1-2"_s, u"国語"_s, 2, 102);
        school.group(u"1-A"_s, u"選択"_s, 1).classes({3}).lesson(3, u"物理"_s);
        school.place(2, 1, 1, u"1-1"_s);
        c.spoil(school);
        MakerRun run(school, 1);
        EXPECT_EQ(run->run(1), StepResult::Failed) << c.name;
        EXPECT_TRUE(run->lastRefusal().join(u'\n').contains(c.named))
            << c.name << ": " << run->lastRefusal().join(u'\n').toStdString();
        // Whatever the spoilt field, the placed lesson stays, so the refusal came before anything
        // was emptied.
        EXPECT_EQ(school.slot(2, 1, 1).code, u"1-1"_s) << c.name;
    }
}

TEST(CompletionStage, StopLeavesTheTimetableAsItWas)
{
    TestSchool school;
    school.periods({1, 1, 0, 0, 0});
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 2, 101);
    school.place(1, 2, 1, u"1-1"_s);
    MakerRun run(school, 1);
    // Asks for a stop as soon as the stage reports that it is preparing, before it has placed
    // anything.
    run.progress.onStatus = [&](const QString &text) {
        if (text == MakerTexts::CompletionPreparing())
            run->requestStop();
    };
    EXPECT_EQ(run->run(Maker::kCompletionStep), StepResult::Stopped);
    // Slot 9 is Tuesday 1, where the lesson was placed.
    EXPECT_EQ(slotsOf(school, 1, u"1-1"_s), (std::vector<int>{9}));
}

TEST(CompletionStage, CommandLineRunsItAloneOrAfterTheSteps)
{
    TestSchool school;
    school.teacher(1, u"甲"_s).assign(u"1-1"_s, u"数学"_s, 3, 101);
    school.teacher(2, u"乙"_s).assign(u"1-1"_s, u"英語"_s, 2, 101);
    // Writes the school to its folder so the command line can load it.
    ASSERT_TRUE(school.saveSettings());
    CliRun r = runCli(school.folder(),
                      {u"make"_s, u"--steps"_s, u"1-5"_s, u"--seed"_s, u"2"_s, u"--quiet"_s});
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"== 5 仕上げ ==\n"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(u"placed 5 of 5 lessons, unplaced 0\n"_s)) << r.out.toStdString();

    r = runCli(school.folder(), {u"make"_s, u"--complete"_s, u"--quiet"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();

    // An impossible school: the reason reaches the error stream, also when quiet.
    TestSchool tight;
    // Nine lessons against a teacher whose 25 Monday-to-Friday periods from 1 to 5 are all closed.
    tight.teacher(1, u"多忙"_s).assign(u"1-1"_s, u"数学"_s, 9, 101);
    for (int d = 1; d <= 5; ++d) {
        for (int p = 1; p <= 5; ++p)
            tight.closePeriod(1, d, p);
    }
    ASSERT_TRUE(tight.saveSettings());
    r = runCli(tight.folder(),
               {u"make"_s, u"--complete"_s, u"--time-limit"_s, u"5"_s, u"--quiet"_s});
    // Exit status 1 marks the failure, and the named teacher must appear on the error stream even
    // with --quiet.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(u"多忙"_s)) << r.err.toStdString();
}

} // namespace
