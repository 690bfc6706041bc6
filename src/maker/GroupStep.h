#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace soranowa {

class MakerWorkspace;

// Step 3: the simultaneous-expansion groups the earlier steps left (not a lecturer group,
// not fixed, not consecutive), the hardest first. A group lesson that finds no period makes
// the whole pass start again, up to 1001 passes; the failures are counted per group.
class GroupStep
{
public:
    explicit GroupStep(MakerWorkspace &work) : m_work(work) {}

    enum class Result
    {
        Success,
        Failed,
        Stopped
    };
    Result MakeDouji();

private:
    enum class Lesson
    {
        Placed,
        Failed,
        Stopped
    };
    Lesson placeLesson(int t, const QString &code, int o);
    void countFailure(const QString &code);
    // Why the group found no period: each period of the week and what holds it there.
    QStringList explain(int t, const QString &code) const;

    MakerWorkspace &m_work;
    // Per group: the day and period of each lesson (1..9), lessons per day and the day mark.
    std::array<int, 10> m_days{};
    std::array<int, 10> m_periods{};
    QString m_dayMark;
};

} // namespace soranowa
