/*
 * Checks the holiday calculator against fixed expectations: full lists for chosen years, single
 * dates on either side of rule changes, equinox days against published values, and rules that must
 * hold over long ranges of years. Each parameterized suite feeds one case struct into a TEST_P
 * body that compares a single call result. listOf turns holidaysOfYear output into "M/D name"
 * strings, so a failing year prints a readable line-by-line difference. The PrintTo overload makes
 * gtest label each year case by its number.
 */
#include "calendar/Holidays.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// "M/D name" lines, for readable comparisons against published lists.
QStringList listOf(int year)
{
    // The list keeps the order holidaysOfYear returns, so the comparison also checks date order.
    // For example, 2003's 11/24 振替休日 must come right after 11/23.
    QStringList lines;
    // Month and day are not zero-padded, so 13 January becomes "1/13". This matches the way the
    // expected lists are written.
    for (const Holiday &h : holidaysOfYear(year))
        lines << u"%1/%2 %3"_s.arg(h.date.month()).arg(h.date.day()).arg(h.name);
    return lines;
}

// One year together with every holiday it should have, in date order. An empty list means the year
// has no holidays at all, as in 1947.
struct YearCase
{
    // The year passed to holidaysOfYear and printed as the case label.
    int year;
    // Compared whole, so a missing or extra entry fails the case just as a wrong name does.
    QStringList expected;
};

// gtest finds this overload by argument-dependent lookup because it sits in the same namespace as
// YearCase. Without it, a failing case is labelled with a raw byte dump. Only the year is printed,
// because EXPECT_EQ already shows both lists.
void PrintTo(const YearCase &c, std::ostream *os)
{
    *os << c.year;
}

// An empty fixture: TEST_P needs a TestWithParam type to attach to.
class HolidayYears : public ::testing::TestWithParam<YearCase>
{
};

// Each instantiated case runs this body once with its own YearCase.
TEST_P(HolidayYears, MatchTheOfficialList)
{
    // A reference into gtest's stored parameter, which stays valid for the whole test body.
    const YearCase &c = GetParam();
    // The streamed year makes the failure message name the year, even when the case label is not
    // shown.
    EXPECT_EQ(listOf(c.year), c.expected) << c.year;
}

