/*
 * Tests reading and writing the school settings file through IniRead and IniWrite in a temporary
 * folder, the INI-style parser ProfileFile, and the admin password file. The SettingsFile fixture
 * writes Shift-JIS text as the settings file, reads it back into a fresh SystemSettings and splits
 * written files into CRLF lines. The tests cover defaults when no file exists, range limits that
 * keep the default on out-of-range values, 127-byte cuts of text values, the written key order and
 * format, preserving foreign lines, and legacy plain or scrambled passwords being accepted and
 * rewritten as hashes.
 */
#include "data/Settings.h"
#include "data/Passwords.h"
#include "data/ProfileFile.h"
#include "data/Sjis.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

class SettingsFile : public ::testing::Test
{
protected:
    QString path() const { return joinPath(dir.path(), settingsFileName()); }

    void writeSettings(const QString &text)
    {
        // IniWrite leaves the file read-only, so the file is made writable again before the test
        // overwrites it.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        test::writeFile(path(), sjis::encode(text));
    }

    // Splits on CRLF, so each element is one line as written.
    QStringList writtenLines()
    {
        const QByteArray bytes = test::fileBytes(path());
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains("\xFC\xFC"));
        return sjis::decode(bytes).split(u"\r\n"_s);
    }

    // The result of IniRead is ignored; tests check only the values it leaves in the settings.
    SystemSettings read()
    {
        SystemSettings s;
        IniRead(s, dir.path());
        return s;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsFile, DefaultsWithoutAFile)
{
    const SystemSettings s = read();
    EXPECT_EQ(s.UserPass, u"507"_s);
    EXPECT_EQ(s.KyoukaCount, 20);
    // The per-grade arrays count from 1; ClassCount[0] holds the total, 3 × 10 = 30.
    EXPECT_EQ(s.ClassCount[1], 10);
    EXPECT_EQ(s.ClassCount[0], 30);
    EXPECT_EQ(s.PeriodCount[1], 6);
    EXPECT_EQ(s.PeriodCount[6], 0);
    EXPECT_EQ(s.ShokumeiList[8], u"時間講師"_s);
    EXPECT_EQ(s.KyoukaList[9], u"家庭"_s);
    EXPECT_TRUE(s.KyoukaList[10].isEmpty());
    EXPECT_EQ(s.BunshouList[1], u"１年"_s);
    // Colours are 0xRRGGBB-style integers; the written form of 0x808000 is 8421376 (see
    // WrittenLinesAndOrder).
    EXPECT_EQ(s.GradeColor[1], 0x808000);
    EXPECT_EQ(s.GradeColor[2], 0x0000C0);
    EXPECT_EQ(s.GradeColor[3], 0x00FF00);
    EXPECT_EQ(s.TeacherCount, 70);
    EXPECT_EQ(s.KousaName[5], u"学年末考査"_s);
    EXPECT_EQ(s.RoomName[3], u"書道"_s);
    EXPECT_EQ(s.DataDir, withTrailingSlash(dir.path()));
}

TEST_F(SettingsFile, LimitsOnReading)
{
    writeSettings(u"[ケルノバ]\r\n1年=13\r\n2年=0\r\n3年= 12\r\n月=9\r\n金=0\r\n土=0\r\n"
                  u"学年色 2=255\r\n教科数=21\r\n学校名=  東高校  \r\n[考査監督]\r\n教師数=101\r\n"
                  u"考査コード=5\r\n"_s);
    const SystemSettings s = read();
    // 13 classes for grade 1 and 0 for grade 2 are rejected, and both keep the default 10; " 12"
    // is accepted despite its leading blank.
    EXPECT_EQ(s.ClassCount[1], 10);
    EXPECT_EQ(s.ClassCount[2], 10);
    EXPECT_EQ(s.ClassCount[3], 12);
    EXPECT_EQ(s.PeriodCount[1], 6);
    // Friday may not be 0 and keeps 6, while Saturday may be 0.
    EXPECT_EQ(s.PeriodCount[5], 6);
    EXPECT_EQ(s.PeriodCount[6], 0);
    EXPECT_EQ(s.GradeColor[2], 255);
    // A subject count of 21 and a teacher count of 101 are rejected and keep 20 and 70.
    EXPECT_EQ(s.KyoukaCount, 20);
    EXPECT_EQ(s.SchoolName, u"東高校"_s);
    EXPECT_EQ(s.TeacherCount, 70);
    EXPECT_EQ(s.KousaCode, 5);
}

