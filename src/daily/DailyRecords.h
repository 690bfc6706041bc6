#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The day-by-day changes of the timetable (日課変更): who is away on a date, and how each of
// their lessons is taken (a swap, a cover, self-study). Kept in the data folder in
// "日課変更.DAT", a code-page-932 text file of tab-separated lines, one record a line.
namespace soranowa {

// "日課変更.DAT"
QString dailyFileName();

// The reasons offered; any other text is kept as written after "その他".
QStringList absenceReasons(); // 出張, 年休, 病休, 研修, その他

struct Absence
{
    QDate date;
    int staffId = 0;
    std::array<bool, 9> periods{}; // [1..8] away in that period
    QString reason;                // one of absenceReasons()
    QString note;                  // free text, for その他 above all

    bool awayIn(int period) const { return period >= 1 && period <= 8 && periods[period]; }
    bool allDay() const;
    // "終日" or "1-4限" / "2,5限".
    QString periodsText() const;
    // The reason as printed: "出張", "その他(通院)".
    QString reasonText() const;
};

enum class ChangeKind
{
    Swap,      // 授業交換: the lesson changes places with another teacher's lesson of the class
    Cover,     // 補欠: another teacher teaches it
    SelfStudy, // 自習: the class studies alone with a teacher supervising
};

QString changeKindName(ChangeKind kind); // 交換, 補欠, 自習

// How one lesson of an absent teacher is taken.
struct DailyChange
{
    QDate date;
    int period = 0;
    int absentId = 0; // whose lesson it was
    ChangeKind kind = ChangeKind::Cover;
    int teacherId = 0; // the cover or supervisor; for a swap the partner
    QString code;      // the lesson: class or group code
    QString label;     // and its subject
    // A swap: the partner's lesson at otherDate/otherPeriod comes to this period, and the
    // absent teacher's lesson goes there.
    QDate otherDate;
    int otherPeriod = 0;
    QString otherLabel;

    bool touches(const QDate &d) const
    {
        return date == d || (kind == ChangeKind::Swap && otherDate == d);
    }
    bool countsAsCover() const { return kind != ChangeKind::Swap; }
};

// Everything of the file, in memory.
class DailyBook
{
public:
    QList<Absence> absences;
    QList<DailyChange> changes;

    // Reads the folder's file; a missing file is an empty book. Lines that cannot be read are
    // skipped and told in *warnings, never dropped silently from the next save: they are kept
    // as they stand.
    bool load(const QString &dataDir, QString *error = nullptr);
    // Writes the whole file inside the caller's transaction.
    bool save(const QString &dataDir, QString *error = nullptr) const;

    QStringList warnings; // lines that could not be read
    QList<QByteArray> unreadLines;

    QList<Absence> absencesOn(const QDate &date) const;
    const Absence *absence(const QDate &date, int staffId) const;
    // Away in that period of that date.
    bool isAway(const QDate &date, int staffId, int period) const;
    // Away in any period of that date.
    bool isAwayOn(const QDate &date, int staffId) const;
    QList<DailyChange> changesTouching(const QDate &date) const;
    // The change taking the absent teacher's lesson of that period, or -1.
    int changeIndex(const QDate &date, int period, int absentId) const;

    // Covers and supervisions of each staff number in the school year (April to March) that
    // starts in `year`; index 0 unused.
    std::array<int, 101> coverCounts(int year) const;

    // Removes the date's absences and changes, or only those of one staff number (their
    // absence, the changes of their lessons, and the covers they were given).
    int clear(const QDate &date, int staffId = 0);
};

// The school year (April to March) a date belongs to: 2027-01-15 -> 2026.
int schoolYearOf(const QDate &date);

} // namespace soranowa
