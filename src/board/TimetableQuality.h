#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <utility>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// The limits the quality figures are judged by.
struct QualityLimits
{
    // A run of consecutive lessons longer than this is a breach.
    int runLimit = 4;
    // Subjects of 2..spreadMaxCount lessons a week should not meet on neighbouring days.
    int spreadMaxCount = 3;
    // What a teacher can be given on one day, when counting the days a lecturer needs.
    int lessonsPerDay = 5;
};

// A part-time lecturer's week: the periods spent waiting between lessons and the days
// beyond those the lessons need.
struct LecturerQuality
{
    int record = 0; // Master.Dat record
    QString name;
    int lessons = 0;
    int idle = 0; // free periods between the first and the last lesson of a day, summed
    int days = 0; // days with a lesson
    int neededDays = 0;
    int extraDays() const { return days > neededDays ? days - neededDays : 0; }
};

// A teacher's day with more lessons in a row than the limit.
struct RunBreach
{
    int record = 0;
    QString name;
    int day = 0;
    int firstPeriod = 0;
    int length = 0;
};

// Two lessons of a class's subject on neighbouring days.
struct SpreadBreach
{
    QString classCode; // a class, or a group's code
    QString subject;
    int weekly = 0; // lessons a week of the subject
    int firstDay = 0;
    int secondDay = 0; // firstDay + 1
};

// How unevenly a teacher's lessons lie over their working days.
struct LoadSpread
{
    int record = 0;
    QString name;
    int lessons = 0;
    int workingDays = 0;
    int fewest = 0;
    int most = 0;
    int spread() const { return most - fewest; }
    // The spread beyond what the count forces: 17 lessons on 5 days cannot do better than 1.
    int excess() const
    {
        const int unavoidable = workingDays > 0 && lessons % workingDays != 0 ? 1 : 0;
        return spread() > unavoidable ? spread() - unavoidable : 0;
    }
};

// The figures of a timetable beyond its hard rules: what makes one valid week better than
// another for the staff and the classes.
struct QualityFigures
{
    QualityLimits limits;
    QList<LecturerQuality> lecturers; // every lecturer with a lesson, by record
    QList<RunBreach> runs;            // by teacher, then day
    QList<SpreadBreach> spreads;      // by class code, then subject
    QList<LoadSpread> loads;          // every teacher with a lesson, by record

    int idleTotal() const;
    // The lecturer with the most idle periods; nullptr when none has any.
    const LecturerQuality *worstIdle() const;
    int extraDaysTotal() const;
    int loadExcessTotal() const;
    int total() const;

    // The rules, their figures and the tab-separated tables, in the order the lists show them.
    enum Rule
    {
        LecturerIdle = 0,
        LecturerDays,
        LongRuns,
        SubjectSpread,
        DailyLoad,
    };
    static constexpr int RuleCount = 5;
    static QString ruleTitle(int rule, const QualityLimits &limits);
    int ruleFigure(int rule) const;
    QStringList headers(int rule) const;
    QList<QStringList> rows(int rule, const TimetableSource &timetable) const;
};

// How much each figure weighs when one week is compared with another: the maker's
// optimisation lowers sum(weight × figure) − kept × weight of a lesson kept in place.
// Lecturers, paid by the lesson, weigh most.
struct QualityWeights
{
    int lecturerIdle = 10;
    int lecturerDays = 6;
    int longRuns = 5;
    int subjectSpread = 4;
    int dailyLoad = 3;
    int kept = 1; // a lesson left where the earlier steps or the office put it

    int weight(int rule) const;
    long score(const QualityFigures &figures, int keptLessons) const;
};

// The limits and weights the settings file sets in its section [最適化], over the defaults.
// Keys: 講師の空き時限, 講師の余分な出勤日, 連続授業, 科目の連日, 授業数の偏り, 元の配置
// (weights, 0..1000), 連続の上限 (2..8), 連日を避ける週コマ数 (2..5).
struct QualitySettings
{
    QualityLimits limits;
    QualityWeights weights;
    QStringList problems; // values that were not taken, one message each

    static QualitySettings load(const QString &settingsPath);
};

// The lessons a week of a class's subject (a class code and the subject, or a group's code
// and name) and the days they are on, over every teacher who gives it.
struct SubjectDays
{
    int weekly = 0;
    std::set<int> days;
};
std::map<std::pair<QString, QString>, SubjectDays> subjectDays(const SchoolRecords &school,
                                                               const TimetableSource &timetable);

// Works the figures out from the timetable as it stands. Lessons are periods whose code
// names a class or a group (an LHR with its class counts: the teacher is in the room);
// closed periods and meetings are not lessons.
QualityFigures measureQuality(const SchoolRecords &school, const TimetableSource &timetable,
                              const QualityLimits &limits = {});

} // namespace soranowa