TEST_F(SettingsFile, MissingIntegerKeysKeepTheValueInMemory)
{
    writeSettings(u"[ケルノバ]\r\n学校名=東高校\r\n"_s);
    SystemSettings s;
    s.ClassCount = {0, 4, 5, 6};
    s.KyoukaColor[3] = 0x123456;
    IniRead(s, dir.path());
    EXPECT_EQ(s.ClassCount[2], 5);
    // Keys absent from the file keep their values in memory, and the total is recomputed from
    // them: 4 + 5 + 6 = 15.
    EXPECT_EQ(s.ClassCount[0], 15);
    EXPECT_EQ(s.KyoukaColor[3], 0x123456);
}

TEST_F(SettingsFile, TextValuesAreCutAt127Bytes)
{
    writeSettings(u"[ケルノバ]\r\n所在地="_s + QString(100, u'あ') + u"\r\n学科="_s +
                  QString(200, u'x') + u"\r\n"_s);
    const SystemSettings s = read();
    // Each 'あ' takes two bytes, so 63 of them (126 bytes) fit in 127 bytes and a 64th, making 128,
    // is dropped.
    EXPECT_EQ(s.SchoolAddress, QString(63, u'あ'));
    EXPECT_EQ(s.Gakka, QString(127, u'x'));
}

TEST_F(SettingsFile, WrittenLinesAndOrder)
{
    SystemSettings s = read();
    s.UserPass = u"secret"_s;
    ASSERT_TRUE(IniWrite(s, dir.path()));
    const QStringList lines = writtenLines();
    EXPECT_EQ(lines[0], u"[ケルノバ]"_s);
    // The user password is written as an argon2 hash, never as entered.
    EXPECT_TRUE(lines[1].startsWith(u"password=$argon2"_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines.contains(u"職名 8=時間講師"_s));
    // Integers are written with a leading blank, e.g. " 20"; empty text values are written as
    // "key=" with nothing after the equals sign.
    EXPECT_TRUE(lines.contains(u"教科数= 20"_s));
    EXPECT_TRUE(lines.contains(u"1年= 10"_s));
    EXPECT_TRUE(lines.contains(u"土= 0"_s));
    EXPECT_TRUE(lines.contains(u"学年色 1= 8421376"_s));
    EXPECT_TRUE(lines.contains(u"教室 40="_s));
    EXPECT_TRUE(lines.contains(u"3年 10="_s));
    const qsizetype exam = lines.indexOf(u"[考査監督]"_s);
    ASSERT_GT(exam, 0);
    // The exam section starts with the code, then the teacher count, then the exam names from 1.
    EXPECT_EQ(lines[exam + 1], u"考査コード= 0"_s);
    EXPECT_EQ(lines[exam + 2], u"教師数= 70"_s);
    EXPECT_EQ(lines[exam + 3], u"考査名 1=１学期中間考査"_s);
    // The order of the keys as the settings file has always had them.
    const QStringList order = {u"password"_s, u"学校名"_s,   u"課程"_s,   u"学科"_s,  u"〒"_s,
                               u"所在地"_s,   u"電話番号"_s, u"学校長"_s, u"Drive"_s, u"教科数"_s,
                               u"1年"_s,      u"2年"_s,      u"3年"_s,    u"月"_s};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(order[i] + u'=')) << lines[i + 1].toStdString();
    EXPECT_TRUE(lines[20].startsWith(u"職名 1="_s));
    EXPECT_TRUE(passwordMatches(read().UserPass, u"secret"_s));
}

