/*
 * Drives the environment-settings screen (frmDrvSet) through real mouse and key events and checks
 * what reaches the in-memory settings in AppContext, the settings and password files, and the
 * signals the screen emits. Each test gets a fresh temporary program folder with settings loaded
 * and data files opened by SetUp, then builds and shows the screen with open(). Some edits go to
 * memory at once, others wait for the update button, and leaving by the close button or Esc writes
 * nothing to the file. Modal message, input and colour dialogs are answered by ModalAnswerer, so
 * each test can both script the reply and read what was asked.
 */
#include "app/screens/frmDrvSet.h"
#include "core/AppContext.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "support/gui/ModalAnswerer.h"
#include "support/TestFiles.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Fixture owning the temporary program folder, the context built on it, and the screen under test;
// the context is declared before the screen, so the screen is destroyed first while the context it
// was given still exists.
class DrvSetScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A temporary folder that could not be created would leave every later path meaningless,
        // so the test stops here.
        ASSERT_TRUE(progDir.isValid());
        // The trailing slash matters because later checks compare dataDir() and the data box's
        // text with ProgDir as an exact string.
        ctx.ProgDir = withTrailingSlash(progDir.path());
        ctx.loadSettings();
        // The data files must open in the empty folder, or the folder tests would have no working
        // data directory to change away from.
        ASSERT_TRUE(ctx.openData());
        ctx.AdminMode = -1;
        ctx.setEditEnabled(true);
    }

    // The screen as the main menu opens it, shown and active so that focus moves as for a user.
    void open()
    {
        // A new screen each time, so a second open() starts again from the in-memory settings
        // rather than from the previous screen's boxes.
        screen = std::make_unique<frmDrvSet>(ctx);
        screen->show();
        // Keystrokes and focus moves only reach an active window, and the wait makes sure
        // activation has finished before any key is sent.
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    void showTab(int index)
    {
        screen->tabs()->setCurrentIndex(index);
        // Lets the tab switch and its show events finish before the test looks at visibility or
        // clicks into the tab's grid.
        QApplication::processEvents();
    }

    static void clickCell(SheetGrid *grid, int row, int col)
    {
        // Clicks the centre of the cell's rectangle; the two assertions confirm that the click
        // really selected that cell, because later keys go to the current cell. ASSERT only leaves
        // this helper, so the calling test keeps running after a failure.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
        ASSERT_EQ(grid->row(), row);
        ASSERT_EQ(grid->col(), col);
    }

    static void doubleClickCell(SheetGrid *grid, int row, int col)
    {
        // The single click first makes the cell current, then the double click acts on it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
    }

    QStringList settingsLines() const
    {
        // An absent or empty settings file gives an empty list, which the tests use to show that
        // nothing was written. Otherwise the bytes are decoded with sjis::decode and split on CRLF
        // into whole lines such as "2年= 8".
        const QByteArray bytes = test::fileBytes(joinPath(ctx.ProgDir, settingsFileName()));
        return bytes.isEmpty() ? QStringList() : sjis::decode(bytes).split(u"\r\n"_s);
    }

    // Saved for a look when SORANOWA_SCREENSHOT_DIR names a folder.
    void screenshot(const QString &name)
    {
        // When the variable is unset or empty no image is written, so the tests run the same
        // either way.
        const QString dir = qEnvironmentVariable("SORANOWA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            screen->grab().save(QDir(dir).filePath(name + u".png"_s));
    }

    QTemporaryDir progDir;
    AppContext ctx;
    std::unique_ptr<frmDrvSet> screen;
};

} // namespace

