/*
 * Implements the field operations used by the record layout templates. FieldReader walks a byte
 * view in order, FieldWriter appends little-endian integers and fixed-width code page 932 text,
 * and FieldKeeper runs a reader over the previous bytes in step with a writer.
 */
#include "data/RecordCodec.h"

#include "data/Sjis.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QByteArrayView FieldReader::take(int length)
{
    // The position always advances by the full length, even past the end. With 5 bytes at position
    // 4, take(2) returns 1 byte and moves to 6, and later fields come back empty.
    const int available = std::clamp(static_cast<int>(m_bytes.size()) - m_pos, 0, length);
    QByteArrayView view = available > 0 ? m_bytes.sliced(m_pos, available) : QByteArrayView();
    m_pos += length;
    return view;
}

void FieldReader::int16(int16_t &v)
{
    const QByteArrayView b = take(2);
    const auto lo = b.size() > 0 ? static_cast<uint8_t>(b[0]) : 0;
    const auto hi = b.size() > 1 ? static_cast<uint8_t>(b[1]) : 0;
    // Little-endian: bytes 0x34 then 0x12 give 0x1234. A missing byte reads as 0.
    v = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

void FieldReader::uint8(uint8_t &v)
{
    const QByteArrayView b = take(1);
    v = b.isEmpty() ? 0 : static_cast<uint8_t>(b[0]);
}

void FieldReader::text(QString &v, int length)
{
    v = CleanStr(sjis::decode(take(length)));
}

void FieldReader::rawText(QString &v, int length)
{
    QString s = sjis::decode(take(length));
    for (QChar &c : s) {
        if (c == QChar(0) || c == u'\r' || c == u'\n')
            c = u' ';
    }
    while (s.endsWith(u' '))
        s.chop(1);
    v = s;
}

void FieldReader::multiLineText(QString &v, int length)
{
    QString s = sjis::decode(take(length));
    // Zero bytes come from a short or zero-filled file: they end the text.
    const qsizetype nul = s.indexOf(QChar(0));
    if (nul >= 0)
        s.truncate(nul);
    while (s.endsWith(u' '))
        s.chop(1);
    // CR LF is changed first, so it becomes one "\n" and not two.
    s.replace(u"\r\n"_s, u"\n"_s);
    s.replace(u'\r', u'\n');
    v = s;
}

void FieldWriter::int16(const int16_t &v)
{
    const auto u = static_cast<uint16_t>(v);
    m_bytes.append(static_cast<char>(u & 0xFF));
    m_bytes.append(static_cast<char>(u >> 8));
}

void FieldWriter::uint8(const uint8_t &v)
{
    m_bytes.append(static_cast<char>(v));
}

void FieldWriter::multiLineText(const QString &v, int length)
{
    QString crlf = v;
    crlf.replace(u"\r\n"_s, u"\n"_s);
    crlf.replace(u'\r', u'\n');
    // Every kind of line break becomes "\n" first, so an existing CR LF does not turn into CR CR
    // LF.
    crlf.replace(u'\n', u"\r\n"_s);
    m_bytes.append(sjis::encodeField(crlf, length));
}

void FieldWriter::text(const QString &v, int length)
{
    m_bytes.append(sjis::encodeField(v, length));
}

void FieldKeeper::keep(const QString &v, int length, void (FieldReader::*read)(QString &, int),
                       void (FieldWriter::*write)(const QString &, int))
{
    // The reader position before the read is where this field starts in the previous bytes. The
    // reader and writer stay in step because both follow the same layout.
    const int start = m_reader.position();
    QString before;
    (m_reader.*read)(before, length);
    // encodeRecordOver passes previous bytes only when they cover a whole record, so the slice
    // stays inside them.
    const QByteArrayView old = m_previous.sliced(start, length);
    // A changed value is always encoded fresh; old bytes are kept only for a field that reads back
    // the same.
    if (before != v) {
        (m_writer.*write)(v, length);
        return;
    }
    // A text read whole shows a byte that forms no character as the replacement character
    // already; a multi-line text stops at a zero byte, so its bytes are decoded again.
    const bool undecodable = read == &FieldReader::multiLineText
                                 ? sjis::decode(old).contains(QChar::ReplacementCharacter)
                                 : before.contains(QChar::ReplacementCharacter);
    if (undecodable)
        m_writer.raw(old);
    else
        (m_writer.*write)(v, length);
}

} // namespace soranowa
