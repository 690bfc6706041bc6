#pragma once

#include "data/Records.h"

#include <array>

// The clubs a staff member advises. attr[1]..attr[3] hold clubs 1..3; attr[4] holds the
// weekly lesson total, so the fourth club is kept in reserved1 (its number as plain digits),
// a field the program otherwise leaves blank and earlier editors kept as they found it.
namespace soranowa {

inline constexpr int kClubSlots = 4;
// Club numbers a record may name (lines of the club list; only 1..50 have names).
inline constexpr int kMaxClubNumber = 100;

// The fourth club's number, 0 when none or when reserved1 holds anything else.
int fourthClub(const MasterRec &rec);
void setFourthClub(MasterRec &rec, int club);

// Clubs 1..4 of the record ([0] = club 1); numbers outside 1..100 read as 0.
std::array<int, kClubSlots> clubNumbers(const MasterRec &rec);

// Lessons per week over the 20 assignments, counting only entries of 0..10 (larger values
// are typing slips, not lessons).
int weeklyLessons(const MasterRec &rec);
int weeklyLessonsOf(const std::array<int, 20> &periods);

} // namespace soranowa
