#pragma once

#include "data/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The byte layouts of the record files. Each record has one layout function that lists its
// fields in disk order; the same function serves decoding (FieldReader), encoding
// (FieldWriter) and measuring (FieldSizer), so offsets exist in one place only.
namespace soranowa {

class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : m_bytes(bytes) {}

    void int16(int16_t &v);
    void uint8(uint8_t &v);
    void text(QString &v, int length);          // cleaned with CleanStr
    void rawText(QString &v, int length);       // NUL/CR/LF to blanks, trailing blanks removed
    void multiLineText(QString &v, int length); // line breaks kept as "\n"; trailing blanks removed
    int position() const { return m_pos; }

private:
    QByteArrayView take(int length);
    QByteArrayView m_bytes;
    int m_pos = 0;
};

class FieldWriter
{
public:
    explicit FieldWriter(int length) { m_bytes.reserve(length); }

    void int16(const int16_t &v);
    void uint8(const uint8_t &v);
    void text(const QString &v, int length);
    void rawText(const QString &v, int length) { text(v, length); }
    void multiLineText(const QString &v, int length); // "\n" written as CR LF
    void raw(QByteArrayView bytes) { m_bytes.append(bytes); }
    int position() const { return static_cast<int>(m_bytes.size()); }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Encodes like FieldWriter, except that a text field whose previous bytes hold bytes that
// form no character, and still read as the value being written, keeps those bytes: a field
// nobody changed is not rewritten with the replacement characters.
class FieldKeeper
{
public:
    FieldKeeper(QByteArrayView previous, int length)
        : m_previous(previous), m_reader(previous), m_writer(length)
    {
    }

    void int16(const int16_t &v)
    {
        skip<int16_t>();
        m_writer.int16(v);
    }
    void uint8(const uint8_t &v)
    {
        skip<uint8_t>();
        m_writer.uint8(v);
    }
    void text(const QString &v, int length)
    {
        keep(v, length, &FieldReader::text, &FieldWriter::text);
    }
    void rawText(const QString &v, int length)
    {
        keep(v, length, &FieldReader::rawText, &FieldWriter::rawText);
    }
    void multiLineText(const QString &v, int length)
    {
        keep(v, length, &FieldReader::multiLineText, &FieldWriter::multiLineText);
    }
    int position() const { return m_writer.position(); }
    QByteArray bytes() const { return m_writer.bytes(); }

private:
    template <typename T> void skip()
    {
        T ignored{};
        if constexpr (sizeof(T) == 2)
            m_reader.int16(ignored);
        else
            m_reader.uint8(ignored);
    }
    void keep(const QString &v, int length, void (FieldReader::*read)(QString &, int),
              void (FieldWriter::*write)(const QString &, int));

