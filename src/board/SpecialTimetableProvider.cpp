/*
 * Keeps one process-wide factory in a function-local static to open the special timetable; until a
 * factory is set, openSpecialTimetable returns null.
 */
#include "board/SpecialTimetableProvider.h"

#include "board/TimetableSource.h"

namespace soranowa {

namespace {

SpecialTimetableProvider &provider()
{
    static SpecialTimetableProvider p;
    return p;
}

} // namespace

void setSpecialTimetableProvider(SpecialTimetableProvider p)
{
    provider() = std::move(p);
}

std::shared_ptr<TimetableSource> openSpecialTimetable(AppContext &ctx)
{
    return provider() ? provider()(ctx) : nullptr;
}

} // namespace soranowa