TEST_F(DrvSetScreen, OpensOnTheFirstTabFromTheSettingsInMemory)
{
    // A password file is written and the settings reloaded before the screen opens, so a stored
    // password exists that the password tab must leave blank.
    ASSERT_TRUE(PassWrite(ctx.ProgDir, u"Kyomu"_s));
    ctx.loadSettings();
    // Grade 2 is given 8 classes, which its combo box shows as " 8", padded to two characters,
    // while grade 1 keeps its 10.
    setClassCount(ctx.settings, 2, 8);
    // Colours are stored with blue in the high byte, so 0x0000FF is pure red, and the subject row
    // 2 cells are expected as QColor(255, 0, 0).
    ctx.settings.KyoukaColor[2] = 0x0000FF;
    ctx.settings.ClassEnrol[1][1] = u"40"_s;
    open();

    EXPECT_EQ(screen->windowTitle(), u"環境設定"_s);
    QTabWidget *tabs = screen->tabs();
    ASSERT_EQ(tabs->count(), 6);
    const QStringList captions = {u"学校情報"_s, u"教務処理コード"_s, u"時間割"_s,
                                  u"在籍人数"_s, u"ﾊﾟｽﾜｰﾄﾞ"_s,        u"データの場所"_s};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tabs->tabText(i), captions[i]);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(screen->updateButton()->text(), u"更新"_s);
    EXPECT_EQ(screen->closeButton()->text(), u"終了"_s);

    EXPECT_EQ(screen->schoolBox(0)->text(), ctx.settings.SchoolName);
    EXPECT_EQ(screen->schoolBox(4)->text(), u"全日制"_s);
    EXPECT_EQ(screen->schoolBox(5)->text(), u"普通科"_s);
    EXPECT_EQ(screen->classCountBox(0)->currentText(), u"10"_s);
    EXPECT_EQ(screen->classCountBox(1)->currentText(), u" 8"_s);
    // Grade 2's swatch shows its default colour, which the test expects to be this dark red.
    EXPECT_EQ(screen->gradeSwatch(2)->palette().color(QPalette::Window), QColor(192, 0, 0));
    screenshot(u"drvset-0-school"_s);

    showTab(1);
    EXPECT_EQ(screen->listChoice()->currentText(), u"職名"_s);
    SheetGrid *sheet = screen->listGrid();
    // 21 rows: one header row and 20 title rows, the 8th of which is checked next.
    EXPECT_EQ(sheet->rows(), 21);
    EXPECT_EQ(sheet->cols(), 2);
    EXPECT_EQ(sheet->textMatrix(0, 0), u"NO"_s);
    EXPECT_EQ(sheet->textMatrix(0, 1), u"登録名"_s);
    EXPECT_EQ(sheet->textMatrix(8, 0), u"8"_s);
    EXPECT_EQ(sheet->textMatrix(8, 1), u"時間講師"_s);
    // The subject-count box only belongs to the subject list, so it stays hidden while the title
    // list is chosen.
    EXPECT_FALSE(screen->subjectCountBox()->isVisible());
    screenshot(u"drvset-1-codes"_s);
    screen->listChoice()->setCurrentIndex(1);
    EXPECT_TRUE(screen->subjectCountBox()->isVisible());
    EXPECT_EQ(screen->subjectCountBox()->currentText(), u"20"_s);
    // Switching to subjects adds a third, colour column, and both the name and the colour cells
    // take the subject's colour.
    EXPECT_EQ(sheet->cols(), 3);
    EXPECT_EQ(sheet->textMatrix(0, 2), u"背景色"_s);
    EXPECT_EQ(sheet->cellBackColor(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(sheet->cellBackColor(2, 2), QColor(255, 0, 0));
    EXPECT_FALSE(sheet->cellBackColor(1, 1).isValid()); // colour 0: the grid's own
    screenshot(u"drvset-1-subjects"_s);

    showTab(2);
    SheetGrid *periods = screen->periodGrid();
    EXPECT_EQ(periods->textMatrix(0, 0), u"曜日"_s);
    EXPECT_EQ(periods->textMatrix(0, 1), u"授業時間数"_s);
    EXPECT_EQ(periods->textMatrix(1, 0), u"月"_s);
    EXPECT_EQ(periods->textMatrix(6, 0), u"土"_s);
    EXPECT_EQ(periods->textMatrix(1, 1), u"6"_s);
    // Saturday reads 0 periods, as the first test expects from the default settings.
    EXPECT_EQ(periods->textMatrix(6, 1), u"0"_s);
    screenshot(u"drvset-2-periods"_s);

    showTab(3);
    SheetGrid *enrol = screen->enrolGrid();
    // 11 rows: a header row and classes 1 to 10; columns 1 to 3 are grades 1 to 3.
    EXPECT_EQ(enrol->rows(), 11);
    EXPECT_EQ(enrol->textMatrix(0, 3), u"3年"_s);
    EXPECT_EQ(enrol->textMatrix(10, 0), u"10組"_s);
    EXPECT_EQ(enrol->textMatrix(1, 1), u"40"_s);
    screenshot(u"drvset-3-enrolment"_s);

    // Stored passwords are never shown.
    showTab(4);
    EXPECT_TRUE(screen->adminPassBox()->text().isEmpty());
    EXPECT_TRUE(screen->userPassBox()->text().isEmpty());
    screenshot(u"drvset-4-passwords"_s);

    showTab(5);
    // The box may show native separators, so it is converted before being compared with ProgDir.
    EXPECT_EQ(QDir::fromNativeSeparators(screen->dataDirBox()->text()), ctx.ProgDir);
    EXPECT_EQ(screen->browseButton()->text(), u"参照"_s);
    screenshot(u"drvset-5-folder"_s);
}

TEST_F(DrvSetScreen, ClassAndPeriodCountsReachTheFileOnUpdate)
{
    open();
    QSignalSpy stored(screen.get(), &frmDrvSet::settingsStored);
    // Index 7 in the class-count box means 8 classes, one more than the index.
    screen->classCountBox(1)->setCurrentIndex(7); // grade 2: 8 classes, for every screen at once
    EXPECT_EQ(ctx.settings.ClassCount[2], 8);
    // Element 0 holds the total over all grades: 10 + 8 + 10 = 28.
    EXPECT_EQ(ctx.settings.ClassCount[0], 28);
    EXPECT_TRUE(settingsLines().isEmpty()); // nothing written yet

    showTab(2);
    SheetGrid *periods = screen->periodGrid();
    periods->setFocus();
    clickCell(periods, 1, 1);
    QTest::keyClick(periods, '5');
    // Return stores the typed 5 for Monday and moves down one row.
    QTest::keyClick(periods, Qt::Key_Return); // down to Tuesday
    EXPECT_EQ(periods->row(), 2);
    // The key is ignored, so Tuesday keeps its 6.
    QTest::keyClick(periods, '9'); // only 0..8
    EXPECT_EQ(periods->textMatrix(2, 1), u"6"_s);
    clickCell(periods, 3, 1);
    // Wednesday's count is emptied, which the update later corrects.
    QTest::keyClick(periods, Qt::Key_Delete);
    EXPECT_EQ(periods->textMatrix(3, 1), QString());
    clickCell(periods, 6, 1);
    QTest::keyClick(periods, '3');
    // Backspace removes the typed 3, so Saturday ends as 4.
    QTest::keyClick(periods, Qt::Key_Backspace);
    QTest::keyClick(periods, '4');
    EXPECT_EQ(ctx.settings.PeriodCount[1], 6); // kept on the screen until 更新

    test::ModalAnswerer answerer;
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    EXPECT_EQ(stored.count(), 1);
    // The emptied Wednesday is corrected, and the user is told so.
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.texts()[0], u"次の値を直して保存しました。\n"
                                   u"水曜日の時間数「0」は 1～8 ではないので 6 としました。"_s);
    const QStringList lines = settingsLines();
    // Each expected line is looked up whole, so the padding in "2年= 8" and "月= 5" is part of the
    // check; Wednesday's line holds 0 in the file.
    for (const QString &line : {u"2年= 8"_s, u"月= 5"_s, u"火= 6"_s, u"水= 0"_s, u"土= 4"_s})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_EQ(ctx.settings.ClassCount[2], 8);
    EXPECT_EQ(ctx.settings.PeriodCount[1], 5);
    EXPECT_EQ(ctx.settings.PeriodCount[3], 6); // an emptied weekday reads back as 6
    EXPECT_EQ(ctx.settings.PeriodCount[6], 4);
    EXPECT_EQ(periods->textMatrix(3, 1), u"6"_s); // the screen shows what was stored
}

