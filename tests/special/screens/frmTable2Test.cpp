/*
 * Drives the special timetable screen through its widgets. It covers creating, opening, updating
 * and deleting entries, the board tab, printing, the personal timetable, the screen links, the
 * class and room views, and events. The fixture gives teacher 7 a 1-3 mathematics lesson and
 * enables editing. openExam writes a four-day settings file for 期末考査 and opens it; special() then
 * reaches the open timetable through the context. Several tests compare regularBytes() before and
 * after, to show that edits reach Table2.Dat and leave Table.Dat unchanged. ModalAnswerer answers
 * the message boxes and dialogs the screen raises.
 */
#include "special/screens/frmTable2.h"

#include "board/screens/BoardScreenFixture.h"
#include "board/screens/BoardScreens.h"
#include "board/screens/BoardView.h"
#include "board/screens/frmKohyou.h"
#include "board/screens/frmTable.h"
#include "lessons/screens/frmKamoku.h"
#include "print/screens/PrintTarget.h"
#include "special/OpenSpecialTimetable.h"
#include "special/screens/SpecialTimetableScreens.h"
#include "special/SpecialTimetableStore.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "views/screens/frmClass.h"
#include "views/screens/frmRoom.h"
#include "views/screens/ViewScreens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::ModalAnswerer;
using soranowa::test::TestSchool;

namespace {

class frmTable2Test : public ::testing::Test
{
protected:
    frmTable2Test()
    {
        school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3);
        school.ctx().setEditEnabled(true);
    }

    // Keys are sent one at a time as Latin-1 characters, so only text whose characters have a
    // Latin-1 form can be typed this way.
    void typeInto(SheetGrid *grid, int row, int col, const QString &text)
    {
        grid->setCurrentCell(row, col);
        for (const QChar ch : text)
            QTest::keyClick(grid, ch.toLatin1());
    }

    // "期末考査": four dated days of February 2025 (Monday..Thursday) with these periods,
    // opened on the screen.
    void openExam(frmTable2 &screen, const std::array<int, 4> &periods = {4, 4, 3, 4})
    {
        // The store is built on the context's data folder, where the screen then opens the entry
        // by name.
        const SpecialTimetableStore store(school.ctx().dataDir());
        ASSERT_TRUE(store.create(u"期末考査"_s));
        SpecialTimetableSettings s;
        s.dayCount = 4;
        s.year = 2025;
        for (int d = 1; d <= 4; ++d) {
            // Day d is dated 2/(23 + d), which gives 2/24 to 2/27, Monday to Thursday of 2025.
            s.dates[d] = u"2/%1"_s.arg(23 + d);
            s.periods[d] = periods[d - 1];
        }
        ASSERT_TRUE(writeSpecialSettings(store.folderOf(u"期末考査"_s), s));
        ASSERT_TRUE(screen.openEntry(u"期末考査"_s));
    }

    // Reaches the timetable the screen has open through the context, so tests read what the screen
    // wrote.
    SpecialTimetable &special() { return OpenSpecialTimetable::of(school.ctx()).timetable(); }

    QByteArray regularBytes() const { return test::fileBytes(school.folder() + u"Table.Dat"_s); }

    // The visible top-level window of a screen class, or null.
    template <typename Screen> static Screen *topLevel()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Hidden windows are skipped, so a closed screen of the same class is not found.
            if (auto *screen = qobject_cast<Screen *>(w); screen && screen->isVisible())
                return screen;
        }
        return nullptr;
    }

    TestSchool school;
};

