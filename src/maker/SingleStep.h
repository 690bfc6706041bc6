#pragma once

namespace soranowa {

class MakerWorkspace;

// Step 4: every single-class lesson of a regular teacher that is not part of a consecutive
// assignment, the hardest timetables first, each lesson at a random period chosen with a
// preference for days on which the teacher is still free. Lessons that do not fit go into
// the failure list; the adjustment pass then tries to fit them by exchanges. When lessons
// remain, the user may accept the result if few enough remain, or another pass starts.
class SingleStep
{
public:
    explicit SingleStep(MakerWorkspace &work) : m_work(work) {}

    enum class Result
    {
        Success,
        Cancelled, // "続行しますか。" answered with Cancel
        Stopped
    };
    Result MakeTandoku();

private:
    // Places the teacher's assignments; lessons that found no period are listed.
    void placeAssignments(int record, int *unplaced);

    MakerWorkspace &m_work;
};

} // namespace soranowa
