#include "board/MoveOrder.h"
#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// 山田 (7) teaches on Monday periods 1-3 and Tuesday period 2; Wednesday is free. The
// candidates come in the order a search might list them; the maker and the checker take them
// lightest target day first, then by day, by the day's pattern (a free period sorts before a
// taken one), by period and by partner, the partner compared as a right-aligned number.
TEST(MoveOrder, LightestDayFirstThenPatternPeriodAndPartner)
{
    TestSchool s;
    s.teacher(3, u"田中"_s);
    s.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 4, 103);
    s.teacher(12, u"鈴木"_s);
    s.teacher(20, u"佐藤"_s);
    for (int p = 1; p <= 3; ++p)
        s.place(7, 1, p, u"1-3"_s);
    s.place(7, 2, 2, u"1-3"_s);

    RegularTimetable timetable(s.ctx());
    SchoolRecords records(s.ctx());
    PersonalTimetable personal(records, timetable);
    personal.listTeachers();
    personal.showTeacher(7);

    MoveSearchResult search;
    search.stop = MoveSearchResult::Stop::None;
    const struct
    {
        int day, period, partner;
    } listed[] = {{1, 5, 12}, {2, 4, 20}, {3, 3, 12}, {3, 1, 20}, {3, 1, 3}, {2, 1, 12}};
    for (const auto &c : listed) {
        MoveCandidate row;
        row.day = c.day;
        row.period = c.period;
        row.partnerId = c.partner;
        search.rows.append(row);
    }

    QStringList order;
    for (const OrderedMove &m : orderMoves(personal, search))
        order << QString::number(m.day) + QString::number(m.period) + u'/' +
                     QString::number(m.partner);
    EXPECT_EQ(order,
              QStringList({u"33/12"_s, u"31/3"_s, u"31/20"_s, u"24/20"_s, u"21/12"_s, u"15/12"_s}));
}

} // namespace
