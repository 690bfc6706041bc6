/*
 * Tests jobFromTsv, which turns UTF-8 tab-separated bytes into a PrintJob. The first row becomes
 * the heading, and escaped line breaks and backslashes in cells are decoded. Column widths are
 * either worked out from the text or taken from the options. Input that cannot be printed is
 * refused with a non-empty error.
 */
#include "print/TsvPrintJob.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

TEST(TsvPrintJobTest, HeadingsCellsAndDefaultRules)
{
    // In the data, backslash-n becomes a line break inside a cell and a doubled backslash becomes
    // one. There are two data rows and three columns, so both last indices are 2.
    const QByteArray tsv =
        u"No\t氏名\t備考\\n(メモ)\n1\t山田 太郎\t\n2\t佐藤\\n花子\ta\\\\b\n"_s.toUtf8();
    TsvPrintOptions options;
    options.title = u"一覧"_s;
    PrintJob job;
    QString error;
    ASSERT_TRUE(jobFromTsv(tsv, options, job, &error)) << error.toStdString();
    EXPECT_EQ(job.PrintTitle, u"一覧"_s);
    EXPECT_EQ(job.LastCol, 2);
    EXPECT_EQ(job.LastRow, 2);
    EXPECT_EQ(job.HeadLines, 2);
    EXPECT_EQ(job.RowLines, 2);
    EXPECT_EQ(job.PrintCell(0, 2), u"備考\n(メモ)"_s);
    EXPECT_EQ(job.PrintCell(2, 1), u"佐藤\n花子"_s);
    EXPECT_EQ(job.PrintCell(2, 2), u"a\\b"_s);
    // The widths match the longest line in each column, counting a double-byte character as two,
    // plus two. "山田 太郎" is 9, giving 11.
    EXPECT_EQ(job.PrintColWidth, (QList<double>{4, 11, 8}));
    // The rule under the heading row is thick; the rules between data rows are thin.
    EXPECT_EQ(job.RowRule(1), Rule::Thick);
    EXPECT_EQ(job.RowRule(2), Rule::Thin);
}

TEST(TsvPrintJobTest, OptionsAndRaggedRows)
{
    // A leading byte-order mark and CRLF endings are accepted. The rows are ragged, and the widest
    // row, 1\t2\t3, sets LastCol to 2.
    const QByteArray tsv = "\xEF\xBB\xBF"
                           "a\tb\r\n1\r\n1\t2\t3\r\n";
    TsvPrintOptions options;
    options.headLines = 3;
    options.rowLines = 1;
    options.widths = {2, 3.5, 4};
    PrintJob job;
    ASSERT_TRUE(jobFromTsv(tsv, options, job, nullptr));
    EXPECT_EQ(job.PrintCell(0, 0), u"a"_s);
    EXPECT_EQ(job.LastCol, 2);
    EXPECT_EQ(job.LastRow, 2);
    EXPECT_EQ(job.HeadLines, 3);
    EXPECT_EQ(job.PrintColWidth, options.widths);
}

TEST(TsvPrintJobTest, RefusesWhatCannotBePrinted)
{
    struct Case
    {
        QByteArray data;
        TsvPrintOptions options;
    };
    TsvPrintOptions badWidths;
    badWidths.widths = {4};
    TsvPrintOptions zeroWidth;
    zeroWidth.widths = {4, 0};
    TsvPrintOptions badRows;
    badRows.rowLines = 4;
    // The refused cases are: no data, only blank lines, invalid UTF-8, fewer widths than columns,
    // a zero width, and a rowLines of 4.
    const std::vector<Case> cases{{"", {}},
                                  {"\n\n", {}},
                                  {"a\t\xff\xfe\n", {}},
                                  {"a\tb\n", badWidths},
                                  {"a\tb\n", zeroWidth},
                                  {"a\tb\n", badRows}};
    for (const Case &c : cases) {
        PrintJob job;
        QString error;
        EXPECT_FALSE(jobFromTsv(c.data, c.options, job, &error)) << c.data.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
