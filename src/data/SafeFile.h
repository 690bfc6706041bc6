#pragma once

#include <QByteArray>
#include <QString>

// Whole files read and written with every result checked: a reader never takes in more than
// a sane amount, and a writer never leaves a short file behind while saying it succeeded.
namespace soranowa {

// Upper bounds for the files the program reads whole.
inline constexpr qint64 kSettingsFileLimit = 1024 * 1024; // ケルノバ.ini, 特別編成時間割.ini
inline constexpr qint64 kPasswordFileLimit = 4096;        // pass.dat: one line
inline constexpr qint64 kTextFileLimit = 1024 * 1024;     // BUKATSU, 教室名.DAT
inline constexpr qint64 kUserFileLimit = 16 * 1024 * 1024;   // files a user names (print input)
inline constexpr qint64 kRecordFileLimit = 16 * 1024 * 1024; // any record file

enum class ReadResult
{
    Ok,
    Missing, // no such file
    Failed,  // exists but is not a readable regular file of at most the limit; *error says why
};

// Reads the whole file into *bytes. A folder, a device or a pipe is refused, and so is a file
// longer than maxBytes, with a message that names the file and the limit.
ReadResult readFileLimited(const QString &path, qint64 maxBytes, QByteArray *bytes,
                           QString *error = nullptr);

// Replaces the file with bytes, or leaves it as it was and says why. The new content goes to
// a temporary file that is flushed and measured before it takes the old one's place; the
// result is read back before success is reported.
bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace soranowa
