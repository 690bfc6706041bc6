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
// unscrambled to clear text, or the default when there is no pass.dat. A pass.dat that exists
// but is empty, unreadable or too large gives an empty result, which no typed password
// matches, and *error says why: a damaged file never turns into the published default.
QString PassRead(const QString &progDir, QString *error = nullptr);

// Writes the administrator password (hashed when given in the clear) to pass.dat, whole or
// not at all.
bool PassWrite(const QString &progDir, const QString &passwordOrHash, QString *error = nullptr);

// The scramble of older password files, kept to read them.
QString legacyScramble(const QString &clear);
QString legacyUnscramble(const QString &scrambled);

} // namespace soranowa
