/*
 * Drives the staff master screen with real mouse, key, wheel and input-method events, then checks
 * both the grid it shows and the records the test school's store holds afterwards. SetUp fills the
 * settings lists and writes four master records. open() shows and activates a screen so key clicks
 * reach its grid, and the static helpers click cells, pick help-list items and commit composed
 * text. ModalAnswerer objects answer the message boxes raised by closing, deleting, shrinking the
 * count and printing, and their counts show how many appeared. Saves go through the store, so
 * record() reads back what the screen wrote.
 */
#include "staff/screens/frmPerson.h"
#include "data/Settings.h"
#include "print/screens/PrintTarget.h"
#include "staff/screens/frmBukatsu.h"
#include "staff/StaffClubs.h"
#include "staff/StaffColumns.h"
#include "support/gui/ModalAnswerer.h"
#include "support/TestSchool.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
namespace Col = soranowa::StaffCol;

namespace {

// Each test gets a fresh fixture, so settings, context and store changes made by one test never
// reach the next.
class frmPersonTest : public ::testing::Test
{
protected:
    // Gives the help lists and code lookups known entries: two subjects, one job title, one duty
    // entry and three clubs, with six staff rows in total.
    void SetUp() override
    {
        SystemSettings &s = school.settings();
        s.KyoukaList[1] = u"国語"_s;
        s.KyoukaList[2] = u"数学"_s;
        // Only subject 2 has a colour; the layout test expects row 3's name cell to show it as
        // QColor(0xC0,0xC0,0xFF), with the outer bytes in the opposite order.
        s.KyoukaColor[2] = 0xFFC0C0;
        s.ShokumeiList[1] = u"教諭"_s;
        s.BunshouList[4] = u"教務"_s;
        s.TeacherCount = 6;
        s.SchoolName = u"空野高校"_s;
        ctx().BukatsuList[1] = u"野球"_s;
        ctx().BukatsuList[2] = u"茶道"_s;
        ctx().BukatsuList[3] = u"美術"_s;
        // Points printing at the PDF entry, so the print tests find a file at PresetPdfFile
        // instead of needing a printer.
        ctx().print.PrinterName = PrintTarget::pdfEntry();
        for (int r = 1; r <= 4; ++r) {
            MasterRec rec;
            rec.id = int16_t(r);
            rec.name = QStringList{u"青木"_s, u"井上"_s, u"上田"_s, u"江口"_s}[r - 1];
            // r % 2 + 1 alternates the subject: rows 1 and 3 get 2 (数学), rows 2 and 4 get 1 (国語).
            rec.subjectCode = int16_t(r % 2 + 1);
            rec.jobCode = 1;
            // Each record gets a distinct cardMemo, so later checks can tell whether unshown
            // fields stay with their row or stay in place.
            rec.cardMemo = u"memo%1"_s.arg(r);
            write(r, rec);
        }
    }

    AppContext &ctx() { return school.ctx(); }
    MasterRec record(int r) { return school.store().master(r); }
    // The fatal assertion returns only from this helper, but it still marks the running test
    // failed.
    void write(int r, const MasterRec &rec) { ASSERT_TRUE(school.store().writeMaster(r, rec)); }

    // Waits for activation because key clicks sent to a window that is not active may not reach
    // the grid. EXPECT is used here because a fatal assertion cannot return from a function that
    // returns a value.
    std::unique_ptr<frmPerson> open()
    {
        auto screen = std::make_unique<frmPerson>(ctx());
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }

