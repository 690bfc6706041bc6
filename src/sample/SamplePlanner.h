#pragma once

#include "core/SeededRandom.h"

#include <QString>

#include <array>
#include <vector>

// The timetable of the demo school, planted before any lesson data exists: what every class
// learns, who teaches it and when. The lesson assignments and groups are read off this plan,
// so the data always has at least one timetable without a conflict.
namespace soranowa::sample {

inline constexpr int kSlotCount = 49; // slot 1..48 as in Table.Dat, slot 0 unused

// Teachers of one speciality: they share a subject area and may take each other's lessons.
struct Pool
{
    QString name;
    int area = 0;           // subject area (教科) index
    int sex = 0;            // 1 / 2 when the lessons need a man or a woman, 0 either
    bool lecturers = false; // taught by part-time lecturers only
};

// Lessons one teacher gives: a single class's subject, or one parallel lesson of a group.
struct Course
{
    int pool = -1; // -1: the homeroom teacher of the class takes it
    QString subject;
    int units = 0; // lessons per week
    int grade = 0;
    int classNo = 0; // single-class lesson: class 1..n; group lesson: 0
    int group = -1;  // index into Plan::groups for a group lesson
    int room = 0;
    bool consecutive = false;
    int teacher = -1;
    std::vector<int> times; // planted slots
};

// A simultaneous-expansion group: several classes of a grade split into parallel lessons.
struct Group
{
    int grade = 0;
    int letter = 0; // 1..26 = A..Z
    QString name;
    QString memo;
    int colorArea = 0;
    std::vector<int> classes;
    int units = 0;
    bool consecutive = false;
    bool fixed = false;       // day and period given in the group record
    std::vector<int> lessons; // course indexes, one per parallel lesson
    std::vector<int> times;   // planted slots, lesson order
};

struct Teacher
{
    int pool = -1;
    bool lecturer = false;  // part-time lecturer (job code 8)
    bool temporary = false; // full-time temporary lecturer (job code 7)
    int homeroomGrade = 0;
    int homeroomClass = 0;
    int load = 0;
    std::vector<int> courses;
};

struct Plan
{
    int classesPerGrade = 0;
    std::array<int, 7> periods{}; // [1..6] Monday..Saturday
    int lhrSlot = 0;
    std::vector<Pool> pools;
    std::vector<Course> courses;
    std::vector<Group> groups;
    std::vector<Teacher> teachers;

    // What teacher t does at slot s: a course index, kLhr, or kFree.
    static constexpr int kFree = -1;
    static constexpr int kLhr = -2;
    std::vector<std::array<int, kSlotCount>> teacherSlots;

    // The usable slots Monday..Friday, in order.
    std::vector<int> weekSlots() const;
};

// Lays out the curriculum for classesPerGrade classes a grade, shares the lessons among
// teachers and plants a timetable without conflicts. False when no timetable was found in
// the allowed attempts (with the built-in curriculum this does not happen).
// `levelGroups` makes a hard school: each pair of classes learns its main English subject in
// three parallel lessons by level (groups), and more subjects keep lessons for part-time
// lecturers.
bool makePlan(int classesPerGrade, SeededRandom &rng, Plan *plan, bool levelGroups = false);

} // namespace soranowa::sample
