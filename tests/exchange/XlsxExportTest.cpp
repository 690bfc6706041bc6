/*
 * Tests exporting timetable lists to xlsx. addExportSheets fills an XlsxBook from the school
 * context for one ExportRequest, the book is saved, and XlsxReader reads the cells back. The cells
 * are compared with BoardModel texts, sheet counts and titles. The file also tests
 * XlsxBook::sheetName rules and that saving either replaces the whole file or leaves the old one.
 * The last test exports every list kind of a generated sample school.
 */
#include "board/BoardModel.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "exchange/ExcelExport.h"
#include "exchange/XlsxBook.h"
#include "exchange/XlsxReader.h"
#include "print/PrintJob.h"
#include "support/SampleFixture.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class XlsxExportTest : public ::testing::Test
{
protected:
    XlsxExportTest()
    {
        school.teacher(3, u"田中"_s, 2).assign(u"1-1"_s, u"国語"_s, 3, 101);
        school.teacher(7, u"山田"_s, 4)
            .assign(u"1-3"_s, u"数学"_s, 3, 103)
            .assign(u"1-4"_s, u"数学"_s, 2, 104);
        school.teacher(12, u"鈴木"_s, 4).assign(u"1-3"_s, u"英語"_s, 4, 103);
        school.place(3, 1, 1, u"1-1"_s);
        school.place(7, 1, 2, u"1-3"_s);
        school.place(7, 3, 4, u"1-4"_s);
        school.place(12, 2, 1, u"1-3"_s);
        school.closePeriod(12, 5, 6);
        school.meeting(3, 4, 5, u"教科会"_s);
    }

    // Saves the exported book to out.xlsx and reads back the sheet at the given index. An index
    // past the end gives an empty name through value().
    SheetValues exported(const ExportRequest &request, int sheet = 0)
    {
        XlsxBook book;
        QString error;
        EXPECT_TRUE(addExportSheets(school.ctx(), request, book, &error)) << error.toStdString();
        const QString path = dir.filePath(u"out.xlsx"_s);
        EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
        XlsxReader reader;
        SheetValues values;
        EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
        EXPECT_TRUE(reader.read(reader.sheetNames().value(sheet), &values, &error))
            << error.toStdString();
        return values;
    }

    TestSchool school;
    QTemporaryDir dir;
};

// The sheet holds the title in row 1 and the table from row 3, as the page has them.
constexpr int kTop = 2;

} // namespace

TEST_F(XlsxExportTest, BoardCellsAreTheBoardsTexts)
{
    const SheetValues sheet = exported({ExportWhat::Board, {}});
    // A BoardModel is built from the same context, so its texts are what the sheet must hold.
    SchoolRecords records(school.ctx());
    RegularTimetable timetable(school.ctx());
    BoardModel board(records, timetable);
    ASSERT_TRUE(board.display());

    EXPECT_TRUE(sheet.cell(0, 0).contains(u"時間割"_s));
    // The day heading stands over its first period only: the rest are merged into it.
    const int monday = BoardModel::columnOfSlot(1);
    EXPECT_EQ(sheet.cell(kTop, monday), board.text(0, monday));
    EXPECT_EQ(sheet.cell(kTop, monday + 1), QString());
    EXPECT_EQ(sheet.cell(kTop + 1, monday + 1), board.text(1, monday + 1));

    int teachersSeen = 0;
    // Board rows 0 and 1 are headings, and each teacher then takes two board rows: code and label.
    // The sheet puts both in one cell split by a line feed, so board row r maps to sheet row kTop
    // + r/2 + 1. For example, board row 2 maps to 2 + 1 + 1 = 4.
    for (int row = 2; row < board.rowCount(); row += 2) {
        const int sheetRow = kTop + row / 2 + 1;
        ++teachersSeen;
        for (int c = 1; c < board.recordColumn(); ++c) {
            // Columns with no width do not appear in the sheet, so they are skipped.
            if (board.columnWidth(c) <= 0)
                continue;
            const QString code = board.text(row, c);
            const QString label = board.text(row + 1, c);
            const QString cell = sheet.cell(sheetRow, c);
            SCOPED_TRACE(SheetValues::cellName(sheetRow, c).toStdString());
            EXPECT_EQ(cell.section(u'\n', 0, 0), code);
            // When the label equals the code, only the first line of the cell is checked.
            if (label != code) {
                EXPECT_EQ(cell.section(u'\n', 1), label);
            }
        }
    }
    EXPECT_EQ(teachersSeen, 3);
    // Something placed did arrive: Yamada's Monday period 2.
    bool found = false;
    for (const QStringList &row : sheet.rows)
        found = found || row.contains(u"1-3\n数学"_s);
    EXPECT_TRUE(found);
}

