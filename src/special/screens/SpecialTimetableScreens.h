#pragma once

namespace soranowa {

class AppContext;

// Registers the special-timetable screens with the screen links: the store (the main
// menu's special timetables) and the import.
void provideSpecialTimetableScreens(AppContext &ctx);

} // namespace soranowa