    // Scrolls the cell into view first, so the returned point lies inside the viewport the mouse
    // event is sent to.
    static QPoint cellCenter(SheetGrid *grid, int row, int col)
    {
        grid->showCell(row, col);
        return grid->cellRect(row, col).center();
    }
    static void click(SheetGrid *grid, int row, int col,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCenter(grid, row, col));
    }
    // With doubleClick false only one click is sent; the sex list uses this form and is expected
    // to react to a single click.
    static void chooseInList(QListWidget *list, int index, bool doubleClick = true)
    {
        ASSERT_TRUE(list->isVisible());
        list->doItemsLayout(); // a list that was just switched to lays out its items later
        list->scrollToItem(list->item(index));
        const QRect rect = list->visualItemRect(list->item(index));
        ASSERT_FALSE(rect.isEmpty());
        const QPoint at = rect.center();
        // What a person's double-click delivers: press, release, double-click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (doubleClick) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        }
    }
    // Stands in for an input method finishing its composition; the grid is expected to open its
    // edit box holding the committed text.
    static void commitText(QWidget *target, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(target, &event);
    }
    // Finds the action by object name and returns nullptr when none matches, as findChild does.
    static QAction *action(frmPerson &screen, const QString &name)
    {
        return screen.findChild<QAction *>(name);
    }

    // Owns the settings, context and store that every screen in these tests reads and writes.
    test::TestSchool school;
};

TEST_F(frmPersonTest, OpensWithTheLayoutOfTheStaffMaster)
{
    auto screen = open();
    SheetGrid *grid = screen->sheet();
    EXPECT_EQ(screen->windowTitle(), u"職員マスターの作成"_s);
    EXPECT_EQ(grid->cols(), Col::Count);
    // Seven rows are the heading row plus TeacherCount 6. The same rule gives 8 after one insert
    // and 4 after the count drops to 3.
    EXPECT_EQ(grid->rows(), 7);
    EXPECT_EQ(grid->fixedCols(), 3);
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), Col::Name);
    EXPECT_EQ(grid->textMatrix(2, Col::Name), u"井上"_s);
    EXPECT_EQ(grid->colWidth(Col::Name), 13);
    EXPECT_EQ(grid->colWidth(Col::KyoukaName), 7);
    EXPECT_EQ(grid->colWidth(Col::Id), 0);    // unticked at load
    EXPECT_EQ(grid->colWidth(Col::Club1), 0); // unticked at load
    EXPECT_EQ(grid->colWidth(Col::Total), 0); // nobody has lessons
    EXPECT_EQ(grid->colWidth(Col::Source), 0);
    EXPECT_EQ(grid->cellBackColor(3, Col::Name), QColor(0xC0, 0xC0, 0xFF));
    // The count box shows the number padded to three characters.
    EXPECT_EQ(screen->teacherCountBox()->currentText(), u"  6"_s);
    EXPECT_EQ(screen->boundaryBox()->currentText(), u"教科"_s);
    EXPECT_EQ(screen->helpFrame()->title(), u"氏名"_s);
    EXPECT_FALSE(screen->fixNameBox()->isChecked());

    // Ticking a column's box gives it its width, here 5 for Id.
    QTest::mouseClick(screen->columnBox(Col::Id), Qt::LeftButton);
    EXPECT_EQ(grid->colWidth(Col::Id), 5);
    screen->fixNameBox()->click();
    // Fixing the name adds one fixed column, 3 to 4, and moves the cursor and the help title to
    // the first free column.
    EXPECT_EQ(grid->fixedCols(), 4);
    EXPECT_EQ(grid->col(), Col::ShokuName);
    EXPECT_EQ(screen->helpFrame()->title(), u"職名"_s);
    const QToolBar *toolbar = screen->toolbar();
    QStringList captions;
    for (QAction *a : toolbar->actions())
        captions << (a->isSeparator() ? u"|"_s : a->text());
    EXPECT_EQ(captions.join(u' '),
              u"行の挿入 保存 印刷 | 切り取り コピー 貼り付け | 表のコピー | 昇順 "
              u"降順 | 終了"_s);
}

