#pragma once

#include <QString>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// The four ways the board initialises a timetable ("データの初期化").
enum TableClearMode
{
    ClearAll = 0,     // 全データ初期化: every slot of weeks 1..100
    ClearLessons = 1, // 全授業の初期化: every lesson; LHR stays
    ClearClosed = 2,  // 禁止時間の初期化: every closed period; LHR stays
    ClearSingleClasses =
        3, // 単独授業の初期化(時間講師を除く): single-class lessons of teaching staff
};

// TableClear: blanks the slots the mode names (code and label blank, fixed "0") and writes
// every week it examined. False with *error when a mode is unknown or a week could not be
// written; the weeks written before it stay cleared.
bool TableClear(const SchoolRecords &school, TimetableSource &timetable, int mode,
                QString *error = nullptr);

// The menu caption of a mode, e.g. "全授業の初期化"; empty for an unknown mode.
QString tableClearCaption(int mode);

} // namespace soranowa
