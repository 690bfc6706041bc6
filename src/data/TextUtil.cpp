#include "data/TextUtil.h"

#include "data/Sjis.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

struct Piece
{
    qsizetype pos;
    qsizetype len;
    int width;
};

template <typename Fn> void forEachChar(QStringView s, Fn fn)
{
    for (qsizetype i = 0; i < s.size();) {
        qsizetype len = 1;
        char32_t cp = s[i].unicode();
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            len = 2;
        }
        if (!fn(Piece{i, len, sjis::charWidth(cp)}))
            return;
        i += len;
    }
}

} // namespace

QString CleanStr(QStringView s)
{
    auto blank = [](QChar c) { return c == u' ' || c == QChar(0) || c == u'\r' || c == u'\n'; };
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && blank(s[first]))
        ++first;
    while (last > first && blank(s[last - 1]))
        --last;
    QString out = s.sliced(first, last - first).toString();
    for (QChar &c : out) {
        if (c == QChar(0) || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return out;
}

QString CleanStr(const QString &s)
{
    const qsizetype n = s.size();
    bool clean = n == 0 || (s.front() != u' ' && s.back() != u' ');
    for (qsizetype i = 0; clean && i < n; ++i) {
        const char16_t c = s[i].unicode();
        clean = c != 0 && c != u'\r' && c != u'\n';
    }
    return clean ? s : CleanStr(QStringView(s));
}

int ByteLen(QStringView s)
{
    int width = 0;
    forEachChar(s, [&](const Piece &p) {
        width += p.width;
        return true;
    });
    return width;
}

QString MidByte(QStringView s, int start, int width)
{
    if (width <= 0 || start > ByteLen(s))
        return {};
    start = std::max(start, 1);
    const int end = start + width; // first column past the window
    QString out;
    int column = 1; // column of the next character
    bool stopped = false;
    forEachChar(s, [&](const Piece &p) {
        const int first = column;
        const int last = column + p.width - 1;
        column += p.width;
        if (last < start)
            return true;
        if (first >= end)
            return false;
        if (last >= end) {
            // A double-byte character cut by the right edge becomes one blank; the result
            // ends there. (One whose second half is in the start column is taken whole.)
            out += u' ';
            stopped = true;
            return false;
        }
        out += s.mid(p.pos, p.len);
        return true;
    });
    if (!stopped && column < end)
        out += QString(end - column, u' '); // the text is read as if padded with blanks
    return out;
}

QString LeftByte(QStringView s, int width)
{
    return MidByte(s, 1, width);
}

QString RightByte(QStringView s, int width)
{
    if (width <= 0)
        return {};
    const QString padded = QString(255, u' ') + s.toString();
    const int total = ByteLen(padded);
    if (width >= total)
        return padded;
    const int start = total - width + 1;
    // Walk to the start column; a double-byte character straddling it becomes one blank.
    QString out;
    int column = 1;
    forEachChar(padded, [&](const Piece &p) {
        const int first = column;
        column += p.width;
        if (column - 1 < start)
            return true;
        if (first < start)
            out += u' ';
        else
            out += QStringView(padded).mid(p.pos, p.len);
        return true;
    });
    return out;
}

bool FileExists(const QString &path)
{
    if (path.isEmpty() || path.contains(u'*') || path.contains(u'?'))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() > 0;
}

int LeadingNumber(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == QChar(0x3000)))
        ++i;
    // Most numbers here are a few plain digits (a grade, a class, a group): read them without
    // building a text for the decimal parser, which the maker's placement tests call millions
    // of times.
    {
        qsizetype j = i;
        const bool negative = j < s.size() && s[j] == u'-';
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            ++j;
        qint64 value = 0; // ten digits at most: no overflow
        int count = 0;
        for (; j < s.size() && s[j] >= u'0' && s[j] <= u'9' && count < 10; ++j, ++count)
            value = value * 10 + (s[j].unicode() - u'0');
        const bool plainEnd = j == s.size() || (s[j] != u'.' && !(s[j] >= u'0' && s[j] <= u'9'));
        if (count > 0 && count <= 9 && plainEnd)
            return static_cast<int>(negative ? -value : value);
    }
    QString number;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        number += s[i++];
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 0x80) {
            number += c;
            digits = true;
        } else if (c == u'.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    const double value = number.toDouble();
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9)
        return 0;
    return static_cast<int>(std::nearbyint(value)); // banker's rounding, like the grids
}

QString Narrow(QStringView s)
{
    // Full-width katakana to half-width, voiced ones as base + ﾞ / ﾟ.
    static const QString fullKana =
        u"ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌ"
        u"ネノ"
        u"ハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲンヴヵヶ"_s;
    static const QStringList halfKana = [] {
        const QString src =
            u"ｧ ｱ ｨ ｲ ｩ ｳ ｪ ｴ ｫ ｵ ｶ ｶﾞ ｷ ｷﾞ ｸ ｸﾞ ｹ ｹﾞ ｺ ｺﾞ ｻ ｻﾞ ｼ ｼﾞ ｽ ｽﾞ ｾ ｾﾞ ｿ ｿﾞ ﾀ ﾀﾞ ﾁ ﾁﾞ ｯ ﾂ "
            u"ﾂﾞ ﾃ ﾃﾞ ﾄ ﾄﾞ ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾊﾞ ﾊﾟ ﾋ ﾋﾞ ﾋﾟ ﾌ ﾌﾞ ﾌﾟ ﾍ ﾍﾞ ﾍﾟ ﾎ ﾎﾞ ﾎﾟ ﾏ ﾐ ﾑ ﾒ ﾓ ｬ ﾔ ｭ ﾕ "
            u"ｮ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ﾜ ｲ ｴ ｦ ﾝ ｳﾞ ｶ ｹ"_s;
        return src.split(u' ');
    }();
    static const QString fullSigns = u"。「」、・ー゛゜"_s;
    static const QString halfSigns = u"｡｢｣､･ｰﾞﾟ"_s;

    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            out += QChar(u - 0xFF01 + 0x21);
        } else if (u == 0x3000) {
            out += u' ';
        } else if (u == 0xFFE5) {
            out += u'\\';
        } else if (u == 0x2019) {
            out += u'\'';
        } else if (u == 0x201D) {
            out += u'"';
        } else if (const qsizetype k = fullKana.indexOf(c); k >= 0) {
            out += halfKana.at(k);
        } else if (const qsizetype k = fullSigns.indexOf(c); k >= 0) {
            out += halfSigns.at(k);
        } else {
            out += c;
        }
    }
    // Only ASCII letters change case; kanji and kana stay as they are.
    for (QChar &c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 0x20);
    }
    return out;
}

} // namespace soranowa
