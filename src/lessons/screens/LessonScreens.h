#pragma once

namespace soranowa {

class AppContext;

// Registers the lesson-entry screens with ScreenLinks: LessonEntry (frmIn, modeless),
// LessonCard (frmCard), Groups (frmKamoku; the request's special flag opens the events of the
// open special timetable, when that work area provides its timetable), Meetings (frmMeeting)
// and SubjectRename (runs the single-class correction and lists what it changed).
void provideLessonScreens(AppContext &ctx);

} // namespace soranowa