TEST_F(DrvSetScreen, LeavingWithEndKeepsMemoryButNotTheFile)
{
    // The file is written first, so it has a grade 2 line to compare after the screen is closed.
    ASSERT_TRUE(IniWrite(ctx.settings, ctx.ProgDir));
    open();
    screen->classCountBox(1)->setCurrentIndex(7);
    screen->schoolBox(0)->setText(u"東高校"_s); // kept on the screen only
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(ctx.settings.ClassCount[2], 8);
    // The school name was only typed into its box, so closing drops it from memory.
    EXPECT_NE(ctx.settings.SchoolName, u"東高校"_s);
    // The file still holds the 10 classes written before the screen opened, because closing writes
    // nothing.
    EXPECT_TRUE(settingsLines().contains(u"2年= 10"_s));

    // Opened again, it starts from memory.
    open();
    EXPECT_EQ(screen->classCountBox(1)->currentText(), u" 8"_s);
    EXPECT_EQ(screen->schoolBox(0)->text(), ctx.settings.SchoolName);
}

TEST_F(DrvSetScreen, ANewAdministratorPasswordIsStoredAsAHash)
{
    open();
    showTab(4);
    QTest::keyClicks(screen->adminPassBox(), u"Kyomu2024"_s);
    QTest::keyClicks(screen->adminPassAgainBox(), u"Kyomu2024"_s);
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    EXPECT_EQ(screen->statusBar()->currentMessage(),
              u"設定を保存しました。 管理者ﾊﾟｽﾜｰﾄﾞを変更しました。"_s);

    const QByteArray line = test::fileBytes(joinPath(ctx.ProgDir, passwordFileName()));
    // The stored line must be an Argon2 encoded hash, not the typed password.
    EXPECT_TRUE(line.startsWith("$argon2")) << line.constData();
    EXPECT_TRUE(passwordMatches(PassRead(ctx.ProgDir), u"Kyomu2024"_s));
    // ctx.AdminPass is changed as well, so a later unlock check accepts the new password without
    // reloading.
    EXPECT_TRUE(passwordMatches(ctx.AdminPass, u"Kyomu2024"_s)); // the unlock dialog, at once
    EXPECT_FALSE(passwordMatches(ctx.AdminPass, u"47093"_s));
    // The existing user password is kept when its box is left empty.
    EXPECT_TRUE(passwordMatches(ctx.settings.UserPass, u"507"_s)); // its box was left empty
    // The password box is cleared after a successful save.
    EXPECT_TRUE(screen->adminPassBox()->text().isEmpty());
}

