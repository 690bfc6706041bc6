#pragma once

#include <QString>

// Columns of the staff master grid. One body row per Master.Dat record, row 0 the headings.
namespace soranowa::StaffCol {

inline constexpr int Record = 0; // Master.Dat record the row is saved to (hidden)
inline constexpr int No = 1;
inline constexpr int Id = 2;
inline constexpr int Name = 3;
inline constexpr int Kana = 4;
inline constexpr int Sex = 5;
inline constexpr int Kyouka = 6; // subject-area code; its name follows in 7
inline constexpr int KyoukaName = 7;
inline constexpr int Shoku = 8; // job-title code; name in 9
inline constexpr int ShokuName = 9;
inline constexpr int Bunshou = 10; // duty code; name in 11
inline constexpr int BunshouName = 11;
inline constexpr int Buntan = 12; // role within the duty
inline constexpr int Appointed = 13;
inline constexpr int Postal = 14;
inline constexpr int Address = 15;
inline constexpr int Phone = 16;
inline constexpr int Club1 = 17; // club names 17..20
inline constexpr int Club4 = 20;
inline constexpr int ClubNumber1 = 21; // club numbers of clubs 1..3 (hidden)
inline constexpr int ClubNumber3 = 23;
inline constexpr int Total = 24;  // weekly lessons, computed from the assignments
inline constexpr int Assign = 25; // six columns per assignment, 20 assignments
inline constexpr int LastAssign = 144;
// Past the printed layout: the fourth club's number (attr[4] holds the weekly total, so the
// fourth club cannot share it) and the record the row was loaded from, so that the fields the
// grid does not show follow their staff member when rows move.
inline constexpr int Club4Number = 145;
inline constexpr int Source = 146;
inline constexpr int Count = 147;

// Offsets within an assignment's six columns.
inline constexpr int ClassCode = 0;
inline constexpr int Consecutive = 1;
inline constexpr int Extra = 2;
inline constexpr int Subject = 3;
inline constexpr int Room = 4;
inline constexpr int Periods = 5;
inline constexpr int AssignWidth = 6;
inline constexpr int AssignCount = 20;

constexpr int assign(int k, int field)
{
    return Assign + AssignWidth * k + field;
}

// Club column 17..20 of club slot 1..4, and the hidden column holding its number.
constexpr int clubName(int slot)
{
    return Club1 + slot - 1;
}
constexpr int clubNumber(int slot)
{
    return slot == 4 ? Club4Number : ClubNumber1 + slot - 1;
}

constexpr bool isCodeColumn(int col)
{
    return col == Kyouka || col == Shoku || col == Bunshou;
}
constexpr bool isClubColumn(int col)
{
    return col >= Club1 && col <= Club4;
}

// Heading of a column ("NO", "氏名", "部活1", "組", ...).
QString heading(int col);
// Preset width in widths of the letter "w"; 0 = hidden.
int presetWidth(int col);

} // namespace soranowa::StaffCol
