#include "data/FileNames.h"
#include "data/Sjis.h"
#include "special/Tokuhen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// The settings file as the program keeps it, in code page 932.
void writeIni(const QString &folder, const char *utf8)
{
    QDir().mkpath(folder);
    QFile f(folder + u"/特別編成時間割.ini"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sjis::encode(QString::fromUtf8(utf8)));
}

class SpecialTimetableStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SpecialTimetableStore store{dir.path()};
};

TEST_F(SpecialTimetableStoreTest, RefusesNamesThatCannotBeAFolderBeforeTouchingTheDisk)
{
    ASSERT_TRUE(store.create(u"期末考査"_s));
    struct Case
    {
        QString name;
        bool refused;
    };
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
    EXPECT_FALSE(store.create(u"EXAM"_s, &error));
    EXPECT_EQ(error, u"[EXAM] は、同名のフォルダが存在します。名前を変えて下さい。"_s);
    EXPECT_EQ(store.existingName(u"exam"_s), u"Exam"_s);
    // A file of that name in the root blocks it as well.
    QFile blocker(store.rootDir() + u"file"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(store.create(u"file"_s));
}

TEST_F(SpecialTimetableStoreTest, RenameCopyAndDeleteTouchOnlyTheirFolder)
{
    ASSERT_TRUE(store.create(u"一学期"_s));
    ASSERT_TRUE(store.create(u"二学期"_s));
    writeIni(store.folderOf(u"一学期"_s), "[特編]\r\n特編日数= 3\r\n");
    QFile outside(dir.path() + u"/Table.Dat"_s);
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("regular");
    outside.close();

    QString error;
    EXPECT_FALSE(store.copy(u"一学期"_s, u"二学期"_s, &error));
    EXPECT_FALSE(store.copy(u"ない"_s, u"三学期"_s, &error));
    ASSERT_TRUE(store.copy(u"一学期"_s, u"写し"_s, &error)) << error.toStdString();
    EXPECT_EQ(TokuIniRead(store.folderOf(u"写し"_s)).TokuDays, 3);

    EXPECT_FALSE(store.rename(u"一学期"_s, u"二学期"_s, &error));
    EXPECT_FALSE(store.rename(u"一学期"_s, u"../外"_s, &error));
    ASSERT_TRUE(store.rename(u"一学期"_s, u"前期"_s, &error)) << error.toStdString();
    EXPECT_TRUE(store.existingName(u"一学期"_s).isEmpty());
    EXPECT_EQ(TokuIniRead(store.folderOf(u"前期"_s)).TokuDays, 3);

    // Deleting refuses anything that is not one of the listed folders.
    EXPECT_FALSE(store.remove(u".."_s, &error));
    EXPECT_FALSE(store.remove(u""_s, &error));
    EXPECT_FALSE(store.remove(u"../"_s, &error));
    ASSERT_TRUE(store.remove(u"前期"_s, &error));
    QStringList left = store.ListWaku();
    left.sort();
    EXPECT_EQ(left, (QStringList{u"二学期"_s, u"写し"_s}));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + u"/Table.Dat"_s));
}

TEST_F(SpecialTimetableStoreTest, DeletingALinkedFolderRemovesTheLinkOnly)
{
    QTemporaryDir elsewhere;
    QFile keep(elsewhere.path() + u"/keep.txt"_s);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    ASSERT_TRUE(store.ensureRoot());
    ASSERT_TRUE(QFile::link(elsewhere.path(), store.rootDir() + u"link"_s));
    ASSERT_TRUE(store.remove(u"link"_s));
    EXPECT_TRUE(QFileInfo::exists(elsewhere.path() + u"/keep.txt"_s));
}