// Passwords are typed twice and never shown; a mismatch stores nothing and asks for both again.
TEST_F(DrvSetScreen, PasswordsAreMaskedAndAMismatchIsRefused)
{
    open();
    showTab(4);
    for (QLineEdit *box : {screen->adminPassBox(), screen->adminPassAgainBox(),
                           screen->userPassBox(), screen->userPassAgainBox()}) {
        // The object name is printed on failure so the failing box can be told apart.
        EXPECT_EQ(box->echoMode(), QLineEdit::Password) << box->objectName().toStdString();
        EXPECT_TRUE(box->isVisible());
    }
    QTest::keyClicks(screen->userPassBox(), u"gen2024"_s);
    // The confirmation differs in its last digit, so the update must refuse it.
    QTest::keyClicks(screen->userPassAgainBox(), u"gen2025"_s);
    EXPECT_EQ(screen->userPassBox()->echoMode(), QLineEdit::Password) << "also while typed";
    screenshot(u"drvset-passwords"_s);

    QSignalSpy stored(screen.get(), &frmDrvSet::settingsStored);
    test::ModalAnswerer answerer;
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].startsWith(
        u"一般ユーザーのﾊﾟｽﾜｰﾄﾞと確認のための入力が一致しません。"_s));
    // Nothing is stored: no signal, the user password unchanged, no settings file, and a failure
    // status message.
    EXPECT_EQ(stored.count(), 0);
    EXPECT_TRUE(passwordMatches(ctx.settings.UserPass, u"507"_s));
    EXPECT_TRUE(settingsLines().isEmpty());
    EXPECT_EQ(screen->statusBar()->currentMessage(), u"保存しませんでした。"_s);
    EXPECT_TRUE(screen->userPassBox()->text().isEmpty());
    EXPECT_TRUE(screen->userPassAgainBox()->text().isEmpty());
    // Both user boxes are cleared and focus returns to the first, ready for a second try.
    EXPECT_EQ(screen->focusWidget(), screen->userPassBox());

    QTest::keyClicks(screen->userPassBox(), u"gen2024"_s);
    QTest::keyClicks(screen->userPassAgainBox(), u"gen2024"_s);
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    // Still one message from the first try: the matching pair saves without any dialog.
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(stored.count(), 1);
    EXPECT_TRUE(passwordMatches(ctx.settings.UserPass, u"gen2024"_s));
    EXPECT_EQ(screen->statusBar()->currentMessage(),
              u"設定を保存しました。 一般ユーザーのﾊﾟｽﾜｰﾄﾞを変更しました。"_s);
    EXPECT_TRUE(screen->userPassAgainBox()->text().isEmpty());
}

