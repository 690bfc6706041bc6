/*
 * Reads and writes the 特編 section of the settings file through ProfileFile. It turns date texts
 * into QDates in the set year, builds day headings from them, and turns the store screen's inputs
 * into settings. readSpecialSettings replaces bad values with fallbacks and describes each one.
 * writeSpecialSettings starts from the file's current content and sets every day's keys, then the
 * day count and the year.
 */
#include "special/SpecialTimetableSettings.h"

#include "data/ProfileFile.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kSection = u"特編"_s;
// Date texts longer than this in Shift-JIS bytes are cut.
constexpr int kDateBytes = 127;

QString daysKey()
{
    return u"特編日数"_s;
}
QString periodsKey(int day)
{
    return u"時間数 "_s + QString::number(day);
}
QString dateKey(int day)
{
    return u"日付 "_s + QString::number(day);
}
QString yearKey()
{
    return u"年"_s;
}

// The text cut to the bytes the profile reader keeps.
QString cutToBytes(const QString &text, int bytes)
{
    // Counted in Shift-JIS bytes, so a full-width character counts as two.
    if (sjis::encode(text).size() <= bytes)
        return text;
    return CleanStr(LeftByte(text, bytes));
}

// Numbers are written as the old reader wrote them: a blank, then the digits.
QString numberText(int n)
{
    // Example: 5 is written as " 5" and -1 as "-1".
    return n < 0 ? QString::number(n) : u" "_s + QString::number(n);
}

} // namespace

QString specialSettingsFileName()
{
    return u"特別編成時間割.ini"_s;
}
QString specialTimetableFileName()
{
    return u"Table2.Dat"_s;
}

