/*
 * Drives a real CalendarPanel widget with mouse clicks, key presses and input-method commits. Each
 * test then checks what the panel draws and what reaches the per-year .dat record files in a
 * temporary data folder. SetUp points the AppContext at that folder. makePanel builds the panel
 * for a fixed "today" and finds its child widgets by object name. stored() reopens a year file on
 * its own to read back one memo record. Every test calls makePanel before touching m_panel or the
 * widget pointers, which stay null until then.
 */
#include "calendar/screens/CalendarPanel.h"
#include "calendar/Calendar.h"
#include "core/AppContext.h"
#include "data/RecordFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Each test gets a fresh temporary folder and context, so files written by one test never reach
// another.
class CalendarPanelTest : public ::testing::Test
{
protected:
    // The data folder must be set before makePanel, because opening the panel already creates that
    // year's file (OpensOnTodaysMonth expects 2003.dat).
    void SetUp() override
    {
        // Stops the test early if no temporary folder could be made, instead of writing into an
        // empty path.
        ASSERT_TRUE(m_dir.isValid());
        // Tests may change this after SetUp, but only before makePanel, as the unusable-folder
        // test does.
        m_ctx.settings.DataDir = m_dir.path();
    }

    // A panel whose today is 5 March 2003, shown and active so that focus moves as for a user.
    void makePanel(const QDate &today = QDate(2003, 3, 5))
    {
        // Today is passed in, not read from the clock, so the highlights and captions under test
        // do not depend on when the tests run.
        m_panel = std::make_unique<CalendarPanel>(m_ctx, today);
        // A fixed size keeps all six grid rows visible, so clicks land on real cells.
        m_panel->resize(720, 360);
        // The panel must be shown before it can be activated and before mouse clicks can hit the
        // grid.
        m_panel->show();
        // Keyboard focus only moves inside the active window, so the hasFocus checks later depend
        // on this and on the wait below.
        QApplication::setActiveWindow(m_panel.get());
        // Waits until the window manager actually activates the window, not just until the request
        // is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_panel.get()));
        // The widgets are looked up by object name. If the panel renames one, the ASSERT below
        // fails instead of a later null dereference.
        m_years = m_panel->findChild<QComboBox *>(u"Combo1"_s);
        m_months = m_panel->findChild<QComboBox *>(u"Combo2"_s);
        m_grid = m_panel->findChild<QTableWidget *>(u"Grid1"_s);
        m_memo = m_panel->findChild<QPlainTextEdit *>(u"Text1"_s);
        m_caption = m_panel->findChild<QLabel *>(u"Label2"_s);
        m_message = m_panel->findChild<QLabel *>(u"lblMessage"_s);
        // One combined check, so a single missing widget stops the helper.
        ASSERT_TRUE(m_years && m_months && m_grid && m_memo && m_caption && m_message);
    }

    // Maps a date to its grid cell through the panel's Calendar. Days from the neighbouring months
    // shown in the grid count too, such as 23 February in the March 2003 view. Returns null when
    // the date is not on the grid.
    QTableWidgetItem *itemOf(const QDate &date)
    {
        // Filled by findCell only when it finds the date.
        int row = 0, column = 0;
        // A date that is not on the grid gives null, so callers must check the result before using
        // it.
        if (!m_panel->calendar().findCell(date, &row, &column))
            return nullptr;
        // The cell is read from the real table, so tests see the text and colours actually drawn.
        return m_grid->item(row, column);
    }

