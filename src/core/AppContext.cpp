/*
 * Implements the shared state of one run: the version and default-folder helpers, fixed texts, the
 * edit switch that all screens share, and the two loading steps. loadSettings reads the settings
 * and pass.dat of ProgDir and collects their problems. openData then opens the folder named by
 * settings.DataDir, so it relies on the settings loaded first.
 */
#include "core/AppContext.h"

#include "data/Passwords.h"
#include "data/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString AppContext::programVersion()
{
    // Joins the three version macros with dots.
    return QStringLiteral("%1.%2.%3")
        .arg(SORANOWA_VERSION_MAJOR)
        .arg(SORANOWA_VERSION_MINOR)
        .arg(SORANOWA_VERSION_PATCH);
}

QString AppContext::defaultProgDir()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // The executable's folder is used when it is writable. Otherwise ~/.soranowa is created (an
    // existing folder is left as it is) and returned.
    if (QFileInfo(appDir).isWritable())
        return appDir;
    const QString home = QDir::homePath() + QStringLiteral("/.soranowa");
    QDir().mkpath(home);
    return home;
}

// BukatsuList starts with kClubCount + 1 entries so that clubs can be indexed from 1.
AppContext::AppContext(QObject *parent) : QObject(parent), BukatsuList(kClubCount + 1) {}

void AppContext::setEditEnabled(bool enabled)
{
    // A copy that opened the folder for reading only edits nothing.
    if (readOnly())
        enabled = false;
    // The flag stores -1 for on and 0 for off, the values EditEnabled() returns. An unchanged
    // value emits nothing, so listeners see only real switches.
    const int16_t value = enabled ? -1 : 0;
    if (value == m_editEnabled)
        return;
    m_editEnabled = value;
    emit editEnabledChanged(enabled);
}

bool AppContext::loadSettings(QString *error)
{
    settingsProblem.clear();
    passwordProblem.clear();
    // A failed read that gave no reason still gets a message, so a failure always shows up as a
    // problem.
    if (!IniRead(settings, ProgDir, &settingsProblem) && settingsProblem.isEmpty())
        settingsProblem = u"設定ファイルを読めません。"_s;
    // Entry 0 of KyoukaList is set to 教務部 after every read, whatever the file holds.
    settings.KyoukaList[0] = u"教務部"_s;
    AdminPass = PassRead(ProgDir, &passwordProblem);
    QStringList problems;
    // Both problems are gathered, so one call can report a bad settings file and a bad pass.dat
    // together, one per line.
    for (const QString &problem : {settingsProblem, passwordProblem}) {
        if (!problem.isEmpty())
            problems << problem;
    }
    if (error)
        *error = problems.join(u'\n');
    return problems.isEmpty();
}

bool AppContext::openData(QString *error)
{
    // The outcome stays in lastOpen whether or not the open succeeded.
    lastOpen = store.DataOpen(settings.DataDir, ProgDir, dataAccess, allowFallback);
    const Store::OpenResult &result = lastOpen;
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    // A fallback to the program folder lasts for this run only; the settings keep the folder.
    store.rebuildIndexes();
    // A read-only folder forces editing off. setEditEnabled also refuses to turn it back on while
    // readOnly() holds.
    if (readOnly())
        setEditEnabled(false);
    return true;
}

QString AppContext::DayChars()
{
    return u"日月火水木金土　　"_s;
}

QString AppContext::Alphabet()
{
    return u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
}

QString AppContext::NendoLabel()
{
    // Uses the calendar year of today's date, with no month adjustment.
    return QString::number(QDate::currentDate().year()) + u"年度 "_s;
}

QString AppContext::SexName(int code)
{
    // Code 1 gives 男, 2 gives 女, and any other code an empty string.
    return code == 1 ? u"男"_s : code == 2 ? u"女"_s : QString();
}

} // namespace soranowa
