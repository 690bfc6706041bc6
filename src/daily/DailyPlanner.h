#pragma once

#include "daily/DailyRecords.h"
#include "daily/DatedWeek.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace soranowa {

class AppContext;
class SchoolRecords;
class SpecialDays;

struct DailyOptions
{
    // Lessons and covers a teacher may have on one day; a cover beyond it is never proposed.
    int perDayLimit = 5;
    // The move search's level for swaps (0 = the strictest, as the personal timetable starts).
    int searchLevel = 0;
    // Ties among equally suited teachers; 0 draws from the date, so that the same day always
    // gets the same proposals.
    uint64_t seed = 0;
    // Covers beyond the fewest of the free teachers by more than this come after the others,
    // whatever their subject; -1 ranks by subject alone.
    int fairnessWindow = 1;
    // Self-study proposals offered after the covers.
    int selfStudyChoices = 3;
};

// A lesson of an absent teacher on the day.
struct AffectedLesson
{
    QDate date;
    int period = 0;
    int absentId = 0;
    QString absentName;
    QString code;
    QString label;
    bool group = false;
    QList<int> groupTeachers; // every teacher of a group lesson, the absent one included
    QString reason;           // the absence's reason as printed
    int change = -1;          // the change taking it, an index of the book's changes

    bool handled() const { return change >= 0; }
};

struct Proposal
{
    ChangeKind kind = ChangeKind::Cover;
    int teacherId = 0;
    QString teacherName;
    // A swap: the partner's lesson that comes here, and where the absent teacher's goes.
    QDate otherDate;
    int otherPeriod = 0;
    QString otherLabel;
    // A cover or supervisor: why chosen (0 same subject, 1 teaches the class, 2 free), their
    // covers this school year, and their lessons on the day before this one.
    int tier = 2;
    bool homeroom = false; // a homeroom: tier 0 is the grade's team
    int covers = 0;
    int dayLoad = 0;

    // "交換 山田 火3(数Ⅱ)", "補欠 鈴木 [同じ科目] 今年度 2 回", ...
    QString text() const;
    bool sameChoice(const Proposal &other) const;
};

// One day of the daily changes: its absences, the lessons they leave, the ranked proposals
// for each and the changes accepted. Works on the book in memory; save() writes it.
class DailyPlanner
{
public:
    DailyPlanner(AppContext &ctx, const QDate &date, DailyOptions options = {});
    ~DailyPlanner();
    DailyPlanner(const DailyPlanner &) = delete;
    DailyPlanner &operator=(const DailyPlanner &) = delete;

    // Reads the folder's file. False with a message when it cannot be read.
    bool load(QString *error = nullptr);
    DailyBook &book() { return m_book; }
    const DailyBook &book() const { return m_book; }
    QDate date() const { return m_date; }
    const DailyOptions &options() const { return m_options; }
    const SchoolDay &day() const { return m_day; }

    // Why nothing can be changed on the date ("… は授業のない日です。"), or empty.
    QString dayProblem() const;
    static QString dateText(const QDate &date); // "2027年1月15日(金)"

    // Adds or replaces a teacher's absence on the date. Refused with a message, the book
    // unchanged, for an unknown teacher, a period outside the day, no period, or an unknown
    // reason. Covers the teacher was given that day are taken back (*released says how many).
    QString addAbsence(int staffId, const QList<int> &periods, const QString &reason,
                       const QString &note = {}, int *released = nullptr);
    // Periods "1-4", "2,5", "" (the whole day) -> list; nullopt-like empty list plus message.
    static QList<int> parsePeriods(const QString &text, QString *error);

    QList<AffectedLesson> affected() const;
    // Ranked: swaps, then covers, then self-study.
    QList<Proposal> proposals(const AffectedLesson &lesson) const;
    DailyChange changeOf(const AffectedLesson &lesson, const Proposal &proposal) const;
    // Takes a proposal for a lesson, when it is still one (the day may have changed since it
    // was offered). Empty on success, else why not.
    QString accept(const AffectedLesson &lesson, const Proposal &proposal);
    // Takes back the change of a lesson.
    bool release(const AffectedLesson &lesson);

    // The week of the date as taught with the accepted changes.
    const DatedWeek &week() const;
    SchoolRecords &school() const { return *m_school; }
    QString staffName(int staffId) const;

    // Writes the book as one action of the write road. False with a message; nothing changed.
    bool save(const QString &description, const QString &origin, QString *error = nullptr);

private:
    QList<Proposal> swapProposals(const AffectedLesson &lesson) const;
    QList<Proposal> coverProposals(const AffectedLesson &lesson) const;
    void changed()
    {
        m_week.reset();
        m_plainWeek.reset();
    }

    AppContext &m_ctx;
    QDate m_date;
    DailyOptions m_options;
    std::unique_ptr<SpecialDays> m_special;
    std::unique_ptr<SchoolRecords> m_school;
    SchoolDay m_day;
    DailyBook m_book;
    mutable std::unique_ptr<DatedWeek> m_week;
    mutable std::unique_ptr<DatedWeek> m_plainWeek; // without the day's own changes
};

// Every teacher's covers in a school year, for the fairness list.
struct CoverCountRow
{
    int staffId = 0;
    QString name;
    int covers = 0;
    int absences = 0; // days away in the year
};
struct CoverCounts
{
    int year = 0;
    QList<CoverCountRow> rows; // regular teachers, by staff number
    int smallest = 0;
    int largest = 0;
    int spread() const { return largest - smallest; }
};
CoverCounts coverCounts(SchoolRecords &school, const DailyBook &book, int year);

// Whether staff member `record` takes covers: a regular teacher with a subject area.
bool takesCovers(const SchoolRecords &school, int record);

} // namespace soranowa
