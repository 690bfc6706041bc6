/*
 * Tests the settings-form functions: the code lists and what they accept, the class and subject
 * counts, Windows colour values, the keys the grid cells take, and storing the form. The
 * StoreSettings fixture gives each test a fresh temporary program folder with settings loaded and
 * data files open. Those tests check the settings file in code page 932, the hashed password file,
 * memory after a store, refusals that leave everything untouched, failed writes, data-folder
 * changes with their fallback, corrections of absurd values, and the school year.
 */
#include "app/SettingsForm.h"
#include "core/AppContext.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Reading from a folder that does not exist leaves every field at its default, without touching a
// file.
SystemSettings defaults()
{
    SystemSettings s;
    IniRead(s, u"/nonexistent-settings-folder/"_s);
    return s;
}

} // namespace

// For each list: caption, prompt (caption plus a fixed ending), row count, one known entry, and
// whether it has colours. The subject list's rows follow KyoukaCount, here 5. Row 0 and row rows+1
// can be neither read nor written: for rooms, row 41.
TEST(CodeLists, CaptionsRowsAndEntries)
{
    SystemSettings s = defaults();
    s.KyoukaCount = 5;
    struct Case
    {
        CodeList list;
        QString caption;
        int rows;
        int n;
        QString entry;
    };
    const Case cases[] = {
        {CodeList::Shokumei, u"職名"_s, 20, 8, u"時間講師"_s},
        {CodeList::Kyouka, u"教科名"_s, 5, 4, u"数学"_s},
        {CodeList::Bunshou, u"分掌名"_s, 20, 11, u"情報処理"_s},
        {CodeList::Kousa, u"考査名"_s, 10, 5, u"学年末考査"_s},
        {CodeList::Room, u"教室名(HR以外)"_s, 40, 2, u"美術"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(codeListCaption(c.list), c.caption);
        EXPECT_EQ(codeListPrompt(c.list), c.caption + u"を登録して下さい"_s);
        EXPECT_EQ(codeListRows(s, c.list), c.rows);
        EXPECT_EQ(codeListEntry(s, c.list, c.n), c.entry);
        EXPECT_EQ(codeListHasColor(c.list), c.list == CodeList::Kyouka);
        // Beyond the rows shown nothing is read or written.
        EXPECT_EQ(codeListEntry(s, c.list, c.rows + 1), QString());
        EXPECT_FALSE(setCodeListEntry(s, c.list, c.rows + 1, u"x"_s));
        EXPECT_FALSE(setCodeListEntry(s, c.list, 0, u"x"_s));
    }
    // The tenth subject area is out of view with five in use, and stays untouched.
    s.KyoukaList[10] = u"情報"_s;
    // Row 10 lies beyond KyoukaCount 5, so even clearing it is refused.
    EXPECT_FALSE(setCodeListEntry(s, CodeList::Kyouka, 10, QString()));
    EXPECT_EQ(s.KyoukaList[10], u"情報"_s);
    // Room names are the special rooms 1..40 of the shared room table.
    ASSERT_TRUE(setCodeListEntry(s, CodeList::Room, 40, u"視聴覚室"_s));
    EXPECT_EQ(s.RoomName[40], u"視聴覚室"_s);
    EXPECT_EQ(roomLabel(s, 40), u"視聴覚室"_s);
}

// Each case starts from defaults. Answers are trimmed; empty or blank answers change nothing and
// are no problem. CR and LF each become a space. 63 'あ' fit, since each is two bytes in code page
// 932, which makes 126. Exam names are refused for separators, drive colons, wildcards, device
// names (with or without an extension) and a trailing dot. A refusal's text starts with the
// caption and 「.
TEST(CodeLists, RegisteringAnAnswerOfTheInputBox)
{
    struct Case
    {
        CodeList list;
        int n;
        QString answer;
        QString stored; // what the entry holds afterwards
        bool refused;
    };
    const QString oldJob = u"事務長"_s;          // 職名 3
    const QString oldExam = u"１学期中間考査"_s; // 考査名 1
    const Case cases[] = {
        {CodeList::Shokumei, 3, u"  主幹教諭 "_s, u"主幹教諭"_s, false},
        {CodeList::Shokumei, 3, QString(), oldJob, false}, // cancel or empty: no change
        {CodeList::Shokumei, 3, u"   "_s, oldJob, false},  // blanks only: no change
        {CodeList::Shokumei, 3, u"教頭\r\n補佐"_s, u"教頭  補佐"_s,
         false}, // no line breaks in the file
        {CodeList::Shokumei, 3, QString(63, u'あ'), QString(63, u'あ'), false},
        {CodeList::Shokumei, 3, QString(64, u'あ'), oldJob, true}, // 128 bytes: would be cut
        {CodeList::Room, 1, u"音楽😀"_s, u"音楽"_s, true},          // no such character in the file
        {CodeList::Kousa, 1, u"第１回模試"_s, u"第１回模試"_s, false},
        {CodeList::Kousa, 1, u"前期/中間"_s, oldExam, true}, // exam names name files
        {CodeList::Kousa, 1, u"..\\考査"_s, oldExam, true},
        {CodeList::Kousa, 1, u"C:考査"_s, oldExam, true},
        {CodeList::Kousa, 1, u"中間?"_s, oldExam, true},
        {CodeList::Kousa, 1, u"con"_s, oldExam, true},
        {CodeList::Kousa, 1, u"LPT1.old"_s, oldExam, true},
        {CodeList::Kousa, 1, u"考査."_s, oldExam, true},
        {CodeList::Shokumei, 21, u"主幹"_s, QString(), false}, // beyond the list: ignored
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        SystemSettings s = defaults();
        const QString problem = registerCodeListEntry(s, c.list, c.n, c.answer);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
        if (c.refused) {
            EXPECT_TRUE(problem.startsWith(codeListCaption(c.list) + u"「"_s));
        }
        EXPECT_EQ(codeListEntry(s, c.list, c.n), c.stored);
    }
    // Names that only look like devices are fine.
    EXPECT_EQ(fileNameProblem(u"CONSOLE"_s), QString());
    EXPECT_EQ(fileNameProblem(u"COM0"_s), QString());
    EXPECT_EQ(fileNameProblem(u"学年末考査"_s), QString());
}

// ClassCount[0] is the total of grades 1..3. 10+8+10 gives 28; after grade 1 becomes 1 and grade 3
// is capped at 12, it is 1+8+12 = 21. Grade 4 is ignored.
TEST(ClassCounts, StayWithinOneToTwelveAndKeepTheTotal)
{
    SystemSettings s = defaults(); // 10 classes in every grade
    setClassCount(s, 2, 8);
    EXPECT_EQ(s.ClassCount[2], 8);
    EXPECT_EQ(s.ClassCount[0], 28);
    setClassCount(s, 1, 0);
    EXPECT_EQ(s.ClassCount[1], 1);
    setClassCount(s, 3, 13);
    EXPECT_EQ(s.ClassCount[3], 12);
    EXPECT_EQ(s.ClassCount[0], 21);
    setClassCount(s, 4, 5); // no such grade
    EXPECT_EQ(s.ClassCount[0], 21);

    // The subject count is clamped to 1..20.
    setKyoukaCount(s, 0);
    EXPECT_EQ(s.KyoukaCount, 1);
    setKyoukaCount(s, 21);
    EXPECT_EQ(s.KyoukaCount, 20);

    const QStringList items = classCountItems();
    ASSERT_EQ(items.size(), 12);
    // The items are right-aligned to two characters.
    EXPECT_EQ(items.first(), u" 1"_s);
    EXPECT_EQ(items[8], u" 9"_s);
    EXPECT_EQ(items.last(), u"12"_s);
}

// A Windows colour is 0x00BBGGRR: 0x123456 is red 0x56, green 0x34 and blue 0x12.
TEST(Colors, WindowsValuesHoldBlueHighAndRedLow)
{
    struct Case
    {
        int32_t win;
        RgbColor rgb;
    };
    const Case cases[] = {
        {0x0000FF, {255, 0, 0}},     {0x00FF00, {0, 255, 0}}, {0xFF0000, {0, 0, 255}},
        {0x808000, {0, 128, 128}},   {0x0000C0, {192, 0, 0}}, {0x123456, {0x56, 0x34, 0x12}},
        {0xFFFFFF, {255, 255, 255}}, {0, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.win);
        EXPECT_EQ(rgbFromWinColor(c.win), c.rgb);
        EXPECT_EQ(winColorFromRgb(c.rgb), c.win);
    }
    // The high byte (system and palette colours) is not part of the colour.
    EXPECT_EQ(rgbFromWinColor(int32_t(0x80000005u)), (RgbColor{5, 0, 0}));
    EXPECT_EQ(rgbFromWinColor(-1), (RgbColor{255, 255, 255}));
    // Components are clamped to 0..255: 300 becomes FF and -4 becomes 00, giving 0x0700FF.
    EXPECT_EQ(winColorFromRgb({300, -4, 7}), 0x0700FF);

    EXPECT_FALSE(winColorIsSet(0));
    EXPECT_TRUE(winColorIsSet(0x000001));
    EXPECT_TRUE(isDarkColor(0));
    EXPECT_TRUE(isDarkColor(0x800000));  // navy
    EXPECT_FALSE(isDarkColor(0x00FFFF)); // yellow
    EXPECT_FALSE(isDarkColor(0xFFFFFF));
}

// Only 0..8 are taken; 9, letters and the full-width digit give nullopt. Backspace and Delete give
// an empty cell, and Enter is left to the grid.
TEST(GridKeys, PeriodCellsTakeOneDigitUpToEight)
{
    struct Case
    {
        char32_t key;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {U'0', u"0"_s},          {U'5', u"5"_s},
        {U'8', u"8"_s},          {U'9', std::nullopt},
        {U'a', std::nullopt},    {U'-', std::nullopt},
        {U'５', std::nullopt},   {kKeyBackspace, QString()},
        {kKeyDelete, QString()}, {kKeyEnter, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(periodCellKey(c.key), c.result);
    }
}

// A fresh cell is replaced by the key, otherwise the key is appended. Delete clears the cell, and
// Backspace gives nullopt. At 127 characters an appended key is refused, but a fresh key still
// replaces.
TEST(GridKeys, EnrolmentCellsBuildDigitsSignsAndPoints)
{
    struct Case
    {
        QString text;
        char32_t key;
        bool fresh;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {u"40"_s, U'3', true, u"3"_s},  // the first key after entering replaces
        {u"3"_s, U'9', false, u"39"_s}, // later keys append
        {u"39"_s, U'.', false, u"39."_s},
        {u"20"_s, U'-', false, u"20-"_s},
        {u"40"_s, U'-', true, u"-"_s},
        {u"40"_s, U'a', true, std::nullopt},
        {u"40"_s, U'9', false, u"409"_s},
        {u"40"_s, kKeyBackspace, false, std::nullopt},
        {u"40"_s, kKeyDelete, false, QString()},
        {u"40"_s, kKeyDelete, true, QString()},
        {QString(127, u'1'), U'2', false, std::nullopt}, // the file keeps 127 bytes
        {QString(127, u'1'), U'2', true, u"2"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " + " + std::to_string(int(c.key)));
        EXPECT_EQ(enrolCellKey(c.text, c.key, c.fresh), c.result);
    }
}

namespace {

// otherDir serves as a second, existing folder for the data-folder tests.
class StoreSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(progDir.isValid());
        ASSERT_TRUE(otherDir.isValid());
        // ProgDir is given with a trailing separator.
        ctx.ProgDir = withTrailingSlash(progDir.path());
        ctx.loadSettings();
        ASSERT_TRUE(ctx.openData());
    }

    QString settingsPath() const { return joinPath(ctx.ProgDir, settingsFileName()); }

    QByteArray settingsBytes() const { return test::fileBytes(settingsPath()); }

    // The file is decoded from code page 932 and split on CRLF.
    QStringList settingsLines() const { return sjis::decode(settingsBytes()).split(u"\r\n"_s); }

    SettingsForm form() const { return settingsFormFrom(ctx.settings); }

    QTemporaryDir progDir;
    QTemporaryDir otherDir;
    AppContext ctx;
};

} // namespace

