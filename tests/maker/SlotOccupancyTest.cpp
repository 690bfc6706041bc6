// The maker's integer occupancy against the slot rules it stands in for.

#include "MakerTestUtil.h"

#include "board/SlotRules.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

// A school with lessons that meet in every way the rules know: the same class, the same
// room (of the subject the label names, or of another), groups sharing classes, rooms and
// teachers, and a staff number without a record.
void buildSchool(TestSchool &school)
{
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 3, 101).assign(u"1-2"_s, u"数学"_s, 3, 5);
    school.teacher(2).assign(u"1-1"_s, u"英語"_s, 3, 5).assign(u"1-10"_s, u"英語"_s, 2, 0);
    school.teacher(3).assign(u"1-2"_s, u"理科"_s, 2, 6).assign(u"2-1"_s, u"理科"_s, 2, 5);
    school.teacher(4).assign(u"2-1"_s, u"国語"_s, 4, 201).assign(u"1-1"_s, u"国語"_s, 2, 6);
    school.teacher(5).assign(u"1-3"_s, u"音楽"_s, 2, 7);
    school.teacher(6).assign(u"2-2"_s, u"体育"_s, 2, 0);
    school.group(u"1-A"_s, u"芸術"_s, 2)
        .classes({1, 2})
        .lesson(5, u"音楽"_s, 7)
        .lesson(6, u"美術"_s, 8);
    school.group(u"1-B"_s, u"選択"_s, 2)
        .classes({2, 3})
        .lesson(3, u"化学"_s, 6)
        .lesson(1, u"物理"_s);
    school.group(u"2-A"_s, u"体育"_s, 2)
        .classes({1, 2})
        .lesson(6, u"体育"_s)
        .lesson(4, u"武道"_s, 5);
    school.group(u"1-#C"_s, u"行事"_s, 1).classes({3}).lesson(2, u"行事"_s);
}

TableSlot randomSlot(MakerRandom &random)
{
    static const std::vector<TableSlot> choices = {
        {},
        {u"1-1"_s, u"数学"_s, u"0"_s},
        {u"1-1"_s, u"英語"_s, u"0"_s},
        {u"1-1"_s, u"国語"_s, u"1"_s},
        {u"1-2"_s, u"数学"_s, u"0"_s},
        {u"1-2"_s, u"理科"_s, u"0"_s},
        {u"1-10"_s, u"英語"_s, u"0"_s},
        {u"2-1"_s, u"理科"_s, u"0"_s},
        {u"2-1"_s, u"国語"_s, u"0"_s},
        {u"1-3"_s, u"音楽"_s, u"0"_s},
        {u"2-2"_s, u"体育"_s, u"0"_s},
        {u"1-A"_s, u"音楽"_s, u"0"_s},
        {u"1-A"_s, u"美術"_s, u"0"_s},
        {u"1-B"_s, u"化学"_s, u"0"_s},
        {u"1-B"_s, u"物理"_s, u"0"_s},
        {u"2-A"_s, u"武道"_s, u"0"_s},
        {u"1-#C"_s, u"行事"_s, u"0"_s},
        {u"×"_s, {}, u"0"_s},
        {u"×"_s, u"職員会"_s, u"0"_s},
        {{}, u"会議"_s, u"0"_s},
        {u"1-1"_s, u"LHR"_s, u"0"_s},
        {u"2-1"_s, u"lhr"_s, u"0"_s},
        {u"1-Z"_s, u"不明"_s, u"0"_s},
        {u"X1"_s, u"?"_s, u"0"_s},
    };
    return choices[static_cast<std::size_t>(random.rnd() * choices.size())];
}

template <typename T> const T &pick(MakerRandom &random, const std::vector<T> &from)
{
    return from[static_cast<std::size_t>(random.rnd() * from.size())];
}

TEST(SlotOccupancy, AnswersAsTheSlotRulesOnRandomTimetables)
{
    TestSchool school;
    buildSchool(school);
    // A staff number that appears in the timetable without a staff record.
    const std::vector<int> staff = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<QString> codes = {u"1-1"_s,   u"1-2"_s, u"1-10"_s, u"2-1"_s, u"1-3"_s,
                                        u"2-2"_s,   u"1-A"_s, u"1-B"_s,  u"2-A"_s, u"1-#C"_s,
                                        u" 1-1 "_s, u"1-Z"_s, u""_s,     u"×"_s};
    const std::vector<int> rooms = {0, 5, 6, 7, 8, 101, 201, -1};
    ScriptedAnswers answers;
    MakerWorkspace work(school.ctx(), answers);
    MakerRandom random(7);
    int conflicts = 0;
    int queries = 0;
    for (int round = 0; round < 40; ++round) {
        // A fresh random timetable every few rounds, single changes in between, so that the
        // occupancy is tested as it follows writes as well as when built whole.
        const bool whole = round % 8 == 0;
        for (const int id : staff) {
            if (!whole && random.rnd() < 0.7)
                continue;
            Week w = work.week(id);
            for (int s = 1; s <= 48; ++s) {
                if (whole || random.rnd() < 0.2)
                    w.slot[s] = random.rnd() < 0.45 ? TableSlot{} : randomSlot(random);
            }
            work.writeWeek(id, w);
        }
        for (int q = 0; q < 3000; ++q) {
            const QString code = pick(random, codes);
            const int record = static_cast<int>(random.rnd() * 9);
            const int slot = static_cast<int>(random.rnd() * 50);
            const int room = pick(random, rooms);
            const bool expected = work.rules().KomaCheck({code, record, slot, room}).isFree();
            ASSERT_EQ(work.placementTest(code, record, slot, room), expected)
                << code.toStdString() << " record " << record << " slot " << slot << " room "
                << room << " round " << round;
            conflicts += expected ? 0 : 1;
            ++queries;
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(conflicts, queries / 5);
    EXPECT_LT(conflicts, queries * 4 / 5);
}

} // namespace
