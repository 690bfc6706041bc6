/*
 * Drives the login dialog, the data protection switch and the main menu through simulated keys and
 * clicks. Each test gets a fresh AppContext whose program folder is a temporary directory.
 * Passwords come from the defaults, or from files written with PassWrite and IniWrite before the
 * dialog is built. The dialog reports success through loggedIn and giving up through abandoned,
 * and QSignalSpy counts both. ModalAnswerer answers message boxes and modal dialogs, recording
 * their texts and titles or running a handler. Menu tests call loadData before reading button
 * states, and which work areas are enabled depends on what ScreenLinks provides.
 */
#include "app/screens/ABOUT.h"
#include "app/screens/frmDrvSet.h"
#include "app/screens/frmStart.h"
#include "core/AppContext.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "support/gui/ModalAnswerer.h"
#include "ui/screens/ButtonKeys.h"
#include "ui/screens/DataProtection.h"
#include "ui/screens/frmLogin.h"
#include "ui/screens/ScreenLinks.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "data/DataLock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSysInfo>

#include "support/LockHolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Each test gets its own fixture, so files written in one test's folder never reach another test.
// ScreenLinks is a single instance, though, so tests withdraw what they provide.
class LoginScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test if no temporary directory could be made, rather than running against an
        // unusable path.
        ASSERT_TRUE(dir.isValid());
        // ProgDir is kept with a trailing slash, the same form the data folder tests assign by
        // hand.
        ctx.ProgDir = withTrailingSlash(dir.path());
    }

    // Clears first, so a retry holds only the new text instead of appending it to the last
    // attempt. keyClicks sends real key events, so the box's own key handling runs.
    void type(QLineEdit *box, const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }

    QTemporaryDir dir;
    AppContext ctx;
};

} // namespace

TEST_F(LoginScreens, FreshInstallationAcceptsTheDefaultPasswords)
{
    ABOUT login(ctx);
    // The role list starts on the general user, so typing that role's password alone is enough.
    EXPECT_EQ(login.roleList()->currentText(), u"一般ユーザー"_s);
    QSignalSpy ok(&login, &ABOUT::loggedIn);
    type(login.passwordBox(), u"507"_s);
    // Return in the password box submits just as the OK button does.
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    // AdminMode 0 marks the general user, who cannot edit.
    EXPECT_EQ(ctx.AdminMode, 0);
    EXPECT_FALSE(ctx.editEnabled());

    ABOUT admin(ctx);
    QSignalSpy adminOk(&admin, &ABOUT::loggedIn);
    // Index 0 is the administrator; the keyboard test reaches it with one Up from the general
    // user.
    admin.roleList()->setCurrentIndex(0);
    type(admin.passwordBox(), u"47093"_s);
    QTest::mouseClick(admin.okButton(), Qt::LeftButton);
    EXPECT_EQ(adminOk.count(), 1);
    // An administrator login sets both AdminMode and EditEnabled to -1.
    EXPECT_EQ(ctx.AdminMode, -1);
    EXPECT_EQ(ctx.EditEnabled(), -1);
}

TEST_F(LoginScreens, ThirdWrongPasswordEndsAndEmptyCounts)
{
    // Answers each wrong-password message so its modal loop returns; failing three times produces
    // three messages.
    test::ModalAnswerer answerer;
    ABOUT login(ctx);
    QSignalSpy ended(&login, &ABOUT::abandoned);
    QSignalSpy ok(&login, &ABOUT::loggedIn);
    login.roleList()->setCurrentIndex(0);
    type(login.passwordBox(), u"507"_s); // the general user's password for the administrator
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    EXPECT_EQ(login.failedAttempts(), 1);
    // After a failure the wrong text stays in the box, selected, so the next typing replaces it.
    EXPECT_EQ(login.passwordBox()->selectedText(), u"507"_s);
    login.passwordBox()->clear();
    // An empty password counts as a failed attempt rather than being ignored.
    QTest::keyClick(login.passwordBox(), Qt::Key_Return); // empty
    EXPECT_EQ(login.failedAttempts(), 2);
    EXPECT_EQ(ended.count(), 0);
    type(login.passwordBox(), u"47094"_s);
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    // The third failure emits abandoned instead of allowing a fourth try.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(ok.count(), 0);
    ASSERT_EQ(answerer.count(), 3);
    EXPECT_EQ(answerer.texts()[0], u"ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !"_s);
    EXPECT_EQ(answerer.titles()[0], u"ﾛｸﾞｵﾝ"_s);
}

