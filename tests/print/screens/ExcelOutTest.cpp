/*
 * Drives the print dialog through ModalAnswerer, so that printGrid and printGridSeries write an
 * xlsx file instead of printing. The file is then read back with XlsxReader. Each job's layout is
 * set up first, and a separate callback fills its cells.
 */
#include "support/gui/ModalAnswerer.h"

#include "core/AppContext.h"
#include "exchange/XlsxReader.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "print/screens/PrintSeries.h"
#include "print/screens/PrintTarget.h"
#include "print/screens/PrtOp.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// LastRow 3 plus heading row 0 gives four rows. LastCol 1 gives two columns, each with its own
// width.
PrintJob listJob(const QString &title)
{
    PrintJob job;
    job.PrintTitle = title;
    job.LastCol = 1;
    job.LastRow = 3;
    job.PrintColWidth = {4, 14};
    return job;
}

void fillList(PrintJob &job, const QString &name)
{
    job.setPrintCell(0, 0, u"No"_s);
    job.setPrintCell(0, 1, u"氏名"_s);
    for (int r = 1; r <= job.LastRow; ++r) {
        job.setPrintCell(r, 0, QString::number(r));
        job.setPrintCell(r, 1, name);
    }
}

// Answers the print dialog with its "Excelに出力" button.
void chooseExcel(test::ModalAnswerer &answerer)
{
    // Runs for each modal dialog. The print dialog gets its ExcelOut button clicked, and any other
    // dialog is rejected so it cannot block the test.
    answerer.setDialogHandler([](QWidget *dialog) {
        if (qobject_cast<PrtOp *>(dialog)) {
            if (qEnvironmentVariableIsSet("SORANOWA_SHOTS"))
                dialog->grab().save(qEnvironmentVariable("SORANOWA_SHOTS") + u"/prtop-excel.png"_s);
            auto *excel = dialog->findChild<QPushButton *>(u"ExcelOut"_s);
            // Inside this void lambda a failed ASSERT only returns from the handler, not from the
            // test.
            ASSERT_NE(excel, nullptr);
            EXPECT_TRUE(excel->isVisible());
            excel->click();
        } else if (auto *other = qobject_cast<QDialog *>(dialog)) {
            other->reject();
        }
    });
}

} // namespace

TEST(ExcelOutTest, PrintDialogWritesTheFilledTableAsASheet)
{
    QTemporaryDir dir;
    AppContext ctx;
    // The output paths are preset in the context. The test expects a sheet at PresetXlsxFile and
    // no file at PresetPdfFile.
    ctx.print.PrinterName = PrintTarget::pdfEntry();
    ctx.print.PresetPdfFile = dir.filePath(u"never.pdf"_s);
    ctx.print.PresetXlsxFile = dir.filePath(u"list.xlsx"_s);
    PrintJob job = listJob(u"職員一覧"_s);
    test::ModalAnswerer answerer;
    chooseExcel(answerer);
    ASSERT_TRUE(printGrid(ctx, job, [](PrintJob &j) { fillList(j, u"山田 太郎"_s); }));
    EXPECT_FALSE(QFile::exists(ctx.print.PresetPdfFile)); // nothing printed
    XlsxReader reader;
    SheetValues values;
    QString error;
    ASSERT_TRUE(reader.open(ctx.print.PresetXlsxFile, &error) && reader.read({}, &values, &error))
        << error.toStdString();
    // Cell (0,0) holds the job title. Every data row carries the same name, so (3,1) checks that a
    // filled cell reached the sheet.
    EXPECT_EQ(values.cell(0, 0), u"職員一覧"_s);
    EXPECT_EQ(values.cell(3, 1), u"山田 太郎"_s);
}

TEST(ExcelOutTest, SeriesGivesASheetPerTable)
{
    QTemporaryDir dir;
    AppContext ctx;
    ctx.print.PrinterName = PrintTarget::pdfEntry();
    ctx.print.PresetXlsxFile = dir.filePath(u"weeks.xlsx"_s);
    const QStringList names{u"1-1"_s, u"1-2"_s, u"1-3"_s};
    test::ModalAnswerer answerer;
    chooseExcel(answerer);
    // Takes the table count, a layout callback and a fill callback per index. Each table becomes
    // one sheet named after its title, in index order.
    ASSERT_TRUE(printGridSeries(
        ctx, int(names.size()), [&](int i, PrintJob &job) { job = listJob(names[i]); },
        [&](int i, PrintJob &job) { fillList(job, names[i]); }));
    XlsxReader reader;
    QString error;
    ASSERT_TRUE(reader.open(ctx.print.PresetXlsxFile, &error)) << error.toStdString();
    EXPECT_EQ(reader.sheetNames(), names);
    SheetValues values;
    // A sheet is read by its name, and its cells carry that table's own fill.
    ASSERT_TRUE(reader.read(u"1-2"_s, &values, &error));
    EXPECT_EQ(values.cell(3, 1), u"1-2"_s);
}