    // Clicks the centre of the cell the way a user would, then requires the panel's selection to
    // follow. A click on a hidden row or a misplaced cell fails here instead of later.
    void clickDay(const QDate &date)
    {
        // Null means the date is not in the shown month grid.
        QTableWidgetItem *item = itemOf(date);
        // The ISO date tells which requested day was missing.
        ASSERT_NE(item, nullptr) << date.toString(Qt::ISODate).toStdString();
        // Mouse events go to the viewport, because that is the widget that receives them inside a
        // QTableWidget. Clicking the table itself would miss the cells.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
                          m_grid->visualItemRect(item).center());
        // Checked here so every caller can rely on the selection having moved.
        ASSERT_EQ(m_panel->selectedDate(), date);
    }

    // Saved for a look when SORANOWA_SCREENSHOT_DIR names a folder.
    void screenshot(const QString &name)
    {
        // No folder set means no file is written, so normal runs leave nothing behind.
        const QString dir = qEnvironmentVariable("SORANOWA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            m_panel->grab().save(QDir(dir).filePath(name + u".png"_s));
    }

    // Sends a commit-only QInputMethodEvent, as an input method does when a conversion is
    // confirmed. This is how the tests type Japanese text, which keyClicks cannot produce. It is
    // also a different path from key events.
    void commit(const QString &text)
    {
        // A default event carries no preedit text, only the commit string set next.
        QInputMethodEvent event;
        event.setCommitString(text);
        // Sent straight to the memo box, so it arrives even while the box lacks focus.
        QApplication::sendEvent(m_memo, &event);
    }

    // Reads one memo from disk through a separate RecordFile, so the check sees what was actually
    // written and not the panel's memory. If the file cannot be opened it returns a default
    // MemoRec, so a missing file reads as an empty memo.
    MemoRec stored(int year, const QDate &date)
    {
        RecordFile file;
        // The same record length the panel uses. A different length would read the wrong offsets.
        if (!file.open(QDir(m_dir.path()).filePath(yearFileName(year)), kMemoLength))
            return {};
        // The record number depends only on month and day, and the year chooses the file.
        return file.read<MemoRec>(memoRecordNumber(date.month(), date.day()));
    }

    // Members are destroyed in reverse order, so the panel goes before the context and before the
    // temporary folder is removed.
    QTemporaryDir m_dir;
    AppContext m_ctx;
    std::unique_ptr<CalendarPanel> m_panel;
    // These widgets belong to the panel's widget tree and are valid only while m_panel lives.
    QComboBox *m_years = nullptr;
    QComboBox *m_months = nullptr;
    QTableWidget *m_grid = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_message = nullptr;
};

