/*
 * Holds a single process-wide provider of dated weeks in a function-local static and forwards
 * requests to it; with no provider set, a request fails with a message instead of calling an empty
 * function.
 */
#include "ui/screens/DatedWeekLink.h"

namespace soranowa {

namespace {

DatedTimetableProvider &provider()
{
    static DatedTimetableProvider p;
    return p;
}

} // namespace

void setDatedTimetableProvider(DatedTimetableProvider p)
{
    provider() = std::move(p);
}

bool hasDatedTimetables()
{
    return static_cast<bool>(provider());
}

std::shared_ptr<TimetableSource> datedTimetable(AppContext &ctx, const QDate &date, QString *error)
{
    if (!provider()) {
        if (error)
            *error = QStringLiteral("日付の時間割は表示出来ません。");
        return nullptr;
    }
    return provider()(ctx, date, error);
}

} // namespace soranowa