TEST_F(frmPersonTest, TypedAndChosenStaffMemberIsSavedAndShownAgain)
{
    auto screen = open();
    SheetGrid *grid = screen->sheet();

    // A name typed with the input method into the empty row 5.
    click(grid, 5, Col::Name);
    commitText(grid, u"空野 花子"_s);
    CellEditor *box = screen->textBox();
    ASSERT_TRUE(box->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->textMatrix(5, Col::Name), u"空野 花子"_s);
    // Entering a name on an empty row fills its Id with the row number, 5 here.
    EXPECT_EQ(grid->textMatrix(5, Col::Id), u"5"_s);
    // Return closes the box and moves the cursor down one row.
    EXPECT_EQ(grid->row(), 6);

    // The reading, typed in plain keys after ticking its column.
    screen->columnBox(Col::Kana)->click();
    click(grid, 5, Col::Kana);
    // The key that opens the box becomes its first character, so typing ORANO afterwards yields
    // SORANO.
    QTest::keyClick(grid, 'S'); // opens the box with the key
    ASSERT_TRUE(box->isVisible());
    QTest::keyClicks(box, u"ORANO"_s);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid->textMatrix(5, Col::Kana), u"SORANO"_s);

    // Subject area from its list, job title typed as a code.
    click(grid, 5, Col::KyoukaName);
    EXPECT_EQ(screen->helpFrame()->title(), u"教科名"_s);
    // In help list 1, index 2 is subject code 2. Choosing it fills both the code and the name, and
    // recolours the name cell with subject 2's colour.
    chooseInList(screen->helpList(1), 2);
    EXPECT_EQ(grid->textMatrix(5, Col::Kyouka), u"2"_s);
    EXPECT_EQ(grid->textMatrix(5, Col::KyoukaName), u"数学"_s);
    EXPECT_EQ(grid->cellBackColor(5, Col::Name), QColor(0xC0, 0xC0, 0xFF));
    screen->columnBox(Col::Shoku)->click();
    click(grid, 5, Col::Shoku);
    QTest::keyClicks(grid, u"25"_s);
    // No job title has code 25, so the cell stays empty until the 1 that follows resolves to 教諭.
    EXPECT_EQ(grid->textMatrix(5, Col::Shoku), QString());
    QTest::keyClicks(grid, u"1"_s);
    EXPECT_EQ(grid->textMatrix(5, Col::ShokuName), u"教諭"_s);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->row(), 6);

    // Sex by a click, role and fourth club by double-clicks.
    click(grid, 5, Col::Sex);
    // Index 2 in the sex list shows 女 and is stored as attr[0] = 2.
    chooseInList(screen->helpList(6), 2, false);
    EXPECT_EQ(grid->textMatrix(5, Col::Sex), u"女"_s);
    click(grid, 5, Col::Buntan);
    chooseInList(screen->helpList(4), 3);
    EXPECT_EQ(grid->textMatrix(5, Col::Buntan), u"主任"_s);
    screen->columnBox(Col::Club4)->click();
    click(grid, 5, Col::Club4);
    chooseInList(screen->helpList(5), 3);
    EXPECT_EQ(grid->textMatrix(5, Col::Club4), u"美術"_s);

    // Ctrl+S is expected to store every row and clear the changed flag.
    EXPECT_TRUE(screen->master().changed());
    QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(screen->master().changed());

    const MasterRec rec = record(5);
    EXPECT_EQ(rec.id, 5);
    EXPECT_EQ(rec.name, u"空野 花子"_s);
    EXPECT_EQ(rec.kana, u"SORANO"_s);
    EXPECT_EQ(rec.subjectCode, 2);
    EXPECT_EQ(rec.jobCode, 1);
    EXPECT_EQ(rec.attr[0], 2);
    EXPECT_EQ(rec.dutyRole, u"主任"_s);
    // Only the fourth club slot holds a number: 3, which is 美術.
    EXPECT_EQ(clubNumbers(rec), (std::array<int, 4>{0, 0, 0, 3}));
    // Row 1 was not edited, and its cardMemo, which no grid column shows, is still in the store
    // after the save.
    EXPECT_EQ(record(1).cardMemo, u"memo1"_s);

    // Nothing changed since the save: closing asks nothing.
    test::ModalAnswerer answerer(QMessageBox::Cancel);
    screen->close();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(answerer.count(), 0);

    // A second screen loads from the store, so these cells prove the save itself rather than the
    // first grid's contents.
    auto again = open();
    EXPECT_EQ(again->sheet()->textMatrix(5, Col::Name), u"空野 花子"_s);
    EXPECT_EQ(again->sheet()->textMatrix(5, Col::Club4), u"美術"_s);
    EXPECT_EQ(again->sheet()->textMatrix(5, Col::Sex), u"女"_s);
}

