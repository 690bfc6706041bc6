/*
 * Drives the PrtOp dialog through its child widgets, which are found by object name. The tests
 * check what each control writes into ctx.print and the job, the preview's page count and fit, and
 * how the print, cancel and history buttons end. The fixture gives every test a fresh temporary
 * folder for the preset PDF path. It also gives a 45-row, three-column job carrying a stale cell
 * and a stale row-line skip, so the tests can see that opening the dialog clears them. Message
 * boxes are answered by ModalAnswerer, whose recorded texts the tests count and compare.
 * WideTablePrtOpTest widens the job past the page to cover the width warning, the shrink button
 * and the question asked before printing.
 */
#include "support/gui/ModalAnswerer.h"

#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/screens/PrintTarget.h"
#include "print/screens/PrtOp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

class PrtOpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ctx.print.PresetPdfFile = dir.filePath(u"out.pdf"_s);
        job.PrintTitle = u"職員一覧"_s;
        job.HeadLines = 1;
        job.RowLines = 1;
        job.LastCol = 2;
        job.LastRow = 45;
        job.PrintColWidth = {4, 10, 10};
        // The stale cell text and row-line skip are what the dialog is expected to empty when it
        // opens.
        job.setPrintCell(1, 1, u"前の印刷"_s);
        job.setRowLineSkip(3, 1);
    }

    // Looks the widget up by objectName; a missing widget records a non-fatal failure naming it,
    // and the null pointer is still returned.
    template <typename T> T *child(PrtOp &dialog, const QString &name)
    {
        T *w = dialog.findChild<T *>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }

    // The PDF entry, whatever printers the machine has.
    void usePdf(PrtOp &dialog)
    {
        auto *printers = child<QComboBox>(dialog, u"Combo9"_s);
        const int pdf = printers->findText(PrintTarget::pdfEntry());
        ASSERT_GE(pdf, 0);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand; when PDF is already current, nothing is sent.
        if (printers->currentIndex() != pdf) {
            printers->setCurrentIndex(pdf);
            emit printers->activated(pdf);
        }
    }

    void typeSize(PrtOp &dialog, const QString &size)
    {
        // Combo3 is the editable font-size box; clearing it first makes the typed text replace the
        // old size instead of being appended to it.
        QLineEdit *edit = child<QComboBox>(dialog, u"Combo3"_s)->lineEdit();
        ASSERT_TRUE(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, size);
    }

    QString pages(PrtOp &dialog) { return child<QLabel>(dialog, u"lblPages"_s)->text(); }

    QTemporaryDir dir;
    AppContext ctx;
    PrintJob job;
};

