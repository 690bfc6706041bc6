/*
 * Drives the timetable board screen through a test school of three teachers. Each test acts as a
 * user would, with clicks, typed text, input-method commits, menus and answers to modal dialogs,
 * and then checks both the stored slots and the grid cells. Each teacher has a code row for class
 * codes, with a label row for subject labels directly below it; codeRow finds the code row through
 * the model. Several tests change data behind the board and then send a WindowActivate event,
 * because the board rereads its data, the change flag and the screen links when it is activated.
 */
#include "board/screens/frmTable.h"

#include "board/screens/BoardScreenFixture.h"
#include "board/screens/frmKohyou.h"
#include "lessons/screens/LessonScreens.h"
#include "print/screens/PrintTarget.h"
#include "support/gui/ModalAnswerer.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/ScreenLinks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using test::clickCell;

namespace {

// Slots run eight to a day with 1-based periods, so Tuesday period 2 is 8 × (2 − 1) + 2 = 10. The
// tests put day d, period p at column 1 + 8(d − 1) + p; for example, column 12 is Tuesday period
// 3.
constexpr int kTuesday2 = 10; // slot of Tuesday period 2: column 11

class frmTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Teachers 7 and 8 both teach class 1-3, with 数学 and 数学A, which the refusal test relies
        // on; teacher 9 alone teaches 2-1.
        test::prepareBoardSchool(school);
        school.teacher(7, u"山田"_s, 2).assign(u"1-3"_s, u"数学"_s, 3, 103);
        school.teacher(8, u"佐藤"_s, 2).assign(u"1-3"_s, u"数学A"_s, 2, 103);
        school.teacher(9, u"鈴木"_s, 1).assign(u"2-1"_s, u"国語"_s, 3, 201);
        // Printing is pointed at the PDF entry, and the print test reads the resulting file back.
        ctx().print.PrinterName = PrintTarget::pdfEntry();
    }

    AppContext &ctx() { return school.ctx(); }

    // Shows the board and waits until it is the active window, because key clicks and refreshes on
    // activation need an active window; the caller owns the returned screen.
    std::unique_ptr<frmTable> open()
    {
        auto screen = std::make_unique<frmTable>(ctx());
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }

    // Gives the code row for a staff id; the tests treat the row after it as that teacher's label
    // row.
    int codeRow(frmTable &board, int id) { return board.model().rowOfRecord(school.recordOf(id)); }

    // Types into a cell as a person does: select it, type, Enter.
    void typeInto(frmTable &board, int row, int col, const QString &text)
    {
        // The first character typed on the sheet opens the cell's text box, and the rest goes into
        // that box. The ASSERT only leaves this helper, so the calling test carries on after a
        // failure.
        clickCell(board.sheet(), row, col);
        QTest::keyClicks(board.sheet(), text.left(1));
        ASSERT_TRUE(board.textBox()->isVisible());
        QTest::keyClicks(board.textBox(), text.mid(1));
        QTest::keyClick(board.textBox(), Qt::Key_Return);
    }

    test::TestSchool school;
};

TEST_F(frmTableTest, ShowsEveryTeacherOnACodeAndALabelRow)
{
    school.place(7, 2, 2, u"1-3"_s, u"数学"_s, true);
    auto board = open();
    SheetGrid *grid = board->sheet();
    EXPECT_EQ(board->windowTitle(), u"時間割作成"_s);
    // Two heading rows plus a code row and a label row for each of three teachers: 2 + 3 × 2 = 8.
    ASSERT_EQ(grid->rows(), 8); // headings and three teachers
    EXPECT_EQ(grid->cols(), 52);
    const int row = codeRow(*board, 7);
    EXPECT_EQ(grid->textMatrix(row, 1), u"山田"_s);
    EXPECT_EQ(grid->textMatrix(row, 0), u"数学"_s);
    EXPECT_EQ(grid->textMatrix(row, kTuesday2 + 1), u"1-3"_s);
    // A fixed slot's label shows a leading "*"; label rows are shaded.
    EXPECT_EQ(grid->textMatrix(row + 1, kTuesday2 + 1), u"*数学"_s);
    EXPECT_NE(grid->effectiveBackColor(row + 1, 5), grid->effectiveBackColor(row, 5));
    // Column 50 shows 1 for the one placed lesson, and column 51 is kept at zero width.
    EXPECT_EQ(grid->textMatrix(row, 50), u"1"_s);
    EXPECT_EQ(grid->colWidthPixels(51), 0);
    // Periods beyond the day's count are hidden (the school has 6 a day, no Saturday).
    EXPECT_EQ(grid->colWidthPixels(1 + 7), 0);
    EXPECT_FALSE(board->dayBox(6)->isVisible());
}

