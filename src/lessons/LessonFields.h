#pragma once

#include "data/Records.h"

#include <QString>

namespace soranowa {

struct SystemSettings;

// Limits of the record files that the lesson screens check where the user types, so that a
// text is refused with a message instead of being cut or garbled on disk.
inline constexpr int kEntriesPerTeacher = 20;
inline constexpr int kGroupLessons = 15;
inline constexpr int kClassCodeBytes = 4;
inline constexpr int kSubjectBytes = 6;
inline constexpr int kGroupNameBytes = 6;
inline constexpr int kGroupMemoBytes = 79;
inline constexpr int kCardMemoBytes = 131;
inline constexpr int kMeetingNameBytes = 5;
inline constexpr int kMaxRoomCode = 500;

// Empty when the text fits a field of `bytes` bytes and code page 932 holds every character;
// otherwise a Japanese message that names the field (`what`).
QString fieldProblem(const QString &text, int bytes, const QString &what);

// Empty when the lesson code can be stored: blank, a class of the grade (1-3, within the
// grade's class count), a group code (1-A, 2-#C), or any other short mark that is no lesson
// (such as "×"). Otherwise a Japanese message.
QString classCodeProblem(const QString &code, const SystemSettings &settings);

// The group code of grade 1..3 and group number 1..52 (1-A, 1-#A); empty otherwise.
QString groupCode(int grade, int number);
// Letter text of a group number: "A".."Z" for 1..26, "#A".."#Z" for 27..52.
QString groupLetter(int number);

// An entry with every field blank or 0.
TantouEntry blankEntry();
// True when every field of the entry is blank or 0.
bool isBlankEntry(const TantouEntry &e);
// An entry a lesson may be written into: no code and no subject, so that an LHR entry kept
// without a class is not overwritten.
bool isFreeForLesson(const TantouEntry &e);
// Empties an entry as the lesson screens do: code, subject and extra blank, numbers 0.
void clearEntry(TantouEntry &e);

// True when the code is a single class: its last character is a digit.
bool isSingleClassCode(QStringView code);
// True when the code is a group: its last character is a letter A..Z.
bool isGroupCode(QStringView code);

} // namespace soranowa