// With today in 2003 the year list runs 1994 to 2013, nine years back and ten ahead. March 2003
// begins on a Saturday, so the grid opens on Sunday 23 February and needs all six rows. The cells
// show today in blue on white, Saturday 8 March in pale blue, weekday 6 March in ivory, and 21
// March in tooltip colours. Days of the previous month are grey and carry a month prefix.
TEST_F(CalendarPanelTest, OpensOnTodaysMonth)
{
    makePanel();
    // An ASSERT, because itemText(19) below would be out of range if fewer years were listed.
    ASSERT_EQ(m_years->count(), 20);
    EXPECT_EQ(m_years->itemText(0), u"1994年"_s);
    EXPECT_EQ(m_years->itemText(19), u"2013年"_s);
    EXPECT_EQ(m_years->currentText(), u"2003年"_s);
    EXPECT_EQ(m_months->count(), 12);
    EXPECT_EQ(m_months->itemText(0), u" 1月"_s);
    EXPECT_EQ(m_months->currentText(), u" 3月"_s);
    EXPECT_EQ(m_grid->horizontalHeaderItem(0)->text(), u"日"_s);
    EXPECT_EQ(m_grid->horizontalHeaderItem(6)->text(), u"土"_s);
    // The year file exists right after opening, before any memo has been typed.
    EXPECT_TRUE(QFileInfo::exists(QDir(m_dir.path()).filePath(u"2003.dat"_s)));

    EXPECT_EQ(m_panel->selectedDate(), QDate(2003, 3, 5));
    EXPECT_EQ(m_caption->text(), u"2003年 3月 5日(水)"_s);
    QTableWidgetItem *today = itemOf(QDate(2003, 3, 5));
    EXPECT_EQ(today->text(), u" 5"_s);
    // Today's cell is drawn in solid blue with white text.
    EXPECT_EQ(today->background().color(), QColor(0, 0, 255));
    EXPECT_EQ(today->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(itemOf(QDate(2003, 3, 8))->background().color(), QColor(181, 218, 255));
    EXPECT_EQ(itemOf(QDate(2003, 3, 6))->background().color(), QColor(255, 255, 240));
    QTableWidgetItem *equinox = itemOf(QDate(2003, 3, 21));
    // Holiday cells use the tooltip palette's background, so this checks against the palette
    // instead of a fixed colour.
    EXPECT_EQ(equinox->background().color(), QToolTip::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(equinox->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(equinox->toolTip(), u"春分の日"_s);
    // Row 0, column 0 is Sunday 23 February. The leading day shows its month because it is outside
    // March.
    QTableWidgetItem *february = m_grid->item(0, 0);
    EXPECT_EQ(february->text(), u" 2/23"_s);
    // Grey background marks a day outside the shown month, and its text stays red because it is a
    // Sunday.
    EXPECT_EQ(february->background().color(), QColor(224, 224, 224));
    EXPECT_EQ(february->foreground().color(), QColor(255, 0, 0));
    // The sixth row is needed here: March 2003 runs from Saturday the 1st to Monday the 31st.
    EXPECT_FALSE(m_grid->isRowHidden(5));
    screenshot(u"calendar-panel"_s);
}

// Changing the month keeps the day of the month: 5 March becomes 5 February. February 2003 starts
// on a Saturday and has 28 days, so it fits in five rows and row 5 is hidden. Changing the year
// opens that year's file. showMonth moves both lists and refuses a year outside them.
TEST_F(CalendarPanelTest, MonthAndYearListsRedrawTheGrid)
{
    makePanel();
    m_months->setCurrentIndex(1); // February 2003: five weeks
    EXPECT_EQ(m_panel->shownMonth(), 2);
    // Row index 5 is the sixth week row. February needs only five.
    EXPECT_TRUE(m_grid->isRowHidden(5));
    EXPECT_EQ(m_panel->selectedDate(), QDate(2003, 2, 5));
    EXPECT_EQ(m_caption->text(), u"2003年 2月 5日(水)"_s);
    EXPECT_EQ(itemOf(QDate(2003, 2, 11))->toolTip(), u"建国記念日"_s);

    m_years->setCurrentIndex(m_years->findText(u"2004年"_s));
    EXPECT_EQ(m_panel->shownYear(), 2004);
    // The 2004 file appears as soon as 2004 is selected, before any memo is written.
    EXPECT_TRUE(QFileInfo::exists(QDir(m_dir.path()).filePath(u"2004.dat"_s)));
    // Today's highlight stays with 2003.
    EXPECT_NE(itemOf(QDate(2004, 2, 5))->background().color(), QColor(0, 0, 255));

    // showMonth updates both combo boxes, as checked next.
    EXPECT_TRUE(m_panel->showMonth(2003, 11));
    // The month list pads single-digit months with a space (" 3月") but not "11月".
    EXPECT_EQ(m_months->currentText(), u"11月"_s);
    EXPECT_EQ(m_years->currentText(), u"2003年"_s);
    EXPECT_EQ(itemOf(QDate(2003, 11, 24))->toolTip(), u"振替休日"_s);
    // 1980 is before the first listed year, 1994, so the panel refuses it.
    EXPECT_FALSE(m_panel->showMonth(1980, 1));
}

// A memo is written to disk on every change, not only when the box is left. The first Return
// inside the box adds a line break. A Return right after a line break returns focus to the grid.
// Return or Enter on a grid cell opens the box, Escape leaves it, and Delete on the grid clears
// the day's memo.
TEST_F(CalendarPanelTest, TypedMemoIsStoredAsItIsTyped)
{
    makePanel();
    clickDay(QDate(2003, 3, 10));
    EXPECT_EQ(m_caption->text(), u"2003年 3月10日(月)"_s);
    // Return on the grid moves focus to the memo box. The ASSERT stops the test if it does not.
    QTest::keyClick(m_grid, Qt::Key_Return);
    ASSERT_TRUE(m_memo->hasFocus());

    // Plain key clicks and an input-method commit both end up in the same memo.
    QTest::keyClicks(m_memo, u"PTA "_s);
    commit(u"職員会議"_s);
    // The text is already stored before the box is left.
    EXPECT_EQ(stored(2003, QDate(2003, 3, 10)).memo, u"PTA 職員会議"_s);
    QTest::keyClick(m_memo, Qt::Key_Return); // a line break
    EXPECT_TRUE(m_memo->hasFocus());
    QTest::keyClick(m_memo, Qt::Key_Return); // after a line break: back to the grid
    EXPECT_TRUE(m_grid->hasFocus());
    EXPECT_EQ(stored(2003, QDate(2003, 3, 10)).memo, u"PTA 職員会議\n"_s);
    // The stored memo, trailing line break included, also becomes the cell's tooltip.
    EXPECT_EQ(itemOf(QDate(2003, 3, 10))->toolTip(), u"PTA 職員会議\n"_s);

    // Another day and back: the memo box follows the selected day.
    clickDay(QDate(2003, 3, 11));
    // An empty box here shows that the 10th's text did not leak into the 11th.
    EXPECT_TRUE(m_memo->toPlainText().isEmpty());
    clickDay(QDate(2003, 3, 10));
    EXPECT_EQ(m_memo->toPlainText(), u"PTA 職員会議\n"_s);

    // Esc leaves the box too; Delete in the grid empties the day's memo.
    QTest::keyClick(m_grid, Qt::Key_Enter);
    ASSERT_TRUE(m_memo->hasFocus());
    QTest::keyClick(m_memo, Qt::Key_Escape);
    EXPECT_TRUE(m_grid->hasFocus());
    // Delete acts on the selected day, even though focus is back on the grid.
    QTest::keyClick(m_grid, Qt::Key_Delete);
    EXPECT_TRUE(m_memo->toPlainText().isEmpty());
    EXPECT_TRUE(stored(2003, QDate(2003, 3, 10)).memo.isEmpty());
    // The cleared record still has an empty holiday field.
    EXPECT_EQ(stored(2003, QDate(2003, 3, 10)).holiday, QString());
}

// With today in December 2003 the grid's trailing days belong to January 2004. A memo typed there
// goes to 2004's file while the panel stays on 2003. A trailing day's caption uses the month/day
// form "1/ 2" instead of "2日".
TEST_F(CalendarPanelTest, MemoForNextJanuaryLandsInNextYearsFile)
{
    makePanel(QDate(2003, 12, 10));
    clickDay(QDate(2004, 1, 2));
    EXPECT_EQ(m_caption->text(), u"2004年 1/ 2(金)"_s);
    QTest::keyClick(m_grid, Qt::Key_Return);
    ASSERT_TRUE(m_memo->hasFocus());
    commit(u"始業式準備"_s);
    EXPECT_EQ(stored(2004, QDate(2004, 1, 2)).memo, u"始業式準備"_s);
    // The same month and day in 2003's file stays empty, so the memo did not go to the shown
    // year's file.
    EXPECT_TRUE(stored(2003, QDate(2003, 1, 2)).memo.isEmpty());
    // Writing to the next year's file does not change the shown year.
    EXPECT_EQ(m_panel->shownYear(), 2003);
}

// A commit that would make the memo too long for its record, or that adds a character the record
// cannot hold, is refused whole. The box goes back to the last stored text and the message label
// appears. The next accepted commit hides the label again. None of this emits writeFailed.
TEST_F(CalendarPanelTest, MemoThatDoesNotFitIsTakenBack)
{
    makePanel();
    // Counts writeFailed emissions, to tell refused input apart from a disk failure.
    QSignalSpy failures(m_panel.get(), &CalendarPanel::writeFailed);
    clickDay(QDate(2003, 3, 12));
    QTest::keyClick(m_grid, Qt::Key_Return);
    commit(u"面談"_s);
    // 110 characters on top of 面談 is refused here.
    commit(QString(110, u'長'));
    EXPECT_EQ(m_memo->toPlainText(), u"面談"_s);
    EXPECT_FALSE(m_message->isHidden());
    EXPECT_EQ(stored(2003, QDate(2003, 3, 12)).memo, u"面談"_s);
    screenshot(u"calendar-panel-refused"_s);

    // Refused for the character, not for the length, and the message names the character.
    commit(u"🎒"_s);
    EXPECT_EQ(m_memo->toPlainText(), u"面談"_s);
    EXPECT_TRUE(m_message->text().contains(u"🎒"_s));

    // A fitting commit hides the message and is appended to the stored text.
    commit(u"済"_s);
    EXPECT_TRUE(m_message->isHidden());
    EXPECT_EQ(stored(2003, QDate(2003, 3, 12)).memo, u"面談済"_s);
    EXPECT_EQ(failures.count(), 0) << "refused typing is no write failure";
}

// The hint of a refused memo goes when the user moves on, by day or by month.
TEST_F(CalendarPanelTest, MemoHintGoesWithItsDay)
{
    // A refusal's message is tied to the day it happened on. Selecting another day by click or by
    // arrow key, or changing the month, hides it. Leaving the box with Escape while staying on the
    // same day does not hide it.
    makePanel();
    // Each call opens the memo for a day and forces a refusal, so every step below starts with the
    // message visible.
    auto refuse = [this](const QDate &day) {
        clickDay(day);
        QTest::keyClick(m_grid, Qt::Key_Return);
        ASSERT_TRUE(m_memo->hasFocus());
        commit(QString(110, u'長'));
        ASSERT_FALSE(m_message->isHidden());
    };

    refuse(QDate(2003, 3, 12));
    clickDay(QDate(2003, 3, 13));
    EXPECT_TRUE(m_message->isHidden());

    refuse(QDate(2003, 3, 14));
    // Escape only moves focus back to the grid, and the selection stays on the 14th.
    QTest::keyClick(m_memo, Qt::Key_Escape);
    EXPECT_FALSE(m_message->isHidden()) << "still on the day it belongs to";
    // The Right arrow selects the next day, 14 → 15.
    QTest::keyClick(m_grid, Qt::Key_Right);
    EXPECT_EQ(m_panel->selectedDate(), QDate(2003, 3, 15));
    EXPECT_TRUE(m_message->isHidden());

    refuse(QDate(2003, 3, 17));
    // Index 3 is April, because the list starts at index 0 with January.
    m_months->setCurrentIndex(3); // April
    EXPECT_EQ(m_panel->shownMonth(), 4);
    EXPECT_TRUE(m_message->isHidden());
}

// The data folder "nai" does not exist when the panel opens. The panel reports this, but it still
// draws the computed holidays and accepts a memo, and the error names the file it could not write.
// Once the folder exists, reload() keeps the unsaved memo in the box and writes it, and the
// message goes away.
TEST_F(CalendarPanelTest, UnusableDataFolderIsReportedAndTheCalendarStillWorks)
{
    // The path points inside the temporary folder but is created only later in the test.
    m_ctx.settings.DataDir = QDir(m_dir.path()).filePath(u"nai"_s);
    makePanel();
    EXPECT_FALSE(m_message->isHidden());
    // Holidays are computed, not read from disk, so they show without the folder.
    EXPECT_EQ(itemOf(QDate(2003, 3, 21))->toolTip(), u"春分の日"_s);
    clickDay(QDate(2003, 3, 12));
    QTest::keyClick(m_grid, Qt::Key_Return);
    commit(u"メモ"_s);
    EXPECT_TRUE(m_message->text().contains(u"2003.dat"_s));

    // Once the folder appears, reload() picks it up, and the memo that could not be written
    // is saved as the box is left.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"nai"_s));
    // The folder now exists. No further typing happens before reload().
    m_panel->reload();
    EXPECT_EQ(m_memo->toPlainText(), u"メモ"_s);
    RecordFile file;
    // Opened on its own to see what really reached the new folder.
    ASSERT_TRUE(file.open(QDir(m_dir.path()).filePath(u"nai/2003.dat"_s), kMemoLength));
    EXPECT_EQ(file.read<MemoRec>(memoRecordNumber(3, 12)).memo, u"メモ"_s);
    EXPECT_TRUE(m_message->isHidden());
}

} // namespace