TEST_F(frmTable2Test, CreateOpenAndUpdateASpecialTimetable)
{
    frmTable2 screen(school.ctx());
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"特別編成時間割作成"_s);
    // Before an entry is open, the board tab and the import action are disabled.
    EXPECT_FALSE(screen.tabs()->isTabEnabled(1));
    EXPECT_FALSE(screen.toolbarAction(u"torikomi"_s)->isEnabled());

    // "新規作成" asks for the name in an input box.
    ModalAnswerer answer;
    // The handler fills the name into the input dialog that the New button raises, then accepts
    // it.
    answer.setDialogHandler([](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(box, nullptr);
        box->setTextValue(u"期末考査"_s);
        box->accept();
    });
    screen.button(u"cmdNew"_s)->click();
    ASSERT_EQ(screen.list()->count(), 1);
    EXPECT_EQ(screen.list()->item(0)->text(), u"期末考査"_s);

    // The same name in other letter case is refused with the message of the screen.
    EXPECT_TRUE(screen.createNamed(u"A"_s));
    EXPECT_FALSE(screen.createNamed(u"a"_s));
    EXPECT_EQ(answer.texts().last(), u"[a] は、同名のフォルダが存在します。名前を変えて下さい。"_s);
    EXPECT_FALSE(screen.createNamed(u"..\\x"_s));

    // Opening: five days without periods until updated.
    QListWidgetItem *item = screen.list()->findItems(u"期末考査"_s, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    screen.list()->setCurrentItem(item);
    emit screen.list()->itemClicked(item);
    EXPECT_EQ(screen.windowTitle(), u"期末考査特別編成時間割"_s);
    EXPECT_TRUE(screen.tabs()->isTabEnabled(1));
    EXPECT_TRUE(screen.toolbarAction(u"torikomi"_s)->isEnabled());
    SheetGrid *grid = screen.settingsGrid();
    // Six rows: the heading row and one row per day.
    EXPECT_EQ(grid->rows(), 6);
    EXPECT_EQ(grid->textMatrix(1, 3), u"0"_s);

    // Four days; dates and periods typed; the first key replaces, later keys append.
    screen.daysBox()->setCurrentIndex(3);
    emit screen.daysBox()->activated(3);
    EXPECT_EQ(grid->rows(), 5);
    screen.yearBox()->setText(u"2025"_s);
    const QStringList dates = {u"2/24"_s, u"2/25"_s, u"2/26"_s, u"2/27"_s};
    const QStringList periods = {u"4"_s, u"4"_s, u"3"_s, u"4"_s};
    for (int d = 1; d <= 4; ++d) {
        typeInto(grid, d, 1, dates[d - 1]);
        typeInto(grid, d, 3, periods[d - 1]);
    }
    typeInto(grid, 2, 1, u"x"_s); // no effect
    EXPECT_EQ(grid->textMatrix(2, 1), u"2/25"_s);
    // Update fills the weekday column from the year and dates, and saves both the open settings
    // and the folder's file.
    screen.button(u"cmdUpdate"_s)->click();
    EXPECT_EQ(grid->textMatrix(1, 2), u"月"_s);
    EXPECT_EQ(grid->textMatrix(4, 2), u"木"_s);
    const SpecialTimetableSettings &s = OpenSpecialTimetable::of(school.ctx()).settings();
    EXPECT_EQ(s.dayCount, 4);
    EXPECT_EQ(s.periods[3], 3);
    EXPECT_EQ(s.dayHeading(2), u"2/25(火)"_s);
    // The settings file in the entry's folder was written as well.
    EXPECT_EQ(
        readSpecialSettings(SpecialTimetableStore(school.ctx().dataDir()).folderOf(u"期末考査"_s))
            .dayCount,
        4);

    // Data protection disables the changing commands.
    school.ctx().setEditEnabled(false);
    EXPECT_FALSE(screen.button(u"cmdNew"_s)->isEnabled());
    EXPECT_FALSE(screen.button(u"cmdUpdate"_s)->isEnabled());
    EXPECT_FALSE(screen.toolbarAction(u"torikomi"_s)->isEnabled());
    school.ctx().setEditEnabled(true);

    // Deleting asks first; Cancel keeps the folder.
    answer.setButton(QMessageBox::Cancel);
    screen.button(u"cmdDelete"_s)->click();
    // The list holds 期末考査 and A, so both rows remain after Cancel.
    EXPECT_EQ(screen.list()->count(), 2);
    answer.setButton(QMessageBox::Ok);
    // With Ok the current entry, the open 期末考査, is deleted, and the screen closes its timetable.
    screen.button(u"cmdDelete"_s)->click();
    EXPECT_EQ(screen.list()->count(), 1);
    EXPECT_FALSE(OpenSpecialTimetable::of(school.ctx()).isOpen());
    EXPECT_FALSE(screen.tabs()->isTabEnabled(1));
}

