#include "cli/Command.h"

#include "core/AppContext.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

std::map<QString, Command> &registry()
{
    static std::map<QString, Command> commands;
    return commands;
}

Registrar::Registrar(Command command)
{
    const QString name = command.name;
    registry().emplace(name, std::move(command));
}

QString Invocation::option(const QString &name, const QString &fallback) const
{
    const QString flagName = u"--"_s + name;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == flagName && i + 1 < args.size())
            return args[i + 1];
        if (args[i].startsWith(flagName + u'='))
            return args[i].mid(flagName.size() + 1);
    }
    return fallback;
}

bool Invocation::flag(const QString &name) const
{
    return args.contains(u"--"_s + name);
}

QStringList Invocation::positional(const QStringList &optionsWithValue) const
{
    QStringList result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(u"--"_s)) {
            if (optionsWithValue.contains(a.mid(2)) && !a.contains(u'='))
                ++i;
            continue;
        }
        result << a;
    }
    return result;
}

bool openContext(AppContext &ctx, const Invocation &inv)
{
    ctx.ProgDir = inv.progDir;
    ctx.loadSettings();
    QString error;
    if (!ctx.openData(&error)) {
        inv.err << error << Qt::endl;
        return false;
    }
    return true;
}

} // namespace soranowa::cli