TEST_F(frmTableTest, TypingAClassCodeIntoAFreePeriodStoresTheLesson)
{
    auto board = open();
    const int row = codeRow(*board, 7);
    // Only the class code is typed. The label 数学 comes from the teacher's 1-3 assignment, and the
    // slot is stored as not fixed ("0").
    typeInto(*board, row, kTuesday2 + 1, u"1-3"_s);
    const TableSlot s = school.slot(7, 2, 2);
    EXPECT_EQ(s.code, u"1-3"_s);
    EXPECT_EQ(s.label, u"数学"_s);
    EXPECT_EQ(s.fixed, u"0"_s);
    EXPECT_EQ(board->sheet()->textMatrix(row + 1, kTuesday2 + 1), u"数学"_s);
    EXPECT_EQ(board->sheet()->textMatrix(row, 50), u"1"_s);

    // Delete takes it out again.
    clickCell(board->sheet(), row, kTuesday2 + 1);
    // Delete on the code-row cell clears both the code and the label of the slot.
    QTest::keyClick(board->sheet(), Qt::Key_Delete);
    EXPECT_TRUE(school.slot(7, 2, 2).code.isEmpty());
    EXPECT_TRUE(school.slot(7, 2, 2).label.isEmpty());
    EXPECT_TRUE(board->sheet()->textMatrix(row + 1, kTuesday2 + 1).isEmpty());
}

TEST_F(frmTableTest, TwoSubjectsOfTheClassAreOfferedInAPopup)
{
    school.teacher(10, u"高橋"_s, 2)
        .assign(u"1-3"_s, u"英語"_s, 3, 103)
        .assign(u"1-3"_s, u"英会話"_s, 1, 103);
    auto board = open();
    const int row = codeRow(*board, 10);
    // The popup answer is arranged before typing, since the popup appears during typeInto; entry 1
    // is 英会話, the second of 高橋's 1-3 subjects.
    test::choosePopupEntry(1);
    typeInto(*board, row, kTuesday2 + 1, u"1-3"_s);
    const TableSlot s = school.slot(10, 2, 2);
    EXPECT_EQ(s.code, u"1-3"_s);
    // Each of these characters takes two bytes in Shift-JIS, so five bytes hold only the first two
    // characters, 英会.
    EXPECT_EQ(s.label, u"英会"_s); // the slot keeps five bytes of the subject
}

TEST_F(frmTableTest, ARefusedPlacementIsExplainedAndNotStored)
{
    // Teacher 8 already has class 1-3 on Tuesday period 2, so teacher 7 placing 1-3 there clashes.
    // The message names the class and the other lesson's subject.
    school.place(8, 2, 2, u"1-3"_s);
    auto board = open();
    test::ModalAnswerer answerer;
    const int row = codeRow(*board, 7);
    typeInto(*board, row, kTuesday2 + 1, u"1-3"_s);
    // QTRY_COMPARE polls until the message box has been answered.
    QTRY_COMPARE(answerer.count(), 1);
    EXPECT_EQ(answerer.texts()[0], u"このクラスは既に[1-3/数学A]が登録されています"_s);
    EXPECT_TRUE(school.slot(7, 2, 2).code.isEmpty());
    EXPECT_TRUE(board->sheet()->textMatrix(row, kTuesday2 + 1).isEmpty());
}