TEST(SpecialTimetableSettings, AbsurdValuesTakeTheirFallbacksAndAreReported)
{
    struct Case
    {
        const char *ini;
        int days;
        int periods1;
        int periods2;
        int year;
        int corrections;
    };
    const Case cases[] = {
        {"", 5, 0, 0, 2031, 0},
        {"[特編]\n特編日数= 4\n時間数 1= 3\n時間数 2= 8\n年=2024\n", 4, 3, 8, 2024, 0},
        {"[特編]\n特編日数=0\n", 5, 0, 0, 2031, 1},
        {"[特編]\n特編日数=11\n", 5, 0, 0, 2031, 1},
        {"[特編]\n特編日数=99\n時間数 1=-1\n時間数 2=12\n", 5, 4, 4, 2031, 3},
        {"[特編]\n時間数 1=9\n時間数 2=abc\n", 5, 4, 0, 2031, 1},
        {"[特編]\n年=二〇二四\n", 5, 0, 0, 2031, 1},
        {"[特編]\n年=\n", 5, 0, 0, 2031, 0},
        {"[特編]\n特編日数=2\n日付 1=13/45\n日付 2=7/15\n", 2, 0, 0, 2031, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        QTemporaryDir dir;
        writeIni(dir.path(), c.ini);
        QStringList corrections;
        const SpecialTimetableSettings s = TokuIniRead(dir.path(), &corrections, 2031);
        EXPECT_EQ(s.TokuDays, c.days);
        EXPECT_EQ(s.TokuPeriods[1], c.periods1);
        EXPECT_EQ(s.TokuPeriods[2], c.periods2);
        EXPECT_EQ(s.TokuYear, c.year);
        EXPECT_EQ(corrections.size(), c.corrections) << corrections.join(u'|').toStdString();
    }
}

TEST(SpecialTimetableSettings, GarbledFilesReadWithinTheLimits)
{
    QTemporaryDir dir;
    QByteArray junk("[\x93\xc1\x95\xd2]\r\n\x93\xfa\x95\x74 1=");
    junk += QByteArray(400, '\x81'); // a date far longer than a value, of lone lead bytes
    junk += "\r\n\x00\xff\xfe=\r\n[";
    QFile f(dir.path() + u"/特別編成時間割.ini"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
    f.close();
    const SpecialTimetableSettings s = TokuIniRead(dir.path());
    EXPECT_EQ(s.TokuDays, 5);
    EXPECT_LE(sjis::encode(s.TokuDate[1]).size(), 127);
    EXPECT_TRUE(s.dayHeading(1).startsWith(s.TokuDate[1]));
}

TEST(SpecialTimetableSettings, WeekdaysComeFromTheYear)
{
    struct Case
    {
        int year;
        QString date;
        QString heading;
        QString plain;
    };
    const Case cases[] = {
        {2024, u"7/15"_s, u"7/15(月)"_s, u"7/15月"_s},
        {2024, u"2/29"_s, u"2/29(木)"_s, u"2/29木"_s},
        {2023, u"2/29"_s, u"2/29"_s, u"2/29"_s}, // no such date: no weekday
        {2024, u"7-14"_s, u"7-14(日)"_s, u"7-14日"_s},
        {2024, u"7.13"_s, u"7.13(土)"_s, u"7.13土"_s},
        {2024, u"１２/１"_s, u"１２/１(日)"_s, u"１２/１日"_s},
        {2024, u"715"_s, u"715"_s, u"715"_s},
        {2024, u""_s, u""_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        SpecialTimetableSettings s;
        s.TokuYear = c.year;
        s.TokuDate[1] = c.date;
        EXPECT_EQ(s.dayHeading(1), c.heading);
        EXPECT_EQ(s.dayHeadingPlain(1), c.plain);
    }
}

TEST(SpecialTimetableSettings, UpdateWritesEveryDayAndReadsBack)
{
    QTemporaryDir dir;
    SpecialTimetableSettings s;
    s.TokuDays = 2;
    s.TokuYear = 2025;
    s.TokuDate[1] = u"2/24"_s;
    s.TokuDate[2] = u"2/25"_s;
    s.TokuDate[3] = u"2/26"_s; // beyond the days: written empty
    s.TokuPeriods = {0, 3, 4, 5};
    ASSERT_TRUE(TokuIniWrite(dir.path(), s));
    const SpecialTimetableSettings back = TokuIniRead(dir.path());
    EXPECT_EQ(back.TokuDays, 2);
    EXPECT_EQ(back.TokuYear, 2025);
    EXPECT_EQ(back.TokuPeriods[1], 3);
    EXPECT_EQ(back.TokuPeriods[2], 4);
    EXPECT_EQ(back.TokuPeriods[3], 0);
    EXPECT_EQ(back.TokuDate[3], QString());
    EXPECT_EQ(back.dayHeading(1), u"2/24(月)"_s);

    QFile f(dir.path() + u"/特別編成時間割.ini"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Code page 932 on disk, numbers after one blank.
    EXPECT_TRUE(bytes.contains("\x93\xc1\x95\xd2\x93\xfa\x90\x94= 2")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\x8e\x9e\x8a\xd4\x90\x94 1= 3"));
}

TEST(OpenSpecialTimetableTest, NewTimetableHasFiveDaysWithoutPeriodsAndABlankTable2)
{
    QTemporaryDir dir;
    SpecialTimetableStore store(dir.path());
    ASSERT_TRUE(store.create(u"新規"_s));
    OpenSpecialTimetable open;
    QString error;
    ASSERT_TRUE(open.open(store.folderOf(u"新規"_s), u"新規"_s, &error)) << error.toStdString();
    EXPECT_EQ(open.settings().TokuDays, 5);
    EXPECT_EQ(open.settings().maxPeriods(), 0);
    EXPECT_EQ(open.caption(), u"新規特別編成時間割"_s);
    EXPECT_EQ(QFileInfo(store.folderOf(u"新規"_s) + u"Table2.Dat"_s).size(), 812 * 100);
    EXPECT_EQ(open.timetable().slot(100, 80).fixed, u"0"_s);

    SpecialTimetableSettings s = open.settings();
    s.TokuPeriods[1] = 3;
    s.TokuPeriods[2] = 4;
    ASSERT_TRUE(open.saveSettings(s));
    OpenSpecialTimetable again;
    ASSERT_TRUE(again.open(store.folderOf(u"新規"_s), u"新規"_s));
    EXPECT_EQ(again.timetable().periodCount(1), 3);
    EXPECT_EQ(again.timetable().periodCount(2), 4);
    EXPECT_EQ(again.timetable().periodCount(3), 0);
}

TEST(OpenSpecialTimetableTest, ShortTable2GetsBlankWeeksAndKeepsItsOwn)
{
    QTemporaryDir dir;
    Table2Rec rec;
    rec.slot[5] = {u"1-3"_s, u"数学"_s, u"1"_s};
    {
        RecordFile f;
        ASSERT_TRUE(f.open(dir.path() + u"/Table2.Dat"_s, 812));
        ASSERT_TRUE(f.write(1, rec));
        ASSERT_TRUE(f.write(2, rec));
    }
    OpenSpecialTimetable open;
    ASSERT_TRUE(open.open(dir.path(), u"x"_s));
    EXPECT_EQ(open.table2().byteSize(), 812 * 100);
    EXPECT_EQ(open.timetable().slot(2, 5).code, u"1-3"_s);
    EXPECT_TRUE(open.timetable().slot(3, 5).isEmpty());
    ASSERT_TRUE(open.Table2Init());
    EXPECT_TRUE(open.timetable().slot(2, 5).isEmpty());
}

} // namespace
