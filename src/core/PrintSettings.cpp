/*
 * Keeps the print dialog's choices for the run. It can reset the layout fields to the struct's own
 * initial values and keeps a capped title history with the newest title last. It also maps paper
 * names to size codes and builds the list entries for font sizes and copies. Both paper lookups
 * read the same table, so a name and its code always match each other.
 */
#include "core/PrintSettings.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

void PrintSettings::applyDefaults()
{
    // A default-constructed PrintSettings supplies the values, so the defaults live only in the
    // member initializers. PrintDate, the printer, the file paths, FontList and TitleHistory are
    // left untouched.
    const PrintSettings defaults;
    PrintFont = defaults.PrintFont;
    PrintFontSize = defaults.PrintFontSize;
    TitleFont = defaults.TitleFont;
    TitleFontSize = defaults.TitleFontSize;
    LeftMargin = defaults.LeftMargin;
    TopMargin = defaults.TopMargin;
    Copies = defaults.Copies;
    Orientation = defaults.Orientation;
    PaperSize = defaults.PaperSize;
    PaperName = defaults.PaperName;
    DateInsert = defaults.DateInsert;
}

namespace {

struct PaperCode
{
    QStringView prefix;
    int code;
    QStringView name;
};

// Names are matched by their first two characters: はがき by "はが", 往復はがき by "往復", the others by their
// full two-character name.
constexpr PaperCode kPapers[] = {
    {u"A3", 8, u"A3"},  {u"A4", 9, u"A4"},  {u"A5", 11, u"A5"},       {u"B4", 12, u"B4"},
    {u"B5", 13, u"B5"}, {u"A6", 70, u"A6"}, {u"はが", 43, u"はがき"}, {u"往復", 69, u"往復はがき"},
};

} // namespace

void PrintSettings::rememberTitle(const QString &title)
{
    // Blank titles are not kept. A title already present is removed first, so it moves to the end.
    // Example: [a, b, c] with a gives [b, c, a]. Beyond kMaxTitleHistory entries the oldest go.
    if (title.trimmed().isEmpty())
        return;
    TitleHistory.removeAll(title);
    TitleHistory.append(title);
    while (TitleHistory.size() > kMaxTitleHistory)
        TitleHistory.removeFirst();
}

QStringList PrintSettings::titleChoices(const QString &current) const
{
    QStringList out;
    for (const QString &t : TitleHistory) {
        // Blank entries, repeats and the current title are skipped. The current title is then
        // appended last even when blank, so the list is never empty.
        if (!t.trimmed().isEmpty() && t != current && !out.contains(t))
            out.append(t);
    }
    out.append(current);
    return out;
}

void PrintSettings::clearTitleHistory(const QString &current)
{
    TitleHistory.clear();
    // Goes through rememberTitle, so a blank current title leaves the history empty.
    rememberTitle(current);
}

int paperCodeForName(QStringView name)
{
    // Only the first two characters count: "A4 210 x 297 mm" gives 9. A one-character name is
    // compared whole, and an empty name gives 0.
    const QStringView head = name.first(std::min<qsizetype>(2, name.size()));
    for (const PaperCode &p : kPapers) {
        if (head == p.prefix)
            return p.code;
    }
    return 0;
}

QString paperNameForCode(int code)
{
    // The first entry with the code wins. A code not in the table, 0 included, gives an empty
    // string.
    for (const PaperCode &p : kPapers) {
        if (p.code == code)
            return p.name.toString();
    }
    return {};
}

QStringList paperChoices(const QStringList &printerPapers)
{
    QStringList out;
    for (const QString &name : printerPapers) {
        // A plain substring test on はがき, A or B. The printer's order is kept.
        if (name.contains(u"はがき"_s) || name.contains(u'A') || name.contains(u'B'))
            out.append(name);
    }
    return out;
}

int paperIndexFor(const QStringList &choices, const QString &paperName)
{
    // An empty list gives -1, meaning no selection. When no entry contains the name, 0 selects the
    // first entry. Example: ["A4", "A3"] with "A3" gives 1.
    if (choices.isEmpty())
        return -1;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].contains(paperName))
            return int(i);
    }
    return 0;
}

QStringList fontSizeEntries()
{
    QStringList out;
    // One entry per whole size from 8 to 25, so entry i is size i + 8.
    for (int size = kMinListedFontSize; size <= kMaxListedFontSize; ++size)
        out.append(QString::number(size) + u"ﾄﾞｯﾄ"_s);
    return out;
}

QStringList copiesEntries()
{
    QStringList out;
    for (int n = 1; n <= kMaxCopies; ++n)
        out.append(QString::number(n) + u"部"_s);
    return out;
}

double leadingReal(QStringView text)
{
    // After trimming, digits and at most one '.' are taken up to the first other character.
    // Example: "12ﾄﾞｯﾄ" gives 12, "10.5pt" gives 10.5 and "1.2.3" gives 1.2. A leading sign, no
    // digits or an unparsable "." give 0.
    text = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < text.size()) {
        const QChar c = text[end];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            ++end;
        } else if (c == u'.' && !point) {
            point = true;
            ++end;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = text.first(end).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString fontSizeText(double size)
{
    // Whole sizes 8..25 get the ﾄﾞｯﾄ suffix and so equal an entry of fontSizeEntries(). Example:
    // 12 gives "12ﾄﾞｯﾄ", while 10.5 and 30 give "10.5" and "30".
    if (size == std::floor(size) && size >= kMinListedFontSize && size <= kMaxListedFontSize)
        return QString::number(int(size)) + u"ﾄﾞｯﾄ"_s;
    return QString::number(size);
}

} // namespace soranowa
