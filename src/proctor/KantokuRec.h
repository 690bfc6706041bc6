#pragma once

#include "data/RecordCodec.h"

#include <QString>

#include <array>
#include <cstdint>

// The proctoring record of one staff member (Kantoku.Dat, 1822 bytes): what the member does
// in each of the 30 exam periods of each of the ten exams of the school year.
namespace soranowa {

inline constexpr int kExamCount = 10;
inline constexpr int kExamSlots = 30; // 5 days x 6 periods
inline constexpr int kSlotsPerDay = 6;
inline constexpr int kExamRooms = 60; // 20 per grade
inline constexpr int kRoomsPerGrade = 20;
inline constexpr int kMaxCount = 20; // counts outside 0..20 are not added into total

// One exam of a member (182 bytes).
struct KantokuExam
{
    std::array<QString, kExamSlots> cell; // room text, a mark, or empty
    int16_t count = 0;                    // 計: room entries among the cells
};

struct KantokuRec
{
    int16_t total = 0; // 累計 over the ten exams
    std::array<KantokuExam, kExamCount> exam;
};

template <typename IO, typename Rec>
void layout(IO &io, Rec &r) requires std::is_same_v<std::remove_const_t<Rec>, KantokuRec>
{
    io.int16(r.total);
    for (auto &e : r.exam) {
        for (auto &cell : e.cell)
            io.text(cell, 6);
        io.int16(e.count);
    }
}

// Marks the editing commands write.
namespace Mark {
inline const QString AnnualLeave = QStringLiteral("年休");
inline const QString CompLeave = QStringLiteral("代休");
inline const QString Trip = QStringLiteral("出張");
inline const QString Setting = QStringLiteral("出題");
inline const QString Reserve1 = QStringLiteral("予備1");
inline const QString Reserve2 = QStringLiteral("予備2");
inline const QString Forbidden = QStringLiteral("×");
inline const QString Office = QStringLiteral("教務");
} // namespace Mark

// A cell naming a room (it starts with a grade digit) is a room entry; anything else non-empty
// is a mark, and typed texts such as "4組" or "休" do not count as duties.
bool isRoomEntry(const QString &cell);
// Text that names a room: it starts with the grade digit 1..3.
bool looksLikeRoom(const QString &text);

// Room entries among the 30 cells of exam e.
int CountCalc(const KantokuRec &rec, int exam);
// Sum of the exams' counts, leaving out counts outside 0..20 (garbage in old files).
int TotalCalc(const KantokuRec &rec);

// Slot index k (0..29) of day 1..5 and period 1..6.
constexpr int slotOf(int day, int period)
{
    return (day - 1) * kSlotsPerDay + period - 1;
}
constexpr int dayOfSlot(int k)
{
    return k / kSlotsPerDay + 1;
}
constexpr int periodOfSlot(int k)
{
    return k % kSlotsPerDay + 1;
}
// Grade 1..3 of room 1..60.
constexpr int gradeOfRoom(int room)
{
    return (room - 1) / kRoomsPerGrade + 1;
}

// Text as a 6-byte cell keeps it: cut without splitting a character, blanks around removed.
QString cellText(const QString &text);

} // namespace soranowa
