/*
 * Prints a three-column staff table to PDF in two ways and checks the result. printGrid runs the
 * whole flow, with its confirmation box answered by ModalAnswerer, and calls the fill callback
 * itself. printConfirmedJob prints an already filled job straight from PrintSettings and reports
 * either the page count or an error text. staffJob sets the table's shape, and fillStaff writes
 * header row 0 and body rows 1 to LastRow, so fillStaff must run after staffJob.
 */
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"

#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "print/screens/PrintTarget.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::pdfPages;

namespace {

// LastCol 2 means columns 0 to 2, matching the three entries of PrintColWidth.
PrintJob staffJob(int rows)
{
    PrintJob job;
    job.PrintTitle = u"教職員一覧"_s;
    job.LastCol = 2;
    job.LastRow = rows;
    job.PrintColWidth = {4, 14, 8};
    return job;
}

void fillStaff(PrintJob &job)
{
    job.setPrintCell(0, 0, u"No"_s);
    job.setPrintCell(0, 1, u"氏名"_s);
    job.setPrintCell(0, 2, u"教科"_s);
    for (int r = 1; r <= job.LastRow; ++r) {
        job.setPrintCell(r, 0, QString::number(r));
        job.setPrintCell(r, 1, u"山田 太郎"_s);
        // Rows whose number divides by 7 (7, 14, ...) get the other subject text, so the body rows
        // are not all the same.
        job.setPrintCell(r, 2, r % 7 ? u"数学"_s : u"３年*"_s);
    }
}

TEST(PdfPrintTest, PrintCommandWritesAPdfWithTheExpectedPages)
{
    QTemporaryDir dir;
    AppContext ctx;
    ctx.print.PrinterName = PrintTarget::pdfEntry();
    ctx.print.PresetPdfFile = dir.filePath(u"staff.pdf"_s);
    // At 66 body rows a page, 150 rows split into 66, 66 and 18, which is why three pages are
    // expected below.
    PrintJob job = staffJob(150);
    bool filled = false;
    test::ModalAnswerer answerer;
    answerer.acceptPrintDialogs();
    // The job is still empty at this point; the flag shows that printGrid itself invoked the
    // callback that fills it.
    const bool printed = printGrid(ctx, job, [&](PrintJob &j) {
        filled = true;
        fillStaff(j);
    });
    ASSERT_TRUE(printed) << answerer.texts().join(u" / "_s).toStdString();
    EXPECT_TRUE(filled);
    EXPECT_EQ(answerer.texts().size(), 1); // the confirmation only
    // 66 body rows fit an A4 page at the defaults.
    EXPECT_EQ(pdfPages(ctx.print.PresetPdfFile), 3);
}

TEST(PdfPrintTest, PagesOfTheFileMatchTheGridPrinter)
{
    QTemporaryDir dir;
    PrintSettings settings;
    settings.PrinterName = PrintTarget::pdfEntry();
    settings.PdfFile = dir.filePath(u"small.pdf"_s);
    settings.PaperSize = 13;
    settings.PaperName = u"B5"_s;
    settings.Orientation = 2;
    PrintJob job = staffJob(40);
    fillStaff(job);
    QString error;
    int pages = 0;
    ASSERT_TRUE(printConfirmedJob(settings, job, &error, &pages)) << error.toStdString();
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pdfPages(settings.PdfFile), pages);
}

TEST(PdfPrintTest, UnwritableFileIsReported)
{
    PrintSettings settings;
    settings.PrinterName = PrintTarget::pdfEntry();
    settings.PdfFile = u"/nonexistent-folder/x/out.pdf"_s;
    PrintJob job = staffJob(3);
    fillStaff(job);
    QString error;
    EXPECT_FALSE(printConfirmedJob(settings, job, &error));
    EXPECT_TRUE(error.contains(u"PDF ファイルを書き込めません"_s)) << error.toStdString();
}

TEST(PdfPrintTest, UnknownPrinterIsReported)
{
    PrintSettings settings;
    settings.PrinterName = u"no such printer"_s;
    PrintJob job = staffJob(3);
    QString error;
    EXPECT_FALSE(printConfirmedJob(settings, job, &error));
    EXPECT_EQ(error, u"プリンタの設定が正しく出来ていません。"_s);
}

} // namespace
