#pragma once

#include <QString>

class QWidget;

namespace soranowa {

// Lets the user choose an existing folder ("フォルダを指定して下さい。"), starting at
// startFolder when it exists, else at the desktop. Returns the folder with a trailing "/",
// or an empty text when cancelled.
QString FolderSelect(QWidget *owner, const QString &startFolder = {});

// A chosen folder path as FolderSelect returns it: "/" separators and a trailing "/";
// empty stays empty.
QString FolderWithSlash(const QString &path);

} // namespace soranowa