// Class count and code-list entry are set in memory before the form is made, so the form carries
// them. The school name is stored trimmed, and numbers are written after a space ("2年= 8"). The
// emptied Monday is written as 0 and read back as 6. The grade colour 0x123456 is written in
// decimal as 1193046.
TEST_F(StoreSettings, WritesTheFormAndReadsItBackWithTheLimits)
{
    setClassCount(ctx.settings, 2, 8); // chosen in the list: in memory at once
    ASSERT_TRUE(setCodeListEntry(ctx.settings, CodeList::Shokumei, 11, u"主幹教諭"_s));
    ClassCodeSet(ctx.settings); // as after a timetable board loaded
    SettingsForm f = form();
    f.school[SettingsForm::Name] = u"  東高校 "_s;
    f.school[SettingsForm::Principal] = u"山田 太郎"_s;
    f.periods[1] = QString(); // emptied Monday
    f.periods[2] = u"7"_s;
    f.periods[6] = u"4"_s;
    f.enrol[3][2] = u"35"_s;
    f.enrol[10][3] = u"20-19"_s;
    f.gradeColor[1] = 0x123456;

    const SettingsStoreResult result = storeSettingsForm(ctx, f);
    ASSERT_TRUE(result.stored);
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
    EXPECT_FALSE(result.dataDirChanged);

    // The file, in code page 932.
    const QByteArray bytes = settingsBytes();
    EXPECT_TRUE(bytes.contains(sjis::encode(u"学校名=東高校\r\n"_s)));
    const QStringList lines = settingsLines();
    for (const QString &line :
         {u"学校長=山田 太郎"_s, u"2年= 8"_s, u"1年= 10"_s, u"月= 0"_s, u"火= 7"_s, u"土= 4"_s,
          u"2年 3=35"_s, u"3年 10=20-19"_s, u"学年色 1= 1193046"_s, u"職名 11=主幹教諭"_s})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();

    // Memory, as read back: Monday left at 0 comes back as 6.
    const SystemSettings &s = ctx.settings;
    EXPECT_EQ(s.SchoolName, u"東高校"_s);
    EXPECT_EQ(s.PeriodCount[1], 6);
    EXPECT_EQ(s.PeriodCount[2], 7);
    EXPECT_EQ(s.PeriodCount[6], 4);
    EXPECT_EQ(s.ClassCount[2], 8);
    EXPECT_EQ(s.ClassCount[0], 28);
    EXPECT_EQ(s.ClassEnrol[3][2], u"35"_s);
    EXPECT_EQ(s.GradeColor[1], 0x123456);
    EXPECT_EQ(s.KyoukaList[0], u"教務部"_s);
    EXPECT_EQ(s.RoomName[103], u"1-3"_s); // class labels outlive the re-read
}

