/*
 * Lays text into fixed-width slots, counting display columns per code point with sjis::charWidth
 * and padding with blanks where a slot ends early.
 */
#include "ui/WrapText.h"

#include "data/Sjis.h"

namespace soranowa {

QString WrapText(QStringView s, int width)
{
    QString out;
    out.reserve(s.size() * 2);
    int count = 0; // columns used in the current slot
    for (qsizetype i = 0; i < s.size();) {
        char32_t cp = s[i].unicode();
        qsizetype len = 1;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            len = 2;
        }
        const QStringView ch = s.sliced(i, len);
        i += len;
        // With width 4, "ab\ncd" gives "ab  cd"; an LF at count 0 adds nothing.
        if (cp == u'\n') {
            if (count > 0 && width > count)
                out += QString(width - count, u' ');
            count = 0;
            continue;
        }
        if (cp < 32)
            continue;
        const int w = sjis::charWidth(cp);
        // With width 4, a two-column character at count 3 pads one blank and opens the next slot.
        if (count > 0 && count + w > width) {
            out += QString(width - count, u' ');
            count = 0;
        }
        out += ch;
        count += w;
        // A full slot resets count so the next character starts a new slot without padding.
        if (count >= width)
            count = 0;
    }
    return out;
}

} // namespace soranowa
