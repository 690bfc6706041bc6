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
    int16_t EditEnabled() const { return m_editEnabled; }
    // Shared by every screen: unlocking in one unlocks all.
    void setEditEnabled(bool enabled);

    // The data folder in use: the configured one, or the program folder after a fallback.
    QString dataDir() const { return store.isOpen() ? store.dataDir() : settings.DataDir; }

    // Reads the settings and the password file of ProgDir (what the login screen does first).
    void loadSettings();
    // Opens the data folder of the settings (falling back to ProgDir once) and rebuilds the
    // indexes. False with a message in *error when no folder could be used.
    bool openData(QString *error = nullptr);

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

private:
    int16_t m_editEnabled = 0;
};

} // namespace soranowa
