#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace soranowa {

class AppContext;
class TimetableSource;

// The week of a date as it is taught, with that week's daily changes in it, for the personal,
// class and room views. The daily-changes screens provide it when the program starts, as
// main() provides every work area's screens to the others; the week is for showing only
// (writes are refused).
using DatedTimetableProvider = std::function<std::shared_ptr<TimetableSource>(
    AppContext &ctx, const QDate &date, QString *error)>;
void setDatedTimetableProvider(DatedTimetableProvider provider);
bool hasDatedTimetables();

// The week of the date; nullptr with a message when there is none to show.
std::shared_ptr<TimetableSource> datedTimetable(AppContext &ctx, const QDate &date,
                                                QString *error = nullptr);

} // namespace soranowa
