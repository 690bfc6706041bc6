#pragma once

#include "board/TimetableQuality.h"
#include "maker/CompletionModel.h"
#include "maker/CompletionProblem.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace soranowa {
class MakerRandom;
class SchoolRecords;
class TimetableSource;
} // namespace soranowa

namespace soranowa::completion {

// A quick local search over a valid week: one lesson to another allowed period, or two lessons
// of a class exchanged, taken when the weighed quality figures do not get worse. Each change is
// checked against the rules of the week's problem (teachers, classes and rooms once a period,
// a unit's lessons a day and its spacing, five lessons a teacher a day, a teacher's lessons with
// a class on different days, the day rules the week keeps), held as counts so that a change is
// judged in microseconds; the figures are those of measureQuality, kept per teacher and per
// subject. Lessons whose day rule the week already breaks, and groups with fixed times, stay.
class QualitySearch
{
public:
    // `emptied` is the timetable with every period the stage may rewrite left blank: what
    // stays. `figures` are those of the starting week.
    QualitySearch(const SchoolRecords &school, const TimetableSource &emptied, const Model &model,
                  const std::vector<Preference> &preferences, DayRules dayRules,
                  const Answer &start, const QualityFigures &figures,
                  const QualityWeights &weights);
    ~QualitySearch();

    // Tries `moves` changes. One that makes the week worse by w is taken with the chance
    // exp(-w / temperature), so that the search leaves a week no single change improves
    // (0: never).
    void run(long moves, MakerRandom &random, double temperature = 0);

    // The best week seen, and its score.
    const Answer &best() const { return m_best; }
    long bestScore() const { return m_bestScore; }
    long score() const { return m_score; }

private:
    struct Teacher;
    struct Subject;
    // Start `from` of a unit (an index into its starts) becomes `to`.
    struct Change
    {
        std::size_t unit;
        std::size_t from;
        std::size_t to;
    };

    void add(std::size_t n, std::size_t i);
    void remove(std::size_t n, std::size_t i);
    void change(std::size_t n, std::size_t i, int by);
    bool feasible(std::size_t n) const;
    // Makes the change when it breaks no rule and the score does not grow.
    bool tryChange(const std::vector<Change> &changes, double temperature, double chance);
    long teacherScore(const Teacher &t) const;
    long subjectScore(const Subject &s) const;

    const Model &m_model;
    QualityLimits m_limits;
    QualityWeights m_weights;
    std::array<int, 7> m_periods{}; // periods of each day

    Answer m_chosen;
    std::vector<char> m_frozen;
    std::vector<char> m_spacingKept; // the unit's spacing holds and must go on holding
    std::vector<std::vector<int>> m_unitTeachers, m_unitClasses, m_unitRooms; // dense indices
    std::vector<int> m_unitSubject;                                           // -1: none
    std::vector<std::vector<int>> m_unitPairRules; // (teacher, class) day rules of the unit
    std::vector<std::vector<int>> m_unitPreferences;
    // Start index of each period (1..48) per unit, or -1.
    std::vector<std::array<int, kSlots + 1>> m_startAt;
    std::vector<int> m_touchedTeachers, m_touchedSubjects;

    std::vector<Teacher> m_teachers;
    std::vector<Subject> m_subjects;
    std::vector<std::array<std::uint8_t, kSlots + 1>> m_classBusy, m_roomBusy;
    // Which unit holds each period of a class, and with which start (for exchanges).
    std::vector<std::array<int, kSlots + 1>> m_classUnit;
    std::vector<std::array<std::uint8_t, 7>> m_pairRuleDays; // starts a day
    struct DayShare
    {
        std::vector<int> days; // the days that need a lesson
        int mostPerDay = 0;
        std::array<int, 7> lessons{};
    };
    std::vector<DayShare> m_preferences;
    int m_kept = 0;
    long m_score = 0;
    Answer m_best;
    long m_bestScore = 0;
};

} // namespace soranowa::completion
