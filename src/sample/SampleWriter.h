#pragma once

#include "data/Records.h"

#include <QString>

#include <vector>

namespace soranowa {

class AppContext;
struct SampleSchool;

// Number of staff records in use in folder's Master.Dat (0 when there is none).
int staffInFolder(const QString &folder);

// The folder that would lose its staff if a school were written into progDir: the data
// folder named by progDir's settings, or progDir itself. Empty when neither holds staff.
QString folderWithStaff(const QString &progDir);

// Writes the school into the program folder ctx.ProgDir: the settings file (with the
// program folder as data folder; the passwords stay), BUKATSU, Master.Dat, Table.Dat,
// Tenkai.Dat and an empty Kantoku.Dat, and opens them in ctx. Unless force is set, refuses
// with a message and writes nothing when a school with staff would be overwritten.
bool writeSampleSchool(AppContext &ctx, const SampleSchool &school, bool force,
                       QString *error = nullptr);

// Writes records as a Table.Dat-format file: record n (492 bytes) is staff number n.
bool writeTimetableFile(const QString &path, const std::vector<TableRec> &records,
                        QString *error = nullptr);

} // namespace soranowa
