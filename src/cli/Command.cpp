#include "cli/Command.h"

#include "core/AppContext.h"

#include <QDir>
#include <QFileInfo>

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

bool openContext(AppContext &ctx, const Invocation &inv, Store::Access access)
{
    ctx.ProgDir = inv.progDir;
    QString error;
    // The command line asks for no password: a damaged pass.dat is only mentioned.
    ctx.loadSettings();
    if (!ctx.settingsProblem.isEmpty()) {
        inv.err << ctx.settingsProblem << Qt::endl;
        return false;
    }
    if (!ctx.passwordProblem.isEmpty())
        inv.err << u"注意: "_s << ctx.passwordProblem << Qt::endl;
    if (!inv.dataDir.isEmpty())
        ctx.settings.DataDir = withTrailingSlash(QDir(inv.dataDir).absolutePath());
    // A folder named on the command line is meant; the settings' folder may be stand in for.
    ctx.dataAccess = access;
    ctx.allowFallback = inv.dataDir.isEmpty() && (access == Store::Access::Read || inv.useProgDir);
    if (!ctx.openData(&error)) {
        inv.err << error << Qt::endl;
        if (!QFileInfo(ctx.settings.DataDir).isDir())
            inv.err << u"--data-dir DIR でデータフォルダを指定するか、--use-prog-dir で"
                       u"プログラムフォルダ %1 を使うことができます。"_s.arg(inv.progDir)
                    << Qt::endl;
        return false;
    }
    const Store::OpenResult &opened = ctx.lastOpen;
    if (opened.fellBack)
        inv.err << u"注意: データフォルダ %1 が使えないため、プログラムフォルダ %2 のデータを"
                   u"使います。(%3)"_s.arg(ctx.settings.DataDir, opened.dataDir,
                                           opened.fallbackReason)
                << Qt::endl;
    for (const QString &note : opened.notes)
        inv.err << u"注意: "_s << note << Qt::endl;
    return true;
}

} // namespace soranowa::cli