TEST_F(XlsxExportTest, OneSheetPerTeacherClassAndGrade)
{
    const struct
    {
        ExportRequest request;
        int sheets;
        QString firstTitle;
    } cases[] = {
        {{ExportWhat::Teacher, {}}, 3, u"田中"_s},
        {{ExportWhat::Teacher, {u"12"_s}}, 1, u"鈴木"_s},
        {{ExportWhat::ClassWeek, {u"1-3"_s}}, 1, u"1年 3組"_s},
        {{ExportWhat::Tantou, {}}, 3, u"担当"_s},
        {{ExportWhat::Staff, {}}, 3, u"職員"_s},
        {{ExportWhat::Checker, {u"1"_s}}, 1, QString()},
    };
    for (const auto &c : cases) {
        XlsxBook book;
        QString error;
        ASSERT_TRUE(addExportSheets(school.ctx(), c.request, book, &error)) << error.toStdString();
        EXPECT_EQ(book.sheetCount(), c.sheets);
        const QString path = dir.filePath(u"list.xlsx"_s);
        ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
        XlsxReader reader;
        SheetValues values;
        ASSERT_TRUE(reader.open(path, &error) && reader.read({}, &values, &error));
        EXPECT_TRUE(values.cell(0, 0).contains(c.firstTitle))
            << values.cell(0, 0).toStdString() << " / " << c.firstTitle.toStdString();
    }
}

TEST_F(XlsxExportTest, UnknownOnesAreRefusedByName)
{
    const struct
    {
        ExportRequest request;
        QString mentions;
    } cases[] = {
        {{ExportWhat::Teacher, {u"99"_s}}, u"99"_s},     {{ExportWhat::Teacher, {u"x"_s}}, u"x"_s},
        {{ExportWhat::ClassWeek, {u"4-1"_s}}, u"4-1"_s}, {{ExportWhat::Tantou, {u"4"_s}}, u"4"_s},
        {{ExportWhat::Checker, {u"5"_s}}, u"5"_s},
    };
    for (const auto &c : cases) {
        XlsxBook book;
        QString error;
        EXPECT_FALSE(addExportSheets(school.ctx(), c.request, book, &error));
        EXPECT_TRUE(error.contains(c.mentions)) << error.toStdString();
    }
}

