#pragma once

class QWidget;

namespace soranowa {

class AppContext;

// "カレンダー出力": asks for the range of days and the file, and writes the teacher's lessons
// on the school days of the range as a calendar file (.ics) for a phone or a groupware.
void exportTeacherCalendar(AppContext &ctx, int staffId, QWidget *parent);

} // namespace soranowa