TEST_F(frmTableTest, TypingOnALabelRowStoresOnlyTheLabel)
{
    auto board = open();
    const int row = codeRow(*board, 9);
    // Japanese arrives through the input method and commits into the box.
    clickCell(board->sheet(), row + 1, 4);
    // The commit is sent to the sheet, not to the box, and the sheet is expected to open the box
    // with the committed text; column 4 is Monday period 3.
    QInputMethodEvent event;
    event.setCommitString(u"面談"_s);
    QCoreApplication::sendEvent(board->sheet(), &event);
    ASSERT_TRUE(board->textBox()->isVisible());
    QTest::keyClick(board->textBox(), Qt::Key_Return);
    const TableSlot s = school.slot(9, 1, 3);
    EXPECT_TRUE(s.code.isEmpty());
    EXPECT_EQ(s.label, u"面談"_s);
}

TEST_F(frmTableTest, ClosingAPeriodFromTheLabelRowMarksTheCodeRow)
{
    auto board = open();
    const int row = codeRow(*board, 9);
    // Column 5 is Monday period 4; the right click on the label row opens the edit menu for that
    // slot.
    clickCell(board->sheet(), row + 1, 5, Qt::RightButton);
    QMenu *menu = board->editMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction *kinshi = board->findChild<QAction *>(u"mnuKinshi"_s);
    ASSERT_TRUE(kinshi->isEnabled());
    menu->setActiveAction(kinshi);
    QTest::keyClick(menu, Qt::Key_Return);
    // The closed mark is stored as the slot's code, shown on the code row, and the current row
    // moves to the code row.
    EXPECT_EQ(school.slot(9, 1, 4).code, u"×"_s);
    EXPECT_EQ(board->sheet()->textMatrix(row, 5), u"×"_s);
    EXPECT_EQ(board->sheet()->row(), row);
}

TEST_F(frmTableTest, TheEditMenuOffersTheTeachersLessons)
{
    auto board = open();
    const int row = codeRow(*board, 7);
    clickCell(board->sheet(), row, 3);
    // The menu entries are built here without a right click. mnuKoma0 lists 山田's only lesson and
    // mnuKoma1 stays hidden; triggering mnuKoma0 fills column 3, which is Monday period 2.
    board->prepareEditMenu();
    QAction *teacher = board->findChild<QAction *>(u"mnuTeacher"_s);
    EXPECT_EQ(teacher->text(), u"<山田先生の時間割>"_s);
    QAction *koma = board->findChild<QAction *>(u"mnuKoma0"_s);
    ASSERT_TRUE(koma->isVisible());
    EXPECT_EQ(koma->text(), u"1-3 /数学"_s);
    EXPECT_FALSE(board->findChild<QAction *>(u"mnuKoma1"_s)->isVisible());
    koma->trigger();
    EXPECT_EQ(school.slot(7, 1, 2).code, u"1-3"_s);
    EXPECT_EQ(school.slot(7, 1, 2).label, u"数学"_s);
}

TEST_F(frmTableTest, ProtectedDataCannotBeChanged)
{
    school.place(7, 1, 1, u"1-3"_s);
    // With editing turned off, Delete and typing change nothing and no text box opens; cut,
    // closing a period and the auto toolbar action are all disabled.
    ctx().setEditEnabled(false);
    auto board = open();
    const int row = codeRow(*board, 7);
    clickCell(board->sheet(), row, 2);
    QTest::keyClick(board->sheet(), Qt::Key_Delete);
    QTest::keyClicks(board->sheet(), u"1"_s);
    EXPECT_FALSE(board->textBox()->isVisible());
    EXPECT_EQ(school.slot(7, 1, 1).code, u"1-3"_s);
    board->prepareEditMenu();
    EXPECT_FALSE(board->findChild<QAction *>(u"mnuCut"_s)->isEnabled());
    EXPECT_FALSE(board->findChild<QAction *>(u"mnuKinshi"_s)->isEnabled());
    EXPECT_FALSE(board->toolbarAction(u"auto"_s)->isEnabled());
}

