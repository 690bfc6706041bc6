#pragma once

#include <QString>

// What the code and label of a timetable slot mean. Codes are compared after CleanStr.
namespace soranowa {

enum class CodeKind
{
    Blank,       // no code: free, or a meeting named by the label
    SingleClass, // last character a digit: 1-3, 2-11
    Group,       // last character a letter A..Z: 1-A, 3-#C
    Closed,      // contains "×": a closed period, or the meeting or duty that closes it
    Unknown,     // anything else a user may have typed; shown as occupied, never moved
};

CodeKind codeKind(QStringView code);

// Tenkai.Dat record number of a group code (1-A -> 1, 1-#A -> 27, 2-C -> 55, 3-#Z -> 156);
// 0 when the code is no group code.
int TenkaiNo(QStringView code);

// The fixed flag of a slot as stored: the digit of a consecutive-lesson mark 0..9, else "0".
QString fixedDigit(int consecutive);
// The refusal shown when a class or group already has a lesson in that period.
QString conflictMessage(const QString &CheckText);

// Grade digit of a code, 0 when the first character is not 1..9.
int codeGrade(QStringView code);

// Class number of a single-class code: the number from the third character on (1-10 -> 10).
int codeClass(QStringView code);

// True when the first character is a digit 1..9: a lesson, of a class or of a group.
bool isLessonCode(QStringView code);

// A long-homeroom label. Most rules look for the exact "LHR"; the personal timetable's
// screens accept it in any letter case.
bool containsLhr(QStringView label);
bool containsLhrAnyCase(QStringView label);

// The label a subject gets in a slot: the slot keeps 5 bytes of the 6 a subject may have.
QString slotLabelOf(QStringView subject);

// True when a slot label names the subject: equal to it, or to its 5-byte cut. Without the
// cut, a subject that fills its 6 bytes would never be recognised in the timetable.
bool labelNamesSubject(QStringView label, QStringView subject);

} // namespace soranowa