// Each YearCase below is chosen for the rule named in the comment above it. The cases run as
// Years/HolidayYears.MatchTheOfficialList/N.
INSTANTIATE_TEST_SUITE_P(
    Years, HolidayYears,
    ::testing::Values(
        // Happy Monday for 海の日 and 敬老の日 starts; 11/23 on a Sunday; 5/4 on a Sunday stays
        // an ordinary Sunday.
        YearCase{2003,
                 {u"1/1 元旦"_s, u"1/13 成人の日"_s, u"2/11 建国記念日"_s, u"3/21 春分の日"_s,
                  u"4/29 みどりの日"_s, u"5/3 憲法記念日"_s, u"5/5 こどもの日"_s, u"7/21 海の日"_s,
                  u"9/15 敬老の日"_s, u"9/23 秋分の日"_s, u"10/13 体育の日"_s, u"11/3 文化の日"_s,
                  u"11/23 勤労感謝の日"_s, u"11/24 振替休日"_s, u"12/23 天皇誕生日"_s}},
        // Old rules: 11/3, 9/15 and 5/5 on Sundays give the Monday; 5/4 between two holidays.
        YearCase{2002,
                 {u"1/1 元旦"_s, u"1/14 成人の日"_s, u"2/11 建国記念日"_s, u"3/21 春分の日"_s,
                  u"4/29 みどりの日"_s, u"5/3 憲法記念日"_s, u"5/4 国民の休日"_s,
                  u"5/5 こどもの日"_s, u"5/6 振替休日"_s, u"7/20 海の日"_s, u"9/15 敬老の日"_s,
                  u"9/16 振替休日"_s, u"9/23 秋分の日"_s, u"10/14 体育の日"_s, u"11/3 文化の日"_s,
                  u"11/4 振替休日"_s, u"11/23 勤労感謝の日"_s, u"12/23 天皇誕生日"_s}},
        // The enthronement year: no emperor's birthday, four one-off days off.
        YearCase{2019, {u"1/1 元旦"_s,
                        u"1/14 成人の日"_s,
                        u"2/11 建国記念日"_s,
                        u"3/21 春分の日"_s,
                        u"4/29 昭和の日"_s,
                        u"4/30 国民の休日"_s,
                        u"5/1 天皇の即位の日"_s,
                        u"5/2 国民の休日"_s,
                        u"5/3 憲法記念日"_s,
                        u"5/4 みどりの日"_s,
                        u"5/5 こどもの日"_s,
                        u"5/6 振替休日"_s,
                        u"7/15 海の日"_s,
                        u"8/11 山の日"_s,
                        u"8/12 振替休日"_s,
                        u"9/16 敬老の日"_s,
                        u"9/23 秋分の日"_s,
                        u"10/14 体育の日"_s,
                        u"10/22 即位礼正殿の儀"_s,
                        u"11/3 文化の日"_s,
                        u"11/4 振替休日"_s,
                        u"11/23 勤労感謝の日"_s}},
        // Olympic moves; 2/23 and 5/3 on Sundays (the substitute skips 5/4 and 5/5).
        YearCase{2020,
                 {u"1/1 元旦"_s, u"1/13 成人の日"_s, u"2/11 建国記念日"_s, u"2/23 天皇誕生日"_s,
                  u"2/24 振替休日"_s, u"3/20 春分の日"_s, u"4/29 昭和の日"_s, u"5/3 憲法記念日"_s,
                  u"5/4 みどりの日"_s, u"5/5 こどもの日"_s, u"5/6 振替休日"_s, u"7/23 海の日"_s,
                  u"7/24 スポーツの日"_s, u"8/10 山の日"_s, u"9/21 敬老の日"_s, u"9/22 秋分の日"_s,
                  u"11/3 文化の日"_s, u"11/23 勤労感謝の日"_s}},
        YearCase{2021,
                 {u"1/1 元旦"_s, u"1/11 成人の日"_s, u"2/11 建国記念日"_s, u"2/23 天皇誕生日"_s,
                  u"3/20 春分の日"_s, u"4/29 昭和の日"_s, u"5/3 憲法記念日"_s, u"5/4 みどりの日"_s,
                  u"5/5 こどもの日"_s, u"7/22 海の日"_s, u"7/23 スポーツの日"_s, u"8/8 山の日"_s,
                  u"8/9 振替休日"_s, u"9/20 敬老の日"_s, u"9/23 秋分の日"_s, u"11/3 文化の日"_s,
                  u"11/23 勤労感謝の日"_s}},
        // 9/22 between 敬老の日 and 秋分の日.
        YearCase{2026,
                 {u"1/1 元旦"_s, u"1/12 成人の日"_s, u"2/11 建国記念日"_s, u"2/23 天皇誕生日"_s,
                  u"3/20 春分の日"_s, u"4/29 昭和の日"_s, u"5/3 憲法記念日"_s, u"5/4 みどりの日"_s,
                  u"5/5 こどもの日"_s, u"5/6 振替休日"_s, u"7/20 海の日"_s, u"8/11 山の日"_s,
                  u"9/21 敬老の日"_s, u"9/22 国民の休日"_s, u"9/23 秋分の日"_s,
                  u"10/12 スポーツの日"_s, u"11/3 文化の日"_s, u"11/23 勤労感謝の日"_s}},
        // The law started on 20 July 1948.
        YearCase{1948, {u"9/23 秋分の日"_s, u"11/3 文化の日"_s, u"11/23 勤労感謝の日"_s}},
        YearCase{1947, {}}));

// One date and the name holidayName should give for it. A raw UTF-16 literal keeps the struct
// aggregate-initializable in the list below.
struct DayCase
{
    // Passed straight to QDate, so every case must be a real calendar date.
    int year, month, day;
    // Turned into a QString only at comparison time, so the literal is never copied or owned.
    const char16_t *name; // empty: no holiday
};

// An empty fixture required by TEST_P, like HolidayYears.
class HolidayDays : public ::testing::TestWithParam<DayCase>
{
};

// Checks one date per case, so a rule that starts a year early or late fails on exactly one date.
TEST_P(HolidayDays, NameOfTheDay)
{
    // gtest's stored copy of the current DayCase.
    const DayCase &c = GetParam();
    // QString::fromUtf16 of u"" gives an empty string, so an ordinary day passes only if
    // holidayName returns an empty name.
    EXPECT_EQ(holidayName(QDate(c.year, c.month, c.day)), QString::fromUtf16(c.name))
        << c.year << '/' << c.month << '/' << c.day;
}

