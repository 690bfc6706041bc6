#pragma once

#include "data/Store.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

namespace soranowa {
class AppContext;
}

namespace soranowa::cli {

// What a command gets: its arguments (after the command name) and the program folder.
struct Invocation
{
    QStringList args;
    QString progDir;
    QTextStream &out;
    QTextStream &err;
    QString dataDir;         // --data-dir: the data folder to use instead of the settings' one
    bool useProgDir = false; // --use-prog-dir: write to the program folder when the data
                             // folder cannot be used

    // The value after "--name", or fallback when absent. Sets *missing when the flag is
    // present without a value.
    QString option(const QString &name, const QString &fallback = {}) const;
    bool flag(const QString &name) const;
    // Arguments that are neither options nor option values.
    QStringList positional(const QStringList &optionsWithValue) const;
};

using CommandFn = std::function<int(const Invocation &)>;

struct Command
{
    QString name;
    QString synopsis; // one line for the overview
    QString help;     // the full description for "soranowa-cli COMMAND --help"
    CommandFn run;
    bool needsGui = false; // draws (fonts, PDF): runs inside a GUI application
};

// Every command registers itself from its own file.
std::map<QString, Command> &registry();

struct Registrar
{
    explicit Registrar(Command command);
};

// The sub-commands of a command ("view WHAT", "special ACTION"), each registered from its own
// file.
struct Subcommand
{
    QString name;
    QString synopsis; // one line for the list of sub-commands
    QString help;     // shown with the list
    CommandFn run;    // gets the arguments after the sub-command's name
};

class SubcommandSet
{
public:
    // usage: the first line of the list; unknown: what an unknown name is called in the
    // error ("unknown view: ..."); nameWidth: the column of the names in the list.
    SubcommandSet(QString usage, QString unknown, int nameWidth);
    void add(Subcommand sub);
    // Runs the sub-command named by the first argument with the arguments after it. Without
    // a name, or with an unknown one, lists the sub-commands on the error stream: status 2.
    int run(const Invocation &inv) const;

private:
    void list(QTextStream &s) const;

    QString m_usage;
    QString m_unknown;
    int m_nameWidth;
    std::map<QString, Subcommand> m_subs;
};

// Reads the settings and opens the data folder of progDir, as the login and main menu do.
// Prints the problem and returns false when the data folder cannot be used. A command that
// only reads opens with Store::Access::Read: it changes no file and takes no lock, and may
// read the program folder's data when the data folder is unusable (saying so). A writer
// takes the folder's lock and never writes elsewhere than the folder asked for unless
// --use-prog-dir allows the program folder. A writer is refused, after saying why, when
// Master.Dat holds no staff (missing, empty or damaged) unless needsStaff is false (a command
// that creates the school).
bool openContext(AppContext &ctx, const Invocation &inv,
                 Store::Access access = Store::Access::Write, bool needsStaff = true);

} // namespace soranowa::cli