// Before any change the general password still matches its stored default. The password file holds
// one Argon2 hash line ending in CRLF, and the plain text appears nowhere. AdminPass in memory is
// replaced by the hash at once.
TEST_F(StoreSettings, NewPasswordsAreHashedAndEmptyBoxesKeepTheStoredOnes)
{
    SettingsForm f = form();
    EXPECT_TRUE(f.newAdminPass.isEmpty());
    EXPECT_TRUE(f.newUserPass.isEmpty());
    f.newAdminPass = f.confirmAdminPass = u"Kyomu2024"_s;
    const SettingsStoreResult stored = storeSettingsForm(ctx, f);
    ASSERT_TRUE(stored.stored);
    EXPECT_EQ(stored.status, u"設定を保存しました。 管理者ﾊﾟｽﾜｰﾄﾞを変更しました。"_s);

    const QByteArray line = test::fileBytes(joinPath(ctx.ProgDir, passwordFileName()));
    EXPECT_TRUE(line.startsWith("$argon2")) << line.constData();
    EXPECT_TRUE(line.endsWith("\r\n"));
    EXPECT_FALSE(line.contains("Kyomu2024"));
    EXPECT_TRUE(passwordMatches(PassRead(ctx.ProgDir), u"Kyomu2024"_s));
    EXPECT_FALSE(passwordMatches(PassRead(ctx.ProgDir), u"47093"_s));
    // At once for the data-protection dialog, never kept in the clear.
    EXPECT_TRUE(isPasswordHash(ctx.AdminPass));
    EXPECT_TRUE(passwordMatches(ctx.AdminPass, u"Kyomu2024"_s));
    EXPECT_TRUE(passwordMatches(ctx.settings.UserPass, u"507"_s));

    // Empty boxes: the administrator password stays, the general user's changes.
    f = form();
    f.newUserPass = f.confirmUserPass = u"gen"_s;
    ASSERT_TRUE(storeSettingsForm(ctx, f).stored);
    EXPECT_TRUE(passwordMatches(PassRead(ctx.ProgDir), u"Kyomu2024"_s));
    SystemSettings reread;
    IniRead(reread, ctx.ProgDir);
    EXPECT_TRUE(passwordMatches(reread.UserPass, u"gen"_s));
    EXPECT_FALSE(passwordMatches(reread.UserPass, u"507"_s));
    EXPECT_FALSE(settingsLines().contains(u"password=gen"_s));
}