TEST_F(frmPersonTest, ClosingWithChangesAsksWhetherToSave)
{
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool closes;
        QString stored;
    };
    // Cancel keeps the window open and the store unchanged, No closes without storing, and Yes
    // stores 赤木 before closing.
    for (const Case &c :
         {Case{QMessageBox::Cancel, false, u"青木"_s}, Case{QMessageBox::No, true, u"青木"_s},
          Case{QMessageBox::Yes, true, u"赤木"_s}}) {
        auto screen = open();
        SheetGrid *grid = screen->sheet();
        click(grid, 1, Col::Name);
        QTest::keyClick(grid, Qt::Key_Return); // opens the box on the cell's text
        screen->textBox()->setText(u"赤木"_s);
        QTest::keyClick(screen->textBox(), Qt::Key_Return);
        test::ModalAnswerer answerer(c.answer);
        QTest::mouseClick(screen->toolbar()->widgetForAction(action(*screen, u"btnEnd"_s)),
                          Qt::LeftButton);
        // Exactly one question is expected whichever answer is given.
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.texts()[0], u"データが変更されています。保存しますか"_s);
        EXPECT_EQ(screen->isVisible(), !c.closes);
        EXPECT_EQ(record(1).name, c.stored);
        screen->master().MasterDisp(); // forget the change before the next case
        screen->close();
    }
}

TEST_F(frmPersonTest, DataProtectionDisablesTheChangingCommands)
{
    // Protection is switched off before open(), so the screen starts with its changing commands
    // disabled.
    ctx().setEditEnabled(false);
    auto screen = open();
    SheetGrid *grid = screen->sheet();
    for (const QString &name :
         {u"btnInsert"_s, u"btnSave"_s, u"btnCut"_s, u"btnPaste"_s, u"btnSortUp"_s,
          u"btnSortDown"_s, u"mnuInit"_s, u"mnuSave"_s, u"mnuDelete"_s})
        EXPECT_FALSE(action(*screen, name)->isEnabled()) << name.toStdString();
    for (const QString &name : {u"btnPrint"_s, u"btnCopy"_s, u"btnTableCopy"_s, u"mnuCopy"_s})
        EXPECT_TRUE(action(*screen, name)->isEnabled()) << name.toStdString();

    // A known clipboard text shows afterwards that Delete, which cuts in the name column, copied
    // nothing.
    QGuiApplication::clipboard()->setText(u"before"_s);
    click(grid, 1, Col::Name);
    QTest::keyClicks(grid, u"x"_s);
    EXPECT_FALSE(screen->textBox()->isVisible());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, Col::Name));
    EXPECT_FALSE(screen->textBox()->isVisible());
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->textMatrix(1, Col::Name), u"青木"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before"_s);

    // The staff count is written to the settings at once: neither the keyboard nor the wheel
    // may change it under protection.
    QComboBox *count = screen->teacherCountBox();
    const int countBefore = count->currentIndex();
    SystemSettings storedBefore;
    IniRead(storedBefore, ctx().ProgDir);
    EXPECT_FALSE(count->isEnabled());
    // One wheel notch downward (angle delta -120), aimed at the box's corner.
    QWheelEvent wheel(QPointF(5, 5), count->mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(count, &wheel);
    // Emitting the signal directly skips the disabled widget, so this checks the handler's own
    // guard.
    emit count->activated(countBefore + 1); // as if chosen
    EXPECT_EQ(count->currentIndex(), countBefore);
    SystemSettings stored;
    IniRead(stored, ctx().ProgDir);
    // The settings file is compared before and after, because the count is written to it as soon
    // as it is chosen.
    EXPECT_EQ(stored.TeacherCount, storedBefore.TeacherCount);

    QAction *protect = action(*screen, u"mnuDataProtect"_s);
    ASSERT_NE(protect, nullptr);
    // Enabling editing through the context alone is enough to re-enable the buttons.
    ctx().setEditEnabled(true); // as the unlock dialog does
    EXPECT_TRUE(action(*screen, u"btnSave"_s)->isEnabled());
    protect->trigger(); // "データ保護": protected again
    EXPECT_FALSE(ctx().editEnabled());
    EXPECT_FALSE(action(*screen, u"btnInsert"_s)->isEnabled());
}

