// How much a teacher may teach on a day, by step.

#include "maker/LoadRules.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// One character per period from period 1: L a lesson, x a closed period without a label,
// X a closed period with a label, m a meeting (no code), . free.
Week weekOf(std::initializer_list<std::pair<int, const char16_t *>> days)
{
    Week w;
    w.slot.resize(49);
    for (const auto &[day, pattern] : days) {
        const QString text = QString::fromUtf16(pattern);
        for (int p = 1; p <= text.size(); ++p) {
            TableSlot &s = w.slot[slotIndex(day, p)];
            switch (text[p - 1].unicode()) {
            case u'L':
                s = {u"1-1"_s, u"数学"_s, u"0"_s};
                break;
            case u'x':
                s = {u"×"_s, QString(), u"0"_s};
                break;
            case u'X':
                s = {u"×"_s, u"出張"_s, u"0"_s};
                break;
            case u'm':
                s = {QString(), u"会議"_s, u"0"_s};
                break;
            default:
                break;
            }
        }
    }
    return w;
}

TEST(LoadRules, ConsecutiveStep)
{
    const struct
    {
        const char16_t *monday;
        bool group;
        bool single;
    } cases[] = {
        {u"LL..LL", true, true},   {u"LLL...", false, true}, // 1-2-3
        {u".LLL..", false, true},                            // 2-3-4
        {u"....LLL", false, true},                           // 5-6-7
        {u"LL.LL.", true, true},                             // 4 of 1..6, 3 of 1..4
        {u"LLLL..", false, false},                           // 4 of periods 1..4
        {u"LL..LLL", false, true},                           // 5-6-7 with 4 of 1..6
        {u"xL.L.L", true, true},                             // a closed period counts
        {u"mL.L.L", true, true},                             // a meeting has no code
        {u"LL.LLL", false, false},                           // 5 of 1..6
    };
    for (const auto &c : cases) {
        const Week w = weekOf({{1, c.monday}});
        EXPECT_EQ(LoadRules::consecutiveGroup(w, 1), c.group)
            << QString::fromUtf16(c.monday).toStdString();
        EXPECT_EQ(LoadRules::consecutiveSingle(w, 1), c.single)
            << QString::fromUtf16(c.monday).toStdString();
    }
}

TEST(LoadRules, GroupStepOptions)
{
    MakerOptions all;
    MakerOptions none;
    none.douji.fill(false);
    MakerOptions onlyFive = none;
    onlyFive.douji[MakerOptions::FiveADay] = true;
    const struct
    {
        const char16_t *monday;
        const MakerOptions &options;
        bool ok;
    } cases[] = {
        {u"LL.LL.LL", all, false}, // 6 lessons
        {u"LL.LL.xx", all, true},  // "×" is no lesson here
        {u"LL.LL.XX", all, true},  // with a label neither
        {u"LLL.....", all, false}, // 1-2-3
        {u".LLL....", all, false}, // 2-3-4
        {u"....LLL.", all, false}, // 5-6-7
        {u"LLLL....", none, true}, // every option off
        {u"LL.LL.LL", onlyFive, false}, {u"LLL.....", onlyFive, true},
    };
    for (const auto &c : cases) {
        const Week w = weekOf({{1, c.monday}});
        EXPECT_EQ(LoadRules::groupLesson(w, 1, 8, 8, c.options), c.ok)
            << QString::fromUtf16(c.monday).toStdString();
    }
}

TEST(LoadRules, SamePeriodOnOtherDays)
{
    MakerOptions none;
    none.douji.fill(false);
    // Period 2 taken on days 1..4; a closed period counts for the group step.
    const Week four = weekOf({{1, u".L"}, {2, u".L"}, {3, u".x"}, {4, u".L"}});
    EXPECT_TRUE(LoadRules::groupLesson(four, 1, 2, 6, none));
    const Week five = weekOf({{1, u".L"}, {2, u".L"}, {3, u".x"}, {4, u".L"}, {5, u".L"}});
    EXPECT_FALSE(LoadRules::groupLesson(five, 1, 2, 6, none));

    // Step 4 counts labels: a closed period without a label does not count.
    const Week labels = weekOf({{1, u".L"}, {2, u".L"}, {3, u".X"}});
    EXPECT_TRUE(LoadRules::singleLesson(labels, 1, 2, 6));
    const Week four2 = weekOf({{1, u".L"}, {2, u".L"}, {3, u".X"}, {4, u".m"}});
    EXPECT_FALSE(LoadRules::singleLesson(four2, 1, 2, 6));
    const Week unlabelled = weekOf({{1, u".L"}, {2, u".L"}, {3, u".x"}, {4, u".L"}});
    EXPECT_TRUE(LoadRules::singleLesson(unlabelled, 1, 2, 6));
}

TEST(LoadRules, SingleStepDay)
{
    const struct
    {
        const char16_t *monday;
        int periods;
        bool ok;
    } cases[] =
        {
            {u"LL.LL.", 6, true},  {u"LL.LLL", 6, false},  {u"LLL...", 6, false},
            {u".LLL..", 6, false}, {u"....LLL", 7, false}, {u"L.L.L.L", 7, true},
            {u"LL.LL.L", 6, true}, // period 7 is not among the day's 6
        };
    for (const auto &c : cases) {
        const Week w = weekOf({{1, c.monday}});
        EXPECT_EQ(LoadRules::singleLesson(w, 1, 8, c.periods), c.ok)
            << QString::fromUtf16(c.monday).toStdString();
    }
}

} // namespace
