#pragma once

#include <functional>
#include <memory>

namespace soranowa {

class AppContext;
class TimetableSource;

// The screens below the special timetables (the personal timetable, the class and room views)
// show the open special timetable through this; the special timetables provide it when they
// start. A source handed out stays usable after the special timetable closes (blank weeks).
using TokuhenTimetableProvider = std::function<std::shared_ptr<TimetableSource>(AppContext &ctx)>;
void setTokuhenTimetableProvider(TokuhenTimetableProvider provider);

// The open special timetable; nullptr when none is open or nothing provides one.
std::shared_ptr<TimetableSource> openSpecialTimetable(AppContext &ctx);

} // namespace soranowa