TEST_F(frmPersonTest, TextShiftJisCannotHoldIsRefusedWithAMessage)
{
    auto screen = open();
    SheetGrid *grid = screen->sheet();
    test::ModalAnswerer answerer;
    click(grid, 2, Col::Name);
    // The emoji has no Shift-JIS form; the edit is refused and the cell keeps its old text.
    commitText(grid, u"井上😀"_s);
    QTest::keyClick(screen->textBox(), Qt::Key_Return);
    // Polls until the message box appears, as it may come after the key event has returned.
    QTRY_COMPARE(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(u"保存できない文字"_s));
    EXPECT_EQ(grid->textMatrix(2, Col::Name), u"井上"_s);
}

TEST_F(frmPersonTest, TooLongTextShowsWhatIsStored)
{
    auto screen = open();
    SheetGrid *grid = screen->sheet();
    click(grid, 2, Col::Name);
    commitText(grid, u"長谷川左衛門太郎次郎"_s); // ten kanji; the record holds seven
    QTest::keyClick(screen->textBox(), Qt::Key_Return);
    QTRY_COMPARE(grid->textMatrix(2, Col::Name), u"長谷川左衛門太"_s);
    // The status bar reports the cut-down text, so the user sees what was kept.
    EXPECT_TRUE(screen->statusBar()->currentMessage().contains(u"長谷川左衛門太"_s));
}

TEST_F(frmPersonTest, RowCommandsFromKeysButtonsAndThePopupMenu)
{
    auto screen = open();
    SheetGrid *grid = screen->sheet();
    click(grid, 2, Col::Name);
    QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(grid->rows(), 8);
    EXPECT_EQ(screen->teacherCountBox()->currentText(), u"  7"_s);
    EXPECT_EQ(grid->textMatrix(2, Col::Name), QString());
    EXPECT_EQ(grid->textMatrix(3, Col::Name), u"井上"_s);
    SystemSettings stored;
    IniRead(stored, ctx().ProgDir);
    // The new count is written to the settings file at once, not at save time.
    EXPECT_EQ(stored.TeacherCount, 7);

    {
        // Deleting a row moves every row below: the question comes first, Cancel keeps it.
        test::ModalAnswerer answerer(QMessageBox::Cancel);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
        ASSERT_EQ(answerer.count(), 1);
        // The question names the row about to be removed.
        EXPECT_TRUE(answerer.texts()[0].contains(u"2 行目"_s));
        EXPECT_EQ(grid->textMatrix(3, Col::Name), u"井上"_s);
    }
    {
        test::ModalAnswerer answerer(QMessageBox::Ok);
        // With Ok, the menu command removes the blank row 2, so 井上 moves back up to it.
        action(*screen, u"mnuDelete"_s)->trigger();
        EXPECT_EQ(answerer.count(), 1);
    }
    EXPECT_EQ(grid->textMatrix(2, Col::Name), u"井上"_s);

    // Sort the names descending: select the column's four names and press "降順".
    click(grid, 1, Col::Name);
    // A Shift-click extends the selection over rows 1 to 4 of the name column, which the sort then
    // works on.
    click(grid, 4, Col::Name, Qt::ShiftModifier);
    QTest::mouseClick(screen->toolbar()->widgetForAction(action(*screen, u"btnSortDown"_s)),
                      Qt::LeftButton);
    QStringList names;
    for (int r = 1; r <= 4; ++r)
        names << grid->textMatrix(r, Col::Name);
    // Shift-JIS order: 青 90C2, 上 8FE3, 江 8D5D, 井 88E4.
    EXPECT_EQ(names, (QStringList{u"青木"_s, u"上田"_s, u"江口"_s, u"井上"_s}));
    // The Record column keeps row positions (row 4 shows 4), so a save writes each row into the
    // record at its grid position.
    EXPECT_EQ(grid->textMatrix(4, Col::Record), u"4"_s);
    action(*screen, u"btnSave"_s)->trigger();
    EXPECT_EQ(record(4).name, u"井上"_s);
    EXPECT_EQ(record(4).id, 2); // the staff number moved with its row
    // After the save, record 4 holds 井上's id 2 and memo2, so the staff number and the unshown memo
    // moved with the row.
    EXPECT_EQ(record(4).cardMemo, u"memo2"_s);

    // The right button opens the edit menu on the grid.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCenter(grid, 3, Col::Name));
    QTRY_VERIFY(screen->editMenu()->isVisible());
    screen->editMenu()->close();
}