TEST_F(frmTableTest, InitialisationAsksFirstAndClearsWhatItsModeNames)
{
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool lessonsLeft;
    };
    // Runs Cancel first, then Ok. Cancel keeps the placed lesson and Ok clears it; in both rounds
    // the closed period (×) and the LHR survive. The same school is reused, so the second round
    // places the same data again.
    for (const Case c : {Case{QMessageBox::Cancel, true}, Case{QMessageBox::Ok, false}}) {
        school.place(7, 1, 1, u"1-3"_s);
        school.closePeriod(7, 1, 2);
        school.lhr(9, 3, 6, u"2-1"_s);
        auto board = open();
        test::ModalAnswerer answerer(c.answer);
        board->findChild<QAction *>(u"mnuDelete1"_s)->trigger();
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.texts()[0], u"全授業の初期化をします"_s);
        EXPECT_EQ(school.slot(7, 1, 1).code.isEmpty(), !c.lessonsLeft);
        EXPECT_EQ(board->sheet()->textMatrix(codeRow(*board, 7), 2).isEmpty(), !c.lessonsLeft);
        EXPECT_EQ(school.slot(7, 1, 2).code, u"×"_s);
        EXPECT_EQ(school.slot(9, 3, 6).label, u"LHR"_s);
    }
}

TEST_F(frmTableTest, DayBoxesAndFiltersChangeOnlyTheView)
{
    school.place(7, 3, 1, u"1-3"_s);
    auto board = open();
    SheetGrid *grid = board->sheet();
    // Day box 3 hides Wednesday's eight columns, 18 to 25, while column 26, Thursday period 1,
    // stays visible; the stored lesson is not touched.
    board->dayBox(3)->click();
    for (int c = 18; c <= 25; ++c)
        EXPECT_EQ(grid->colWidthPixels(c), 0) << c;
    EXPECT_GT(grid->colWidthPixels(26), 0);
    EXPECT_EQ(school.slot(7, 3, 1).code, u"1-3"_s);

    // Only the 国語 teacher under 国語.
    QComboBox *filter = board->filterBox();
    filter->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is raised by hand to apply the
    // filter. The grid shrinks to the two heading rows plus 鈴木's two rows.
    emit filter->activated(1);
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(2, 1), u"鈴木"_s);
}

TEST_F(frmTableTest, ScreensNobodyProvidesAreDisabled)
{
    ScreenLinks &links = ScreenLinks::instance();
    // The link starts withdrawn, so the action is disabled but keeps its tooltip.
    links.withdraw(ScreenId::TantouList);
    auto board = open();
    EXPECT_FALSE(board->toolbarAction(u"tantou"_s)->isEnabled());
    EXPECT_EQ(board->toolbarAction(u"tantou"_s)->toolTip(),
              u"クラス別に授業担当者の一覧を表示します"_s);
    int opened = 0;
    // The provider counts into a local by reference, and it is withdrawn at the end of the test.
    links.provide(ScreenId::TantouList, [&](QWidget *, const ScreenRequest &) { ++opened; });
    // Activation looks again.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(board.get(), &activate);
    EXPECT_TRUE(board->toolbarAction(u"tantou"_s)->isEnabled());
    board->toolbarAction(u"tantou"_s)->trigger();
    EXPECT_EQ(opened, 1);
    links.withdraw(ScreenId::TantouList);
}

TEST_F(frmTableTest, AChangeMadeElsewhereShowsOnActivation)
{
    auto board = open();
    school.place(9, 1, 1, u"2-1"_s);
    // A value of -1 marks the table as changed elsewhere; activation reloads the grid and sets the
    // flag back to 0.
    ctx().TableChanged = -1;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(board.get(), &activate);
    EXPECT_EQ(board->sheet()->textMatrix(codeRow(*board, 9), 2), u"2-1"_s);
    EXPECT_EQ(ctx().TableChanged, 0);
}

