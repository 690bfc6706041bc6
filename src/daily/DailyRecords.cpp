/*
 * Reads and writes the daily-changes file, one tab-separated line per absence or change, each line
 * tagged in its first field. load empties the book, reads at most the size limit and parses each
 * line. Lines it cannot parse are kept byte for byte with a warning. save writes the absences,
 * then the changes, then the kept lines, all ending in CRLF. It refuses the whole save if any line
 * cannot be encoded, and otherwise replaces the file atomically. The remaining members search the
 * in-memory lists by date, staff and period, count covers per school year, and remove a day's
 * entries.
 */
#include "daily/DailyRecords.h"

#include "data/SafeFile.h"
#include "data/Sjis.h"

#include <QDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// A larger file is not read into memory; readFileLimited gets this cap in bytes (16 MiB).
constexpr qint64 kDailyFileLimit = 16 * 1024 * 1024;

const QString kAbsenceTag = u"欠"_s;
const QString kChangeTag = u"変"_s;

QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(u"yyyy-MM-dd"_s) : QString();
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text, u"yyyy-MM-dd"_s);
}

// A field never holds the separators of the file.
QString field(QString text)
{
    text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

bool parseKind(const QString &text, ChangeKind *kind)
{
    // Kinds are matched against the same names save writes, so a file only reads back with these
    // exact words.
    for (ChangeKind k : {ChangeKind::Swap, ChangeKind::Cover, ChangeKind::SelfStudy}) {
        if (changeKindName(k) == text) {
            *kind = k;
            return true;
        }
    }
    return false;
}

bool readStaff(const QString &text, int *id)
{
    bool ok = false;
    *id = text.toInt(&ok);
    // Staff numbers 0 to 100 pass, which keeps them inside the 101-slot count array; callers that
    // need a real teacher reject 0 themselves.
    return ok && *id >= 0 && *id <= 100;
}

bool readPeriod(const QString &text, int *period)
{
    bool ok = false;
    *period = text.toInt(&ok);
    // Period 0 is allowed here because a change that is not a swap saves its other period as 0.
    return ok && *period >= 0 && *period <= 8;
}

std::optional<Absence> readAbsence(const QStringList &f)
{
    if (f.size() < 5)
        return std::nullopt;
    Absence a;
    a.date = parseDate(f[1]);
    // The mask must be exactly eight characters of 0 or 1. Character p-1 is period p, so
    // "11110000" marks periods 1 to 4.
    if (!a.date.isValid() || !readStaff(f[2], &a.staffId) || a.staffId == 0 || f[3].size() != 8)
        return std::nullopt;
    for (int p = 1; p <= 8; ++p) {
        if (f[3][p - 1] != u'0' && f[3][p - 1] != u'1')
            return std::nullopt;
        a.periods[p] = f[3][p - 1] == u'1';
    }
    a.reason = f[4];
    // The note field is optional; value() gives an empty string when a line has only five fields.
    a.note = f.value(5);
    return a;
}

std::optional<DailyChange> readChange(const QStringList &f)
{
    if (f.size() < 11)
        return std::nullopt;
    DailyChange c;
    c.date = parseDate(f[1]);
    if (!c.date.isValid() || !readPeriod(f[2], &c.period) || c.period == 0 ||
        !readStaff(f[3], &c.absentId) || !parseKind(f[4], &c.kind) ||
        !readStaff(f[5], &c.teacherId) || c.teacherId == 0)
        return std::nullopt;
    c.code = f[6];
    c.label = f[7];
    c.otherDate = parseDate(f[8]);
    if (!readPeriod(f[9], &c.otherPeriod))
        return std::nullopt;
    c.otherLabel = f[10];
    // Only a swap must name a valid other date and a nonzero other period; covers and self-study
    // may leave them empty.
    if (c.kind == ChangeKind::Swap && (!c.otherDate.isValid() || c.otherPeriod == 0))
        return std::nullopt;
    return c;
}

} // namespace

QString dailyFileName()
{
    return u"日課変更.DAT"_s;
}

QStringList absenceReasons()
{
    return {u"出張"_s, u"年休"_s, u"病休"_s, u"研修"_s, u"その他"_s};
}

bool Absence::allDay() const
{
    for (int p = 1; p <= 8; ++p) {
        if (!periods[p])
            return false;
    }
    return true;
}

QString Absence::periodsText() const
{
    // Runs of three or more become ranges, and a pair is written as two numbers. For example,
    // periods 1, 2, 3, 5, 6 and 8 give "1-3,5,6,8限", and no periods at all give just "限".
    if (allDay())
        return u"終日"_s;
    QStringList parts;
    for (int p = 1; p <= 8; ++p) {
        if (!periods[p])
            continue;
        int last = p;
        while (last < 8 && periods[last + 1])
            ++last;
        parts << (last > p + 1    ? QString::number(p) + u'-' + QString::number(last)
                  : last == p + 1 ? QString::number(p) + u',' + QString::number(last)
                                  : QString::number(p));
        p = last;
    }
    return parts.join(u',') + u"限"_s;
}

QString Absence::reasonText() const
{
    if (note.isEmpty())
        return reason;
    return reason + u'(' + note + u')';
}

QString changeKindName(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Swap:
        return u"交換"_s;
    case ChangeKind::Cover:
        return u"補欠"_s;
    case ChangeKind::SelfStudy:
        return u"自習"_s;
    }
    // A value outside the three kinds gives an empty name, which parseKind never matches.
    return {};
}

