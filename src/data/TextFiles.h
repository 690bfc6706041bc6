#pragma once

#include "data/Settings.h"

#include <QString>
#include <QStringList>

#include <array>

// The small text files beside the record files: the club list and the exam room names.
namespace soranowa {

inline constexpr int kClubCount = 50;

// Club names of BUKATSU in progDir: entries 1..50, entry 0 empty. Missing fields stay empty.
QStringList BukatsuRead(const QString &progDir);

// Splits comma-separated fields; a field in double quotes may hold commas. Lines end fields too.
QStringList splitQuotedFields(const QString &text);

// Exam room texts of 教室名.DAT: entry i (1..60) is class ((i-1) mod 20)+1 of grade
// (i-1)/20+1. Without the file, "1- 1"-style defaults for the classes the grade has.
std::array<QString, 61> ExamRoomNamesRead(const QString &dataDir, const SystemSettings &s);
bool ExamRoomNamesWrite(const QString &dataDir, const std::array<QString, 61> &names,
                        QString *error = nullptr);

} // namespace soranowa
