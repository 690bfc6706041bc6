#pragma once

#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/Command.h"
#include "core/AppContext.h"

#include <optional>

namespace soranowa::cli {

// One staff member's personal timetable over the data of the program folder, as the commands
// that show or search it need it.
class TeacherWeek
{
public:
    // False, after saying why on standard error, when the data folder or the staff number
    // cannot be used.
    bool open(const Invocation &inv, int staffId);
    PersonalTimetable &model() { return *m_model; }

private:
    AppContext m_ctx;
    std::optional<SchoolRecords> m_records;
    std::optional<RegularTimetable> m_timetable;
    std::optional<PersonalTimetable> m_model;
};

} // namespace soranowa::cli