TEST_F(DrvSetScreen, BrowseChangesTheDataFolderThroughTheFolderChoice)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QString answer = other.path();
    // open() is not used because the folder chooser has to be installed before the screen is
    // shown; the chooser receives the screen as owner and returns whatever answer holds at that
    // moment.
    screen = std::make_unique<frmDrvSet>(ctx);
    screen->setFolderChooser([&](QWidget *owner) {
        EXPECT_EQ(owner, screen.get());
        return answer;
    });
    screen->show();
    QSignalSpy changed(screen.get(), &frmDrvSet::dataFolderChanged);
    showTab(5);

    QTest::mouseClick(screen->browseButton(), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    // The chosen path is stored with a trailing slash.
    const QString folder = other.path() + u'/';
    EXPECT_EQ(QDir::fromNativeSeparators(screen->dataDirBox()->text()), folder);
    EXPECT_EQ(ctx.settings.DataDir, folder);
    EXPECT_TRUE(settingsLines().contains(u"Drive="_s + folder));
    EXPECT_EQ(ctx.dataDir(), folder);
    // Changing the folder opens the data files there, which creates Master.Dat in the new folder.
    EXPECT_TRUE(QFile::exists(folder + u"Master.Dat"_s));

    // Cancelled: nothing chosen, the files are opened again and the menu told all the same.
    answer.clear();
    QTest::mouseClick(screen->browseButton(), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(ctx.settings.DataDir, folder);

    // A folder that the files cannot be opened in: the program folder is used, and said so.
    QTemporaryDir broken;
    // A directory named Master.Dat stands where the data file must go, so the files cannot be
    // opened in that folder.
    ASSERT_TRUE(QDir(broken.path()).mkdir(u"Master.Dat"_s));
    answer = broken.path();
    test::ModalAnswerer answerer;
    QTest::mouseClick(screen->browseButton(), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 3);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(u"プログラムのフォルダ"_s));
    EXPECT_EQ(answerer.titles()[0], u"環境設定"_s);
    // After the failure the data folder falls back to the program folder.
    EXPECT_EQ(ctx.dataDir(), ctx.ProgDir);
}

TEST_F(DrvSetScreen, ListEntriesChangeInMemoryThroughTheInputBox)
{
    open();
    showTab(1);
    SheetGrid *sheet = screen->listGrid();
    test::ModalAnswerer answerer;
    QString title, prompt, shown, reply;
    // The handler records what the input box showed, then rejects when reply is a null QString and
    // accepts with reply otherwise; a null and an empty string are different QString values, so
    // the tests can tell a cancel from an empty answer.
    answerer.setDialogHandler([&](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        prompt = box->labelText();
        shown = box->textValue();
        if (reply.isNull()) {
            box->reject();
            return;
        }
        box->setTextValue(reply);
        box->accept();
    });

    reply = u"事務主幹"_s;
    // Row 3 of the title list holds 事務長; the accepted reply replaces it both in memory and in the
    // grid.
    doubleClickCell(sheet, 3, 1);
    EXPECT_EQ(title, u"ﾕｰｻﾞｰ登録"_s);
    EXPECT_EQ(prompt, u"職名を登録して下さい"_s);
    EXPECT_EQ(shown, u"事務長"_s);
    EXPECT_EQ(ctx.settings.ShokumeiList[3], u"事務主幹"_s);
    EXPECT_EQ(sheet->textMatrix(3, 1), u"事務主幹"_s);

    // Enter on the name column opens it too; cancel and empty answers change nothing.
    reply = QString();
    clickCell(sheet, 4, 1);
    // Return on the name column opens the same input box; reply is null here, so the box is
    // cancelled.
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(shown, u"教諭"_s);
    reply = u""_s;
    // This time an empty answer is accepted, and the entry is still left unchanged.
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(ctx.settings.ShokumeiList[4], u"教諭"_s);

    // Delete empties the current row's entry.
    clickCell(sheet, 5, 1);
    QTest::keyClick(sheet, Qt::Key_Delete);
    EXPECT_EQ(ctx.settings.ShokumeiList[5], QString());
    EXPECT_EQ(sheet->textMatrix(5, 1), QString());

    // An exam name that cannot name the exam's file is refused with a message.
    screen->listChoice()->setCurrentIndex(3);
    EXPECT_EQ(sheet->rows(), 11);
    // The slash cannot appear in a file name, so the entry is refused with a message and keeps its
    // old name.
    reply = u"前期/中間"_s;
    doubleClickCell(sheet, 1, 1);
    EXPECT_EQ(prompt, u"考査名を登録して下さい"_s);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(u"ファイル名"_s)) << answerer.texts()[0].toStdString();
    EXPECT_EQ(ctx.settings.KousaName[1], u"１学期中間考査"_s);
    EXPECT_EQ(sheet->textMatrix(1, 1), u"１学期中間考査"_s);

    // Index 4 is the room list with 40 entries, so 41 rows.
    screen->listChoice()->setCurrentIndex(4);
    EXPECT_EQ(sheet->rows(), 41);
    reply = u"化学室"_s;
    // Row 40 may lie below the visible area, so it is scrolled into view before its centre is
    // clicked.
    sheet->showCell(40, 1);
    doubleClickCell(sheet, 40, 1);
    EXPECT_EQ(ctx.settings.RoomName[40], u"化学室"_s);
}