TEST_F(frmPersonTest, DeleteKeyCutsAndPasteFillsTheNames)
{
    auto screen = open();
    SheetGrid *grid = screen->sheet();
    click(grid, 1, Col::Name);
    click(grid, 1, Col::KyoukaName, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Cells are tab-separated and each row ends in a newline; the two empty fields are the
    // unticked columns between Name and Kyouka.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"青木\t\t\t2\t数学\n"_s);

    click(grid, 6, Col::Name);
    // The paste starts at the cursor cell and fills the same column span on row 6, code and
    // subject name included.
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->textMatrix(6, Col::Name), u"青木"_s);
    EXPECT_EQ(grid->textMatrix(6, Col::Kyouka), u"2"_s);
    EXPECT_EQ(grid->textMatrix(6, Col::KyoukaName), u"数学"_s);

    click(grid, 6, Col::KyoukaName);
    QTest::keyClick(grid, Qt::Key_Delete); // not in the name columns
    EXPECT_EQ(grid->textMatrix(6, Col::KyoukaName), u"数学"_s);
    click(grid, 6, Col::Name);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->textMatrix(6, Col::Name), QString());
    // The cut replaces the clipboard with just the deleted name.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"青木\n"_s);
}

TEST_F(frmPersonTest, LoweringTheCountPastStaffAsksFirst)
{
    auto screen = open();
    QComboBox *count = screen->teacherCountBox();
    {
        test::ModalAnswerer answerer(QMessageBox::Cancel);
        // The index equals the new count, so 3 would drop rows 4 to 6. Row 4 holds 江口, which is
        // why the question names it.
        count->setCurrentIndex(3);
        emit count->activated(3);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains(u"4 行目"_s));
    }
    EXPECT_EQ(screen->sheet()->rows(), 7);
    // Cancel puts the box back to index 6 and leaves the grid at seven rows.
    EXPECT_EQ(count->currentIndex(), 6);
    {
        test::ModalAnswerer answerer(QMessageBox::Ok);
        // The index was already set to 3 above; this time Ok accepts the smaller count.
        emit count->activated(3);
    }
    EXPECT_EQ(screen->sheet()->rows(), 4);
    EXPECT_EQ(ctx().settings.TeacherCount, 3);
}

TEST_F(frmPersonTest, PrintsTheGridToPdf)
{
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"staff.pdf"_s);
    auto screen = open();
    test::ModalAnswerer answerer;
    answerer.setDialogHandler([](QWidget *dialog) {
        // The handler presses the print dialog's button of this name, so printing goes on without
        // a person.
        if (auto *print = dialog->findChild<QPushButton *>(u"Command3D2"_s))
            print->click();
    });
    QTest::keyClick(screen->sheet(), Qt::Key_P, Qt::ControlModifier);
    QFile pdf(ctx().print.PresetPdfFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The first bytes are checked to confirm the file really holds PDF output.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    ASSERT_EQ(answerer.count(), 1); // the confirmation of the print dialog
    // The confirmation message joins the school name from SetUp with the list title.
    EXPECT_TRUE(answerer.texts()[0].contains(u"空野高校職員一覧表"_s));
}