// Each case also changes Monday and the administrator password, so a refusal must drop those too.
// Exactly one error is given, neither file is created, and memory keeps its values. The 64 '町'
// make 128 bytes. A typed repetition without a new password is refused as well.
TEST_F(StoreSettings, AFormWithATextTheFileCannotKeepIsRefusedWhole)
{
    const SystemSettings before = ctx.settings;
    struct Case
    {
        const char *what;
        std::function<void(SettingsForm &)> edit;
    };
    const Case cases[] = {
        {"emoji in the school name",
         [](SettingsForm &f) { f.school[SettingsForm::Name] = u"東高校😀"_s; }},
        {"long address",
         [](SettingsForm &f) { f.school[SettingsForm::Address] = QString(64, u'町'); }},
        {"missing folder", [](SettingsForm &f) { f.dataDir = u"/nonexistent/data"_s; }},
        {"relative folder", [](SettingsForm &f) { f.dataDir = u"data"_s; }},
        {"administrator password mistyped once",
         [](SettingsForm &f) { f.confirmAdminPass = u"chnaged"_s; }},
        {"administrator password not repeated",
         [](SettingsForm &f) { f.confirmAdminPass.clear(); }},
        {"general password mistyped once",
         [](SettingsForm &f) {
             f.newUserPass = u"gen"_s;
             f.confirmUserPass = u"gne"_s;
         }},
        {"only the repetition typed", [](SettingsForm &f) { f.confirmUserPass = u"gen"_s; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SettingsForm f = form();
        f.periods[1] = u"3"_s;
        f.newAdminPass = f.confirmAdminPass = u"changed"_s;
        c.edit(f);
        const SettingsStoreResult result = storeSettingsForm(ctx, f);
        EXPECT_FALSE(result.stored);
        ASSERT_EQ(result.errors.size(), 1);
        EXPECT_FALSE(result.errors[0].isEmpty());
        EXPECT_FALSE(QFile::exists(settingsPath()));
        EXPECT_FALSE(QFile::exists(joinPath(ctx.ProgDir, passwordFileName())));
        EXPECT_EQ(ctx.settings.PeriodCount[1], before.PeriodCount[1]);
        EXPECT_EQ(ctx.settings.SchoolName, before.SchoolName);
        EXPECT_EQ(ctx.AdminPass, u"47093"_s);
    }
}

// An untouched form has no problem. The administrator mismatch is named first; once that matches,
// the general one is named.
TEST(PasswordForm, AMismatchNamesThePassword)
{
    SettingsForm f;
    EXPECT_TRUE(passwordFormProblem(f).isEmpty());
    f.newAdminPass = u"a"_s;
    EXPECT_TRUE(
        passwordFormProblem(f).startsWith(u"管理者ﾊﾟｽﾜｰﾄﾞと確認のための入力が一致しません。"_s));
    f.confirmAdminPass = u"a"_s;
    f.newUserPass = u"b"_s;
    EXPECT_TRUE(passwordFormProblem(f).startsWith(
        u"一般ユーザーのﾊﾟｽﾜｰﾄﾞと確認のための入力が一致しません。"_s));
    EXPECT_TRUE(userPassMismatch(f));
    EXPECT_FALSE(adminPassMismatch(f));
}

// A folder at the settings file's path makes the write fail. stored is still true: the edits,
// including Monday's limit of 6, stay in memory, one error names the settings file, and the
// password file is written.
TEST_F(StoreSettings, AFailedSettingsWriteKeepsTheEditsInMemory)
{
    ASSERT_TRUE(QDir(ctx.ProgDir).mkdir(settingsFileName())); // nothing can be written there
    setClassCount(ctx.settings, 1, 5);
    ASSERT_TRUE(setCodeListEntry(ctx.settings, CodeList::Room, 4, u"化学室"_s));
    SettingsForm f = form();
    f.periods[1] = QString();
    f.periods[3] = u"8"_s;
    f.school[SettingsForm::Name] = u"西高校"_s;
    f.newAdminPass = f.confirmAdminPass = u"Admin2"_s;

    const SettingsStoreResult result = storeSettingsForm(ctx, f);
    EXPECT_TRUE(result.stored);
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors[0].contains(u"設定ファイル"_s)) << result.errors[0].toStdString();
    EXPECT_EQ(ctx.settings.ClassCount[1], 5);
    EXPECT_EQ(ctx.settings.RoomName[4], u"化学室"_s);
    EXPECT_EQ(ctx.settings.SchoolName, u"西高校"_s);
    EXPECT_EQ(ctx.settings.PeriodCount[1], 6); // the reading limit, applied in memory
    EXPECT_EQ(ctx.settings.PeriodCount[3], 8);
    EXPECT_TRUE(passwordMatches(PassRead(ctx.ProgDir), u"Admin2"_s)); // pass.dat did not fail
}

TEST_F(StoreSettings, AFailedPasswordWriteIsReported)
{
    // A folder at the password file's path makes that write fail. The new password still holds for
    // this run, and the settings file is written.
    ASSERT_TRUE(QDir(ctx.ProgDir).mkdir(passwordFileName()));
    SettingsForm f = form();
    f.newAdminPass = f.confirmAdminPass = u"Admin3"_s;
    const SettingsStoreResult result = storeSettingsForm(ctx, f);
    EXPECT_TRUE(result.stored);
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors[0].contains(u"パスワードファイル"_s));
    EXPECT_TRUE(passwordMatches(ctx.AdminPass, u"Admin3"_s)); // for this run
    EXPECT_TRUE(QFile::exists(settingsPath()));
}

