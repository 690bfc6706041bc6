#pragma once

#include "core/SeededRandom.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace soranowa {

class Proctoring;
class Store;

// The assignment's source of chance: uniform whole numbers. Seeded from the clock and the
// system's entropy unless a seed is given; with a seed a run can be repeated exactly, with
// any compiler and standard library.
class ProctorRandom
{
public:
    ProctorRandom();
    explicit ProctorRandom(uint64_t seed);

    // Uniform in [low, high].
    int uniform(int low, int high);
    // Fresh entropy before a group of draws; a seeded generator keeps its sequence.
    void reseed();

private:
    SeededRandom m_generator;
    bool m_seeded = false;
};

// A room the run could not give a proctor.
struct UnfilledRoom
{
    int k = 0;       // slot index 0..29
    int room = 0;    // 1..60
    QString text;    // the room text
    QString message; // the message of the screen: room and exam period
    QString reason;  // why no one was free
};

struct AssignResult
{
    bool shortage = false; // too few grade-1 or grade-2 proctors: nothing was assigned
    QString message;       // the shortage message
    int assigned = 0;
    QList<UnfilledRoom> unfilled;
    QString writeError; // a write failed: nothing of the assignment was kept
};

struct AssignOptions
{
    bool fresh = false;    // 新規作成: the current exam's room entries go first
    bool sameClass = true; // 同じクラスを監督しない
};

// Proctors per grade among Master.Dat records 1..StaffCount, whatever their staff number.
std::array<int, 4> KantokuNinzu(const Store &store);

// Fills every exam room in use of the current exam that has no proctor yet: for each slot,
// grades and rooms in random order, the free members of the room's grade with the lowest
// yearly load, preferring one with nothing else on that day. Every assignment is written at
// once. progress gets the percent done and the line to show.
AssignResult KantokuAssign(Proctoring &book, const AssignOptions &options, ProctorRandom &random,
                           const std::function<void(int, const QString &)> &progress = {});

// Serves grade g (1..3) by the duty text: its character g has a value above 0.
bool servesGrade(const QString &gradeDuty, int grade);

} // namespace soranowa
