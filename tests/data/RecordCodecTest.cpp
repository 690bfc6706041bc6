/*
 * Checks the fixed binary layouts that encodeRecord writes and decodeRecord reads for each record
 * type. Each test fills a record, encodes it and reads fields back from known byte offsets with
 * int16At, so a field that moves or changes width fails here first. Decoding the same bytes then
 * shows which text fields are trimmed on reading and that short or all-zero input still yields a
 * usable record.
 */
#include "data/RecordCodec.h"
#include "data/Sjis.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Rebuilds a little-endian 16-bit value from two bytes; each byte goes through uint8_t first so a
// byte of 0x80 or above is not sign-extended before the shift and OR.
int16_t int16At(const QByteArray &bytes, int offset)
{
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) |
                                (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

} // namespace

TEST(RecordCodec, RecordLengths)
{
    // Record sizes in bytes; the file sizes checked in StoreTest are these times the record count,
    // e.g. 100 × 740 = 74000 for Master.Dat.
    EXPECT_EQ(recordSize<MasterRec>(), 740);
    EXPECT_EQ(recordSize<MasterRecOld>(), 600);
    EXPECT_EQ(recordSize<TantouEntry>(), 18);
    EXPECT_EQ(recordSize<TableRec>(), 492);
    EXPECT_EQ(recordSize<Table2Rec>(), 812);
    EXPECT_EQ(recordSize<TenkaiRec>(), 300);
}

TEST(RecordCodec, MasterFieldsSitAtTheirOffsets)
{
    MasterRec rec;
    rec.id = 7;
    rec.name = u"山田太郎"_s;
    rec.jobCode = 8;
    rec.subjectCode = -2;
    rec.dutyRole = u" 3組"_s;
    // Entry 0 of the assignment table; its fields land at 41, 41+10, +12, +14 and +16 below.
    rec.assign[0] = {u"1-3"_s, u"数Ⅰ"_s, 3, 101, 1, u"ab"_s};
    rec.assign[19].classCode = u"3-#C"_s;
    rec.gradeDuty = u" 2"_s;
    rec.cardMemo = u"メモ"_s;
    rec.attr = {2, 5, 0, 0, 18};
    const QByteArray bytes = encodeRecord(rec);
    // The offsets below give the layout: id at 0, a 14-byte name at 2, jobCode at 16, subjectCode
    // at 30, a 7-byte dutyRole at 34, then 20 entries of 18 bytes from 41.
    ASSERT_EQ(bytes.size(), 740);
    EXPECT_EQ(int16At(bytes, 0), 7);
    EXPECT_EQ(bytes.mid(2, 14), sjis::encodeField(u"山田太郎"_s, 14));
    EXPECT_EQ(int16At(bytes, 16), 8);
    EXPECT_EQ(int16At(bytes, 30), -2);
    EXPECT_EQ(bytes.mid(34, 7), sjis::encodeField(u" 3組"_s, 7));
    EXPECT_EQ(bytes.mid(41, 4), QByteArray("1-3 "));
    EXPECT_EQ(int16At(bytes, 41 + 10), 3);
    EXPECT_EQ(int16At(bytes, 41 + 12), 101);
    EXPECT_EQ(int16At(bytes, 41 + 14), 1);
    EXPECT_EQ(bytes.mid(41 + 16, 2), QByteArray("ab"));
    // The last entry, 19, starts at 41 + 19 × 18 = 383, and the table ends at 41 + 20 × 18 = 401,
    // where gradeDuty begins.
    EXPECT_EQ(bytes.mid(41 + 19 * 18, 4), QByteArray("3-#C"));
    // Text shorter than its field is padded with spaces, so " 2" in a 3-byte field becomes " 2 ".
    EXPECT_EQ(bytes.mid(401, 3), QByteArray(" 2 "));
    // The five attr values take 10 bytes from 607 to 616; attr[4] sits at 607 + 8.
    EXPECT_EQ(int16At(bytes, 607), 2);
    EXPECT_EQ(int16At(bytes, 607 + 8), 18);
    // Bytes 617 to 739 are not set by any field and are written as spaces.
    EXPECT_EQ(bytes.mid(617, 123), QByteArray(123, ' '));

    const MasterRec back = decodeRecord<MasterRec>(bytes);
    EXPECT_EQ(back.name, rec.name);
    // A leading blank is dropped from dutyRole on reading but kept in gradeDuty.
    EXPECT_EQ(back.dutyRole, u"3組"_s); // cleaned on reading
    EXPECT_EQ(back.gradeDuty, u" 2"_s); // positions kept
    EXPECT_EQ(back.assign[0].room, 101);
    EXPECT_EQ(back.attr, rec.attr);
}

