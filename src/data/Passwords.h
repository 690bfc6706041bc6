#pragma once

#include <QString>

// Passwords are kept as salted slow hashes, never in the clear. A clear value found in an
// older settings or password file is still accepted and is replaced by a hash when the
// file is next written.
namespace soranowa {

inline constexpr auto kDefaultAdminPassword = u"47093";
inline constexpr auto kDefaultUserPassword = u"507";

QString passwordFileName(); // "pass.dat"

bool isPasswordHash(const QString &stored);
QString hashPassword(const QString &password);

// True when the typed password matches the stored hash or legacy clear value.
// An empty typed password never matches.
bool passwordMatches(const QString &stored, const QString &typed);

// The stored administrator password from progDir's pass.dat: a hash, a legacy value
// unscrambled to clear text, or the default when the file is missing or empty.
QString PassRead(const QString &progDir);

// Writes the administrator password (hashed when given in the clear) to pass.dat.
bool PassWrite(const QString &progDir, const QString &passwordOrHash, QString *error = nullptr);

// The scramble of older password files, kept to read them.
QString legacyScramble(const QString &clear);
QString legacyUnscramble(const QString &scrambled);

} // namespace soranowa