TEST_F(LoginScreens, ChangingTheRoleByKeyboardStartsAnEmptyPassword)
{
    test::ModalAnswerer answerer;
    ABOUT login(ctx);
    QSignalSpy ok(&login, &ABOUT::loggedIn);
    type(login.passwordBox(), u"47093"_s); // the administrator's password as a general user
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    // Needs a failure first, so that the box still holds text when the role changes.
    ASSERT_EQ(login.failedAttempts(), 1);
    QTest::keyClick(login.roleList(), Qt::Key_Up); // 一般ユーザー -> 管理者
    ASSERT_EQ(login.roleList()->currentIndex(), 0);
    // Changing the role by keyboard empties the password box.
    EXPECT_TRUE(login.passwordBox()->text().isEmpty());
    // Typed without the helper's clear, this proves the box really was empty.
    QTest::keyClicks(login.passwordBox(), u"47093"_s);
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(ctx.AdminMode, -1);
}

// Enter on a focused button pushes it: OK logs in, キャンセル gives up.
TEST_F(LoginScreens, EnterOnTheFocusedButtonPushesIt)
{
    // Shown and exposed so that focus exists and Tab actually moves it between widgets.
    ABOUT login(ctx);
    QSignalSpy ok(&login, &ABOUT::loggedIn);
    QSignalSpy ended(&login, &ABOUT::abandoned);
    login.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    type(login.passwordBox(), u"507"_s);
    // Tab from the password box must land on OK before Return is pressed there.
    QTest::keyClick(login.passwordBox(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), login.okButton());
    QTest::keyClick(login.okButton(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);

    ABOUT second(ctx);
    QSignalSpy secondEnded(&second, &ABOUT::abandoned);
    auto *cancel = second.findChild<QPushButton *>(u"Command2"_s);
    ASSERT_TRUE(cancel);
    cancel->setFocus();
    // Keypad Enter is a different key from Return; both must push the focused button.
    QTest::keyClick(cancel, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(secondEnded.count(), 1);
    // The first dialog's abandoned count stays zero, so the cancel acted only on the second
    // dialog.
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(LoginScreens, PasswordsFromTheFilesAreExactAndCaseSensitive)
{
    // The administrator password goes through PassWrite. The general password lives in the
    // settings, which are read, changed and written back so the other settings keep their values.
    ASSERT_TRUE(PassWrite(ctx.ProgDir, u"Admin9"_s));
    SystemSettings s;
    IniRead(s, ctx.ProgDir);
    s.UserPass = u"Gen"_s;
    ASSERT_TRUE(IniWrite(s, ctx.ProgDir));

    test::ModalAnswerer answerer;
    ABOUT login(ctx);
    QSignalSpy ok(&login, &ABOUT::loggedIn);
    // Differs from the stored password only in case, so it must fail.
    type(login.passwordBox(), u"gen"_s);
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 0);
    type(login.passwordBox(), u"Gen"_s);
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 1);
}

TEST_F(LoginScreens, UnlockingInOneScreenUnlocksAll)
{
    // Loads the settings the unlock dialog checks passwords against.
    ctx.loadSettings();
    test::ModalAnswerer answerer;
    // Runs when the unlock dialog opens. On an empty box it first submits a wrong password, which
    // leaves the dialog open after its message. It then submits the administrator password.
    answerer.setDialogHandler([](QWidget *w) {
        auto *dialog = qobject_cast<frmLogin *>(w);
        ASSERT_NE(dialog, nullptr);
        if (dialog->passwordBox()->text().isEmpty()) {
            dialog->passwordBox()->setText(u"wrong"_s);
            dialog->okButton()->click(); // stays open after the message
            dialog->passwordBox()->setText(u"47093"_s);
        }
        dialog->okButton()->click();
    });
    QWidget screenA;
    QWidget screenB;
    QMenu fileA(&screenA);
    QMenu fileB(&screenB);
    // Two switches sharing one context stand for two open screens; the unlocked state lives in the
    // context.
    DataProtection switchA(ctx, &fileA, &screenA);
    DataProtection switchB(ctx, &fileB, &screenB);
    // Counts every change of the edit state, whichever screen caused it.
    QSignalSpy changed(&ctx, &AppContext::editEnabledChanged);

    // aboutToShow makes a switch refresh its action text from the context, as opening that
    // screen's menu would.
    emit fileB.aboutToShow();
    EXPECT_EQ(switchB.action()->text(), u"データ保護の解除"_s);
    switchA.action()->trigger();
    EXPECT_TRUE(ctx.editEnabled());
    // DlgOk 1 records that the unlock dialog was accepted.
    EXPECT_EQ(ctx.DlgOk, 1);
    EXPECT_EQ(answerer.texts().value(0),
              u"ﾊﾟｽﾜｰﾄﾞが正しくありません。もう一度入力してください !"_s);
    EXPECT_EQ(answerer.titles().value(0), u"データ保護の解除"_s);
    emit fileB.aboutToShow();
    // Screen B's text follows the unlock made from screen A once its menu is shown again.
    EXPECT_EQ(switchB.action()->text(), u"データ保護"_s);
    switchB.action()->trigger(); // protect again, from the other screen
    EXPECT_FALSE(ctx.editEnabled());
    // Two changes: the unlock from A and the protect from B; the wrong password adds none.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(LoginScreens, MainMenuButtonsFollowRoleAndStaff)
{
    ctx.loadSettings();
    ctx.AdminMode = 0;
    // Only the special store is left without a provider, so its button shows the unavailable tip.
    ScreenLinks::instance().provide(ScreenId::Board, [](QWidget *, const ScreenRequest &) {});
    ScreenLinks::instance().withdraw(ScreenId::SpecialStore);
    frmStart menu(ctx);
    // loadData on the empty folder creates the data files, Master.Dat among them, and sets the
    // buttons.
    ASSERT_TRUE(menu.loadData());
    // A work area that nothing provides says so instead of its usual tool tip.
    EXPECT_FALSE(menu.button(u"tokuhen"_s)->isEnabled());
    EXPECT_EQ(menu.button(u"tokuhen"_s)->toolTip(), u"この機能はまだ使用できません。"_s);
    ScreenLinks::instance().withdraw(ScreenId::Board);
    EXPECT_EQ(menu.tabs()->tabText(0), u"カレンダー"_s);
    EXPECT_EQ(menu.tabs()->tabText(1), u"バージョン"_s);
    EXPECT_EQ(menu.button(u"master"_s)->text(), u"職員マスター"_s);
    EXPECT_EQ(menu.button(u"jikan"_s)->toolTip(), u"時間割の作成"_s);
    // The settings screen stays disabled for the general user.
    EXPECT_FALSE(menu.button(u"code"_s)->isEnabled());
    EXPECT_FALSE(menu.button(u"jikan"_s)->isEnabled()); // no staff yet
    EXPECT_FALSE(menu.button(u"tokuhen"_s)->isEnabled());
    EXPECT_TRUE(menu.button(u"end"_s)->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"Master.Dat"_s)));
    // The calendar tab shows this year, kept in the data folder.
    EXPECT_EQ(menu.tabs()->widget(0)->objectName(), u"CalendarPanel"_s);
    EXPECT_TRUE(
        QFileInfo::exists(dir.filePath(QString::number(QDate::currentDate().year()) + u".dat"_s)));
    // Print settings hold these values after loading in an empty folder.
    EXPECT_EQ(ctx.print.PaperSize, 9);
    EXPECT_EQ(ctx.print.TitleFont, u"ＭＳ ゴシック"_s);
}

