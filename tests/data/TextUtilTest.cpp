/*
 * Checks the text helpers against fixed cases: blank and control-character cleanup, display width
 * where full-width characters count two columns, cutting and padding by column, leading-number
 * parsing, narrowing of typed codes, and the test for a non-empty regular file. The Sjis cases tie
 * the encoder to the Windows mapping and check several things: fields are cut only between whole
 * characters, characters outside the mapping are reported and written as a question mark, decoding
 * of bad bytes still yields text, and no state from one conversion reaches the next.
 */
#include "data/TextUtil.h"
#include "data/Sjis.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

TEST(TextUtil, CleanStrReplacesControlsAndTrims)
{
    EXPECT_EQ(CleanStr(u" A\r\n "_s), u"A"_s);
    // The inner zero character becomes a space and the trailing blanks go, so "ab", NUL, "c  "
    // gives "ab c".
    EXPECT_EQ(CleanStr(QString(u"ab"_s + QChar(0) + u"c  "_s)), u"ab c"_s);
    EXPECT_EQ(CleanStr(u"    "_s), QString());
    EXPECT_EQ(CleanStr(u"　全角　"_s), u"　全角　"_s); // ideographic blanks are text
    // A control character at either end or inside, in a text with no blank at its ends.
    EXPECT_EQ(CleanStr(u"a\n"_s), u"a"_s);
    EXPECT_EQ(CleanStr(u"\rab"_s), u"ab"_s);
    // A control character inside the text is replaced by one space, not dropped.
    EXPECT_EQ(CleanStr(u"a\rb"_s), u"a b"_s);
    EXPECT_EQ(CleanStr(QStringView(u"x y")), u"x y"_s);
}

TEST(TextUtil, ByteLenCountsDisplayColumns)
{
    const struct
    {
        QString text;
        int columns;
    } cases[] = {
        {u""_s, 0}, {u"あいa"_s, 5}, {u"ｱｲｳ"_s, 3}, {u"1-10"_s, 4}, {u"数Ⅰ"_s, 4}, {u"①"_s, 2},
    };
    // Half-width katakana take one column, kana, kanji, roman numerals and circled numbers take
    // two: "あいa" is 2 + 2 + 1 = 5.
    for (const auto &c : cases)
        EXPECT_EQ(ByteLen(c.text), c.columns) << c.text.toStdString();
}

TEST(TextUtil, MidLeftRightByte)
{
    const struct
    {
        const char *what;
        QString result;
        QString expected;
    } cases[] = {
        {"left cuts a kanji at the edge", LeftByte(u"あいう"_s, 5), u"あい "_s},
        {"left pads", LeftByte(u"ab"_s, 4), u"ab  "_s},
        {"right pads in front", RightByte(u"12"_s, 4), u"  12"_s},
        {"right cuts a kanji at the left edge", RightByte(u"あいう"_s, 5), u" いう"_s},
        {"mid beyond the end is empty", MidByte(u"abc"_s, 5, 2), QString()},
        {"mid inside", MidByte(u"abcdef"_s, 2, 3), u"bcd"_s},
        {"mid pads past the end", MidByte(u"abc"_s, 2, 4), u"bc  "_s},
        {"mid takes a kanji whose second half is at the start", MidByte(u"あいう"_s, 2, 2),
         u"あ "_s},
        {"mid of a grade duty position", MidByte(u" 2 "_s, 2, 1), u"2"_s},
    };
    // Columns are counted from 1. A full-width character that straddles an edge is dropped and its
    // column padded with a space, except in MidByte when the start falls on its second half:
    // MidByte("あいう", 2, 2) keeps あ whole and pads to "あ ".
    for (const auto &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(TextUtil, RightByteWiderThanPaddedTextGivesItWhole)
{
    // The front padding stops at 255 spaces, so asking for 300 columns yields 256 here.
    EXPECT_EQ(RightByte(u"x"_s, 300), QString(255, u' ') + u"x"_s);
}

TEST(TextUtil, LeadingNumber)
{
    const struct
    {
        QString text;
        int value;
    } cases[] = {{u" 3組"_s, 3}, {u"12abc"_s, 12}, {u"abc"_s, 0},   {u""_s, 0},
                 {u"-4"_s, -4},  {u"2.5"_s, 2},    {u"3.5"_s, 4},   {u"99999999999"_s, 0},
                 {u"+7"_s, 7},   {u"007"_s, 7},    {u"5."_s, 5},    {u"1234567890"_s, 1234567890},
                 {u"-"_s, 0},    {u"１２"_s, 0},   {u"12.5x"_s, 12}};
    // Leading blanks and a sign are accepted. A fraction is rounded, ties to even: 2.5 gives 2 and
    // 3.5 gives 4. A value beyond int, a lone sign and full-width digits all give 0.
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text.toStdString();
}

TEST(TextUtil, NarrowTurnsTypedCodesIntoStoredForm)
{
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {u"１－３"_s, u"1-3"_s},        {u"２－ｃ"_s, u"2-C"_s},        {u"3-#a"_s, u"3-#A"_s},
        {u"ガクシュウ"_s, u"ｶﾞｸｼｭｳ"_s}, {u"パン"_s, u"ﾊﾟﾝ"_s},          {u"数学"_s, u"数学"_s},
        {u"ＬＨＲ"_s, u"LHR"_s},        {u"ひらがな"_s, u"ひらがな"_s}, {u"英　Ⅰ"_s, u"英 Ⅰ"_s},
    };
    // Full-width digits, letters and dashes become ASCII, letters are upper-cased, and katakana
    // becomes half-width with the voiced mark as a separate character (ガ to ｶﾞ). A full-width
    // space becomes an ASCII one, and kanji and hiragana stay.
    for (const auto &c : cases)
        EXPECT_EQ(Narrow(c.typed), c.stored) << c.typed.toStdString();
}

TEST(TextUtil, FileExists)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(u"empty"_s);
    const QString full = dir.filePath(u"full"_s);
    test::writeFile(empty, {});
    test::writeFile(full, "x");
    // A file of zero bytes counts as absent, as do a folder, a wildcard name, an empty path and a
    // missing file.
    EXPECT_FALSE(FileExists(empty));
    EXPECT_TRUE(FileExists(full));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath(u"f*"_s)));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.filePath(u"missing"_s)));
}

