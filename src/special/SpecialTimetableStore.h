#pragma once

// The special timetables (特編) of a data folder: one folder each under "特編".

#include <QString>
#include <QStringList>

namespace soranowa {

// The special timetables of a data folder: one folder each under "特編", named after the
// special timetable. Names are checked before anything on disk is touched, and every
// operation stays inside the root folder.
class SpecialTimetableStore
{
public:
    explicit SpecialTimetableStore(const QString &dataDir);

    // The data folder + "特編/".
    QString rootDir() const { return m_root; }
    // Creates the root folder when missing.
    bool ensureRoot(QString *error = nullptr) const;

    // ListWaku: the names of the special timetables, in the order the file system lists them.
    QStringList ListWaku() const;
    // The listed name equal to `name` ignoring case, or empty.
    QString existingName(const QString &name) const;
    // The folder of a special timetable, with a trailing "/".
    QString folderOf(const QString &name) const;

    // Why `name` cannot become a new special timetable (not usable as a folder name, or the
    // name of one already there), or empty.
    QString newNameProblem(const QString &name) const;

    // Each returns false with a message in *error and leaves the disk as it was when the
    // name is refused. create makes an empty folder: the settings file and Table2.Dat come
    // with the first open and the first "更新".
    bool create(const QString &name, QString *error = nullptr) const;
    bool rename(const QString &name, const QString &newName, QString *error = nullptr) const;
    bool copy(const QString &name, const QString &newName, QString *error = nullptr) const;
    // Removes that folder and nothing else.
    bool remove(const QString &name, QString *error = nullptr) const;

private:
    // The listed folder of an existing special timetable, or false with a message.
    bool findExisting(const QString &name, QString *folderName, QString *error) const;

    QString m_root;
};

// "[" name "] は、同名のフォルダが存在します。名前を変えて下さい。"
QString duplicateNameMessage(const QString &name);

} // namespace soranowa