TEST_F(LoginScreens, AdministratorOpensTheSettingsScreenOnce)
{
    ctx.loadSettings();
    ctx.AdminMode = -1;
    frmStart menu(ctx);
    ASSERT_TRUE(menu.loadData());
    ASSERT_TRUE(menu.button(u"code"_s)->isEnabled());
    // A second trigger must not open a second settings window; findChildren counts the children.
    menu.button(u"code"_s)->trigger();
    menu.button(u"code"_s)->trigger();
    const auto screens = menu.findChildren<frmDrvSet *>();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_TRUE(screens[0]->isVisible());
    screens[0]->close();
}

TEST_F(LoginScreens, StaffEditorClosingRecountsTheStaff)
{
    ctx.loadSettings();
    ctx.AdminMode = -1;
    // Administrator with editing enabled, so the staff master button is active.
    ctx.setEditEnabled(true);
    frmStart menu(ctx);
    ASSERT_TRUE(menu.loadData());
    ASSERT_TRUE(menu.button(u"master"_s)->isEnabled());
    EXPECT_FALSE(menu.button(u"jikan"_s)->isEnabled());
    test::ModalAnswerer answerer;
    // Stands in for the modal staff editor: it writes through the store, then rejects the dialog,
    // so the recount must happen on closing whether or not the editor was accepted.
    answerer.setDialogHandler([this](QWidget *w) {
        // Stands in for a user who types the first staff member and saves.
        MasterRec first = ctx.store.master(1);
        first.id = 1;
        first.name = u"山田　一郎"_s;
        first.subjectCode = 4;
        ctx.store.writeMaster(1, first);
        qobject_cast<QDialog *>(w)->reject();
    });
    menu.button(u"master"_s)->trigger();
    // StaffCount is recounted after the editor closes, even though it was rejected.
    EXPECT_EQ(ctx.store.index().StaffCount, 1);
    EXPECT_FALSE(menu.button(u"jikan"_s)->isEnabled()); // the board itself does not exist yet
}

