#include "calendar/Holidays.h"

#include <QMap>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Dates at which the law changed how holidays are given.
constexpr int kLawYear = 1948;
const QDate kLawStart(1948, 7, 20);
// From here a holiday on a Sunday gives the Monday off.
const QDate kSubstituteStart(1973, 4, 12);
// From here a day between two holidays is a day off ("国民の休日").
const QDate kBetweenStart(1985, 12, 27);
// From here the substitute holiday is the first following day that is no holiday.
const QDate kExtendedSubstituteStart(2007, 1, 1);

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The published approximation, in millionths of a day to keep it exact:
// Int(base + 0.242194 * (year - 1980) - Int(leap correction)).
int equinoxDay(int year, qint64 before1980, qint64 from1980, qint64 from2100)
{
    const int y = year - 1980;
    qint64 base = from1980;
    int leapCorrection = y / 4;
    if (year < 1980) {
        base = before1980;
        leapCorrection = (year - 1983) / 4; // truncated toward zero, as the tables assume
    } else if (year >= 2100) {
        base = from2100;
    }
    return static_cast<int>(floorDiv(base + 242194LL * y - 1000000LL * leapCorrection, 1000000));
}

bool inYears(int year, int from, int to = 9999)
{
    return year >= from && year <= to;
}

// The holidays proper of the law ("国民の祝日"), without the days off derived from them.
QMap<QDate, QString> nationalHolidays(int year)
{
    QMap<QDate, QString> days;
    auto add = [&days](const QDate &date, const QString &name) {
        if (date.isValid() && date >= kLawStart)
            days.insert(date, name);
    };
    const auto on = [year](int month, int day) { return QDate(year, month, day); };
    const auto monday = [year](int month, int n) { return nthWeekday(year, month, n, 1); };

    if (inYears(year, 1949))
        add(on(1, 1), u"元旦"_s);
    if (inYears(year, 1949, 1999))
        add(on(1, 15), u"成人の日"_s);
    else if (inYears(year, 2000))
        add(monday(1, 2), u"成人の日"_s);
    if (inYears(year, 1967))
        add(on(2, 11), u"建国記念日"_s);
    if (inYears(year, 2020))
        add(on(2, 23), u"天皇誕生日"_s);
    if (inYears(year, 1949))
        add(on(3, springEquinoxDay(year)), u"春分の日"_s);
    if (inYears(year, 1949, 1988))
        add(on(4, 29), u"天皇誕生日"_s);
    else if (inYears(year, 1989, 2006))
        add(on(4, 29), u"みどりの日"_s);
    else if (inYears(year, 2007))
        add(on(4, 29), u"昭和の日"_s);
    if (inYears(year, 1949))
        add(on(5, 3), u"憲法記念日"_s);
    if (inYears(year, 2007))
        add(on(5, 4), u"みどりの日"_s);
    if (inYears(year, 1949))
        add(on(5, 5), u"こどもの日"_s);

    // The Olympic years moved three holidays by special law.
    if (year == 2020) {
        add(on(7, 23), u"海の日"_s);
        add(on(7, 24), u"スポーツの日"_s);
        add(on(8, 10), u"山の日"_s);
    } else if (year == 2021) {
        add(on(7, 22), u"海の日"_s);
        add(on(7, 23), u"スポーツの日"_s);
        add(on(8, 8), u"山の日"_s);
    } else {
        if (inYears(year, 1996, 2002))
            add(on(7, 20), u"海の日"_s);
        else if (inYears(year, 2003))
            add(monday(7, 3), u"海の日"_s);
        if (inYears(year, 2016))
            add(on(8, 11), u"山の日"_s);
        if (inYears(year, 1966, 1999))
            add(on(10, 10), u"体育の日"_s);
        else if (inYears(year, 2000, 2019))
            add(monday(10, 2), u"体育の日"_s);
        else if (inYears(year, 2022))
            add(monday(10, 2), u"スポーツの日"_s);
    }

    if (inYears(year, 1966, 2002))
        add(on(9, 15), u"敬老の日"_s);
    else if (inYears(year, 2003))
        add(monday(9, 3), u"敬老の日"_s);
    if (inYears(year, kLawYear))
        add(on(9, autumnEquinoxDay(year)), u"秋分の日"_s);
    if (inYears(year, kLawYear))
        add(on(11, 3), u"文化の日"_s);
    if (inYears(year, kLawYear))
        add(on(11, 23), u"勤労感謝の日"_s);
    if (inYears(year, 1989, 2018))
        add(on(12, 23), u"天皇誕生日"_s);

    // One-off holidays of the imperial house, each given by its own law.
    static const struct
    {
        int year, month, day;
        const char16_t *name;
    } oneOff[] = {
        {1959, 4, 10, u"皇太子結婚の儀"},  {1989, 2, 24, u"昭和天皇の大喪の礼"},
        {1990, 11, 12, u"即位礼正殿の儀"}, {1993, 6, 9, u"皇太子結婚の儀"},
        {2019, 5, 1, u"天皇の即位の日"},   {2019, 10, 22, u"即位礼正殿の儀"},
    };
    for (const auto &day : oneOff) {
        if (day.year == year)
            add(on(day.month, day.day), QString::fromUtf16(day.name));
    }
    return days;
}

} // namespace

int springEquinoxDay(int year)
{
    return equinoxDay(year, 20835700, 20843100, 21851000);
}

int autumnEquinoxDay(int year)
{
    return equinoxDay(year, 23258800, 23248800, 24248800);
}

QDate nthWeekday(int year, int month, int n, int dayOfWeek)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    const int offset = (dayOfWeek - first.dayOfWeek() + 7) % 7;
    return first.addDays(offset + 7 * (n - 1));
}

QList<Holiday> holidaysOfYear(int year)
{
    if (year < kLawYear)
        return {};
    const QMap<QDate, QString> national = nationalHolidays(year);
    QMap<QDate, QString> days = national;

    for (auto it = national.cbegin(); it != national.cend(); ++it) {
        const QDate &date = it.key();
        if (date < kSubstituteStart || date.dayOfWeek() != Qt::Sunday)
            continue;
        QDate next = date.addDays(1);
        if (date >= kExtendedSubstituteStart) {
            while (national.contains(next))
                next = next.addDays(1);
        } else if (national.contains(next)) {
            continue;
        }
        if (next.year() == year)
            days.insert(next, u"振替休日"_s);
    }

    // A weekday squeezed between two holidays is a day off too.
    for (auto it = national.cbegin(); it != national.cend(); ++it) {
        const QDate between = it.key().addDays(1);
        if (between < kBetweenStart || between.year() != year || days.contains(between) ||
            between.dayOfWeek() == Qt::Sunday || !national.contains(between.addDays(1)))
            continue;
        days.insert(between, u"国民の休日"_s);
    }

    QList<Holiday> list;
    list.reserve(days.size());
    for (auto it = days.cbegin(); it != days.cend(); ++it)
        list.append({it.key(), it.value()});
    return list;
}

QString holidayName(const QDate &date)
{
    if (!date.isValid())
        return {};
    for (const Holiday &h : holidaysOfYear(date.year())) {
        if (h.date == date)
            return h.name;
    }
    return {};
}

} // namespace soranowa
