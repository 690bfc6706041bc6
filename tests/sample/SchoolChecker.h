#pragma once

#include "data/Records.h"
#include "data/Settings.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// Reads a school back from its files and checks it on its own terms, without the generator:
// the records agree with each other, and the planted timetable has no clash.
namespace soranowa::test {

struct LoadedSchool
{
    SystemSettings settings;
    std::vector<MasterRec> staff;     // records in use, in list order
    std::map<int, TenkaiRec> groups;  // record number -> group with lessons
    std::map<int, TableRec> table;    // staff number -> Table.Dat record
    std::map<int, TableRec> solution; // staff number -> planted week
    QStringList clubs;                // BUKATSU entries that are not empty
    qint64 kantokuSize = -1;          // -1 when Kantoku.Dat is missing
};

LoadedSchool loadSchool(const QString &progDir, const QString &solutionPath);

// Every problem found, one line each; empty when the school is sound.
QStringList checkSchool(const LoadedSchool &school);

} // namespace soranowa::test
