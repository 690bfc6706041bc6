/*
 * Checks the PrintSettings defaults and the free helpers around them: paper codes looked up by
 * name, the paper list a printer is offered, the title history and the parsing of size texts. Each
 * test builds its own values and shares no state.
 */
#include "core/PrintSettings.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

TEST(PrintSettingsTest, DefaultsOfTheMainMenu)
{
    const PrintSettings s;
    EXPECT_EQ(s.Copies, 1);
    EXPECT_EQ(s.Orientation, 1);
    EXPECT_EQ(s.PaperSize, 9);
    EXPECT_EQ(s.PaperName, u"A4"_s);
    EXPECT_EQ(s.PrintFont, u"ＭＳ 明朝"_s);
    EXPECT_EQ(s.PrintFontSize, 10);
    EXPECT_EQ(s.TitleFont, u"ＭＳ ゴシック"_s);
    EXPECT_EQ(s.TitleFontSize, 11);
    EXPECT_EQ(s.LeftMargin, 8);
    EXPECT_EQ(s.TopMargin, 3);
    EXPECT_TRUE(s.DateInsert);
}

TEST(PrintSettingsTest, PaperCodesByTheFirstTwoCharacters)
{
    // Only the first two characters decide the code. "A4 210 x 297 mm" still gets 9, while "JIS
    // B5", a one-character "A" and a null name all get 0.
    const std::vector<std::pair<QString, int>> cases{
        {u"A3"_s, 8},     {u"A4"_s, 9},      {u"A4 210 x 297 mm"_s, 9},
        {u"A5"_s, 11},    {u"B4"_s, 12},     {u"B5 (JIS)"_s, 13},
        {u"A6"_s, 70},    {u"はがき"_s, 43}, {u"往復はがき"_s, 69},
        {u"Letter"_s, 0}, {u"JIS B5"_s, 0},  {u"A"_s, 0},
        {QString(), 0}};
    for (const auto &[name, code] : cases)
        EXPECT_EQ(paperCodeForName(name), code) << name.toStdString();
    // The reverse lookup returns a null QString for a code outside the table, such as 1.
    EXPECT_EQ(paperNameForCode(43), u"はがき"_s);
    EXPECT_EQ(paperNameForCode(1), QString());
}

TEST(PrintSettingsTest, PaperListAndSelection)
{
    // Only the names with a known code survive, in the printer's own order, so Letter, Tabloid and
    // Legal drop out.
    const QStringList offered = paperChoices(
        {u"Letter"_s, u"A4"_s, u"Tabloid"_s, u"B5"_s, u"はがき"_s, u"往復はがき"_s, u"Legal"_s});
    EXPECT_EQ(offered, (QStringList{u"A4"_s, u"B5"_s, u"はがき"_s, u"往復はがき"_s}));
    EXPECT_EQ(paperIndexFor(offered, u"B5"_s), 1);
    EXPECT_EQ(paperIndexFor(offered, u"はがき"_s), 2);
    // A name that is not offered selects index 0. An empty list gives -1 instead.
    EXPECT_EQ(paperIndexFor(offered, u"A3"_s), 0);
    // A printer without any of them leaves the list empty.
    EXPECT_TRUE(paperChoices({u"Letter"_s, u"Legal"_s}).isEmpty());
    EXPECT_EQ(paperIndexFor({}, u"A4"_s), -1);
}

TEST(PrintSettingsTest, TitleHistory)
{
    PrintSettings s;
    s.rememberTitle(u"職員一覧"_s);
    // An empty title is not recorded; the next expectation lists only the two real titles.
    s.rememberTitle(QString());
    // Opening twice with the same title lists it once, last.
    s.rememberTitle(u"時間割"_s);
    s.rememberTitle(u"時間割"_s);
    // titleChoices returns the history and appends the current title when it is missing, as "新"
    // shows.
    EXPECT_EQ(s.titleChoices(u"時間割"_s), (QStringList{u"職員一覧"_s, u"時間割"_s}));
    // A title printed again moves to the end.
    s.rememberTitle(u"職員一覧"_s);
    EXPECT_EQ(s.titleChoices(u"新"_s), (QStringList{u"時間割"_s, u"職員一覧"_s, u"新"_s}));

    // The sixty titles "0" to "59" overflow the cap, and the oldest go first. The history keeps
    // "10" to "59", and the two earlier titles are gone as well.
    for (int i = 0; i < 60; ++i)
        s.rememberTitle(QString::number(i));
    EXPECT_EQ(s.TitleHistory.size(), kMaxTitleHistory);
    EXPECT_EQ(s.TitleHistory.first(), u"10"_s);
    EXPECT_EQ(s.TitleHistory.last(), u"59"_s);

    // Clearing the history still offers the title that is currently in use.
    s.clearTitleHistory(u"時間割"_s);
    EXPECT_EQ(s.titleChoices(u"時間割"_s), QStringList{u"時間割"_s});
}

TEST(PrintSettingsTest, SizeTexts)
{
    EXPECT_EQ(fontSizeEntries().first(), u"8ﾄﾞｯﾄ"_s);
    EXPECT_EQ(fontSizeEntries().last(), u"25ﾄﾞｯﾄ"_s);
    EXPECT_EQ(copiesEntries().size(), 10);
    EXPECT_EQ(copiesEntries().first(), u"1部"_s);
    // leadingReal reads the number at the start, skips leading spaces and ignores any suffix. Text
    // without a leading number gives 0.
    EXPECT_DOUBLE_EQ(leadingReal(u"12ﾄﾞｯﾄ"), 12);
    EXPECT_DOUBLE_EQ(leadingReal(u"12"), 12);
    EXPECT_DOUBLE_EQ(leadingReal(u" 10.5"), 10.5);
    EXPECT_DOUBLE_EQ(leadingReal(u"3部"), 3);
    EXPECT_DOUBLE_EQ(leadingReal(u"abc"), 0);
    EXPECT_DOUBLE_EQ(leadingReal(u""), 0);
    // Here 12 gets the dot suffix, while 30 and 10.5 come back as bare numbers.
    EXPECT_EQ(fontSizeText(12), u"12ﾄﾞｯﾄ"_s);
    EXPECT_EQ(fontSizeText(30), u"30"_s);
    EXPECT_EQ(fontSizeText(10.5), u"10.5"_s);
}

} // namespace