// A native path without a trailing separator is stored with '/' added. The same folder again, or
// an empty box while the program folder is in use, is no change.
TEST_F(StoreSettings, ANewFolderTypedInTheFormIsReported)
{
    SettingsForm f = form();
    f.dataDir = QDir::toNativeSeparators(otherDir.path()); // no trailing separator
    const SettingsStoreResult result = storeSettingsForm(ctx, f);
    ASSERT_TRUE(result.stored);
    EXPECT_TRUE(result.dataDirChanged);
    EXPECT_EQ(ctx.settings.DataDir, otherDir.path() + u'/');

    // The same folder again, and an empty box (the program folder) when that is in use.
    EXPECT_FALSE(storeSettingsForm(ctx, form()).dataDirChanged);
    ctx.settings.DataDir = ctx.ProgDir;
    f = form();
    f.dataDir.clear();
    const SettingsStoreResult empty = storeSettingsForm(ctx, f);
    EXPECT_TRUE(empty.stored);
    EXPECT_FALSE(empty.dataDirChanged);
    EXPECT_EQ(ctx.settings.DataDir, ctx.ProgDir);
}

// A chosen folder is written as the Drive line, its data file is created there, and TableChanged
// becomes -1. An empty choice, as on cancel, keeps the folder but still reopens the files. A
// folder that does not exist gives one message and changes nothing.
TEST_F(StoreSettings, ChoosingADataFolderWritesTheSettingsAndReopensTheFiles)
{
    const QString folder = otherDir.path() + u'/';
    ctx.TableChanged = 0;
    DataFolderResult result = changeDataFolder(ctx, folder);
    EXPECT_TRUE(result.chosen);
    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.fellBack);
    EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join(u'\n').toStdString();
    EXPECT_EQ(ctx.settings.DataDir, folder);
    EXPECT_EQ(ctx.dataDir(), folder);
    EXPECT_TRUE(QFile::exists(folder + u"Master.Dat"_s));
    EXPECT_TRUE(settingsLines().contains(u"Drive="_s + folder));
    EXPECT_EQ(ctx.TableChanged, -1);

    // Cancelled: the folder stays, the files are opened again all the same.
    ctx.TableChanged = 0;
    result = changeDataFolder(ctx, QString());
    EXPECT_FALSE(result.chosen);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(ctx.settings.DataDir, folder);
    EXPECT_EQ(ctx.TableChanged, -1);

    // A folder that does not exist is refused.
    result = changeDataFolder(ctx, u"/nonexistent/folder/"_s);
    EXPECT_FALSE(result.chosen);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_TRUE(result.messages[0].contains(u"がありません"_s));
    EXPECT_EQ(ctx.settings.DataDir, folder);
}