TEST_F(LoginScreens, UnusableDataFolderEverywhereIsReportedNotRetried)
{
    ctx.loadSettings();
    // Neither the program folder nor the data folder exists, so no fallback folder is left.
    ctx.ProgDir = dir.filePath(u"gone/"_s);
    ctx.settings.DataDir = dir.filePath(u"missing/"_s);
    test::ModalAnswerer answerer;
    frmStart menu(ctx);
    // Fails with a single message instead of retrying.
    EXPECT_FALSE(menu.loadData());
    EXPECT_EQ(answerer.count(), 1);
}

// A data folder that cannot be used: the menu says at start which folder it uses instead,
// and keeps saying so in the status bar. Another program writing there: read only, said too.
TEST_F(LoginScreens, MainMenuSaysWhenItUsesTheProgramFolderOrReadsOnly)
{
    ctx.loadSettings();
    // WriteOrRead lets the store open read-only when another writer holds the data, the case in
    // the second half.
    ctx.dataAccess = Store::Access::WriteOrRead;
    // A missing data folder makes the menu fall back to the program folder.
    ctx.settings.DataDir = dir.filePath(u"missing/"_s);
    {
        test::ModalAnswerer answerer;
        frmStart menu(ctx);
        ASSERT_TRUE(menu.loadData());
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains(u"プログラムフォルダ"_s));
        auto *state = menu.findChild<QLabel *>(u"StatusBar1.DataState"_s);
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->text().contains(u"プログラムフォルダ"_s));
        menu.resize(560, 440);
        // Screenshots are saved only when SORANOWA_SHOTS names a folder.
        if (qEnvironmentVariableIsSet("SORANOWA_SHOTS"))
            menu.grab().save(qEnvironmentVariable("SORANOWA_SHOTS") + u"/fallback.png"_s);
    }
    // Closes the files opened in the first half before the same folder is used as the data folder.
    ctx.store.closeAll();

    // Holds the data lock in the folder as another program writing there would.
    test::LockHolder otherWriter(dir.path());
    ASSERT_TRUE(otherWriter.held());
    ctx.settings.DataDir = withTrailingSlash(dir.path());
    test::ModalAnswerer answerer;
    frmStart menu(ctx);
    ASSERT_TRUE(menu.loadData());
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(u"読み取り専用"_s));
    // The message names the lock holder's user, as written by LockHolder.
    EXPECT_TRUE(answerer.texts()[0].contains(u"suzuki"_s));
    EXPECT_TRUE(ctx.store.isReadOnly());
    EXPECT_TRUE(
        menu.findChild<QLabel *>(u"StatusBar1.DataState"_s)->text().contains(u"読み取り専用"_s));
    if (qEnvironmentVariableIsSet("SORANOWA_SHOTS"))
        menu.grab().save(qEnvironmentVariable("SORANOWA_SHOTS") + u"/readonly.png"_s);
}

