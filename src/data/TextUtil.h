#pragma once

#include <QString>

// Text functions that measure and cut by display columns (code-page-932 bytes) and read
// the loosely typed numbers of the record files and grids.
namespace soranowa {

// NUL, CR and LF become blanks, then leading and trailing blanks go.
QString CleanStr(QStringView s);
// The same for a whole text: one that is clean already comes back shared, without a copy.
QString CleanStr(const QString &s);

// Display columns of the text: one per single-byte character, two per double-byte one.
int ByteLen(QStringView s);

// The characters in columns start..start+width-1 (start is 1-based), padded to width.
QString MidByte(QStringView s, int start, int width);

// s left-aligned in exactly width columns.
QString LeftByte(QStringView s, int width);

// s right-aligned in width columns.
QString RightByte(QStringView s, int width);

// True for a non-empty, existing, non-folder file without wildcards in its name.
bool FileExists(const QString &path);

// The leading decimal number of the text (blanks before it skipped, an optional sign and
// a fraction allowed), rounded half to even; 0 when there is none.
int LeadingNumber(QStringView s);

// Full-width letters, digits, signs and katakana to their half-width forms, then upper case.
// Every code and subject typed by a user goes through this before it is stored.
QString Narrow(QStringView s);

} // namespace soranowa
