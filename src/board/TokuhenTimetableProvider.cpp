/*
 * Keeps one process-wide provider function in a function-local static. openSpecialTimetable calls
 * it, and gives nullptr until a provider is set.
 */
#include "board/TokuhenTimetableProvider.h"

#include "board/TimetableSource.h"

namespace soranowa {

namespace {

TokuhenTimetableProvider &provider()
{
    static TokuhenTimetableProvider p;
    return p;
}

} // namespace

void setTokuhenTimetableProvider(TokuhenTimetableProvider p)
{
    provider() = std::move(p);
}

std::shared_ptr<TimetableSource> openSpecialTimetable(AppContext &ctx)
{
    return provider() ? provider()(ctx) : nullptr;
}

} // namespace soranowa