TEST_F(frmTable2Test, AbsurdSettingsOpenWithTheirFallbacksAndSaySo)
{
    const SpecialTimetableStore store(school.ctx().dataDir());
    ASSERT_TRUE(store.create(u"壊れた"_s));
    {
        SpecialTimetableSettings s;
        s.dayCount = 2;
        // Periods 12 and -1 and the nonexistent date 2/30 are written as they are, to be corrected
        // on opening.
        s.periods = {0, 12, -1};
        s.dates[1] = u"2/30"_s;
        ASSERT_TRUE(writeSpecialSettings(store.folderOf(u"壊れた"_s), s));
    }
    frmTable2 screen(school.ctx());
    ModalAnswerer answer;
    ASSERT_TRUE(screen.openEntry(u"壊れた"_s));
    // The corrections arrive together in a single message.
    ASSERT_EQ(answer.count(), 1);
    EXPECT_TRUE(answer.texts()[0].contains(u"4 としました"_s)) << answer.texts()[0].toStdString();
    EXPECT_EQ(screen.settingsGrid()->textMatrix(1, 3), u"4"_s);
    // 2/30 has no weekday, so the weekday cell stays empty.
    EXPECT_EQ(screen.settingsGrid()->textMatrix(1, 2), QString());
}

TEST_F(frmTable2Test, TheBoardTabIsTheRegularBoardOverTheSpecialTimetable)
{
    school.teacher(8, u"佐藤"_s).assign(u"2-1"_s, u"英語"_s, 3);
    // Teacher 7's regular Monday period 1 must not appear on the special board.
    school.place(7, 1, 1, u"1-3"_s); // the regular Monday is not the special one
    const QByteArray regular = regularBytes();
    ASSERT_FALSE(regular.isEmpty());

    frmTable2 screen(school.ctx());
    screen.show();
    openExam(screen);
    screen.tabs()->setCurrentIndex(1);
    BoardView *board = screen.board();
    ASSERT_TRUE(board->isVisible());

    // One board class for both timetables; only the source differs.
    frmTable regularBoard(school.ctx());
    // Both screens use the same view and model types. Only the source object differs, and only the
    // special one reports isSpecial.
    EXPECT_EQ(typeid(*regularBoard.view()), typeid(*board));
    EXPECT_EQ(typeid(regularBoard.model()), typeid(board->model()));
    EXPECT_NE(&regularBoard.view()->source(), &board->source());
    EXPECT_FALSE(regularBoard.view()->source().isSpecial());
    EXPECT_TRUE(board->source().isSpecial());

    // Every teacher, dates over the days, no filters; the total column follows its box.
    SheetGrid *grid = board->sheet();
    EXPECT_FALSE(board->modeBox()->isVisibleTo(board));
    EXPECT_FALSE(board->filterBox()->isVisibleTo(board));
    // Column 1 labels the dates, and each day then spans eight columns. Day 1 therefore heads
    // column 2 and day 4 column 2 + 3 × 8 = 26.
    EXPECT_EQ(grid->textMatrix(0, 1), u"月/日"_s);
    EXPECT_EQ(grid->textMatrix(0, 2), u"2/24(月)"_s);
    EXPECT_EQ(grid->textMatrix(0, 26), u"2/27(木)"_s);
    EXPECT_EQ(board->dayBox(3)->text(), u"2/26(水)"_s);
    // There are only four days, so the fifth day box is hidden.
    EXPECT_FALSE(board->dayBox(5)->isVisibleTo(board));
    // Column c shows slot c - 1. Column 20 is day 3 period 3, and column 21 is day 3 period 4,
    // which day 3 lacks.
    EXPECT_EQ(board->model().columnWidth(20), 6);
    EXPECT_EQ(board->model().columnWidth(21), 0); // day 3 has three periods
    // Column 82 is the total column, shown at width 6 while the total box is checked.
    EXPECT_EQ(board->model().columnWidth(82), 6);
    screen.totalBox()->setChecked(false);
    EXPECT_EQ(board->model().columnWidth(82), 0);
    screen.totalBox()->setChecked(true);
    const int row = board->model().rowOfRecord(school.recordOf(7));
    ASSERT_GE(row, 2);
    // Day 1 period 1 is empty even though the regular Monday has 1-3.
    EXPECT_TRUE(grid->textMatrix(row, 2).isEmpty());
    EXPECT_TRUE(board->editMenu()->menuAction()->isEnabled());

    // Typing into day 2 period 1 writes Table2.Dat only.
    grid->setCurrentCell(row, 10);
    QTest::keyClicks(grid, u"1"_s);
    ASSERT_TRUE(board->textBox()->isVisible());
    QTest::keyClicks(board->textBox(), u"-3"_s);
    QTest::keyClick(board->textBox(), Qt::Key_Return);
    EXPECT_EQ(special().slot(7, 9).code, u"1-3"_s);
    // The label comes from teacher 7's assignment of 1-3 to mathematics.
    EXPECT_EQ(special().slot(7, 9).label, u"数学"_s);
    EXPECT_EQ(regularBytes(), regular);

    // Back on the settings tab the board's commands rest.
    screen.tabs()->setCurrentIndex(0);
    EXPECT_FALSE(board->editMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(screen.toolbarAction(u"print"_s)->isEnabled());
}

TEST_F(frmTable2Test, PrintsTheSpecialBoardToPdf)
{
    QTemporaryDir dir;
    // Printing goes to the PDF entry with a preset file, so it writes that file without a physical
    // printer.
    school.ctx().print.PrinterName = PrintTarget::pdfEntry();
    school.ctx().print.PresetPdfFile = dir.filePath(u"special.pdf"_s);
    frmTable2 screen(school.ctx());
    screen.show();
    openExam(screen);
    Week week = special().week(7);
    week.slot[1] = {u"1-3"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(special().writeWeek(7, week));
    screen.tabs()->setCurrentIndex(1);
    ModalAnswerer answer;
    // Print dialogs are accepted as they come.
    answer.acceptPrintDialogs();
    screen.toolbarAction(u"print"_s)->trigger();
    EXPECT_EQ(test::pdfPages(school.ctx().print.PresetPdfFile), 1);
}

TEST_F(frmTable2Test, ThePersonalSpecialTimetableWritesTheSpecialDays)
{
    const QByteArray regular = regularBytes();
    frmTable2 screen(school.ctx());
    screen.show();
    // Day 2 gets zero periods, so the personal grid must hide it.
    openExam(screen, {4, 0, 3, 4});
    screen.tabs()->setCurrentIndex(1);
    Week week = special().week(7);
    // Slot 2 is day 1 period 2.
    week.slot[2] = {u"1-3"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(special().writeWeek(7, week));

    screen.toolbarAction(u"teacher"_s)->trigger();
    frmKohyou *personal = screen.board()->personal();
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(personal->windowTitle(), u"個人の特別時間割"_s);
    EXPECT_EQ(personal->model().staffId(), 7);
    SheetGrid *grid = personal->sheet();
    // Personal headings use the plain form without parentheses. Rows are periods and columns are
    // days, so row 2 column 1 is day 1 period 2, shown as code above label.
    EXPECT_EQ(grid->textMatrix(0, 1), u"2/24月"_s);
    EXPECT_EQ(grid->textMatrix(2, 1), u"1-3\n数学"_s);
    EXPECT_EQ(grid->colWidth(2), 0); // day 2 has no periods

    // 禁止時間 on day 3 period 1 reaches Table2.Dat and the board.
    grid->setCurrentCell(1, 3);
    personal->findChild<QAction *>(u"mnuDame"_s)->trigger();
    EXPECT_EQ(special().slot(7, 17).code, u"×"_s);
    const int row = screen.board()->model().rowOfRecord(school.recordOf(7));
    EXPECT_EQ(screen.board()->sheet()->textMatrix(row, 18), u"×"_s);
    EXPECT_EQ(regularBytes(), regular);
}

// A screen opened through the links works on the special timetable the request hands it.
TEST_F(frmTable2Test, TheScreenLinksOpenThePersonalSpecialTimetable)
{
    // Both screen sets are registered with ScreenLinks for this test.
    provideBoardScreens(school.ctx());
    provideSpecialTimetableScreens(school.ctx());
    // Withdraws the registrations in its destructor, so they are removed even when an ASSERT ends
    // the test early.
    struct Withdraw
    {
        ~Withdraw()
        {
            for (ScreenId id : {ScreenId::Board, ScreenId::Personal, ScreenId::SpecialStore,
                                ScreenId::SpecialImport})
                ScreenLinks::instance().withdraw(id);
        }
    } withdraw;
    frmTable2 screen(school.ctx());
    openExam(screen);
    Week week = special().week(7);
    week.slot[9] = {u"1-3"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(special().writeWeek(7, week));
    ScreenRequest request;
    // The request carries the open timetable's shared pointer and teacher 7, and the personal
    // screen must work on that very object.
    request.special = OpenSpecialTimetable::of(school.ctx()).sharedTimetable();
    request.teacherId = 7;
    ASSERT_TRUE(ScreenLinks::instance().open(ScreenId::Personal, &screen, request));
    frmKohyou *personal = nullptr;
    // The other frmKohyou child, not the board's own personal screen, is the one opened through
    // the links.
    for (frmKohyou *p : screen.findChildren<frmKohyou *>()) {
        if (p != screen.board()->personal())
            personal = p;
    }
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(personal->windowTitle(), u"個人の特別時間割"_s);
    EXPECT_EQ(&personal->model().timetable(), request.special.get());
    // Row 1 column 2 is day 2 period 1, slot 9.
    EXPECT_EQ(personal->sheet()->textMatrix(1, 2), u"1-3\n数学"_s);
    personal->close();
}

// The class and room buttons of the board's tab hand the open special timetable to the views.
TEST_F(frmTable2Test, TheClassAndRoomButtonsShowTheOpenSpecialTimetable)
{
    provideViewScreens(school.ctx());
    struct Withdraw
    {
        ~Withdraw()
        {
            // Closes the views the buttons opened, before their registrations are withdrawn.
            test::closeOpenWindows();
            for (ScreenId id : {ScreenId::ClassOverview, ScreenId::ClassWeek,
                                ScreenId::RoomOverview, ScreenId::RoomWeek})
                ScreenLinks::instance().withdraw(id);
        }
    } withdraw;
    frmTable2 screen(school.ctx());
    openExam(screen);
    Week week = special().week(7);
    week.slot[9] = {u"1-3"_s, u"数学"_s, u"0"_s}; // day 2, period 1
    ASSERT_TRUE(special().writeWeek(7, week));
    screen.tabs()->setCurrentIndex(1);

    // The class button opens its view as a visible top-level window, which topLevel finds.
    screen.toolbarAction(u"class"_s)->trigger();
    auto *classes = topLevel<frmClass>();
    ASSERT_NE(classes, nullptr);
    EXPECT_TRUE(classes->special());
    EXPECT_EQ(classes->sheet()->textMatrix(0, 1), u"月/日"_s);
    // Columns follow slot + 1 here as well: slot 9 is column 10, where the class overview shows
    // the subject.
    EXPECT_EQ(classes->sheet()->textMatrix(classes->overview().rowOfClass(u"1-3"_s), 9 + 1),
              u"数学"_s);
    // Saved for a look when SORANOWA_SCREENSHOT_DIR names a folder.
    if (const QString shots = qEnvironmentVariable("SORANOWA_SCREENSHOT_DIR"); !shots.isEmpty())
        classes->grab().save(shots + u"/special-class-overview.png"_s);

    screen.toolbarAction(u"room"_s)->trigger();
    auto *rooms = topLevel<frmRoom>();
    ASSERT_NE(rooms, nullptr);
    EXPECT_TRUE(rooms->special());
}

TEST_F(frmTable2Test, EventsArePlacedIntoAndRemovedFromChosenDays)
{
    // Teachers 8 and 9 teach a grade 1 and a grade 2 class, which shows which lesson gives way to
    // the event.
    school.teacher(8, u"佐藤"_s).assign(u"1-2"_s, u"英語"_s, 3);
    school.teacher(9, u"鈴木"_s).assign(u"2-1"_s, u"国語"_s, 3);
    const QByteArray regular = regularBytes();
    frmTable2 screen(school.ctx());
    screen.show();
    // Day 2 has no periods: the day lists offer days 1, 3 and 4.
    openExam(screen, {4, 0, 3, 4});
    // Both get a lesson at slot 17, day 3 period 1, where the event will go.
    for (const auto &[id, code] : {std::pair{8, u"1-2"_s}, std::pair{9, u"2-1"_s}}) {
        Week week = special().week(id);
        week.slot[17] = {code, u"授業"_s, u"0"_s};
        ASSERT_TRUE(special().writeWeek(id, week));
    }
    ASSERT_TRUE(screen.toolbarAction(u"gyouji"_s)->isEnabled());

    ModalAnswerer answer;
    screen.openEvents([&](frmKamoku &events) {
        EXPECT_EQ(events.windowTitle(), u"行事等の設定"_s);
        // The draft event starts at code 1-#A, number 27.
        EXPECT_EQ(events.draft().code(), u"1-#A"_s);
        EXPECT_EQ(events.teacherFilter()->itemText(0), u"全　員"_s);
        ASSERT_EQ(events.dayBox(0)->count(), 3);
        EXPECT_EQ(events.dayBox(0)->itemText(1), u"2/26(水)"_s);

        // Choosing a letter below #A comes back to #A.
        events.groupBox()->setCurrentIndex(3);
        emit events.groupBox()->activated(3);
        EXPECT_EQ(events.groupBox()->currentIndex(), 27);

        events.nameEdit()->setText(u"集会"_s);
        const int listRow = events.teacherList()->row(
            events.teacherList()->findItems(u"山田"_s, Qt::MatchExactly).value(0));
        // Teacher 7 joins the event through the teacher list.
        events.addTeacher(listRow);
        events.periodsBox()->setCurrentIndex(1);
        EXPECT_TRUE(events.classBox(1)->isChecked()); // the whole grade
        // Index 1 of the day list is day 3, since day 2 has no periods. The period list then
        // offers day 3's three periods.
        events.dayBox(0)->setCurrentIndex(1);
        emit events.dayBox(0)->activated(1);
        ASSERT_EQ(events.periodBox(0)->count(), 3);
        events.periodBox(0)->setCurrentIndex(0);
        // komaIre places the event on the chosen day and period.
        events.komaIre();
        EXPECT_EQ(answer.count(), 0); // placed without a word

        // Day 3 period 1 is slot 17; the grade's other lesson there gives way.
        EXPECT_EQ(special().slot(7, 17).code, u"1-#A"_s);
        EXPECT_EQ(special().slot(7, 17).label, u"集会"_s);
        EXPECT_TRUE(special().slot(8, 17).code.isEmpty());
        EXPECT_EQ(special().slot(9, 17).code, u"2-1"_s);
        // The stored event record keeps the day zero-based, so day 3 is stored as 2.
        EXPECT_EQ(school.ctx().store.tenkai(27).placeDay[0], 2);

        // takeOutOfTimetable asks for confirmation, which Ok answers.
        answer.setButton(QMessageBox::Ok);
        events.takeOutOfTimetable();
        EXPECT_TRUE(special().slot(7, 17).code.isEmpty());
    });
    // Everything above changed Table2.Dat only.
    EXPECT_EQ(regularBytes(), regular);
}

} // namespace
