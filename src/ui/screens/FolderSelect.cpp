/*
 * Wraps the standard folder dialog and normalises its result to "/" separators with a trailing
 * "/".
 */
#include "ui/screens/FolderSelect.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString FolderWithSlash(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString folder = QDir::fromNativeSeparators(path);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString FolderSelect(QWidget *owner, const QString &startFolder)
{
    QString start = startFolder;
    // A start folder that is empty or no longer exists falls back to the desktop, and if even that
    // is missing, to the home folder.
    if (start.isEmpty() || !QDir(start).exists())
        start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QDir(start).exists())
        start = QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(owner, u"フォルダを指定して下さい。"_s,
                                                             start, QFileDialog::ShowDirsOnly);
    return FolderWithSlash(chosen);
}

} // namespace soranowa
