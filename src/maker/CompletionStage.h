#pragma once

#include "maker/WeekPolish.h"

#include <QString>
#include <QStringList>

namespace soranowa {

class MakerWorkspace;

// How the completion stage ended.
struct CompletionResult
{
    enum class Status
    {
        Complete,   // every lesson is placed and the timetable was written
        Impossible, // no timetable exists under the hard rules; nothing was written
        OutOfTime,  // the time budget ran out before an answer; nothing was written
        Stopped,    // the stop flag; nothing was written
    };
    Status status = Status::Impossible;
    // Why the school cannot be completed, one finding a line, naming the teachers, classes,
    // rooms and groups involved. Empty on success.
    QStringList explanation;
    int lessons = 0; // lessons a week the stage placed (movable ones)
    int kept = 0;    // of those, in the period they held before
    double seconds = 0;
    // The week could only be completed with a teacher's lessons with one class on one day,
    // or more than five lessons on a day.
    bool relaxed = false;
    // Two-lesson subjects whose lessons break the spacing: the week had no room for it.
    int spacingBroken = 0;
    // The optimisation of the week found (MakerOptions::optimizeSeconds): its figures before
    // and after. Without one, both hold the figures of the week written.
    bool optimized = false;
    completion::PolishOutcome polish;

    bool complete() const { return status == Status::Complete; }
};

// "仕上げ": places every remaining lesson of the whole timetable at once, moving what the
// earlier steps placed where it must, under the hard rules: no teacher, class or room twice
// in a period; a group occupies all its teachers, classes and rooms; a pair takes two adjacent
// periods of one day; a teacher's lessons with one class on different days; a group's lessons
// on different days (two a day for groups above the same-day limit); at most five lessons a
// teacher a day; the spacing of two-lesson subjects and groups. A teacher with more lessons
// with one class than the days they can meet meets it on each of those days, twice on as few
// as the count needs, as far as moving lessons once the week is found allows. When a bounded
// search finds no week that keeps the teachers' day rules, the spacing of their two-lesson
// subjects is let go where the week has no room for it, and moved back into place afterwards
// as far as it goes (CompletionResult::spacingBroken counts what is left); when that finds no
// week either, the teachers' day rules (one class once a day, five lessons a day, the spacing)
// become preferences and CompletionResult::relaxed says so. Fixed lessons, LHR, meetings,
// closed periods and fixed groups stay where they are; a group whose fixed period holds
// something that stays makes the week impossible. The earlier placements are the starting
// point: they are assumed, and those a failed search needed are let go until the week has an
// answer.
//
// The timetable is written once, at the end, all or nothing. The stop flag and the time
// budget (MakerOptions::completionSeconds) are tested while the search runs. Two searches run
// side by side on a thread of their own each; run() returns when both have ended.
class CompletionStage
{
public:
    explicit CompletionStage(MakerWorkspace &work) : m_work(work) {}

    CompletionResult run();

    // The counts every maker run checks before it empties anything: a teacher's lessons
    // beyond the periods left open, a class's lessons beyond its week, a room's lessons beyond
    // its open periods, a lesson with too few periods where it may go, two groups fixed to one
    // period that share a teacher, a class or a room. Empty when none fails.
    QStringList simpleCounts();

private:
    MakerWorkspace &m_work;
};

} // namespace soranowa
