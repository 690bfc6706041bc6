/*
 * Tests the store of special timetables, one folder per name under a root below the given folder.
 * create, copy, rename and remove check the name first. They refuse names that cannot be a folder,
 * names that already exist in any letter case, and names that lead out of the root. The tests
 * compare folder listings before and after, to show that a refused call leaves the disk as it was.
 */
#include "special/SpecialTimetableStore.h"
#include "data/FileNames.h"
#include "data/Sjis.h"
#include "special/SpecialTimetableSettings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::writeFile;

namespace {

class SpecialTimetableStoreTest : public ::testing::Test
{
protected:
    // The temporary folder is declared first, so it exists before store is built from its path.
    QTemporaryDir dir;
    SpecialTimetableStore store{dir.path()};
};

TEST_F(SpecialTimetableStoreTest, RefusesNamesThatCannotBeAFolderBeforeTouchingTheDisk)
{
    // Created first so the duplicate case below has a name to clash with.
    ASSERT_TRUE(store.create(u"期末考査"_s));
    struct Case
    {
        QString name;
        bool refused;
    };
    // CON, COM1 even with an extension, and LPT9 are refused, but CONSOLE is not. Also refused are
    // separators, "..", drive colons, wildcards, a trailing dot, a leading blank, empty or blank
    // names, control characters and characters with no code page 932 form. Half-width katakana
    // pass.
    const Case cases[] = {
        {u"学年末考査"_s, false},
        {u"2024 前期"_s, false},
        {u"期末考査"_s, true}, // exists
        {u"ｷﾏﾂ"_s, false},
        {u"A/B"_s, true},
        {u"A\\B"_s, true},
        {u".."_s, true},
        {u"../外"_s, true},
        {u"a..b"_s, true},
        {u"C:"_s, true},
        {u"何?"_s, true},
        {u"CON"_s, true},
        {u"com1.txt"_s, true},
        {u"LPT9"_s, true},
        {u"CONSOLE"_s, false},
        {u"名前."_s, true},
        {u" 前"_s, true},
        {u""_s, true},
        {u"   "_s, true},
        {u"改\n行"_s, true},
        {u"絵😀"_s, true},  // code page 932 has no emoji
        {u"〜波"_s, true}, // nor the JIS-style wave dash
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Both the raw folder listing and the store's own list are taken before each call, so a
        // refused name must change neither.
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList beforeRoot = store.ListWaku();
        QString error;
        EXPECT_EQ(!store.create(c.name, &error), c.refused) << error.toStdString();
        if (c.refused) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(store.ListWaku(), beforeRoot);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        }
    }
}

TEST_F(SpecialTimetableStoreTest, NamesDifferingOnlyInCaseAreTheSame)
{
    ASSERT_TRUE(store.create(u"Exam"_s));
    QString error;
    // Names compare without regard to case, so EXAM clashes with Exam, and existingName returns
    // the stored spelling.
    EXPECT_FALSE(store.create(u"EXAM"_s, &error));
    EXPECT_EQ(error, u"[EXAM] は、同名のフォルダが存在します。名前を変えて下さい。"_s);
    EXPECT_EQ(store.existingName(u"exam"_s), u"Exam"_s);
    // A file of that name in the root blocks it as well.
    writeFile(store.rootDir() + u"file"_s, {});
    // Any entry in the root counts as taken, not only folders.
    EXPECT_FALSE(store.create(u"file"_s));
}

TEST_F(SpecialTimetableStoreTest, RenameCopyAndDeleteTouchOnlyTheirFolder)
{
    ASSERT_TRUE(store.create(u"一学期"_s));
    ASSERT_TRUE(store.create(u"二学期"_s));
    // The settings file in the folder lets copy and rename be checked by reading dayCount 3 back.
    writeFile(store.folderOf(u"一学期"_s) + u"特別編成時間割.ini"_s,
              sjis::encode(u"[特編]\r\n特編日数= 3\r\n"_s));
    // A file beside the store that none of the calls may touch.
    writeFile(dir.path() + u"/Table.Dat"_s, "regular");

    QString error;
    // copy refuses an existing target and a missing source.
    EXPECT_FALSE(store.copy(u"一学期"_s, u"二学期"_s, &error));
    EXPECT_FALSE(store.copy(u"ない"_s, u"三学期"_s, &error));
    ASSERT_TRUE(store.copy(u"一学期"_s, u"写し"_s, &error)) << error.toStdString();
    EXPECT_EQ(readSpecialSettings(store.folderOf(u"写し"_s)).dayCount, 3);

    EXPECT_FALSE(store.rename(u"一学期"_s, u"二学期"_s, &error));
    // rename applies the same name rules, so a path leading out of the root is refused.
    EXPECT_FALSE(store.rename(u"一学期"_s, u"../外"_s, &error));
    ASSERT_TRUE(store.rename(u"一学期"_s, u"前期"_s, &error)) << error.toStdString();
    EXPECT_TRUE(store.existingName(u"一学期"_s).isEmpty());
    EXPECT_EQ(readSpecialSettings(store.folderOf(u"前期"_s)).dayCount, 3);

    // Deleting refuses anything that is not one of the listed folders.
    EXPECT_FALSE(store.remove(u".."_s, &error));
    EXPECT_FALSE(store.remove(u""_s, &error));
    EXPECT_FALSE(store.remove(u"../"_s, &error));
    ASSERT_TRUE(store.remove(u"前期"_s, &error));
    QStringList left = store.ListWaku();
    // Sorted so the comparison does not depend on listing order.
    left.sort();
    EXPECT_EQ(left, (QStringList{u"二学期"_s, u"写し"_s}));
    EXPECT_EQ(fileBytes(dir.path() + u"/Table.Dat"_s), "regular");
}

TEST_F(SpecialTimetableStoreTest, DeletingALinkedFolderRemovesTheLinkOnly)
{
    QTemporaryDir elsewhere;
    writeFile(elsewhere.path() + u"/keep.txt"_s, "kept");
    ASSERT_TRUE(store.ensureRoot());
    // A link inside the root to a folder outside it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), store.rootDir() + u"link"_s));
    ASSERT_TRUE(store.remove(u"link"_s));
    // The target's contents survive, so remove deleted the link and not what it points to.
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + u"/keep.txt"_s));
}

} // namespace
