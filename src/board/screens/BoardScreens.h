#pragma once

namespace soranowa {

class AppContext;

// Registers the board (ScreenId::Board) and the personal timetable (ScreenId::Personal) of
// the regular timetable with the program's screen links.
void provideBoardScreens(AppContext &ctx);

} // namespace soranowa