TEST_F(SettingsFile, RewriteKeepsForeignLinesAndSurvivesReadOnly)
{
    writeSettings(u"; 学校のメモ\r\n[ケルノバ]\r\n学校名=東高校\r\nExtra=1\r\n"_s);
    SystemSettings s = read();
    ASSERT_TRUE(IniWrite(s, dir.path()));
    // After a write the settings file is left without owner write permission.
    EXPECT_FALSE(QFileInfo(path()).permissions() & QFile::WriteOwner); // left read-only
    s.SchoolName = u"西高校"_s;
    // A second write succeeds even though the file is now read-only.
    ASSERT_TRUE(IniWrite(s, dir.path()));
    const QStringList lines = writtenLines();
    // A comment line before the first section and an unknown key are kept on rewrite, and the
    // changed key appears once.
    EXPECT_EQ(lines[0], u"; 学校のメモ"_s);
    EXPECT_TRUE(lines.contains(u"Extra=1"_s));
    EXPECT_TRUE(lines.contains(u"学校名=西高校"_s));
    EXPECT_EQ(lines.count(u"学校名=西高校"_s), 1);
}

TEST_F(SettingsFile, LegacyClearUserPasswordIsAcceptedThenHashed)
{
    writeSettings(u"[ケルノバ]\r\npassword=abc\r\n"_s);
    SystemSettings s = read();
    EXPECT_TRUE(passwordMatches(s.UserPass, u"abc"_s));
    // A plain-text password is compared case-sensitively.
    EXPECT_FALSE(passwordMatches(s.UserPass, u"ABC"_s));
    ASSERT_TRUE(IniWrite(s, dir.path()));
    const QStringList lines = writtenLines();
    // Writing replaces the plain text with a hash that still matches.
    EXPECT_FALSE(lines.contains(u"password=abc"_s));
    EXPECT_TRUE(passwordMatches(read().UserPass, u"abc"_s));
}

TEST(ProfileFileFormat, LookupsIgnoreCaseBlanksAndQuotes)
{
    // Parses bytes in memory; section and key names are matched without regard to case, blanks
    // around keys and values are trimmed, and surrounding quotes are removed.
    const ProfileFile p = ProfileFile::parse(sjis::encode(
        u"[Main]\r\n  Key One = \"quoted value\" \r\nplain=x\r\n[other]\r\nplain=y\r\n"_s));
    EXPECT_EQ(p.value(u"main"_s, u"key one"_s), u"quoted value"_s);
    EXPECT_EQ(p.value(u"MAIN"_s, u"plain"_s), u"x"_s);
    EXPECT_EQ(p.value(u"other"_s, u"plain"_s), u"y"_s);
    EXPECT_FALSE(p.contains(u"main"_s, u"missing"_s));
}

TEST(Passwords, AdminPasswordFile)
{
    QTemporaryDir dir;
    // Without a password file the reader returns "47093".
    EXPECT_EQ(PassRead(dir.path()), u"47093"_s);
    ASSERT_TRUE(PassWrite(dir.path(), u"new-pass"_s));
    const QString stored = PassRead(dir.path());
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(passwordMatches(stored, u"new-pass"_s));
    EXPECT_FALSE(passwordMatches(stored, u"47093"_s));
    const QByteArray bytes = test::fileBytes(joinPath(dir.path(), passwordFileName()));
    EXPECT_FALSE(bytes.isEmpty());
    // The file holds a hash, not the new password's text.
    EXPECT_FALSE(bytes.contains("new-pass"));
}

TEST(Passwords, LegacyScrambledFileIsRead)
{
    QTemporaryDir dir;
    const QString path = joinPath(dir.path(), passwordFileName());
    // A legacy file is the scrambled password as Latin-1 text followed by CRLF; the scramble keeps
    // the length, five characters for five.
    test::writeFile(path, legacyScramble(u"98765"_s).toLatin1() + "\r\n");
    EXPECT_EQ(legacyScramble(u"98765"_s).size(), 5);
    EXPECT_TRUE(passwordMatches(PassRead(dir.path()), u"98765"_s));
}

TEST(Passwords, EmptyNeverMatches)
{
    EXPECT_FALSE(passwordMatches(QString(), QString()));
    // An empty password matches nothing, not even a hash made from an empty string.
    EXPECT_FALSE(passwordMatches(hashPassword(QString()), QString()));
}
