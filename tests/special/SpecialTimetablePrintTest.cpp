/*
 * Checks the special board's print title and blankUndatedHeadings. Here blankUndatedHeadings
 * clears the row-0 headings of days 2 and 3 while keeping the row label, day 1's dated heading and
 * every cell below row 0.
 */
#include "special/SpecialTimetablePrint.h"
#include "special/SpecialTimetableSettings.h"

#include "print/PrintJob.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

TEST(SpecialTimetablePrintTest, TitleAndHeadingsOfTheSpecialBoard)
{
    EXPECT_EQ(specialBoardPrintTitle(u"期末考査特別編成時間割"_s),
              u"期末考査特別編成時間割[教科別] (全教科)"_s);

    SpecialTimetableSettings s;
    s.dayCount = 3;
    s.year = 2025;
    s.dates[1] = u"2/24"_s;
    s.dates[2] = u"2/29"_s; // no such date in 2025
    s.dates[3] = u"2025/2/26"_s;
    PrintJob job;
    job.LastCol = 83;
    job.setPrintCell(0, 1, u"月/日"_s);
    job.setPrintCell(0, 2, u"2/24(月)"_s);
    // Columns 2, 10 and 18 begin days 1, 2 and 3, eight columns apart.
    job.setPrintCell(0, 10, u"2/29"_s);
    job.setPrintCell(0, 18, u"2025/2/26"_s);
    job.setPrintCell(1, 10, u"1-3"_s);
    blankUndatedHeadings(s, job);
    EXPECT_EQ(job.PrintCell(0, 1), u"月/日"_s);
    EXPECT_EQ(job.PrintCell(0, 2), u"2/24(月)"_s);
    EXPECT_TRUE(job.PrintCell(0, 10).isEmpty());
    EXPECT_TRUE(job.PrintCell(0, 18).isEmpty());
    EXPECT_EQ(job.PrintCell(1, 10), u"1-3"_s); // only the heading row
}

} // namespace
