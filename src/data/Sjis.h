#pragma once

#include <QByteArray>
#include <QString>

// Code page 932 (Windows Shift-JIS), the encoding of every file the program reads or writes.
namespace soranowa::sjis {

// Bytes a character takes on disk, which is also its width in display columns:
// ASCII and half-width katakana take one, everything else two.
int charWidth(char32_t codePoint);

// True when the byte starts a double-byte character.
constexpr bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Decodes bytes; never fails. Bytes that form no character become U+FFFD.
QString decode(QByteArrayView bytes);

// Encodes text. Characters that code page 932 cannot hold become '?'; check
// firstUnencodable() where the text is typed, so that never happens with real data.
QByteArray encode(QStringView text);

// Encodes into exactly `length` bytes: cut without splitting a double-byte character
// (the freed byte stays blank) and padded with blanks.
QByteArray encodeField(QStringView text, int length);

// The first character of `text` that code page 932 cannot hold, or an empty string.
QString firstUnencodable(QStringView text);

// A Japanese message naming the character that cannot be stored, or empty when all can.
QString unencodableMessage(QStringView text);

} // namespace soranowa::sjis