TEST_F(StoreSettings, AnUnusableDataFolderFallsBackToTheProgramFolderAndSaysSo)
{
    // A folder whose data file cannot be opened.
    ASSERT_TRUE(QDir(otherDir.path()).mkdir(u"Master.Dat"_s));
    const DataFolderResult result = changeDataFolder(ctx, otherDir.path());
    EXPECT_TRUE(result.chosen);
    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.fellBack);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_TRUE(result.messages[0].contains(u"プログラムのフォルダ"_s));
    // The settings keep the chosen folder.
    EXPECT_EQ(ctx.settings.DataDir, otherDir.path() + u'/');
    EXPECT_TRUE(settingsLines().contains(u"Drive="_s + otherDir.path() + u'/'));
    EXPECT_EQ(ctx.dataDir(), ctx.ProgDir);
}

// Absurd values in the settings file are corrected, and each correction is said.
TEST_F(StoreSettings, AbsurdValuesOfTheFileAreCorrectedAndSaid)
{
    // Corrections are reported grades first, then days. A value that is not a number counts as out
    // of range. Saturday may be 0..8, while Monday must be 1..8; Tuesday's 7 is kept silently.
    test::writeFile(
        settingsPath(),
        sjis::encode(u"[ケルノバ]\r\n月= 99\r\n火= 7\r\n土= -1\r\n2年= 0\r\n3年=abc\r\n"_s));
    IniRead(ctx.settings, ctx.ProgDir);
    const QStringList said = settingsCorrections(ctx.settings, ctx.ProgDir);
    EXPECT_EQ(said, (QStringList{u"2年の学級数「0」は 1～12 ではないので 10 としました。"_s,
                                 u"3年の学級数「abc」は 1～12 ではないので 10 としました。"_s,
                                 u"月曜日の時間数「99」は 1～8 ではないので 6 としました。"_s,
                                 u"土曜日の時間数「-1」は 0～8 ではないので 0 としました。"_s}));
    EXPECT_EQ(ctx.settings.PeriodCount[1], 6);
    EXPECT_EQ(ctx.settings.PeriodCount[2], 7);
    EXPECT_EQ(ctx.settings.PeriodCount[6], 0);

    // Storing the form says what reading it back changed.
    SettingsForm f = form();
    f.periods[1] = QString();
    const SettingsStoreResult result = storeSettingsForm(ctx, f);
    ASSERT_TRUE(result.stored);
    EXPECT_EQ(result.corrections,
              QStringList{u"月曜日の時間数「0」は 1～8 ではないので 6 としました。"_s});
}