bool DailyBook::load(const QString &dataDir, QString *error)
{
    // Everything is emptied first, so a failed read leaves an empty book rather than old data.
    absences.clear();
    changes.clear();
    warnings.clear();
    unreadLines.clear();
    QByteArray bytes;
    const QString path = QDir(dataDir).filePath(dailyFileName());
    switch (readFileLimited(path, kDailyFileLimit, &bytes, error)) {
    // A missing file is not an error; the day simply starts with no absences or changes.
    case ReadResult::Missing:
        return true;
    case ReadResult::Failed:
        return false;
    case ReadResult::Ok:
        break;
    }
    int lineNumber = 0;
    // Splitting on LF and dropping a trailing CR reads both LF and CRLF files.
    for (QByteArray line : bytes.split('\n')) {
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // split() always returns at least one element, so f[0] exists even for a line without
        // tabs.
        const QStringList f = sjis::decode(line).split(u'\t');
        bool read = false;
        if (f[0] == kAbsenceTag) {
            if (auto a = readAbsence(f)) {
                absences.append(*a);
                read = true;
            }
        } else if (f[0] == kChangeTag) {
            if (auto c = readChange(f)) {
                changes.append(*c);
                read = true;
            }
        }
        // An unknown tag or any bad field keeps the raw bytes, with a warning giving the 1-based
        // line number.
        if (!read) {
            warnings << u"%1 の %2 行目を読めませんでした。"_s.arg(dailyFileName()).arg(lineNumber);
            unreadLines.append(line);
        }
    }
    return true;
}

bool DailyBook::save(const QString &dataDir, QString *error) const
{
    QStringList lines;
    for (const Absence &a : absences) {
        QString mask;
        for (int p = 1; p <= 8; ++p)
            mask += a.periods[p] ? u'1' : u'0';
        lines << QStringList{kAbsenceTag, dateText(a.date), QString::number(a.staffId),
                             mask,        field(a.reason),  field(a.note)}
                     .join(u'\t');
    }
    for (const DailyChange &c : changes) {
        lines << QStringList{kChangeTag,
                             dateText(c.date),
                             QString::number(c.period),
                             QString::number(c.absentId),
                             changeKindName(c.kind),
                             QString::number(c.teacherId),
                             field(c.code),
                             field(c.label),
                             dateText(c.otherDate),
                             QString::number(c.otherPeriod),
                             field(c.otherLabel)}
                     .join(u'\t');
    }
    QByteArray bytes;
    for (const QString &line : lines) {
        // Every line is checked before anything is written, so one unencodable character refuses
        // the whole save and leaves the file as it was.
        if (const QString bad = sjis::firstUnencodable(line); !bad.isEmpty()) {
            if (error)
                *error = sjis::unencodableMessage(line);
            return false;
        }
        bytes += sjis::encode(line) + "\r\n";
    }
    // Lines this version could not read go back as they came.
    for (const QByteArray &line : unreadLines)
        bytes += line + "\r\n";
    return saveFileAtomically(QDir(dataDir).filePath(dailyFileName()), bytes, error);
}

QList<Absence> DailyBook::absencesOn(const QDate &date) const
{
    QList<Absence> result;
    for (const Absence &a : absences) {
        if (a.date == date)
            result.append(a);
    }
    return result;
}

// The pointer is to the first matching absence in the list and becomes invalid once absences is
// modified.
const Absence *DailyBook::absence(const QDate &date, int staffId) const
{
    for (const Absence &a : absences) {
        if (a.date == date && a.staffId == staffId)
            return &a;
    }
    return nullptr;
}

bool DailyBook::isAway(const QDate &date, int staffId, int period) const
{
    const Absence *a = absence(date, staffId);
    return a && a->awayIn(period);
}

bool DailyBook::isAwayOn(const QDate &date, int staffId) const
{
    return absence(date, staffId) != nullptr;
}

QList<DailyChange> DailyBook::changesTouching(const QDate &date) const
{
    QList<DailyChange> result;
    for (const DailyChange &c : changes) {
        if (c.touches(date))
            result.append(c);
    }
    return result;
}

int DailyBook::changeIndex(const QDate &date, int period, int absentId) const
{
    for (int i = 0; i < changes.size(); ++i) {
        const DailyChange &c = changes[i];
        // Only the first change matching the date, period and absent teacher is found.
        if (c.date == date && c.period == period && c.absentId == absentId)
            return i;
    }
    return -1;
}

std::array<int, 101> DailyBook::coverCounts(int year) const
{
    std::array<int, 101> counts{};
    // A school year runs from 1 April of `year` to 31 March of the next.
    const QDate first(year, 4, 1);
    const QDate last(year + 1, 3, 31);
    for (const DailyChange &c : changes) {
        // Only ids 1 to 100 are counted, which keeps the index inside the array.
        if (c.countsAsCover() && c.date >= first && c.date <= last && c.teacherId >= 1 &&
            c.teacherId <= 100)
            ++counts[c.teacherId];
    }
    return counts;
}

int DailyBook::clear(const QDate &date, int staffId)
{
    const auto before = absences.size() + changes.size();
    // A staffId of 0 clears every absence and change on the date. Otherwise changes go where the
    // teacher is the absent one or the one taking the lesson, matched by the change's own date
    // only.
    absences.removeIf(
        [&](const Absence &a) { return a.date == date && (staffId == 0 || a.staffId == staffId); });
    changes.removeIf([&](const DailyChange &c) {
        return c.date == date && (staffId == 0 || c.absentId == staffId || c.teacherId == staffId);
    });
    // Returns how many absences and changes were removed in total.
    return int(before - absences.size() - changes.size());
}

int schoolYearOf(const QDate &date)
{
    // January to March belong to the previous school year, so 2027-01-15 gives 2026.
    return date.month() >= 4 ? date.year() : date.year() - 1;
}

} // namespace soranowa
