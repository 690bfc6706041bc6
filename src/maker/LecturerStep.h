#pragma once

#include <QString>

#include <array>

namespace soranowa {

class MakerWorkspace;
struct TantouEntry;

// Step 1: starts the timetable over and places what has the least freedom: the groups with a
// part-time lecturer, the groups with a fixed day and period, then the lecturers' own
// single-class lessons.
class LecturerStep
{
public:
    explicit LecturerStep(MakerWorkspace &work) : m_work(work) {}

    // Empties every lesson, places the fixed groups (MakeFixed) and the lecturer groups.
    // Sets KoushiOk.
    void MakeKoushi0();
    // Places every group whose first lesson has a fixed day. Sets FixedOk.
    void MakeFixed();
    // The lecturers' single-class lessons; true on success.
    bool MakeKoushi1();

private:
    // Step 5 of the fixed-group pass for one group; false when a lesson found no slot.
    bool placeFixedGroup(int t, int tries);
    bool placeFreeLecturerGroup(int t, const QString &code);
    bool placeLecturerLessons(int record, int staffId, const TantouEntry &entry);
    // A consecutive pair of a group or of a lecturer's assignment, placed as one unit.
    bool placeGroupPair(int t, const QString &code);
    bool placeLecturerPair(int record, int staffId, const TantouEntry &entry);

    MakerWorkspace &m_work;
    std::array<bool, 157> m_fixedPlaced{}; // groups MakeFixed placed in its last pass
};

} // namespace soranowa