// The main menu without a mouse: Tab walks the buttons in order, each caption shows its
// Alt key, Alt + the key and Enter on a focused button open the work area.
TEST_F(LoginScreens, MainMenuIsWorkedByKeyboardAlone)
{
    // Installed on the application before any window, so Enter on a focused tool button pushes it.
    installButtonKeys(*qApp);
    ctx.loadSettings();
    ctx.AdminMode = -1;
    int boards = 0;
    int stores = 0;
    // Counters record each time the board or the special store is opened.
    ScreenLinks::instance().provide(ScreenId::Board,
                                    [&boards](QWidget *, const ScreenRequest &) { ++boards; });
    ScreenLinks::instance().provide(ScreenId::SpecialStore,
                                    [&stores](QWidget *, const ScreenRequest &) { ++stores; });
    frmStart menu(ctx);
    ASSERT_TRUE(menu.loadData());
    MasterRec first = ctx.store.master(1);
    first.id = 1;
    first.name = u"山田　一郎"_s;
    // A first staff member is needed, since the timetable button stays disabled without staff.
    ctx.store.writeMaster(1, first);
    // Recounts the staff before refreshButtons reads the count.
    ctx.store.MasterCount();
    menu.refreshButtons();
    menu.show();
    // The window must be active for focus and Tab to work.
    QApplication::setActiveWindow(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));

    // Listed in the order Tab must visit the buttons.
    const QStringList keys{u"code"_s,  u"master"_s,  u"jikan"_s,   u"tokuhen"_s, u"kantoku"_s,
                           u"daily"_s, u"history"_s, u"publish"_s, u"end"_s};
    const QStringList captions{u"環境設定(&C)"_s,   u"職員マスター(&M)"_s, u"時間割(&J)"_s,
                               u"特編時間割(&T)"_s, u"考査監督(&K)"_s,     u"日課変更(&D)"_s,
                               u"変更履歴(&H)"_s,   u"Web公開(&W)"_s,      u"終了(&X)"_s};
    QWidget *buttonWidget =
        menu.findChild<QToolBar *>(u"Toolbar1"_s)->widgetForAction(menu.button(keys[0]));
    ASSERT_TRUE(buttonWidget);
    buttonWidget->setFocus();
    // Checks the focused button's action and caption, then tabs on; there is no Tab after the last
    // button.
    for (int i = 0; i < keys.size(); ++i) {
        auto *focused = qobject_cast<QToolButton *>(QApplication::focusWidget());
        ASSERT_TRUE(focused) << "Tab " << i;
        EXPECT_EQ(focused->defaultAction(), menu.button(keys[i]));
        EXPECT_EQ(focused->text(), captions[i]);
        if (i + 1 < keys.size())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The caption's letter is the button's Alt key (pressing it is seen under Xvfb: the
    // offscreen platform delivers no mnemonics).
    auto *jikan = qobject_cast<QToolButton *>(
        menu.findChild<QToolBar *>(u"Toolbar1"_s)->widgetForAction(menu.button(u"jikan"_s)));
    ASSERT_TRUE(jikan);
    // The caption 時間割(&J) gives the mnemonic Alt+J.
    EXPECT_EQ(QKeySequence::mnemonic(jikan->text()), QKeySequence(Qt::ALT | Qt::Key_J));
    jikan->setFocus();
    // Keypad Enter on the focused timetable button opens the board once.
    QTest::keyClick(jikan, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(boards, 1);
    menu.findChild<QToolBar *>(u"Toolbar1"_s)
        ->widgetForAction(menu.button(u"tokuhen"_s))
        ->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(stores, 1);
    // Withdrawn so that later tests see no providers.
    ScreenLinks::instance().withdraw(ScreenId::Board);
    ScreenLinks::instance().withdraw(ScreenId::SpecialStore);
}
