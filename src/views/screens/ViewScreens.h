#pragma once

namespace soranowa {

class AppContext;

// Registers the class and room views with the screen links: the class overview, a class's
// week, the special rooms and a room's week, each for the regular week or, with
// ScreenRequest::special, the open special timetable.
void provideViewScreens(AppContext &ctx);

} // namespace soranowa