TEST_F(frmTableTest, DoubleClickOpensTheTeachersPersonalTimetable)
{
    auto board = open();
    const int row = codeRow(*board, 8);
    // The double click lands on 佐藤's label row. The personal timetable opens for staff 8, with
    // that teacher selected in its list.
    QTest::mouseDClick(board->sheet()->viewport(), Qt::LeftButton, {},
                       test::cellCenter(board->sheet(), row + 1, 1));
    frmKohyou *personal = board->personal();
    ASSERT_TRUE(personal);
    EXPECT_TRUE(personal->isVisible());
    EXPECT_EQ(personal->model().staffId(), 8);
    EXPECT_EQ(personal->nameLabel()->text(), u"佐藤 先生"_s);
    ASSERT_EQ(personal->teacherList()->selectedItems().size(), 1);
    EXPECT_EQ(personal->teacherList()->selectedItems()[0]->text(), u"佐藤"_s);
}

TEST_F(frmTableTest, ChangesOnThePersonalTimetableShowOnTheBoard)
{
    school.place(7, 1, 1, u"1-3"_s);
    auto board = open();
    const int row = codeRow(*board, 7);
    // openPersonal takes a grid row. Deleting Monday period 1 on the personal sheet clears the
    // stored slot and the board's column 2 without any activation event.
    frmKohyou *personal = board->openPersonal(row);
    ASSERT_EQ(personal->model().staffId(), 7);
    clickCell(personal->sheet(), 1, 1);
    personal->findChild<QAction *>(u"mnuDelete"_s)->trigger();
    EXPECT_TRUE(school.slot(7, 1, 1).code.isEmpty());
    EXPECT_TRUE(board->sheet()->textMatrix(row, 2).isEmpty());
}

TEST_F(frmTableTest, PrintsTheBoardToPdf)
{
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"board.pdf"_s);
    school.place(7, 1, 1, u"1-3"_s);
    auto board = open();
    test::ModalAnswerer answerer;
    // Print dialogs are accepted, and the preset PDF file must come out as a single page.
    answerer.acceptPrintDialogs();
    board->toolbarAction(u"print"_s)->trigger();
    EXPECT_EQ(test::pdfPages(ctx().print.PresetPdfFile), 1);
}

} // namespace

// データの修正 › 同時展開コマの担当科目名の修正 gives every group lesson its teacher's subject
// for the group and says how many it changed; the single-class one is left to its own entry.
TEST_F(frmTableTest, GroupLabelCorrectionRelabelsGroupLessons)
{
    // Group 3-G covers classes 1 and 2, with teacher 7 on 情報A and teacher 9 on 美術. Teacher 7's
    // slot holds the wrong label ABC and teacher 9's is already right, hence a count of 1.
    school.group(u"3-G"_s, u"選択"_s, 2).classes({1, 2}).lesson(7, u"情報A"_s).lesson(9, u"美術"_s);
    school.place(7, 2, 3, u"3-G"_s, u"ABC"_s);
    school.place(9, 2, 3, u"3-G"_s, u"美術"_s);
    school.place(8, 1, 1, u"1-3"_s, u"数学"_s); // a single-class label the other entry corrects
    // The lesson screens are registered so the single-class correction screen could be reached;
    // the check below expects it not to be shown.
    provideLessonScreens(ctx());
    auto board = open();
    test::ModalAnswerer answerer(QMessageBox::Ok);
    board->findChild<QAction *>(u"mnuRemake1"_s)->trigger();
    ASSERT_EQ(answerer.count(), 2);
    EXPECT_EQ(answerer.texts()[0], u"同時展開コマの担当科目名の修正を行います。"_s);
    EXPECT_EQ(answerer.texts()[1], u"同時展開コマの担当科目名を 1 コマ修正しました。"_s);
    EXPECT_EQ(school.slot(7, 2, 3).label, u"情報A"_s);
    EXPECT_EQ(school.slot(9, 2, 3).label, u"美術"_s);
    EXPECT_EQ(school.slot(8, 1, 1).label, u"数学"_s);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget *w) {
        return w->windowTitle() == u"単独コマの科目変更"_s && w->isVisible();
    }));
    // The board shows it when it is active again.
    EXPECT_EQ(ctx().TableChanged, -1);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(board.get(), &activate);
    // Column 1 + 8 + 3 is Tuesday period 3, read on teacher 7's label row.
    EXPECT_EQ(board->sheet()->textMatrix(codeRow(*board, 7) + 1, 1 + 8 + 3), u"情報A"_s);
}
