/*
 * Runs the command-line program as a child process on a program folder and returns its exit
 * status, output and error text decoded as UTF-8. The two-argument overload passes no extra
 * variables.
 */
#include "support/CliRun.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::test {

QStringList CliRun::lines() const
{
    QString text = out;
    // Only one final line feed is dropped: "a\nb\n" gives a and b, while "a\n\n" keeps an empty
    // last line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QString cliProgram()
{
    return QStringLiteral(SORANOWA_CLI_PATH);
}

CliRun runCli(const QString &progDir, const QStringList &args)
{
    return runCli(progDir, args, {});
}

CliRun runCli(const QString &progDir, const QStringList &args,
              const QList<std::pair<QString, QString>> &environment)
{
    QProcess p;
    // The program run as a user runs it: with its history.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SORANOWA_HISTORY"_s, u"1"_s);
    // Applied after the history switch, so a caller's pair can turn it off again.
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SORANOWA_CLI_PATH), QStringList{u"--prog-dir"_s, progDir} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace soranowa::test
