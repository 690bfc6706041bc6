#include "proctor/ProctorTestUtil.h"

#include "data/TextUtil.h"
#include "proctor/ProctorAssign.h"
#include "support/SampleFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {
namespace {

using test::ProctorSchool;

// Every room entry of the current exam: (slot, room text) -> staff numbers.
std::map<std::pair<int, QString>, std::vector<int>> roomEntries(Proctoring &book)
{
    std::map<std::pair<int, QString>, std::vector<int>> entries;
    for (int r : book.proctorRecords()) {
        const int id = book.staffIdOfRecord(r);
        const KantokuRec rec = book.record(id);
        for (int k = 0; k < kExamSlots; ++k) {
            if (looksLikeRoom(rec.exam[book.KousaCode()].cell[k]))
                entries[{k, rec.exam[book.KousaCode()].cell[k]}].push_back(id);
        }
    }
    return entries;
}

// Grade 1 with two rooms, grade 2 with one, grade 3 with none; two days of two periods.
void smallExam(ProctorSchool &ps)
{
    Proctoring &book = ps.book(0);
    book.setRoomCount(1, 2);
    book.setRoomCount(2, 1);
    book.setRoomCount(3, 0);
    book.setExamDays(2);
    book.setExamPeriods(2);
    book.setRoomText(1, u"1-1"_s);
    book.setRoomText(2, u"1-2"_s);
    book.setRoomText(21, u"2-1"_s);
}

TEST(ProctorAssign, FillsEveryRoomKeepingMarksAndGrades)
{
    ProctorSchool ps;
    for (int id = 1; id <= 4; ++id)
        ps.member(id, u"1  "_s);
    for (int id = 5; id <= 7; ++id)
        ps.member(id, u" 2 "_s);
    smallExam(ps);
    Proctoring &book = ps.book(0);
    book.applyMark(1, slotOf(1, 1), MarkCommand::AnnualLeave);
    book.applyMark(5, slotOf(2, 2), MarkCommand::ForbiddenPeriod);
    book.applyMark(6, slotOf(2, 1), MarkCommand::Setting);

    ProctorRandom random(7);
    const AssignResult result = KantokuAssign(book, {true, false}, random);
    EXPECT_FALSE(result.shortage);
    EXPECT_TRUE(result.unfilled.isEmpty());
    EXPECT_EQ(result.assigned, 3 * 4); // three rooms in four slots

    const auto entries = roomEntries(book);
    EXPECT_EQ(entries.size(), 12u);
    for (const auto &[key, ids] : entries) {
        EXPECT_EQ(ids.size(), 1u);
        const bool grade1 = key.second.startsWith(u'1');
        EXPECT_EQ(ids.front() <= 4, grade1) << "grade duty broken";
    }
    EXPECT_EQ(book.cell(1, slotOf(1, 1)), u"年休"_s);
    EXPECT_EQ(book.cell(5, slotOf(2, 2)), u"×"_s);
    EXPECT_EQ(book.cell(6, slotOf(2, 1)), u"出題"_s);
    for (int id = 1; id <= 7; ++id) {
        const KantokuRec rec = book.record(id);
        EXPECT_EQ(rec.exam[0].count, CountCalc(rec, 0));
        EXPECT_EQ(rec.total, TotalCalc(rec));
    }

    // Filling the gaps again finds none.
    const AssignResult again = KantokuAssign(book, {false, false}, random);
    EXPECT_EQ(again.assigned, 0);
    EXPECT_TRUE(again.unfilled.isEmpty());

    // Starting afresh keeps the marks.
    KantokuAssign(book, {true, true}, random);
    EXPECT_EQ(book.cell(1, slotOf(1, 1)), u"年休"_s);
    EXPECT_EQ(book.cell(6, slotOf(2, 1)), u"出題"_s);
}

// A seed names one sequence of draws whatever the compiler and standard library, so that
// "proctor assign --seed" repeats a run on another machine; a seeded generator keeps its
// sequence when the assignment asks for fresh entropy.
TEST(ProctorAssign, ASeedDrawsTheSameNumbersOnEveryPlatform)
{
    ProctorRandom random(42);
    QList<int> draws;
    for (int i = 0; i < 6; ++i)
        draws << random.uniform(1, 6);
    random.reseed();
    for (int i = 0; i < 6; ++i)
        draws << random.uniform(1, 40);
    EXPECT_EQ(draws, (QList<int>{1, 1, 6, 6, 5, 1, 35, 8, 39, 6, 10, 14}));
}

TEST(ProctorAssign, SameSeedSameTableAndTiesGoBothWays)
{
    auto run = [](uint64_t seed) {
        ProctorSchool ps;
        ps.member(1, u"1  "_s);
        ps.member(2, u"1  "_s);
        ps.member(3, u" 2 "_s);
        Proctoring &book = ps.book(0);
        book.setRoomCount(1, 1);
        book.setRoomCount(2, 1);
        book.setRoomCount(3, 0);
        book.setExamDays(1);
        book.setRoomText(1, u"1-1"_s);
        book.setRoomText(21, u"2-1"_s);
        ProctorRandom random(seed);
        KantokuAssign(book, {true, false}, random);
        return book.cell(1, 0) == u"1-1"_s ? 1 : 2;
    };
    EXPECT_EQ(run(11), run(11));
    std::set<int> first;
    for (uint64_t seed = 1; seed <= 12; ++seed)
        first.insert(run(seed));
    EXPECT_EQ(first, (std::set<int>{1, 2}));
}

TEST(ProctorAssign, AvoidsASecondDutyOnTheSameDay)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    ps.member(2, u"1  "_s);
    Proctoring &book = ps.book(0);
    book.setRoomCount(1, 1);
    book.setRoomCount(2, 0);
    book.setRoomCount(3, 0);
    book.setExamDays(1);
    book.setRoomText(1, u"1-1"_s);
    book.applyMark(1, slotOf(1, 3), MarkCommand::Setting); // member 1 is busy on day 1
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        ProctorRandom random(seed);
        KantokuAssign(book, {true, false}, random);
        // Period 1: both have load 1; member 2 is free that day. Period 2: member 2 now has
        // a higher load, so member 1 takes it although busy.
        EXPECT_EQ(book.cell(2, slotOf(1, 1)), u"1-1"_s);
        EXPECT_EQ(book.cell(1, slotOf(1, 2)), u"1-1"_s);
    }
}

