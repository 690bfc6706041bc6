#pragma once

#include "cli/Command.h"
#include "core/AppContext.h"

namespace soranowa {
class OpenSpecialTimetable;
class SpecialTimetableStore;
} // namespace soranowa

namespace soranowa::cli {

// "special" works on the special timetables of the data folder. Each action is a
// sub-command in its own file, registered with a SpecialRegistrar.
using SpecialSubcommand = Subcommand;

struct SpecialRegistrar
{
    explicit SpecialRegistrar(SpecialSubcommand sub);
};

// A comma-separated list of integers within [low, high] given with --name. Prints why and
// returns false when an entry is no such number; an absent option gives an empty list.
bool intListOption(const Invocation &inv, const QString &name, int low, int high,
                   QList<int> *values);

// The special timetable's name: the first argument. Empty, after saying so, when missing.
QString specialName(const Invocation &inv);

// The data folder and, once open() succeeded, one special timetable of it.
class SpecialTimetableAccess
{
public:
    // Opens the data folder only. False after saying why.
    bool openData(const Invocation &inv, Store::Access access = Store::Access::Write);
    // Opens the data folder and the special timetable named by the first argument. False
    // after saying why (no name, no such special timetable, unreadable Table2.Dat).
    bool open(const Invocation &inv, Store::Access access = Store::Access::Write);

    AppContext &ctx() { return m_ctx; }
    SpecialTimetableStore store() const;
    OpenSpecialTimetable &opened();

private:
    AppContext m_ctx;
};

} // namespace soranowa::cli
