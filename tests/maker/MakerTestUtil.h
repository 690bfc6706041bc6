#pragma once

#include "board/LessonCodes.h"
#include "maker/Maker.h"
#include "support/TestSchool.h"

#include <QList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace soranowa::test {

// Records what the maker shows, and can act on it (a stop request at a given moment).
class ProgressLog : public MakerProgress
{
public:
    QStringList statuses;
    QStringList lines;
    QList<int> attempts;
    std::function<void(const QString &)> onStatus;
    std::function<void(const QString &)> onLine;

    void statusChanged(const QString &text) override
    {
        statuses << text;
        if (onStatus)
            onStatus(text);
    }
    void listCleared() override { lines.clear(); }
    void listAdded(const QString &line) override
    {
        lines << line;
        if (onLine)
            onLine(line);
    }
    void attemptChanged(int attempt) override { attempts << attempt; }
};

// A maker over a test school, seeded, answering every question from `answers`.
struct MakerRun
{
    ScriptedAnswers answers;
    ProgressLog progress;
    std::unique_ptr<Maker> maker;

    MakerRun(TestSchool &school, uint64_t seed)
    {
        maker = std::make_unique<Maker>(school.ctx(), answers, &progress);
        maker->setRandom(MakerRandom(seed));
    }
    Maker *operator->() { return maker.get(); }
    const MakerState &state() const { return maker->state(); }
};

// Gives the group's lessons their day and period (1-based; {0, 0} leaves a lesson free).
inline void fixGroup(TestSchool &school, const QString &code,
                     const std::vector<std::pair<int, int>> &dayPeriods)
{
    Store &store = school.store();
    TenkaiRec rec = store.tenkai(TenkaiNo(code));
    for (std::size_t k = 0; k < dayPeriods.size(); ++k) {
        rec.placeDay[k] = static_cast<int16_t>(dayPeriods[k].first - 1);
        rec.placePeriod[k] = static_cast<int16_t>(dayPeriods[k].second - 1);
    }
    store.writeTenkai(TenkaiNo(code), rec);
}

// The slots (1..48) of the teacher's week holding the code.
inline std::vector<int> slotsOf(TestSchool &school, int id, const QString &code)
{
    std::vector<int> found;
    const TableRec week = school.week(id);
    for (int s = 1; s <= 48; ++s) {
        if (week.slot[s].code == code)
            found.push_back(s);
    }
    return found;
}

inline int dayOf(int slot)
{
    return (slot - 1) / 8 + 1;
}

inline int periodOf(int slot)
{
    return (slot - 1) % 8 + 1;
}

} // namespace soranowa::test