TEST_F(PrtOpTest, AdjustPreviewAndPrint)
{
    ctx.DlgOk = 1; // left over from an earlier dialog
    PrtOp dialog(ctx, job);
    dialog.show();
    usePdf(dialog);
    EXPECT_EQ(ctx.DlgOk, 0);
    // Opening empties the texts and rules of the job.
    EXPECT_TRUE(job.PrintCell(1, 1).isEmpty());
    EXPECT_EQ(job.RowLineSkip(3), 0);
    EXPECT_EQ(child<QComboBox>(dialog, u"CmbFont"_s)->currentText(), u"A4"_s);
    EXPECT_EQ(child<QComboBox>(dialog, u"Combo1"_s)->currentText(), u"ＭＳ 明朝"_s);
    EXPECT_EQ(child<QComboBox>(dialog, u"Combo5"_s)->currentText(), u"職員一覧"_s);
    EXPECT_EQ(child<QLineEdit>(dialog, u"Text1"_s)->text(),
              QDate::currentDate().toString(u"yyyy/MM/dd"_s));

    // 45 rows fit one A4 page at the defaults; a top margin of 30 lines leaves 39 a page.
    ASSERT_TRUE(dialog.hasPreview());
    EXPECT_EQ(pages(dialog), u" 1 "_s);
    child<QScrollBar>(dialog, u"HScroll3"_s)->setValue(30);
    EXPECT_EQ(ctx.print.TopMargin, 30);
    // With 39 rows a page, 45 rows need 39 plus 6, so two pages.
    EXPECT_EQ(pages(dialog), u" 2 "_s);
    // The block's top at margin 30 is kept so that the smaller margin of 3 can be seen to move it
    // up.
    const double topWithMargin = dialog.preview().block.top();
    child<QScrollBar>(dialog, u"HScroll3"_s)->setValue(3);
    EXPECT_LT(dialog.preview().block.top(), topWithMargin);
    child<QScrollBar>(dialog, u"HScroll1"_s)->setValue(12);
    EXPECT_EQ(ctx.print.LeftMargin, 12);

    // A typed size is taken as it is; the sample is 5 points larger.
    typeSize(dialog, u"12"_s);
    EXPECT_DOUBLE_EQ(ctx.print.PrintFontSize, 12);
    EXPECT_DOUBLE_EQ(child<QLabel>(dialog, u"lblSample"_s)->font().pointSizeF(), 17);

    auto *orientation = child<QComboBox>(dialog, u"CmbOrient"_s);
    orientation->setCurrentIndex(1);
    // Index 1 of the orientation box stores 2 and lays the paper landscape, wider than it is high.
    EXPECT_EQ(ctx.print.Orientation, 2);
    EXPECT_GT(dialog.preview().paper.width(), dialog.preview().paper.height());
    orientation->setCurrentIndex(0);
    child<QComboBox>(dialog, u"Combo8"_s)->setCurrentIndex(2);
    // The copies box stores its index plus one: index 2 gives 3 copies.
    EXPECT_EQ(ctx.print.Copies, 3);

    test::ModalAnswerer answerer;
    // Command3D2 starts printing: it asks for one confirmation, then accepts and hides the dialog.
    QTest::mouseClick(child<QPushButton>(dialog, u"Command3D2"_s), Qt::LeftButton);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts()[0], u"<職員一覧>\nの印刷をします。A4用紙を挿入して下さい。"_s);
    EXPECT_EQ(ctx.DlgOk, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // Accepting also sets the first row rule to Thick and copies the preset PDF path, printer,
    // date and title into ctx.print.
    EXPECT_EQ(job.RowRule(1), Rule::Thick);
    EXPECT_EQ(job.PrintTitle, u"職員一覧"_s);
    EXPECT_EQ(ctx.print.PdfFile, ctx.print.PresetPdfFile);
    EXPECT_EQ(ctx.print.PrinterName, PrintTarget::pdfEntry());
    EXPECT_EQ(ctx.print.PrintDate, QDate::currentDate().toString(u"yyyy/MM/dd"_s));
    EXPECT_TRUE(ctx.print.TitleHistory.contains(u"職員一覧"_s));
}

// The edited title text, newline included, reaches job.PrintTitle as soon as it is set and is
// still there after printing.
TEST_F(PrtOpTest, EditedTitleIsTheJobsTitle)
{
    PrtOp dialog(ctx, job);
    dialog.show();
    usePdf(dialog);
    auto *title = child<QComboBox>(dialog, u"Combo5"_s);
    title->setEditText(u"2024年度 職員一覧\n教務部"_s);
    EXPECT_EQ(job.PrintTitle, u"2024年度 職員一覧\n教務部"_s);
    test::ModalAnswerer answerer;
    QTest::mouseClick(child<QPushButton>(dialog, u"Command3D2"_s), Qt::LeftButton);
    EXPECT_EQ(ctx.DlgOk, 1);
    EXPECT_EQ(job.PrintTitle, u"2024年度 職員一覧\n教務部"_s);
}

