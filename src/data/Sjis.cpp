#include "data/Sjis.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::sjis {

namespace {

constexpr const char *kCodecName = "windows-31j";

// Opening a converter costs far more than converting a field, so each thread keeps one of
// each. An error stays set on a converter (and resetting an ICU-backed one closes it), so one
// that reported an error is replaced before its next use. The ICU error callback points into
// the converter object, so a new one is built in place, never moved.
QStringDecoder &threadDecoder()
{
    thread_local std::optional<QStringDecoder> decoder;
    if (!decoder || decoder->hasError())
        decoder.emplace(kCodecName, QStringConverter::Flag::Stateless);
    return *decoder;
}

QStringEncoder &threadEncoder()
{
    thread_local std::optional<QStringEncoder> encoder;
    if (!encoder || encoder->hasError())
        encoder.emplace(kCodecName, QStringConverter::Flag::Stateless);
    return *encoder;
}

// Whether the code page reads and writes the bytes 0x00-0x7F as the characters U+0000-U+007F,
// as windows-31j does. Checked once against the converters: plain ASCII, which most fields
// hold (codes, numbers, blanks), then needs no converter at all.
bool asciiIsPlain()
{
    static const bool plain = [] {
        QByteArray bytes(128, Qt::Uninitialized);
        for (int b = 0; b < 128; ++b)
            bytes[b] = static_cast<char>(b);
        QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
        QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        const QByteArray back = encoder.encode(text);
        return !decoder.hasError() && !encoder.hasError() && text == QString::fromLatin1(bytes) &&
               back == bytes;
    }();
    return plain;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The encoder marks a character it cannot map with these two bytes.
bool isEncoderErrorMark(const QByteArray &bytes, qsizetype at)
{
    return at + 1 < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFC &&
           static_cast<unsigned char>(bytes[at + 1]) == 0xFC;
}

QByteArray encodeOne(QStringView ch, bool *ok)
{
    QStringEncoder &encoder = threadEncoder();
    const QByteArray bytes = encoder.encode(ch);
    *ok = !encoder.hasError() && !bytes.isEmpty() && !isEncoderErrorMark(bytes, 0);
    return bytes;
}

} // namespace

int charWidth(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F))
        return 1;
    return 2;
}

QString decode(QByteArrayView bytes)
{
    if (isAscii(bytes) && asciiIsPlain())
        return QString::fromLatin1(bytes);
    QStringDecoder &decoder = threadDecoder();
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        // Undecodable bytes come out as U+001A, which a 0x1A byte would give too;
        // re-decode byte by byte so only the bad ones are marked.
        QString marked;
        qsizetype i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const qsizetype len = (isLeadByte(b) && i + 1 < bytes.size()) ? 2 : 1;
            QStringDecoder &one = threadDecoder();
            const QString part = one.decode(bytes.sliced(i, len));
            marked += (one.hasError() || part.isEmpty()) ? QString(QChar(0xFFFD)) : part;
            i += len;
        }
        return marked;
    }
    return text;
}

QByteArray encode(QStringView text)
{
    if (isAscii(text) && asciiIsPlain())
        return text.toLatin1();
    QStringEncoder &encoder = threadEncoder();
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // Slow path: encode character by character and put '?' for the ones that do not map.
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        bool ok = false;
        const QByteArray one = encodeOne(text.mid(i, len), &ok);
        out += ok ? one : QByteArray("?");
        i += len;
    }
    return out;
}

QByteArray encodeField(QStringView text, int length)
{
    const QByteArray bytes = encode(text);
    // Whole characters only: a double-byte one that would not fit goes.
    qsizetype cut = 0;
    while (cut < bytes.size()) {
        const qsizetype charLen = isLeadByte(static_cast<unsigned char>(bytes[cut])) ? 2 : 1;
        if (cut + charLen > length)
            break;
        cut += charLen;
    }
    QByteArray field = bytes.left(cut);
    field.append(length - field.size(), ' ');
    return field;
}

QString firstUnencodable(QStringView text)
{
    QStringEncoder &encoder = threadEncoder();
    const QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return {};
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        bool ok = false;
        encodeOne(text.mid(i, len), &ok);
        if (!ok)
            return text.mid(i, len).toString();
        i += len;
    }
    return {};
}

QString unencodableMessage(QStringView text)
{
    const QString bad = firstUnencodable(text);
    if (bad.isEmpty())
        return {};
    return u"「%1」は保存できない文字です。別の文字に置き換えてください。"_s.arg(bad);
}

} // namespace soranowa::sjis