    QByteArrayView m_previous;
    FieldReader m_reader;
    FieldWriter m_writer;
};

class FieldSizer
{
public:
    void int16(const int16_t &) { m_size += 2; }
    void uint8(const uint8_t &) { m_size += 1; }
    void text(const QString &, int length) { m_size += length; }
    void rawText(const QString &, int length) { m_size += length; }
    void multiLineText(const QString &, int length) { m_size += length; }
    int position() const { return m_size; }

private:
    int m_size = 0;
};

// Collects every field as text, in disk order (for dumps and diffs).
class FieldTexts
{
public:
    void int16(const int16_t &v) { m_fields << QString::number(v); }
    void uint8(const uint8_t &v) { m_fields << QString::number(v); }
    void text(const QString &v, int) { m_fields << v; }
    void rawText(const QString &v, int) { m_fields << v; }
    void multiLineText(const QString &v, int) { m_fields << v; }
    QStringList fields() const { return m_fields; }

private:
    QStringList m_fields;
};

template <typename IO, typename T, std::size_t N> void int16Array(IO &io, std::array<T, N> &values)
{
    for (auto &v : values)
        io.int16(v);
}

// ---- Layouts ----------------------------------------------------------------------

template <typename IO, typename Entry>
void layout(IO &io, Entry &e) requires std::is_same_v<std::remove_const_t<Entry>, TantouEntry>
{
    io.text(e.classCode, 4);
    io.text(e.subject, 6);
    io.int16(e.periods);
    io.int16(e.room);
    io.int16(e.consecutive);
    io.text(e.extra, 2);
}

// Offsets 0..599, common to Master.Dat and Master2.Dat.
template <typename IO, typename Rec> void layoutMasterCommon(IO &io, Rec &r)
{
    io.int16(r.id);              // 0
    io.text(r.name, 14);         // 2
    io.int16(r.jobCode);         // 16
    io.text(r.kana, 12);         // 18
    io.int16(r.subjectCode);     // 30
    io.int16(r.dutyCode);        // 32
    io.text(r.dutyRole, 7);      // 34
    for (auto &entry : r.assign) // 41
        layout(io, entry);
    io.rawText(r.gradeDuty, 3);  // 401
    io.text(r.postalCode, 10);   // 404
    io.text(r.phone, 15);        // 414
    io.text(r.address, 40);      // 429
    io.rawText(r.cardMemo, 131); // 469
}

template <typename IO, typename Rec>
void layout(IO &io, Rec &r) requires std::is_same_v<std::remove_const_t<Rec>, MasterRec>
{
    layoutMasterCommon(io, r);
    io.text(r.appointed, 7);   // 600
    int16Array(io, r.attr);    // 607
    io.text(r.reserved1, 20);  // 617
    io.text(r.reserved2, 103); // 637
}

template <typename IO, typename Rec>
void layout(IO &io, Rec &r) requires std::is_same_v<std::remove_const_t<Rec>, MasterRecOld>
{
    layoutMasterCommon(io, r);
}

template <typename IO, typename Slot>
void layout(IO &io, Slot &s) requires std::is_same_v<std::remove_const_t<Slot>, TableSlot>
{
    io.text(s.code, 4);
    io.text(s.label, 5);
    io.text(s.fixed, 1);
}

template <typename IO, int N> void layout(IO &io, TimetableRec<N> &r)
{
    io.int16(r.spare);
    for (auto &slot : r.slot)
        layout(io, slot);
}

template <typename IO, typename Rec>
void layout(IO &io, Rec &r) requires std::is_same_v<std::remove_const_t<Rec>, TenkaiRec>
{
    io.int16(r.grade);              // 0
    io.text(r.letter, 2);           // 2
    io.int16(r.periods);            // 4
    io.text(r.groupName, 6);        // 6
    for (auto &flag : r.classFlags) // 12
        io.uint8(flag);
    int16Array(io, r.teacher);      // 27
    int16Array(io, r.room);         // 57
    for (auto &subject : r.subject) // 87
        io.text(subject, 6);
    int16Array(io, r.placeDay);    // 177
    int16Array(io, r.placePeriod); // 197
    io.int16(r.consecutive);       // 217
    io.int16(r.colorIndex);        // 219
    io.text(r.memo, 79);           // 221
}

template <typename IO, typename Rec>
void layout(IO &io, Rec &r) requires std::is_same_v<std::remove_const_t<Rec>, MemoRec>
{
    io.multiLineText(r.memo, 215); // 0
    io.text(r.holiday, 21);        // 215
    io.text(r.spare, 20);          // 236
}

// ---- Whole-record functions --------------------------------------------------------

template <typename Rec> int recordSize()
{
    Rec r;
    FieldSizer sizer;
    layout(sizer, r);
    return sizer.position();
}

// Decodes a record; bytes past the end of a short buffer read as zeros.
template <typename Rec> Rec decodeRecord(QByteArrayView bytes)
{
    Rec r;
    FieldReader reader(bytes);
    layout(reader, r);
    return r;
}

template <typename Rec> QByteArray encodeRecord(const Rec &r)
{
    FieldWriter writer(recordSize<Rec>());
    layout(writer, const_cast<Rec &>(r));
    return writer.bytes();
}

// encodeRecord(), keeping the previous bytes of unchanged text fields (see FieldKeeper).
// Without previous bytes (a new record) it is encodeRecord().
template <typename Rec> QByteArray encodeRecordOver(const Rec &r, QByteArrayView previous)
{
    if (previous.size() < recordSize<Rec>())
        return encodeRecord(r);
    FieldKeeper keeper(previous, recordSize<Rec>());
    layout(keeper, const_cast<Rec &>(r));
    return keeper.bytes();
}

template <typename Rec> QStringList recordFieldTexts(const Rec &r)
{
    FieldTexts texts;
    layout(texts, const_cast<Rec &>(r));
    return texts.fields();
}

// A record in its blank state as the program first writes it: integers 0, texts blank.
template <typename Rec> QByteArray blankRecordBytes()
{
    return encodeRecord(Rec{});
}

} // namespace soranowa
