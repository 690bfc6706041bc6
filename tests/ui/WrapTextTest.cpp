#include "ui/WrapText.h"

#include "data/TextUtil.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

struct WrapCase
{
    QString input;
    int width;
    QString expected;
};

} // namespace

TEST(WrapText, Table)
{
    const WrapCase cases[] = {
        {u"ab\nc"_s, 4, u"ab  c"_s},
        {u"abcdef\ngh"_s, 4, u"abcdef  gh"_s}, // a wrapped line's last slot is filled too
        {u"abcd\nef"_s, 4, u"abcdef"_s},       // LF right at a slot's end adds nothing
        {u"a\tb\rc\x01\n"_s, 5, u"abc  "_s},   // control characters go; LF fills
        {u"a\n\nb"_s, 3, u"a  b"_s},           // an empty line takes no slot
        {u"数学の時間"_s, 4, u"数学の時間"_s},
        {u"a数学"_s, 4, u"a数 学"_s},       // a kanji never straddles two slots
        {u"ｱｲｳｴｵ\nか"_s, 3, u"ｱｲｳｴｵ か"_s}, // half-width kana take one column
        {u"abc"_s, 0, u"abc"_s},
        {QString(), 10, QString()},
    };
    for (const WrapCase &tc : cases)
        EXPECT_EQ(WrapText(tc.input, tc.width), tc.expected)
            << tc.input.toStdString() << " / " << tc.width;
}

TEST(WrapText, SlotsCutApartByColumnGiveTheLines)
{
    const QString wrapped = WrapText(u"答案は教室で回収します。\n遅刻者は別室、1時まで。"_s, 10);
    EXPECT_EQ(ByteLen(wrapped) % 10, 4); // the last slot is not filled
    EXPECT_EQ(MidByte(wrapped, 1, 10), u"答案は教室"_s);
    EXPECT_EQ(MidByte(wrapped, 11, 10), u"で回収しま"_s);
    EXPECT_EQ(MidByte(wrapped, 21, 10), u"す。      "_s);
    EXPECT_EQ(MidByte(wrapped, 31, 10), u"遅刻者は別"_s);
    EXPECT_EQ(MidByte(wrapped, 41, 10), u"室、1時ま "_s); // で would straddle
    EXPECT_EQ(MidByte(wrapped, 51, 10), u"で。      "_s);
}
