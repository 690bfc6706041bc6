#pragma once

#include "core/PrintSettings.h"
#include "data/Settings.h"
#include "data/Store.h"

#include <QObject>
#include <QStringList>

namespace soranowa {

// Process-wide state of one run: the program folder, the settings, the open files and
// indexes, the login's outcome. Screens and engines receive it; nothing else is global.
class AppContext : public QObject
{
    Q_OBJECT

public:
    explicit AppContext(QObject *parent = nullptr);

    QString ProgDir; // with a trailing "/"
    SystemSettings settings;
    QString AdminPass; // stored form: a hash, or the default / a legacy clear value
    Store store;
    QStringList BukatsuList; // entries 1..50
    int16_t AdminMode = 0;
    int16_t DlgOk = 0;
    int16_t TableChanged = 0;
    PrintSettings print;

    bool editEnabled() const { return m_editEnabled != 0; }
    // The data folder is open for reading only (another program writes there): every edit
    // tool stays off and nothing is written.
    bool readOnly() const { return store.isOpen() && store.isReadOnly(); }
    int16_t EditEnabled() const { return m_editEnabled; }
    // Shared by every screen: unlocking in one unlocks all.
    void setEditEnabled(bool enabled);

    // The data folder in use: the configured one, or the program folder after a fallback.
    QString dataDir() const { return store.isOpen() ? store.dataDir() : settings.DataDir; }

    // Reads the settings and the password file of ProgDir (what the login screen does first).
    // False with a message when either exists but cannot be used; nobody can log in then.
    bool loadSettings(QString *error = nullptr);
    QString settingsProblem; // why the settings file could not be used, from loadSettings()
    QString passwordProblem; // why pass.dat could not be used
    // Opens the data folder of the settings with dataAccess (falling back to ProgDir once,
    // when allowFallback) and rebuilds the indexes. False with a message in *error when no
    // folder could be used. How it went (a fallback, reading only) stays in lastOpen.
    bool openData(QString *error = nullptr);
    Store::Access dataAccess = Store::Access::Write;
    bool allowFallback = true;
    Store::OpenResult lastOpen;

    // The program's version, "1.0.0".
    static QString programVersion();
    // Where the settings live when no folder is named: the program's own folder when it is
    // writable, else ~/.soranowa (created). Both programs use the same rule.
    static QString defaultProgDir();

    // "日月火水木金土　　": character d + 1 is weekday d (1 = Monday).
    static QString DayChars();
    static QString Alphabet();
    // Current year followed by "年度 ".
    static QString NendoLabel();
    static QString SexName(int code);

signals:
    // Emitted when data protection is switched on or off.
    void editEnabledChanged(bool enabled);
    // Emitted after an undo or a redo changed the data files: screens show them again.
    void historyMoved();

private:
    int16_t m_editEnabled = 0;
};

} // namespace soranowa
