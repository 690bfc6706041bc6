/*
 * Holds the command-line machinery shared by the commands: a name-to-command registry filled by
 * Registrar objects built during static initialisation, SubcommandSet for commands that dispatch
 * on a second name, the argument readers of Invocation, and openContext, which loads the settings
 * and opens the data folder. A command usually checks its options through Invocation first and
 * then calls openContext before it builds any records from the context. SubcommandSet::run passes
 * a sub-command an Invocation without the sub-command's name but with the same streams and
 * folders.
 */
#include "cli/Command.h"

#include "core/AppContext.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

std::map<QString, Command> &registry()
{
    // A function-local static is built on first use, so Registrar objects in other files can
    // register during static initialisation in any order.
    static std::map<QString, Command> commands;
    return commands;
}

Registrar::Registrar(Command command)
{
    const QString name = command.name;
    // emplace keeps an entry that already exists, so a second command with the same name is
    // ignored.
    registry().emplace(name, std::move(command));
}

SubcommandSet::SubcommandSet(QString usage, QString unknown, int nameWidth)
    : m_usage(std::move(usage)), m_unknown(std::move(unknown)), m_nameWidth(nameWidth)
{
}

void SubcommandSet::add(Subcommand sub)
{
    const QString name = sub.name;
    m_subs.emplace(name, std::move(sub));
}

void SubcommandSet::list(QTextStream &s) const
{
    s << m_usage << u"\n\n"_s;
    // The map keeps the names sorted, so entries are listed in name order; leftJustified pads
    // short names but does not cut names longer than m_nameWidth.
    for (const auto &[name, sub] : m_subs)
        s << u"  "_s << name.leftJustified(m_nameWidth) << u" "_s << sub.synopsis << u'\n';
    for (const auto &[name, sub] : m_subs)
        s << u"\n"_s << sub.help << u'\n';
}

int SubcommandSet::run(const Invocation &inv) const
{
    if (inv.args.isEmpty()) {
        list(inv.err);
        return 2;
    }
    const auto it = m_subs.find(inv.args[0]);
    if (it == m_subs.end()) {
        inv.err << m_unknown << u": "_s << inv.args[0] << u"\n\n"_s;
        list(inv.err);
        return 2;
    }
    const Invocation sub{inv.args.mid(1), inv.progDir, inv.out,
                         inv.err,         inv.dataDir, inv.useProgDir};
    return it->second.run(sub);
}

QString Invocation::option(const QString &name, const QString &fallback) const
{
    const QString flagName = u"--"_s + name;
    // The first occurrence wins; a bare --name as the last argument has no value, so the search
    // goes on and ends with the fallback.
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
    // Only an exact --name counts, so --name=value is not taken as the flag.
    return args.contains(u"--"_s + name);
}

QStringList Invocation::positional(const QStringList &optionsWithValue) const
{
    QStringList result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(u"--"_s)) {
            // A listed option written without = takes the next argument as its value, so that
            // argument is skipped.
            if (optionsWithValue.contains(a.mid(2)) && !a.contains(u'='))
                ++i;
            continue;
        }
        result << a;
    }
    return result;
}

bool openContext(AppContext &ctx, const Invocation &inv, Store::Access access, bool needsStaff)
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
    // Falling back to the program folder is allowed only without --data-dir, and for a writer only
    // with --use-prog-dir as well.
    ctx.allowFallback = inv.dataDir.isEmpty() && (access == Store::Access::Read || inv.useProgDir);
    // Opening for writing would make a missing or empty staff master a blank one: refuse first.
    if (access != Store::Access::Read && needsStaff) {
        const QFileInfo master(joinPath(ctx.settings.DataDir, u"Master.Dat"_s));
        // The staff check applies only when the data folder exists; a missing folder is left to
        // the error from openData.
        if (QFileInfo(ctx.settings.DataDir).isDir() && (!master.exists() || master.size() == 0)) {
            inv.err << u"職員マスター %1 がないか空のため、この操作はしません。"
                       u"職員を登録してから (または控えから戻してから) 実行してください。"_s.arg(
                           QDir::toNativeSeparators(master.filePath()))
                    << Qt::endl;
            return false;
        }
    }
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
    // After opening, a writer is still refused when the store reports a problem with the staff
    // master, for example a damaged file.
    if (access != Store::Access::Read && needsStaff) {
        if (const QString problem = ctx.store.masterProblem(); !problem.isEmpty()) {
            inv.err << problem << Qt::endl;
            return false;
        }
    }
    return true;
}

} // namespace soranowa::cli