TEST_F(frmPersonTest, OptionMenuOpensTheStaffLists)
{
    MasterRec rec = record(1);
    // Makes record 1 the advisor of club 2, so club 1 in the advisor list stays empty.
    rec.attr[1] = 2;
    write(1, rec);
    auto screen = open();
    QStringList seen;
    test::ModalAnswerer answerer;
    answerer.setDialogHandler([&seen](QWidget *dialog) {
        if (auto *list = qobject_cast<StaffListDialog *>(dialog)) {
            // Each list dialog adds two entries, its title and cell (1,2), so the two menu
            // commands together give four.
            seen << list->windowTitle() << list->sheet()->textMatrix(1, 2);
            list->closeButton()->click();
        }
    });
    action(*screen, u"mnuBukatsu"_s)->trigger();
    action(*screen, u"mnuBunshou"_s)->trigger();
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], u"部活動顧問一覧"_s);
    EXPECT_EQ(seen[1], QString()); // club 1 (野球) has no advisor
    EXPECT_EQ(seen[2], u"校務分掌一覧表"_s);
}

TEST_F(frmPersonTest, StaffListCopiesAndPrints)
{
    MasterRec rec = record(2);
    // Here record 2 (井上) becomes the advisor of club 1, so 井上 appears in row 1 of the list.
    rec.attr[1] = 1;
    write(2, rec);
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"clubs.pdf"_s);
    // The advisor list is opened on its own, with no staff screen behind it.
    frmBukatsu list(ctx());
    list.show();
    EXPECT_EQ(list.sheet()->textMatrix(1, 2), u"井上"_s);
    QTest::mouseClick(list.copyButton(), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"空野高校部活動顧問一覧表\n"_s)) << copied.toStdString();
    // The copied rows are tab-separated like the grid; the three empty fields after the advisor's
    // name stay in the text.
    EXPECT_TRUE(copied.contains(u"1\t野球\t井上\t\t\t\n"_s)) << copied.toStdString();

    test::ModalAnswerer answerer;
    answerer.setDialogHandler([](QWidget *dialog) {
        if (auto *print = dialog->findChild<QPushButton *>(u"Command3D2"_s))
            print->click();
    });
    QTest::mouseClick(list.printButton(), Qt::LeftButton);
    // This button's print path also ends in a file at PresetPdfFile.
    EXPECT_TRUE(QFile::exists(ctx().print.PresetPdfFile));
}

} // namespace

// A click on a column heading sorts the staff by it, a second click turns the order round;
// NO counts the rows as they stand.
TEST_F(frmPersonTest, HeadingClickSortsAndRenumbers)
{
    auto screen = open();
    SheetGrid *grid = screen->sheet();
    const auto column = [grid](int col) {
        QStringList texts;
        for (int r = 1; r <= 4; ++r)
            texts << grid->textMatrix(r, col);
        return texts;
    };
    // Row 0 is the heading row; the first click sorts ascending by Shift-JIS code.
    click(grid, 0, Col::Name);
    // Shift-JIS order: 井 88E4, 江 8D5D, 上 8FE3, 青 90C2.
    EXPECT_EQ(column(Col::Name), (QStringList{u"井上"_s, u"江口"_s, u"上田"_s, u"青木"_s}));
    // The No column is renumbered 1 to 4 from the new order, instead of moving with the rows.
    EXPECT_EQ(column(Col::No), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    click(grid, 0, Col::Name);
    EXPECT_EQ(column(Col::Name), (QStringList{u"青木"_s, u"上田"_s, u"江口"_s, u"井上"_s}));
    EXPECT_EQ(column(Col::No), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // The save writes rows by position, so record 4 receives the last row, 井上, along with its id
    // 2.
    action(*screen, u"btnSave"_s)->trigger();
    EXPECT_EQ(record(4).name, u"井上"_s);
    EXPECT_EQ(record(4).id, 2); // the staff number moved with its row
}