// The school year of titles: the form shows today's school year; typing it keeps the titles
// following the date, another year is kept as typed, and what is no year is refused.
TEST_F(StoreSettings, SchoolYearIsTodaysUnlessAnotherIsTyped)
{
    // The school year starts in April: March 2025 belongs to 2024. Typing the current year or
    // nothing stores 0, which follows the date, and full-width digits are read as 2030. Text that
    // is no number is refused with an error starting 年度. Each stored value is checked again by
    // re-reading the file.
    const QDate today = QDate::currentDate();
    const int current = today.month() >= 4 ? today.year() : today.year() - 1;
    EXPECT_EQ(form().nendo, QString::number(current));
    struct Case
    {
        QString typed;
        bool stored;
        int nendo;
    };
    const Case cases[] = {
        {QString::number(current), true, 0},
        {u"２０３０"_s, true, 2030},
        {QString(), true, 0},
        {u"令和7"_s, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SettingsForm f = form();
        f.nendo = c.typed;
        const SettingsStoreResult result = storeSettingsForm(ctx, f);
        EXPECT_EQ(result.stored, c.stored);
        if (!c.stored) {
            EXPECT_TRUE(result.errors.value(0).startsWith(u"年度"_s));
            continue;
        }
        EXPECT_EQ(ctx.settings.Nendo, c.nendo);
        SystemSettings again;
        IniRead(again, ctx.ProgDir);
        EXPECT_EQ(again.Nendo, c.nendo);
    }
}
