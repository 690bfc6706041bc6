/*
 * Manages one folder per special timetable under the data folder's "特編" directory: it lists them,
 * looks names up ignoring case, and creates, renames, copies and removes them. Every public
 * operation first finds the existing folder or checks the new name, and only then touches the
 * disk. Lookups go through ListWaku on each call, so the disk is the only state; m_root is set
 * once and always ends in "/". Errors go to an optional QString pointer through setError.
 */
#include "special/SpecialTimetableStore.h"

#include "data/FileNames.h"
#include "data/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The message is written only when the caller gave a place for it, so every error parameter may be
// null.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

QString duplicateNameMessage(const QString &name)
{
    return u"["_s + name + u"] は、同名のフォルダが存在します。名前を変えて下さい。"_s;
}

SpecialTimetableStore::SpecialTimetableStore(const QString &dataDir)
    : m_root(withTrailingSlash(joinPath(dataDir, u"特編"_s)))
{
}

// Returns at once when the root is already a directory; otherwise mkpath also makes any missing
// parents. A plain file in its place makes mkpath fail and sets the message.
bool SpecialTimetableStore::ensureRoot(QString *error) const
{
    if (QFileInfo(m_root).isDir())
        return true;
    if (QDir().mkpath(m_root))
        return true;
    setError(error, u"特編フォルダ %1 を作成できません。"_s.arg(QDir::toNativeSeparators(m_root)));
    return false;
}

QStringList SpecialTimetableStore::ListWaku() const
{
    QStringList names;
    // Only directories count, hidden ones included, so loose files in the root are never listed. A
    // missing root lists nothing.
    QDirIterator it(m_root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}

QString SpecialTimetableStore::existingName(const QString &name) const
{
    // The asked name is trimmed and matched ignoring case, and the spelling on disk is returned:
    // asking for "abc " finds a folder "ABC".
    const QString wanted = name.trimmed();
    for (const QString &listed : ListWaku()) {
        if (listed.compare(wanted, Qt::CaseInsensitive) == 0)
            return listed;
    }
    return {};
}

QString SpecialTimetableStore::folderOf(const QString &name) const
{
    return withTrailingSlash(m_root + name);
}

// The name is checked as a file name first; only a usable name is then checked against the listed
// folders and any entry of that exact name.
QString SpecialTimetableStore::newNameProblem(const QString &name) const
{
    const QString problem = fileNameProblem(name);
    if (!problem.isEmpty())
        return u"["_s + name + u"] は特編名に使えません。\n"_s + problem;
    // A file of that name would block the folder as well.
    if (!existingName(name).isEmpty() || QFileInfo::exists(m_root + name))
        return duplicateNameMessage(name);
    return {};
}

bool SpecialTimetableStore::findExisting(const QString &name, QString *folderName,
                                         QString *error) const
{
    const QString listed = existingName(name);
    // A blank name is refused here even before the listing is consulted.
    if (name.trimmed().isEmpty() || listed.isEmpty()) {
        setError(error, u"特編 [%1] はありません。"_s.arg(name));
        return false;
    }
    *folderName = listed;
    return true;
}

bool SpecialTimetableStore::create(const QString &name, QString *error) const
{
    if (!ensureRoot(error))
        return false;
    const QString problem = newNameProblem(name);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return false;
    }
    if (!QDir(m_root).mkdir(name)) {
        setError(error, u"フォルダ [%1] を作成できません。"_s.arg(name));
        return false;
    }
    return true;
}

bool SpecialTimetableStore::rename(const QString &name, const QString &newName,
                                   QString *error) const
{
    QString from;
    if (!findExisting(name, &from, error))
        return false;
    // A change of letter case only is the same name to the store, but a fine rename.
    const bool caseOnly = from.compare(newName, Qt::CaseInsensitive) == 0;
    // A case-only change skips the duplicate check, which would find the folder itself, so only
    // usability is checked.
    const QString problem = caseOnly ? fileNameProblem(newName) : newNameProblem(newName);
    if (!problem.isEmpty()) {
        // Messages from newNameProblem already open with the bracketed name; bare fileNameProblem
        // texts get that heading added.
        setError(error, problem.startsWith(u'[')
                            ? problem
                            : u"["_s + newName + u"] は特編名に使えません。\n"_s + problem);
        return false;
    }
    QDir root(m_root);
    bool ok = false;
    if (caseOnly && from != newName) {
        // Case-insensitive file systems need a step through another name.
        const QString step = from + u".renaming"_s;
        ok = root.rename(from, step) && root.rename(step, newName);
    } else {
        // Renaming to the exact same spelling touches nothing and succeeds.
        ok = from == newName || root.rename(from, newName);
    }
    if (!ok) {
        setError(error, u"[%1] の名前を [%2] に変えられません。"_s.arg(from, newName));
        return false;
    }
    return true;
}

bool SpecialTimetableStore::copy(const QString &name, const QString &newName, QString *error) const
{
    QString from;
    if (!findExisting(name, &from, error))
        return false;
    const QString problem = newNameProblem(newName);
    if (!problem.isEmpty()) {
        setError(error, problem);
        return false;
    }
    QDir root(m_root);
    // mkdir still fails if something took the name after the check.
    if (!root.mkdir(newName)) {
        setError(error, u"フォルダ [%1] を作成できません。"_s.arg(newName));
        return false;
    }
    const QDir source(m_root + from);
    // Only plain files at the top level are copied, hidden ones included; subfolders are not.
    for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(file.filePath(), m_root + newName + u'/' + file.fileName())) {
            // After the first failed file the half-filled copy is removed, so no partial duplicate
            // stays behind.
            QDir(m_root + newName).removeRecursively();
            setError(error, u"[%1] をコピーできません (%2)。"_s.arg(from, file.fileName()));
            return false;
        }
    }
    return true;
}

bool SpecialTimetableStore::remove(const QString &name, QString *error) const
{
    QString folder;
    if (!findExisting(name, &folder, error))
        return false;
    // The listed spelling is used, so the folder on disk is found whatever case the caller typed.
    const QFileInfo info(m_root + folder);
    bool ok = false;
    if (info.isSymLink())
        ok = QFile::remove(info.filePath()); // the link only, never what it points to
    else
        ok = QDir(info.filePath()).removeRecursively();
    if (!ok) {
        setError(error, u"[%1] を削除できません。"_s.arg(folder));
        return false;
    }
    return true;
}

} // namespace soranowa