TEST(RecordCodec, SevenKanjiFillTheNameAndAnEighthIsLost)
{
    MasterRec rec;
    // Each of these kanji takes two bytes, so the 14-byte name holds seven of them and the eighth
    // is cut off whole rather than split.
    rec.name = u"一二三四五六七八"_s;
    const QByteArray bytes = encodeRecord(rec);
    EXPECT_EQ(bytes.mid(2, 14), sjis::encode(u"一二三四五六七"_s));
    EXPECT_EQ(decodeRecord<MasterRec>(bytes).name, u"一二三四五六七"_s);
}

TEST(RecordCodec, WednesdayPeriodFiveIsSlot21AtByte212)
{
    TableRec rec;
    // Slot n of a TableRec starts at byte 2 + 10 × n, so slot 21 starts at byte 212.
    const int slot = slotIndex(3, 5);
    ASSERT_EQ(slot, 21);
    rec.slot[slot] = {u"1-3"_s, u"数Ⅰ"_s, u"1"_s};
    const QByteArray bytes = encodeRecord(rec);
    // Ten bytes of the slot: the code padded to four bytes, then the label and the third field.
    EXPECT_EQ(bytes.mid(2 + 210, 10), QByteArray("1-3 \x90\x94\x87T 1", 10));
    EXPECT_EQ(decodeRecord<TableRec>(bytes).slot[21].label, u"数Ⅰ"_s);
}

TEST(RecordCodec, TenkaiLayout)
{
    TenkaiRec rec;
    rec.grade = 2;
    rec.letter = u"#C"_s;
    rec.periods = 3;
    rec.classFlags[1] = 1;
    rec.teacher[14] = 99;
    rec.room[0] = 2;
    rec.subject[1] = u"ｵﾝｶﾞｸ"_s;
    rec.placeDay[0] = 4;
    rec.placePeriod[0] = 2;
    rec.colorIndex = 7;
    const QByteArray bytes = encodeRecord(rec);
    // The letter sits at bytes 2 and 3, right after the 16-bit grade.
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("#C"));
    // classFlags are single bytes starting at 12, so classFlags[1] is byte 13.
    EXPECT_EQ(bytes[13], 1);
    // teacher holds 15 16-bit values from byte 27, so teacher[14] is at 27 + 28 and room starts at
    // 57.
    EXPECT_EQ(int16At(bytes, 27 + 28), 99);
    EXPECT_EQ(int16At(bytes, 57), 2);
    // subject entries are 6 bytes each from 87, so subject[1] is at 93.
    EXPECT_EQ(bytes.mid(87 + 6, 6), sjis::encodeField(u"ｵﾝｶﾞｸ"_s, 6));
    EXPECT_EQ(int16At(bytes, 177), 4);
    // placeDay[1] was never set and is written as -1, so -1 is its default in a fresh TenkaiRec;
    // placeDay runs from 177 to 196 and placePeriod starts at 197.
    EXPECT_EQ(int16At(bytes, 179), -1);
    EXPECT_EQ(int16At(bytes, 197), 2);
    EXPECT_EQ(int16At(bytes, 219), 7);
    // Bytes 221 to 299 after colorIndex are written as spaces.
    EXPECT_EQ(bytes.mid(221, 79), QByteArray(79, ' '));
}

TEST(RecordCodec, ShortOrZeroBytesReadAsABlankRecord)
{
    const MasterRec fromZeros = decodeRecord<MasterRec>(QByteArray(740, '\0'));
    EXPECT_EQ(fromZeros.id, 0);
    EXPECT_TRUE(fromZeros.name.isEmpty());
    EXPECT_TRUE(fromZeros.assign[5].isFree());
    // Only four bytes: the grade (1) and the letter "A ", whose trailing blank is trimmed on
    // reading.
    const TenkaiRec truncated = decodeRecord<TenkaiRec>(QByteArray("\x01\x00"
                                                                   "A ",
                                                                   4));
    EXPECT_EQ(truncated.grade, 1);
    EXPECT_EQ(truncated.letter, u"A"_s);
    // A missing byte reads as zero, so placeDay[0] is 0 here, not the -1 a fresh record holds.
    EXPECT_EQ(truncated.placeDay[0], 0); // bytes missing from the file read as zeros
}