TEST(ProctorAssign, ReportsRoomsWithoutAFreeProctor)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    ps.member(2, u"1  "_s);
    ps.member(3, u" 2 "_s);
    ps.member(4, u"  3"_s);
    Proctoring &book = ps.book(0);
    book.setRoomCount(1, 2);
    book.setRoomCount(2, 1);
    book.setRoomCount(3, 2); // one grade-3 proctor for two rooms: not checked beforehand
    book.setExamDays(1);
    book.setDate(1, u"7/1(月)"_s);
    book.setRoomText(1, u"1-1"_s);
    book.setRoomText(2, u"1-2"_s);
    book.setRoomText(21, u"2-1"_s);
    book.setRoomText(41, u"3-1"_s);
    book.setRoomText(42, u"3-2"_s);
    ProctorRandom random(3);
    const AssignResult result = KantokuAssign(book, {true, false}, random);
    ASSERT_EQ(result.unfilled.size(), 2); // periods 1 and 2
    for (const UnfilledRoom &u : result.unfilled) {
        EXPECT_TRUE(u.text.startsWith(u'3'));
        EXPECT_TRUE(u.message.startsWith(u"監督をする先生がいません\n第1日\n7/1(月)"_s));
        EXPECT_EQ(u.reason, u"3年の監督者 1 人はこの時間すべて監督・年休などで空いていません"_s);
    }
    EXPECT_TRUE(result.unfilled[0].message.endsWith(u"1限の"_s + result.unfilled[0].text));

    // Too few grade-1 proctors: nothing at all.
    book.setRoomCount(1, 3);
    book.setRoomText(3, u"1-3"_s);
    const AssignResult shortage = KantokuAssign(book, {true, false}, random);
    EXPECT_TRUE(shortage.shortage);
    EXPECT_EQ(shortage.message,
              u"監督者数が、必要な人数に足りません。職員マスターで作成して下さい"_s);
    EXPECT_EQ(shortage.assigned, 0);
}

TEST(ProctorAssign, SameClassBoxSpreadsRooms)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    ps.member(2, u"1  "_s);
    Proctoring &book = ps.book(0);
    book.setRoomCount(1, 2);
    book.setRoomCount(2, 0);
    book.setRoomCount(3, 0);
    book.setExamDays(1);
    book.setRoomText(1, u"1-1"_s);
    book.setRoomText(2, u"1-2"_s);
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        ProctorRandom random(seed);
        const AssignResult r = KantokuAssign(book, {true, true}, random);
        EXPECT_TRUE(r.unfilled.isEmpty());
        for (int id : {1, 2})
            EXPECT_NE(book.cell(id, 0), book.cell(id, 1));
    }
}

// Five exams over a year on the large demo school: the spread of the yearly totals among
// staff with the same grade duties and no marks.
TEST(ProctorAssign, YearOfExamsOnTheLargeSchoolIsFair)
{
    test::SampleFixture fixture(SamplePreset::Large, 1);
    AppContext &ctx = fixture.ctx();
    ctx.store.refreshIndexes();
    Proctoring book(ctx);
    book.RoomOpen();
    ProctorRandom random(2024);
    for (int exam = 0; exam < 5; ++exam) {
        ASSERT_TRUE(book.ExamOpen(exam));
        const AssignResult r = KantokuAssign(book, {true, true}, random);
        ASSERT_FALSE(r.shortage);
        EXPECT_TRUE(r.unfilled.isEmpty());
    }
    std::map<QString, std::pair<int, int>> spread; // duty -> (min, max)
    for (int r : book.proctorRecords()) {
        const QString duty = ctx.store.master(r).gradeDuty;
        if (CleanStr(duty).isEmpty())
            continue;
        const int total = book.record(book.staffIdOfRecord(r)).total;
        auto [it, added] = spread.try_emplace(duty, total, total);
        it->second.first = std::min(it->second.first, total);
        it->second.second = std::max(it->second.second, total);
    }
    int worst = 0;
    for (const auto &[duty, range] : spread) {
        worst = std::max(worst, range.second - range.first);
        std::printf("duty [%s]: %d..%d\n", qPrintable(duty), range.first, range.second);
    }
    std::printf("largest spread: %d\n", worst);
    EXPECT_LE(worst, 2);
}

} // namespace
} // namespace soranowa