TEST_F(DrvSetScreen, SubjectCountAndColoursChangeInMemory)
{
    open();
    showTab(1);
    SheetGrid *sheet = screen->listGrid();
    screen->listChoice()->setCurrentIndex(1);
    // Index 4 means 5 subjects, so the grid shrinks to a header and 5 rows.
    screen->subjectCountBox()->setCurrentIndex(4);
    EXPECT_EQ(ctx.settings.KyoukaCount, 5);
    EXPECT_EQ(sheet->rows(), 6);

    test::ModalAnswerer answerer;
    QColor start;
    QColor pick(0, 0, 255);
    // The handler records the dialog's starting colour, then accepts pick, or cancels when pick is
    // invalid.
    answerer.setDialogHandler([&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        start = dialog->currentColor();
        if (!pick.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(pick);
        dialog->accept();
    });
    doubleClickCell(sheet, 2, 2);
    EXPECT_EQ(start, QColor(Qt::white));              // the cell's colour: none yet
    // Blue QColor(0, 0, 255) is stored as 0xFF0000, with blue in the high byte.
    EXPECT_EQ(ctx.settings.KyoukaColor[2], 0xFF0000); // blue in the high byte
    EXPECT_EQ(sheet->cellBackColor(2, 1), pick);
    EXPECT_EQ(sheet->cellBackColor(2, 2), pick);
    // Light text is chosen on a dark background.
    EXPECT_EQ(sheet->cellForeColor(2, 1), QColor(Qt::white)); // readable on dark blue

    pick = QColor();
    doubleClickCell(sheet, 2, 2);
    // The dialog opens on the colour picked before.
    EXPECT_EQ(start, QColor(0, 0, 255));
    EXPECT_EQ(ctx.settings.KyoukaColor[2], 0xFF0000); // cancelled: unchanged
}

TEST_F(DrvSetScreen, EnrolmentAndGradeColoursWaitForUpdate)
{
    open();
    test::ModalAnswerer answerer;
    QColor start;
    answerer.setDialogHandler([&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        start = dialog->currentColor();
        dialog->setCurrentColor(QColor(0, 128, 255));
        dialog->accept();
    });
    // A click on the grade 1 swatch opens the colour dialog.
    QTest::mouseClick(screen->gradeSwatch(1), Qt::LeftButton);
    // Stored 0x808000 gives blue 0x80, green 0x80, red 0, which is QColor(0, 128, 128).
    EXPECT_EQ(start, QColor(0, 128, 128)); // 0x808000
    EXPECT_EQ(screen->gradeSwatch(1)->palette().color(QPalette::Window), QColor(0, 128, 255));
    // The swatch shows the new colour, but memory keeps the old one until the update.
    EXPECT_EQ(ctx.settings.GradeColor[1], 0x808000);

    showTab(3);
    SheetGrid *enrol = screen->enrolGrid();
    enrol->setFocus();
    clickCell(enrol, 1, 1);
    // Letters are ignored, so the keys 3, x and 5 leave "35".
    for (const char key : {'3', 'x', '5'})
        QTest::keyClick(enrol, key);
    EXPECT_EQ(enrol->textMatrix(1, 1), u"35"_s);
    QTest::keyClick(enrol, Qt::Key_Return);
    EXPECT_EQ(enrol->row(), 2);
    // A hyphen is accepted, so ranges such as "20-19" can be typed.
    for (const char key : {'2', '0', '-', '1', '9'})
        QTest::keyClick(enrol, key);
    EXPECT_EQ(enrol->textMatrix(2, 1), u"20-19"_s);
    clickCell(enrol, 1, 1);
    QTest::keyClick(enrol, '4'); // the first key after entering replaces
    QTest::keyClick(enrol, '0');
    EXPECT_EQ(enrol->textMatrix(1, 1), u"40"_s);
    clickCell(enrol, 3, 2);
    // Delete empties the cell even after a digit has been typed into it.
    QTest::keyClick(enrol, '9');
    QTest::keyClick(enrol, Qt::Key_Delete);
    EXPECT_EQ(enrol->textMatrix(3, 2), QString());
    // Enrolment edits wait for the update, so memory still holds no entry here.
    EXPECT_EQ(ctx.settings.ClassEnrol[1][1], QString());

    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    // No dialog opened, because every value was acceptable.
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(ctx.settings.ClassEnrol[1][1], u"40"_s);
    EXPECT_EQ(ctx.settings.ClassEnrol[2][1], u"20-19"_s);
    EXPECT_EQ(ctx.settings.GradeColor[1], 0xFF8000);
    const QStringList lines = settingsLines();
    EXPECT_TRUE(lines.contains(u"1年 1=40"_s));
    EXPECT_TRUE(lines.contains(u"1年 2=20-19"_s));
    // The new colour QColor(0, 128, 255) is stored as 0xFF8000, which the file writes in decimal
    // as 16744448.
    EXPECT_TRUE(lines.contains(u"学年色 1= 16744448"_s));
}

TEST_F(DrvSetScreen, SchoolBoxesMoveWithEnterAndArrowsAndEscLeaves)
{
    open();
    QLineEdit *first = screen->schoolBox(0);
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    // The focused box is marked with a yellow background, and the others go back to white.
    EXPECT_EQ(first->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(screen->schoolBox(1)->hasFocus());
    EXPECT_EQ(first->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(screen->schoolBox(1)->palette().color(QPalette::Base), QColor(Qt::yellow));
    QTest::keyClick(screen->schoolBox(1), Qt::Key_Down);
    EXPECT_TRUE(screen->schoolBox(2)->hasFocus());
    QTest::keyClick(screen->schoolBox(2), Qt::Key_Up);
    QTest::keyClick(screen->schoolBox(1), Qt::Key_Up);
    // Up from the first box wraps round to the last, box 5.
    QTest::keyClick(first, Qt::Key_Up); // before the first: the last
    EXPECT_TRUE(screen->schoolBox(5)->hasFocus());
    QTest::keyClick(screen->schoolBox(5), Qt::Key_Return); // after the last: the first
    EXPECT_TRUE(first->hasFocus());

    const QString before = ctx.settings.SchoolName;
    first->setText(u"東高校"_s);
    // Esc closes like the close button: the typed name is dropped and no file is written.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(ctx.settings.SchoolName, before);
    EXPECT_TRUE(settingsLines().isEmpty());
}

TEST_F(DrvSetScreen, ATextTheFileCannotKeepIsRefusedAndTheScreenKeepsIt)
{
    open();
    const QString before = ctx.settings.SchoolName;
    // The emoji cannot be kept in the settings file, so the whole update is refused.
    screen->schoolBox(0)->setText(u"東高校😀"_s);
    screen->adminPassBox()->setText(u"NewOne"_s);
    screen->adminPassAgainBox()->setText(u"NewOne"_s);
    test::ModalAnswerer answerer;
    QSignalSpy stored(screen.get(), &frmDrvSet::settingsStored);
    QTest::mouseClick(screen->updateButton(), Qt::LeftButton);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(u"学校名"_s));
    EXPECT_TRUE(answerer.texts()[0].contains(u"保存できない文字"_s));
    EXPECT_EQ(stored.count(), 0);
    EXPECT_EQ(ctx.settings.SchoolName, before);
    // The matching administrator password is not stored either, because the refusal stops the
    // entire save.
    EXPECT_FALSE(passwordMatches(ctx.AdminPass, u"NewOne"_s));
    EXPECT_TRUE(settingsLines().isEmpty());
    // Both boxes keep what was typed, so the user can correct the name and try again.
    EXPECT_EQ(screen->schoolBox(0)->text(), u"東高校😀"_s);
    EXPECT_EQ(screen->adminPassBox()->text(), u"NewOne"_s);
}
