#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// What the adjustment pass reads off the class overview: the classes in the overview's order
// (grade 1..3, class 1..ClassCount) and whether a class has nothing in a period.
class ClassVacancies
{
public:
    virtual ~ClassVacancies() = default;
    // Reads the timetable again as it is now.
    virtual void rebuild() = 0;
    virtual QStringList classCodes() const = 0;
    // Row = position in classCodes(); day 1..6, period 1..8.
    virtual bool isFree(int row, int day, int period) const = 0;
};

// The vacancies worked out from the timetable itself: a class is busy in a period when any
// teacher has its lesson there, or a group it belongs to.
class TimetableClassVacancies : public ClassVacancies
{
public:
    TimetableClassVacancies(const SchoolRecords &school, const TimetableSource &timetable);

    void rebuild() override;
    QStringList classCodes() const override { return m_codes; }
    bool isFree(int row, int day, int period) const override;

private:
    int rowOf(int grade, int classNumber) const;

    const SchoolRecords &m_school;
    const TimetableSource &m_timetable;
    QStringList m_codes;
    std::array<int, 4> m_firstRow{};
    std::array<int, 4> m_classes{};
    std::vector<std::array<bool, 49>> m_busy;
};

} // namespace soranowa