// The dates straddle the start of each rule: substitute holidays, the day-between rule, the 2007
// substitute change, and the years a holiday was added or moved.
INSTANTIATE_TEST_SUITE_P(
    RuleChanges, HolidayDays,
    ::testing::Values(
        DayCase{1967, 1, 2, u""},          // no substitute holidays yet (1/1 a Sunday)
        DayCase{1973, 4, 30, u"振替休日"}, // the first substitute holiday
        DayCase{1985, 5, 4, u""},          // before the day-between rule
        DayCase{1987, 5, 4, u"振替休日"},  // 5/3 on a Sunday, old rule: the next day only
        DayCase{1988, 5, 4, u"国民の休日"}, DayCase{1988, 4, 29, u"天皇誕生日"},
        DayCase{1989, 2, 24, u"昭和天皇の大喪の礼"}, DayCase{1989, 4, 29, u"みどりの日"},
        DayCase{1989, 12, 23, u"天皇誕生日"}, DayCase{1995, 7, 20, u""}, // 海の日 from 1996
        DayCase{1999, 1, 15, u"成人の日"},
        DayCase{1999, 10, 11, u"振替休日"}, // 体育の日 on a Sunday
        DayCase{1999, 10, 10, u"体育の日"}, DayCase{2000, 1, 10, u"成人の日"},
        DayCase{2006, 5, 4, u"国民の休日"},
        DayCase{2007, 4, 30, u"振替休日"},                              // 昭和の日 on a Sunday
        DayCase{2008, 5, 6, u"振替休日"},                               // 5/4 on a Sunday, new rule
        DayCase{2009, 9, 22, u"国民の休日"}, DayCase{2015, 8, 11, u""}, // 山の日 from 2016
        DayCase{2016, 8, 11, u"山の日"}, DayCase{2018, 12, 23, u"天皇誕生日"},
        DayCase{2018, 12, 24, u"振替休日"}, DayCase{2019, 12, 23, u""}, DayCase{2019, 2, 23, u""},
        DayCase{2021, 10, 11, u""}, // スポーツの日 moved to 7/23 that year
        DayCase{2022, 10, 10, u"スポーツの日"}, DayCase{2024, 11, 4, u"振替休日"},
        DayCase{2025, 2, 24, u"振替休日"}));

// Compares both equinox functions with a table of known days, and the spring and autumn values are
// checked separately.
TEST(Equinox, PublishedDays)
{
    // A local struct, so the table below can be brace-initialized.
    struct Case
    {
        // Day numbers in March and in September for that year.
        int year, spring, autumn;
    };
    // The table includes the outliers 24 September 1979 and 19 March 2092. A formula that is right
    // only near the present year would fail on them.
    const Case cases[] = {{1950, 21, 23}, {1960, 20, 23}, {1978, 21, 23}, {1979, 21, 24},
                          {2003, 21, 23}, {2012, 20, 22}, {2020, 20, 22}, {2023, 21, 23},
                          {2026, 20, 23}, {2044, 20, 22}, {2092, 19, 22}};
    // Every row is checked, and the streamed year identifies the failing row.
    for (const Case &c : cases) {
        EXPECT_EQ(springEquinoxDay(c.year), c.spring) << c.year;
        EXPECT_EQ(autumnEquinoxDay(c.year), c.autumn) << c.year;
    }
}

// Ties holidayName to the equinox functions for every year from 1980 to 2099. Neither can move the
// equinox without the other: whatever day springEquinoxDay returns must be named 春分の日.
TEST(Equinox, HolidaysFollowTheFormulaEveryYear)
{
    // The range runs through 2099; the published table above stops at 2092.
    for (int year = 1980; year <= 2099; ++year) {
        // The name is expected even when the equinox falls on a Sunday, because the substitute day
        // goes to the next day and not to this one.
        EXPECT_EQ(holidayName(QDate(year, 3, springEquinoxDay(year))), u"春分の日"_s) << year;
        EXPECT_EQ(holidayName(QDate(year, 9, autumnEquinoxDay(year))), u"秋分の日"_s) << year;
    }
}

// Checks rules that hold for every year from 1973 to 2060: dates strictly increase, substitute and
// between days never fall on a Sunday, and every name fits its storage.
TEST(Holidays, SubstituteNeverLandsOnAHolidayOrSunday)
{
    // 1973 is the year of the first substitute holiday, as the RuleChanges cases show.
    for (int year = 1973; year <= 2060; ++year) {
        // One list per year, checked entry by entry below.
        const QList<Holiday> list = holidaysOfYear(year);
        // An index loop is used because each entry is compared with the one before it. The length
        // check below counts two bytes per character: ten characters (20 bytes) pass and eleven
        // (22) fail.
        for (int i = 0; i < list.size(); ++i) {
            // A reference into this year's list.
            const Holiday &h = list[i];
            if (i > 0) {
                // A strict comparison, so two entries on the same date fail.
                EXPECT_LT(list[i - 1].date, h.date) << year;
            }
            // Only the computed days are checked. A named holiday may itself fall on a Sunday.
            if (h.name == u"振替休日"_s || h.name == u"国民の休日"_s) {
                // The ISO date in the message shows which year and day broke the rule.
                EXPECT_NE(h.date.dayOfWeek(), Qt::Sunday)
                    << h.date.toString(Qt::ISODate).toStdString();
            }
            // Every name fits the 21-byte field of the year file.
            EXPECT_LE(h.name.size() * 2, 21) << h.name.toStdString();
        }
    }
}

} // namespace