// A top margin of 30 lines with a 25-point font leaves the preview unable to fit, so printing
// shows one error box, leaves the dialog open and keeps DlgOk at 0.
TEST_F(PrtOpTest, LayoutThatDoesNotFitIsRefused)
{
    PrtOp dialog(ctx, job);
    dialog.show();
    usePdf(dialog);
    child<QScrollBar>(dialog, u"HScroll3"_s)->setValue(30);
    typeSize(dialog, u"25"_s);
    EXPECT_FALSE(dialog.preview().fits());
    test::ModalAnswerer answerer;
    QTest::mouseClick(child<QPushButton>(dialog, u"Command3D2"_s), Qt::LeftButton);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts()[0],
              u"設定が不正です。\nフォントサイズ，余白の設定を確認して下さい"_s);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ctx.DlgOk, 0);
}

TEST_F(PrtOpTest, CancelledConfirmationKeepsTheDialogOpen)
{
    PrtOp dialog(ctx, job);
    dialog.show();
    usePdf(dialog);
    test::ModalAnswerer answerer(QMessageBox::Cancel);
    QTest::mouseClick(child<QPushButton>(dialog, u"Command3D2"_s), Qt::LeftButton);
    EXPECT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ctx.DlgOk, 0);
    // The row rule stays Thin, so the Thick rule is set only after the confirmation is accepted.
    EXPECT_EQ(job.RowRule(1), Rule::Thin);
}

TEST_F(PrtOpTest, CancelRemembersTheTitleOnce)
{
    // Cancelling twice with the same title adds it to the history only once, and each new dialog
    // lists a single entry.
    for (int round = 0; round < 2; ++round) {
        PrtOp dialog(ctx, job);
        dialog.show();
        auto *title = child<QComboBox>(dialog, u"Combo5"_s);
        EXPECT_EQ(title->count(), 1) << round;
        QTest::mouseClick(child<QPushButton>(dialog, u"Command3D3"_s), Qt::LeftButton);
        EXPECT_EQ(ctx.DlgOk, 0);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ctx.print.TitleHistory, QStringList{u"職員一覧"_s});

    job.PrintTitle = u"時間割"_s;
    PrtOp dialog(ctx, job);
    auto *title = child<QComboBox>(dialog, u"Combo5"_s);
    // The remembered title plus the job's new one make two entries, with the history item first
    // and the new title current.
    ASSERT_EQ(title->count(), 2);
    EXPECT_EQ(title->itemText(0), u"職員一覧"_s);
    EXPECT_EQ(title->currentText(), u"時間割"_s);
    // Command3D7 empties the history, leaving only the current title, which then becomes the whole
    // stored history.
    QTest::mouseClick(child<QPushButton>(dialog, u"Command3D7"_s), Qt::LeftButton);
    EXPECT_EQ(title->count(), 1);
    EXPECT_EQ(ctx.print.TitleHistory, QStringList{u"時間割"_s});
}

// Fifteen columns of ten: wider than A4 portrait at 10 points, narrow enough at about 6.
class WideTablePrtOpTest : public PrtOpTest
{
protected:
    void SetUp() override
    {
        PrtOpTest::SetUp();
        job.LastCol = 14;
        job.PrintColWidth = QList<double>(15, 10);
        job.PrintColWidth[0] = 3;
        job.LastRow = 5;
    }

    bool warned(PrtOp &dialog)
    {
        const bool label = child<QLabel>(dialog, u"lblWidthWarning"_s)->isVisible();
        EXPECT_EQ(child<QPushButton>(dialog, u"cmdFitWidth"_s)->isVisible(), label);
        return label;
    }
};

