#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The records of the shared data files, as plain structs. Their byte layouts are written
// once, in RecordCodec.h; every text field is read through CleanStr unless noted.
namespace soranowa {

// One lesson assignment of a teacher (18 bytes).
struct TantouEntry
{
    QString classCode;       // 組: "1-3", "2-C", "3-#A"; empty = entry free
    QString subject;         // 科目
    int16_t periods = 0;     // 単位: lessons per week
    int16_t room = 0;        // 場所: 1..40 special rooms, grade*100+class home room, 0 none
    int16_t consecutive = 0; // 連続: 1 = placed as consecutive pairs
    QString extra;           // kept and written back unchanged

    bool isFree() const { return classCode.isEmpty(); }
};

// Fields shared by the current and the earlier staff master layout.
struct MasterCommon
{
    int16_t id = 0; // staff number 1..100; 0 = record not in use
    QString name;
    int16_t jobCode = 0;
    QString kana;
    int16_t subjectCode = 0;
    int16_t dutyCode = 0;
    QString dutyRole;
    std::array<TantouEntry, 20> assign;
    QString gradeDuty; // three positions: character g is the digit g or a blank (kept raw)
    QString postalCode;
    QString phone;
    QString address;
    QString cardMemo;

    bool inUse() const { return id >= 1 && id <= 100; }
};

// One staff member (Master.Dat, 740 bytes).
struct MasterRec : MasterCommon
{
    QString appointed;
    // [0] sex (1 男, 2 女), [1]..[3] clubs advised, [4] weekly lesson total of the staff editor
    std::array<int16_t, 5> attr{};
    QString reserved1;
    QString reserved2;
};

// The earlier 600-byte layout (Master2.Dat), read only to migrate.
struct MasterRecOld : MasterCommon
{
};

// One period of a teacher (10 bytes).
struct TableSlot
{
    QString code;  // lesson code, "×" = closed, empty = no lesson
    QString label; // subject, or the meeting that occupies the period
    QString fixed; // "1" = fixed

    bool isEmpty() const { return code.isEmpty() && label.isEmpty(); }
    bool isFixed() const { return fixed == u'1'; }
};

// One teacher's week. The regular timetable has 49 slots (slot 0 unused, 6 days x 8),
// a special timetable 81 (10 days x 8).
template <int SlotCount> struct TimetableRec
{
    static constexpr int kSlots = SlotCount;
    int16_t spare = 0;
    std::array<TableSlot, SlotCount> slot;
};
using TableRec = TimetableRec<49>;
using Table2Rec = TimetableRec<81>;

// One simultaneous-expansion group (Tenkai.Dat, 300 bytes).
struct TenkaiRec
{
    int16_t grade = 0;
    QString letter; // "A".."Z" or "#A".."#Z"
    int16_t periods = 0;
    QString groupName;
    std::array<uint8_t, 15> classFlags{};
    std::array<int16_t, 15> teacher{};
    std::array<int16_t, 15> room{};
    std::array<QString, 15> subject;
    std::array<int16_t, 10> placeDay{};    // 0..5 = 月..土, -1 none
    std::array<int16_t, 10> placePeriod{}; // 0..7 = periods 1..8, -1 none
    int16_t consecutive = 0;
    int16_t colorIndex = 0;
    QString memo;

    TenkaiRec()
    {
        placeDay.fill(-1);
        placePeriod.fill(-1);
    }
};

// One day of a year memo file (256 bytes). Record number = month * 31 + day - 31.
struct MemoRec
{
    QString memo;    // the day's memo; line breaks are "\n" here and CR LF on disk
    QString holiday; // national holiday name or "振替休日"; empty on ordinary days
    QString spare;
};

// Slot index of a weekday (1 = Monday) and period (1..8).
constexpr int slotIndex(int day, int period)
{
    return (day - 1) * 8 + period;
}

// Weekday (1 = Monday) and period (1..8) of a slot index; slot 0 is never used.
constexpr int slotDay(int slot)
{
    return (slot - 1) / 8 + 1;
}
constexpr int slotPeriod(int slot)
{
    return (slot - 1) % 8 + 1;
}

// Tenkai.Dat record number of a group: letter index 1..26 for A..Z, 27..52 for #A..#Z.
constexpr int tenkaiRecordNumber(int grade, int letterIndex)
{
    return (grade - 1) * 52 + letterIndex;
}

} // namespace soranowa