TEST(XlsxBookTest, SheetNamesAreUsableAndUnique)
{
    const struct
    {
        QString wanted;
        QStringList taken;
        QString name;
    } cases[] = {
        {u"1年 3組 時間割"_s, {}, u"1年 3組 時間割"_s},
        {u"a/b:c*d?e[f]g\\h"_s, {}, u"a_b_c_d_e_f_g_h"_s},
        {u"'quoted'"_s, {}, u"quoted"_s},
        {QString(), {}, u"Sheet"_s},
        {u"教室"_s, {u"教室"_s}, u"教室 (2)"_s},
        {u"教室"_s, {u"教室"_s, u"教室 (2)"_s}, u"教室 (3)"_s},
        {QString(40, u'あ'), {}, QString(31, u'あ')},
        {QString(40, u'あ'), {QString(31, u'あ')}, QString(27, u'あ') + u" (2)"_s},
        {u"Abc"_s, {u"aBC"_s}, u"Abc (2)"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsxBook::sheetName(c.wanted, c.taken), c.name) << c.wanted.toStdString();
}

TEST(XlsxBookTest, SavingReplacesWholeOrLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.xlsx"_s);
    test::writeFile(path, "old");
    PrintJob job;
    job.PrintTitle = u"一覧"_s;
    job.LastRow = 1;
    job.LastCol = 1;
    job.PrintColWidth = {5, 5};
    job.setPrintCell(0, 0, u"NO"_s);
    job.setPrintCell(1, 1, u"<&>"_s);
    XlsxBook book;
    QString error;
    // An empty book cannot be saved, and the old file must survive the attempt.
    EXPECT_FALSE(book.save(path, &error)) << "an empty book";
    EXPECT_EQ(test::fileBytes(path), "old");
    book.addSheet(job);
    // A missing directory causes the save to fail, with an error that names it.
    EXPECT_FALSE(book.save(dir.filePath(u"missing/list.xlsx"_s), &error));
    EXPECT_TRUE(error.contains(u"missing"_s)) << error.toStdString();
    ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
    // An xlsx file is a ZIP archive, so it starts with PK. The folder listing then shows that no
    // temporary file stayed beside list.xlsx.
    EXPECT_TRUE(test::fileBytes(path).startsWith("PK"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"list.xlsx"_s});
    XlsxReader reader;
    SheetValues values;
    ASSERT_TRUE(reader.open(path, &error) && reader.read({}, &values, &error));
    // Job row 1 lands one row below kTop. The reader returns "<&>" as plain text, not as entities.
    EXPECT_EQ(values.cell(kTop + 1, 1), u"<&>"_s);
}

// Every list of a whole sample school, read back: the proctor table of its exam among them.
TEST(XlsxExportSampleTest, EveryListOfASampleSchoolReadsBack)
{
    test::SampleFixture sample(SamplePreset::Small, 3);
    QTemporaryDir dir;
    // Each name from exportWhatNames must convert back to its ExportWhat. The reader must then see
    // as many sheets as the book added.
    for (const QString &name : exportWhatNames()) {
        SCOPED_TRACE(name.toStdString());
        XlsxBook book;
        QString error;
        ASSERT_TRUE(addExportSheets(sample.ctx(), {*exportWhatFromName(name), {}}, book, &error))
            << error.toStdString();
        const QString path = dir.filePath(name + u".xlsx"_s);
        ASSERT_TRUE(book.save(path, &error)) << error.toStdString();
        XlsxReader reader;
        ASSERT_TRUE(reader.open(path, &error)) << error.toStdString();
        EXPECT_EQ(reader.sheetNames().size(), book.sheetCount());
        SheetValues values;
        ASSERT_TRUE(reader.read({}, &values, &error)) << error.toStdString();
        EXPECT_FALSE(values.cell(0, 0).isEmpty()) << "the title";
        EXPECT_GE(values.rows.size(), 3) << "title, blank row, heading";
    }
    XlsxBook proctor;
    QString error;
    ASSERT_TRUE(addExportSheets(sample.ctx(), {ExportWhat::Proctor, {}}, proctor, &error));
    ASSERT_TRUE(proctor.save(dir.filePath(u"p.xlsx"_s), &error));
    XlsxReader reader;
    SheetValues values;
    ASSERT_TRUE(reader.open(dir.filePath(u"p.xlsx"_s), &error) && reader.read({}, &values, &error));
    // The proctor sheet puts the day heading at row kTop, and the name and period headings in the
    // row below it.
    EXPECT_EQ(values.cell(kTop, 1), u"第1日"_s);
    EXPECT_EQ(values.cell(kTop + 1, 0), u"氏名"_s);
    EXPECT_EQ(values.cell(kTop + 1, 1), u"1限"_s);
}