TEST_F(WideTablePrtOpTest, WarnsAndShrinksToThePageWidth)
{
    PrtOp dialog(ctx, job);
    dialog.show();
    usePdf(dialog);
    ASSERT_TRUE(dialog.hasPreview());
    EXPECT_FALSE(dialog.preview().widthFits);
    EXPECT_TRUE(warned(dialog));
    // Saved for a look when SORANOWA_SCREENSHOT_DIR names a folder.
    if (const QString shots = qEnvironmentVariable("SORANOWA_SCREENSHOT_DIR"); !shots.isEmpty())
        dialog.grab().save(QDir(shots).filePath(u"prtop-too-wide.png"_s));

    test::ModalAnswerer answerer;
    // Fitting shrinks the font straight away, without any message box, to below 10 but no smaller
    // than kMinShrinkFontSize, and the size box shows the new value.
    QTest::mouseClick(child<QPushButton>(dialog, u"cmdFitWidth"_s), Qt::LeftButton);
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_TRUE(dialog.preview().widthFits);
    EXPECT_FALSE(warned(dialog));
    EXPECT_LT(ctx.print.PrintFontSize, 10);
    EXPECT_GE(ctx.print.PrintFontSize, kMinShrinkFontSize);
    EXPECT_EQ(leadingReal(child<QComboBox>(dialog, u"Combo3"_s)->currentText()),
              ctx.print.PrintFontSize);
    // The shrunk size keeps the unit of the listed ones.
    EXPECT_TRUE(child<QComboBox>(dialog, u"Combo3"_s)->currentText().endsWith(u"ﾄﾞｯﾄ"_s));

    // Back to a larger size: told again.
    typeSize(dialog, u"10"_s);
    EXPECT_TRUE(warned(dialog));
}

// One answer to the too-wide question asked on printing, and what that answer must lead to.
struct WideAnswerCase
{
    QMessageBox::StandardButton answer;
    int boxes;   // message boxes seen
    bool shrunk; // table font made smaller
    // The DlgOk value expected after the click: 1 when the job went to print, 0 when the dialog
    // stays open.
    int dlgOk;
};

class WideTableAnswerTest : public WideTablePrtOpTest,
                            public ::testing::WithParamInterface<WideAnswerCase>
{
};

// "印刷" on a table that is too wide always asks first: はい shrinks and prints, いいえ goes on
// to the usual confirmation unchanged, ｷｬﾝｾﾙ stays in the dialog.
TEST_P(WideTableAnswerTest, PrintAsksBeforeCuttingTheTable)
{
    const WideAnswerCase c = GetParam();
    PrtOp dialog(ctx, job);
    dialog.show();
    usePdf(dialog);
    test::ModalAnswerer answerer(c.answer);
    QTest::mouseClick(child<QPushButton>(dialog, u"Command3D2"_s), Qt::LeftButton);
    ASSERT_EQ(answerer.count(), c.boxes);
    EXPECT_TRUE(answerer.texts()[0].startsWith(u"表が用紙の幅に収まりません。"_s));
    if (c.boxes > 1) {
        EXPECT_TRUE(answerer.texts()[1].startsWith(u"<職員一覧>"_s));
    }
    // A size below 10, the size at which the table is too wide, means the answer shrank the table.
    EXPECT_EQ(ctx.print.PrintFontSize < 10, c.shrunk);
    EXPECT_EQ(ctx.DlgOk, c.dlgOk);
    EXPECT_EQ(dialog.isVisible(), c.dlgOk == 0);
}

// The answerer presses the given button where the box has it and the default button elsewhere
// (はい in the width question, ｷｬﾝｾﾙ in the confirmation).
INSTANTIATE_TEST_SUITE_P(Answers, WideTableAnswerTest,
                         ::testing::Values(WideAnswerCase{QMessageBox::Ok, 2, true, 1},
                                           WideAnswerCase{QMessageBox::No, 2, false, 0},
                                           WideAnswerCase{QMessageBox::Cancel, 1, false, 0}));

// The date box starts checked; unchecking it clears DateInsert and hides the date text at once.
TEST_F(PrtOpTest, DateBoxFollowsTheCheckBox)
{
    PrtOp dialog(ctx, job);
    dialog.show();
    auto *check = child<QCheckBox>(dialog, u"Check1"_s);
    EXPECT_TRUE(check->isChecked());
    check->setChecked(false);
    EXPECT_FALSE(ctx.print.DateInsert);
    EXPECT_FALSE(child<QLineEdit>(dialog, u"Text1"_s)->isVisible());
}

} // namespace