TEST(Sjis, EncodesTheWindowsMapping)
{
    EXPECT_EQ(sjis::encode(u"あ"_s), QByteArray("\x82\xA0"));
    EXPECT_EQ(sjis::encode(u"ｱ"_s), QByteArray("\xB1"));
    EXPECT_EQ(sjis::encode(u"①"_s), QByteArray("\x87\x40"));
    EXPECT_EQ(sjis::encode(u"×"_s), QByteArray("\x81\x7E"));
    // Plain ASCII, backslash, tilde and a zero byte among it, reads and writes as itself.
    const QByteArray ascii("1-1 \\~\0z", 8);
    const QString text = u"1-1 \\~"_s + QChar(0) + u"z"_s;
    EXPECT_EQ(sjis::decode(ascii), text);
    EXPECT_EQ(sjis::encode(text), ascii);
    EXPECT_EQ(sjis::decode(QByteArray("1-1\x90\x94")), u"1-1数"_s);
}

TEST(Sjis, FieldCutNeverSplitsADoubleByteCharacter)
{
    // Two double-byte characters fill four of the five bytes; the third would need two, so a space
    // fills the last byte.
    EXPECT_EQ(sjis::encodeField(u"あいう"_s, 5), QByteArray("\x82\xA0\x82\xA2 "));
    EXPECT_EQ(sjis::encodeField(u"ab"_s, 4), QByteArray("ab  "));
    EXPECT_EQ(sjis::encodeField(u"abcdef"_s, 4), QByteArray("abcd"));
    EXPECT_EQ(sjis::encodeField(u"aあ"_s, 2), QByteArray("a "));
}

TEST(Sjis, UnencodableCharactersAreFoundAndNeverWrittenAsGarbage)
{
    const QString emoji = u"田中😀"_s;
    EXPECT_EQ(sjis::firstUnencodable(emoji), u"😀"_s);
    EXPECT_FALSE(sjis::unencodableMessage(emoji).isEmpty());
    // The character outside the mapping is written as a single '?', while the two kanji before it
    // are encoded normally.
    EXPECT_EQ(sjis::encode(emoji), QByteArray("\x93\x63\x92\x86?"));
    EXPECT_TRUE(sjis::firstUnencodable(u"山田①ｱ"_s).isEmpty());
}

TEST(Sjis, DecodingNeverFails)
{
    // A lone lead byte at the end and an invalid trail byte.
    const QString text = sjis::decode(QByteArray("A\x82\xA0\x82"));
    EXPECT_EQ(text.left(2), u"Aあ"_s);
    // The lone lead byte at the end decodes to exactly one character, giving 3 in all.
    EXPECT_EQ(text.size(), 3);
    EXPECT_EQ(sjis::decode(QByteArray("\xFF\xFE")).size(), 2);
}

TEST(Sjis, AnErrorDoesNotCarryOverToTheNextConversion)
{
    // The converters are kept per thread: an error or a half character of one call must not
    // leak into the next one, on this thread or another.
    auto run = [] {
        for (int round = 0; round < 3; ++round) {
            // The dangling lead byte here must not pair with the first byte of the next call.
            EXPECT_EQ(sjis::decode(QByteArray("\xFF\x82")).size(), 2);
            EXPECT_EQ(sjis::decode(QByteArray("\x82\xA0")), u"あ"_s);
            EXPECT_EQ(sjis::encode(u"😀"_s), QByteArray("?"));
            EXPECT_EQ(sjis::encode(u"あ"_s), QByteArray("\x82\xA0"));
            EXPECT_EQ(sjis::firstUnencodable(u"a😀"_s), u"😀"_s);
            EXPECT_TRUE(sjis::firstUnencodable(u"あ"_s).isEmpty());
        }
    };
    run();
    // The same rounds on a fresh thread, joined before the test ends so its expectations count for
    // this test.
    std::thread other(run);
    other.join();
}
