#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace soranowa::test {

// One run of the real soranowa-cli.
struct CliRun
{
    int status = -1;
    QString out;
    QString err;

    // Standard output split into lines, without the line feed that ends the last one.
    QStringList lines() const;
};

// The soranowa-cli program the tests run.
QString cliProgram();

// Runs soranowa-cli with --prog-dir and the arguments, and waits for it.
CliRun runCli(const QString &progDir, const QStringList &args);
// The same with variables added to its environment (SORANOWA_CRASH_AT_WRITE=7, ...).
CliRun runCli(const QString &progDir, const QStringList &args,
              const QList<std::pair<QString, QString>> &environment);

} // namespace soranowa::test
