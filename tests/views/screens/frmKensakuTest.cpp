/*
 * Tests the search and correction screen (frmKensaku) on one class, 1-1, placed with deliberate
 * clashes. The list checks are chosen from a rule box, and each rule presets a level and the
 * visible columns. The quality tab counts rule breaches and recounts when it comes back into view.
 * Correction runs apart from the GUI and reports through correctionFinished, after which the list
 * is built again. Further tests cover PDF printing and double-clicks that send screen requests for
 * a teacher or a class through ScreenLinks.
 */
#include "views/screens/frmKensaku.h"
#include "data/Records.h"
#include "print/screens/PrintTarget.h"
#include "support/gui/ModalAnswerer.h"
#include "support/TestSchool.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "views/screens/QualityPanel.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// 山田 teaches 1-1 twice on Monday; 鈴木 teaches 1-1 on Tuesday period 1. 1-1 also has 数A
// on Wednesday with 数Ⅰ.
class frmKensakuTest : public ::testing::Test
{
protected:
    frmKensakuTest()
    {
        // Up to ten teachers; three are used here, each assigned to 1-1 in room 101.
        school.settings().TeacherCount = 10;
        school.settings().SchoolName = u"空野高校"_s;
        school.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
        school.teacher(2, u"鈴木"_s).assign(u"1-1"_s, u"英語"_s, 3, 101);
        school.teacher(3, u"上田"_s).assign(u"1-1"_s, u"数A"_s, 2, 101);
        school.place(1, 1, 1, u"1-1"_s);
        school.place(1, 1, 3, u"1-1"_s);
        school.place(2, 2, 1, u"1-1"_s);
        school.place(1, 3, 2, u"1-1"_s);
        school.place(3, 3, 4, u"1-1"_s);
        // Prints go to the PDF target, so the print test can read the file back.
        school.ctx().print.PrinterName = PrintTarget::pdfEntry();
    }

    // Unlike the other screen tests, this one does not wait for activation, because the tests
    // drive widgets or emit signals directly.
    std::unique_ptr<frmKensaku> open()
    {
        auto screen = std::make_unique<frmKensaku>(school.ctx());
        screen->show();
        return screen;
    }

    // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to run
    // the same handler as a user's pick.
    static void choose(frmKensaku &screen, int rule)
    {
        screen.ruleBox()->setCurrentIndex(rule);
        emit screen.ruleBox()->activated(rule);
    }

    TestSchool school;
};

TEST_F(frmKensakuTest, LoadRunsTheFirstCheck)
{
    auto screen = open();
    EXPECT_EQ(screen->windowTitle(), u"検索/修正"_s);
    EXPECT_EQ(screen->ruleBox()->count(), 5);
    EXPECT_EQ(screen->levelBox()->currentText(), u"Level3"_s);
    SheetGrid *sheet = screen->sheet();
    // One heading row plus one finding, 山田 in 1-1.
    ASSERT_EQ(sheet->rows(), 2);
    EXPECT_EQ(sheet->textMatrix(0, 2), u"教員"_s);
    EXPECT_EQ(sheet->textMatrix(1, 2), u"山田"_s);
    EXPECT_EQ(sheet->textMatrix(1, 3), u"1-1"_s);
    EXPECT_EQ(sheet->textMatrix(1, 7), u"o"_s);
    EXPECT_EQ(sheet->textMatrix(1, 9), u"o"_s);
    // Column 4 is hidden for the first check.
    EXPECT_EQ(sheet->colWidth(4), 0);
    // Both commands turn on when the list has findings.
    EXPECT_TRUE(screen->correctButton()->isEnabled());
    EXPECT_TRUE(screen->printButton()->isEnabled());
}

TEST_F(frmKensakuTest, TheQualityTabCountsTheTimetableAsItStands)
{
    auto screen = open();
    QualityPanel *quality = screen->quality();
    screen->tabs()->setCurrentWidget(quality);
    // 1-1's 数A (two lessons) meets on Wednesday only: no breach yet; 山田's Monday and
    // Wednesday against none on the other days is one more than even.
    SheetGrid *summary = quality->summary();
    // One heading row, one row per rule and a total row, so rule r sits on row r+1.
    ASSERT_EQ(summary->rows(), QualityFigures::RuleCount + 2);
    EXPECT_EQ(summary->textMatrix(QualityFigures::SubjectSpread + 1, 1), u"0"_s);
    EXPECT_EQ(summary->textMatrix(QualityFigures::RuleCount + 1, 0), u"合計"_s);
    EXPECT_EQ(summary->textMatrix(QualityFigures::RuleCount + 1, 1),
              QString::number(quality->figures().total()));

    // A second 数A lesson on Thursday: next to Wednesday. The tab shows it when it comes
    // back into view.
    school.place(3, 4, 1, u"1-1"_s);
    // Leaving the tab and coming back makes it recount, taking in the Thursday lesson added above.
    screen->tabs()->setCurrentIndex(0);
    screen->tabs()->setCurrentWidget(quality);
    EXPECT_EQ(summary->textMatrix(QualityFigures::SubjectSpread + 1, 1), u"1"_s);
    summary->setCurrentCell(QualityFigures::SubjectSpread + 1, 0);
    // One heading row plus the 1-1 数A finding, whose days read 水木.
    EXPECT_EQ(quality->details()->rows(), 2);
    EXPECT_EQ(quality->details()->textMatrix(1, 0), u"1-1"_s);
    EXPECT_EQ(quality->details()->textMatrix(1, 1), u"数A"_s);
    EXPECT_EQ(quality->details()->textMatrix(1, 3), u"水木"_s);

    // The subject count is a setting: a two-lesson subject is still counted at 2.
    quality->spreadBox()->setValue(2);
    EXPECT_EQ(summary->textMatrix(QualityFigures::SubjectSpread + 1, 1), u"1"_s);
    EXPECT_EQ(summary->textMatrix(QualityFigures::SubjectSpread + 1, 0),
              QualityFigures::ruleTitle(QualityFigures::SubjectSpread, quality->figures().limits));
}