QDate dateInYear(int year, const QString &dateText)
{
    // Accepts month and day of one or two digits, joined by '/', '-' or '.', with optional spaces,
    // matched after Narrow.
    static const QRegularExpression form(u"^\\s*(\\d{1,2})\\s*[/\\-.]\\s*(\\d{1,2})\\s*$"_s);
    const auto m = form.match(Narrow(dateText));
    if (!m.hasMatch() || year < 1 || year > 9999)
        return {};
    // An impossible date such as 2/30 gives an invalid QDate.
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

QString weekdayName(const QDate &date)
{
    if (!date.isValid())
        return {};
    static const QString names = u"月火水木金土日"_s;
    // dayOfWeek() is 1 for Monday through 7 for Sunday, indexing the names string.
    return names.mid(date.dayOfWeek() - 1, 1);
}

QDate SpecialTimetableSettings::date(int day) const
{
    if (day < 1 || day > kSpecialMaxDays)
        return {};
    return dateInYear(year, dates[day]);
}

QString SpecialTimetableSettings::weekday(int day) const
{
    return weekdayName(date(day));
}

QString SpecialTimetableSettings::dayHeading(int day) const
{
    if (day < 1 || day > kSpecialMaxDays)
        return {};
    const QString w = weekday(day);
    // Example: "7/15" becomes "7/15(月)" when the date is valid, and stays "7/15" when it is not.
    return w.isEmpty() ? dates[day] : dates[day] + u'(' + w + u')';
}

QString SpecialTimetableSettings::dayHeadingPlain(int day) const
{
    if (day < 1 || day > kSpecialMaxDays)
        return {};
    return dates[day] + weekday(day);
}

int SpecialTimetableSettings::maxPeriods() const
{
    int most = 0;
    // Only days up to dayCount count toward the maximum.
    for (int d = 1; d <= dayCount; ++d)
        most = std::max(most, periods[d]);
    return most;
}

std::array<int, 11> SpecialTimetableSettings::shownPeriods() const
{
    std::array<int, 11> shown{};
    // Days beyond dayCount keep 0 periods.
    for (int d = 1; d <= dayCount && d <= kSpecialMaxDays; ++d)
        shown[d] = periods[d];
    return shown;
}

QStringList SpecialTimetableSettings::dayHeadings() const
{
    // Index 0 is empty so that a day number indexes its heading; all ten days get headings, even
    // beyond dayCount.
    QStringList headings{QString()};
    for (int d = 1; d <= kSpecialMaxDays; ++d)
        headings << dayHeading(d);
    return headings;
}

std::optional<QString> typeIntoSettingsCell(const QString &cell, QChar typed, bool firstKey)
{
    const QString ch = Narrow(QString(typed));
    // Only one character after Narrow is accepted: a digit, '-', '.' or '/'.
    if (ch.size() != 1 || !(ch[0].isDigit() || ch == u"-"_s || ch == u"."_s || ch == u"/"_s))
        return std::nullopt;
    // The first key replaces the cell; later keys append to it.
    return firstKey ? ch : cell + ch;
}

SpecialTimetableSettings settingsFromScreen(int days, const QString &year, const QStringList &dates,
                                            const QStringList &periods)
{
    SpecialTimetableSettings s;
    // Clamped, so 0 becomes 1 and 12 becomes 10.
    s.dayCount = std::clamp(days, 1, kSpecialMaxDays);
    const QString y = CleanStr(Narrow(year));
    const int yearValue = LeadingNumber(y);
    // A missing year, or one outside 1..9999, becomes the current year.
    s.year =
        y.isEmpty() || yearValue < 1 || yearValue > 9999 ? QDate::currentDate().year() : yearValue;
    for (int d = 1; d <= s.dayCount; ++d) {
        s.dates[d] = CleanStr(dates.value(d - 1));
        // Period counts are not clamped here; values outside 0..8 are corrected on the next read.
        // Rows beyond the day count keep their defaults.
        s.periods[d] = LeadingNumber(periods.value(d - 1));
    }
    return s;
}

SpecialTimetableSettings readSpecialSettings(const QString &folder, QStringList *corrections,
                                             int currentYear)
{
    const ProfileFile ini = ProfileFile::load(joinPath(folder, specialSettingsFileName()));
    SpecialTimetableSettings s;
    auto correct = [&](const QString &what) {
        if (corrections)
            *corrections << what;
    };

    const QString daysText = ini.value(kSection, daysKey());
    s.dayCount = LeadingNumber(daysText);
    if (s.dayCount < 1 || s.dayCount > kSpecialMaxDays) {
        // A missing key falls back to 5 days silently; only a value that is present but bad is
        // reported.
        if (ini.contains(kSection, daysKey()))
            correct(u"日数「%1」は 1～10 ではないので 5 日としました。"_s.arg(daysText.trimmed()));
        s.dayCount = 5;
    }

    for (int d = 1; d <= kSpecialMaxDays; ++d) {
        const QString periodsText = ini.value(kSection, periodsKey(d));
        int periods = LeadingNumber(periodsText);
        // All ten days are read, even beyond dayCount, and a count outside 0..8 becomes 4 with a
        // correction.
        if (periods < 0 || periods > kSpecialMaxPeriods) {
            correct(u"%1 日目の時間数「%2」は 0～8 ではないので 4 としました。"_s.arg(d).arg(
                periodsText.trimmed()));
            periods = 4;
        }
        s.periods[d] = periods;

        // Dates are cut to 127 bytes and cleaned.
        s.dates[d] = CleanStr(cutToBytes(ini.value(kSection, dateKey(d)), kDateBytes));
    }

    const QString yearText = CleanStr(ini.value(kSection, yearKey()));
    if (yearText.isEmpty()) {
        // An empty year silently takes currentYear.
        s.year = currentYear;
    } else {
        bool ok = false;
        // The whole text must be a number, not just its start.
        const int year = Narrow(yearText).toInt(&ok);
        if (ok && year >= 1 && year <= 9999) {
            s.year = year;
        } else {
            correct(u"年「%1」は年になっていないので %2 年としました。"_s.arg(yearText).arg(
                currentYear));
            s.year = currentYear;
        }
    }

    // A date that is no date is kept as typed, so the user sees and mends it.
    for (int d = 1; d <= s.dayCount; ++d) {
        // Only days within dayCount with a non-empty date are checked.
        if (!s.dates[d].isEmpty() && !s.date(d).isValid())
            correct(
                u"%1 日目の日付「%2」は %3 年の日付ではないので、曜日は表示されません。"_s.arg(d)
                    .arg(s.dates[d])
                    .arg(s.year));
    }
    return s;
}

bool writeSpecialSettings(const QString &folder, const SpecialTimetableSettings &s, QString *error)
{
    const QString path = joinPath(folder, specialSettingsFileName());
    ProfileFile ini = ProfileFile::load(path);
    // All ten days are written; those beyond dayCount get 0 periods and an empty date.
    for (int d = 1; d <= kSpecialMaxDays; ++d) {
        const bool shown = d <= s.dayCount;
        ini.setValue(kSection, periodsKey(d), numberText(shown ? s.periods[d] : 0));
        ini.setValue(kSection, dateKey(d), shown ? s.dates[d] : QString());
    }
    ini.setValue(kSection, daysKey(), numberText(s.dayCount));
    ini.setValue(kSection, yearKey(), QString::number(s.year));
    // The result of save() is the result; on failure error holds its message.
    return ini.save(path, error);
}

} // namespace soranowa
