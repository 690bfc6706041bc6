// soranowa-cli: the engine without windows, for batch work, scripts and tests.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "data/Transaction.h"
#include "data/WriteFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa::cli;

namespace {

// Prints the global folder options, then one line per registered command. Each line holds the name
// padded to 10 characters and the synopsis, in the order registry() iterates.
void printOverview(QTextStream &out)
{
    out << u"使い方 / usage: soranowa-cli [--prog-dir DIR] [--data-dir DIR] [--use-prog-dir] "
           u"COMMAND [options]\n\n"_s
        << u"  --prog-dir DIR  program folder holding ケルノバ.ini and pass.dat "
           u"(default: the folder of this program when writable, else ~/.soranowa)\n"_s
        << u"  --data-dir DIR  data folder to use instead of the settings' \"Drive\"\n"_s
        << u"  --use-prog-dir  let a command that writes use the program folder when the data "
           u"folder cannot be used (without it, such a command stops)\n\n"_s
        << u"commands:\n"_s;
    for (const auto &[name, command] : registry())
        out << u"  "_s << name.leftJustified(10) << u" "_s << command.synopsis << u'\n';
    out << u"\nsoranowa-cli COMMAND --help shows the options of one command.\n"_s;
}

// Whether the command named on the command line draws, which needs a GUI application.
bool commandNeedsGui(int argc, char **argv)
{
    // Walks the raw arguments the way main does, without changing them. The folder options are
    // skipped together with their values, and so is --use-prog-dir. The first other argument
    // decides, and an unknown name gives false.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--prog-dir"_s || arg == u"--data-dir"_s) {
            ++i;
            continue;
        }
        if (arg.startsWith(u"--prog-dir="_s) || arg.startsWith(u"--data-dir="_s) ||
            arg == u"--use-prog-dir"_s)
            continue;
        const auto it = registry().find(arg);
        // Only that first argument counts, so "--help" or a mistyped command gives a plain core
        // application.
        return it != registry().end() && it->second.needsGui;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The kind of application depends on the command, and the application must exist before
    // arguments() is read, so the raw argv is inspected first.
    std::unique_ptr<QCoreApplication> application;
    if (commandNeedsGui(argc, argv)) {
        // No display is needed to draw into a file.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Drops the program name. The loop below removes the folder options wherever they stand, which
    // leaves the command in args[0] and its own options after it.
    QStringList args = app.arguments().mid(1);
    QString progDir = soranowa::AppContext::defaultProgDir();
    QString dataDir;
    bool useProgDir = false;
    // Options of every command, wherever they stand.
    for (qsizetype i = 0; i < args.size();) {
        // For "--data-dir=X", name is "--data-dir" and the value is everything after the first
        // '='. For "--data-dir X", the argument equals name and the next argument is the value.
        const QString name = args[i].section(u'=', 0, 0);
        QString *target = name == u"--prog-dir"_s   ? &progDir
                          : name == u"--data-dir"_s ? &dataDir
                                                    : nullptr;
        if (args[i] == u"--use-prog-dir"_s) {
            useProgDir = true;
            args.remove(i);
        } else if (target && args[i] == name) {
            if (i + 1 >= args.size()) {
                err << name << u" needs a folder\n"_s;
                return 2;
            }
            *target = args[i + 1];
            args.remove(i, 2);
        } else if (target) {
            *target = args[i].section(u'=', 1);
            args.remove(i);
        } else {
            // i advances only past arguments that are kept. After a removal, i already points at
            // the next unread argument.
            ++i;
        }
    }
    // --version counts only as the first argument left after the folder options.
    if (!args.isEmpty() && args[0] == u"--version"_s) {
        out << u"soranowa-cli "_s << soranowa::AppContext::programVersion() << u'\n';
        return 0;
    }
    if (args.isEmpty() || args[0] == u"--help"_s || args[0] == u"-h"_s || args[0] == u"help"_s) {
        // With no command at all, the overview goes to stderr with status 2. An explicit help
        // request prints it to stdout with status 0.
        printOverview(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const auto it = registry().find(args[0]);
    if (it == registry().end()) {
        err << u"unknown command: "_s << args[0] << u"\n\n"_s;
        printOverview(err);
        return 2;
    }
    // --help anywhere after the command shows that command's help instead of running it, before
    // any folder is checked.
    if (args.contains(u"--help"_s)) {
        out << it->second.help << u'\n';
        return 0;
    }
    // The program folder must exist. It is then made absolute and given a trailing '/', the form
    // that AppContext::ProgDir keeps.
    if (!QFileInfo(progDir).isDir()) {
        err << u"program folder does not exist: "_s << progDir << u'\n';
        return 2;
    }
    progDir = QDir(progDir).absolutePath();
    if (!progDir.endsWith(u'/'))
        progDir += u'/';
    // An empty dataDir means no folder was named, so there is nothing to check here.
    if (!dataDir.isEmpty() && !QFileInfo(dataDir).isDir()) {
        err << u"データフォルダ "_s << dataDir << u" がありません。\n"_s;
        return 2;
    }
    soranowa::WriteFaults::armFromEnvironment();
    // The whole command is one action on the data folder: every file it changes keeps its
    // previous content in the journal until the end, and a write that fails anywhere puts
    // every file back. What the command printed is shown only once its changes are safe.
    soranowa::Transaction::setActor(u"soranowa-cli"_s, u"コマンド"_s);
    // The first text is the whole command line, the second only the command's name.
    soranowa::Transaction action(u"soranowa-cli "_s + args.join(u' '),
                                 u"soranowa-cli "_s + args[0]);
    QString printed;
    QTextStream buffered(&printed);
    // The command's normal output goes into printed instead of stdout, while its errors go
    // straight to stderr.
    const Invocation inv{args.mid(1), progDir, buffered, err, dataDir, useProgDir};
    int status = it->second.run(inv);
    // Flushing before the commit puts all of the command's output into printed.
    buffered.flush();
    QString failure;
    if (!action.commit(&failure)) {
        err << u"書き込みに失敗したため、このコマンドの変更はすべて取り消しました。\n"_s << failure
            << u'\n';
        // A failed commit turns status 0 into 1 but keeps any failure status the command already
        // gave. The buffered output is then never shown.
        status = status == 0 ? 1 : status;
    } else {
        out << printed;
    }
    out.flush();
    err.flush();
    return status;
}