TEST_F(frmKensakuTest, EachCheckPresetsItsLevelAndColumns)
{
    auto screen = open();
    // The presets for rules 0 to 4, in order, as indexes into the level box.
    const int levels[] = {3, 2, 1, 0, 0};
    for (int rule = 0; rule < 5; ++rule) {
        choose(*screen, rule);
        EXPECT_EQ(screen->levelBox()->currentIndex(), levels[rule]) << rule;
    }
    // Check 4: 数Ⅰ twice on Monday; 数Ⅰ and 数A on Wednesday, in light red.
    ASSERT_EQ(screen->sheet()->rows(), 3);
    // Check 4 hides the teacher column (2) and narrows column 7 to width 7.
    EXPECT_EQ(screen->sheet()->colWidth(2), 0);
    EXPECT_EQ(screen->sheet()->colWidth(7), 7);
    EXPECT_EQ(screen->sheet()->textMatrix(2, 6), u"水"_s);
    EXPECT_EQ(screen->sheet()->textMatrix(2, 8), u"数Ⅰ"_s);
    // On the Wednesday row, the clashing subjects in columns 8 and 10 are red; column 7 keeps its
    // colour.
    EXPECT_EQ(screen->sheet()->cellForeColor(2, 8), QColor(255, 0, 0));
    EXPECT_EQ(screen->sheet()->cellForeColor(2, 10), QColor(255, 0, 0));
    EXPECT_NE(screen->sheet()->cellForeColor(2, 7), QColor(255, 0, 0));
    // Check 1 finds nothing: both commands are off.
    choose(*screen, 1);
    // Only the heading row is left.
    EXPECT_EQ(screen->sheet()->rows(), 1);
    EXPECT_FALSE(screen->correctButton()->isEnabled());
    EXPECT_FALSE(screen->printButton()->isEnabled());
}

TEST_F(frmKensakuTest, CorrectsOnTheWorkerAndListsAgain)
{
    auto screen = open();
    QSignalSpy finished(screen.get(), &frmKensaku::correctionFinished);
    QTest::mouseClick(screen->correctButton(), Qt::LeftButton);
    // The correction may finish before the click returns, so either state is accepted here.
    EXPECT_TRUE(screen->isCorrecting() || finished.count() == 1);
    // Waits up to 10 seconds for correctionFinished unless it has already been caught.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(10000));
    EXPECT_FALSE(screen->isCorrecting());
    EXPECT_EQ(screen->sheet()->rows(), 1);
    EXPECT_TRUE(screen->statusLabel()->text().contains(u"1 件を交換しました"_s));
    EXPECT_FALSE(screen->progressBar()->isVisible());
    // One swap has been made: 山田's Monday period 1 and 鈴木's Tuesday period 1 traded places.
    EXPECT_EQ(school.slot(1, 2, 1).code, u"1-1"_s); // 山田 took Tuesday period 1
    EXPECT_EQ(school.slot(2, 1, 1).code, u"1-1"_s); // 鈴木 took Monday period 1
    // After the correction, TableChanged is -1.
    EXPECT_EQ(school.ctx().TableChanged, -1);
}

TEST_F(frmKensakuTest, PrintsTheListToPdf)
{
    QTemporaryDir dir;
    school.ctx().print.PresetPdfFile = dir.filePath(u"check.pdf"_s);
    auto screen = open();
    // Rule 4 has findings, so the print button is on.
    choose(*screen, 4);
    test::ModalAnswerer answerer;
    answerer.acceptPrintDialogs();
    QTest::mouseClick(screen->printButton(), Qt::LeftButton);
    QFile pdf(school.ctx().print.PresetPdfFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes "%PDF".
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST_F(frmKensakuTest, DoubleClickOpensTheTeacherOrTheClass)
{
    ScreenRequest personal, week;
    // Stub handlers record each request instead of opening a screen.
    ScreenLinks::instance().provide(ScreenId::Personal,
                                    [&](QWidget *, const ScreenRequest &r) { personal = r; });
    ScreenLinks::instance().provide(ScreenId::ClassWeek,
                                    [&](QWidget *, const ScreenRequest &r) { week = r; });
    auto screen = open();
    // Column 2 is the teacher and column 3 is the class.
    emit screen->sheet()->doubleClicked(1, 2);
    emit screen->sheet()->doubleClicked(1, 3);
    // Withdrawn before the checks, because the handlers capture these stack locals by reference.
    ScreenLinks::instance().withdraw(ScreenId::Personal);
    ScreenLinks::instance().withdraw(ScreenId::ClassWeek);
    EXPECT_EQ(personal.teacherId, 1);
    EXPECT_EQ(week.code, u"1-1"_s);
    EXPECT_EQ(week.grade, 1);
    EXPECT_EQ(week.classNo, 1);
}

} // namespace
