#pragma once

#include "data/Records.h"
#include "data/Settings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// A synthetic demo school: staff, lessons, groups, clubs and settings of a plausible
// senior high school, with a planted timetable that proves the data can be timetabled.
namespace soranowa {

enum class SamplePreset
{
    Small,
    Medium,
    Large,
    // Large, with more groups (English by level, pairs of classes), more part-time lecturers and
    // a third of the full-time teachers with several closed periods.
    Hard
};

std::optional<SamplePreset> samplePresetFromName(const QString &name);
QString samplePresetName(SamplePreset preset);
// Classes of each grade: 4, 8 or 12 (large and hard).
int sampleClassesPerGrade(SamplePreset preset);

struct SampleOptions
{
    SamplePreset preset = SamplePreset::Medium;
    uint64_t seed = 1;
    // Closes most free periods of the full-time teachers: a tight school, still with its
    // planted timetable.
    bool tight = false;
};

struct SampleSchool
{
    // Everything of the settings file except the passwords and the data folder.
    SystemSettings settings;
    QStringList clubs;            // the lines of BUKATSU; club number n is clubs[n - 1]
    std::vector<MasterRec> staff; // Master.Dat records 1..N, in list order
    std::vector<std::pair<int, TenkaiRec>> groups; // Tenkai.Dat record number and record
    // By staff number (index id - 1): the timetable as a school has it before the maker runs
    // (LHR, closed periods, a meeting, the groups fixed in place) ...
    std::vector<TableRec> table;
    // ... and the planted timetable: the same plus every lesson.
    std::vector<TableRec> solution;
    int lhrSlot = 0;
};

// Builds the school for a preset and seed; the same options always give the same school.
// False with a message when no school could be built.
bool generateSampleSchool(const SampleOptions &options, SampleSchool *school,
                          QString *error = nullptr);

// Puts the school's settings into s, keeping its passwords; dataDir becomes the data folder.
void applySampleSettings(const SampleSchool &school, SystemSettings &s, const QString &dataDir);

} // namespace soranowa
