#pragma once

namespace soranowa::test {

class TestSchool;

struct MediumSchoolStats
{
    int staff = 0;
    int lessons = 0; // lessons per week asked for by the assignments
    int placed = 0;  // of those, placed
};

// Fills a school of 24 classes (8 per grade) and about 65 staff: Monday..Friday 6 periods,
// every class with 27 lessons a week and its homeroom on Wednesday 6, an art group per four
// classes, and a timetable placed greedily under the slot rules (so it is mostly full and
// has no conflicts). Deterministic for a seed.
MediumSchoolStats buildMediumSchool(TestSchool &school, unsigned seed = 1);

} // namespace soranowa::test
