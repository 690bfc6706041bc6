/*
 * Stores and checks the administrator password kept in pass.dat. New passwords become libsodium
 * Argon2 strings through crypto_pwhash_str. Older files may hold a position-scrambled clear value,
 * which PassRead unscrambles and passwordMatches compares directly. PassRead returns the default
 * only when the file is missing; a damaged file gives an empty value that no typed password
 * matches. PassWrite hashes any clear value before saving the file atomically and leaves it
 * readable by the owner only.
 */
#include "data/Passwords.h"

#include "data/SafeFile.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"

#include <QFile>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// One digit per character position; positions past the table use 0.
constexpr char kScrambleDigits[] = "314159265358979323846264338327950288419716939937";

// Gives the table character at the position minus '0', a value from 0 to 9, for positions 0 to 47;
// position 48 and beyond give 0.
int scrambleDigit(qsizetype position)
{
    return position < 48 ? kScrambleDigits[position] - '0' : 0;
}

bool ensureSodium()
{
    // The static is set once, on the first call; sodium_init returns a negative value only on
    // failure, and that failure is kept and not retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString passwordFileName()
{
    return u"pass.dat"_s;
}

bool isPasswordHash(const QString &stored)
{
    // Strings made by crypto_pwhash_str start with "$argon2"; anything else is treated as a legacy
    // clear value.
    return stored.startsWith(u"$argon2"_s);
}

QString hashPassword(const QString &password)
{
    // An empty result means hashing failed; PassWrite checks for it and refuses to write.
    if (!ensureSodium())
        return {};
    const QByteArray clear = password.toUtf8();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, clear.constData(), static_cast<unsigned long long>(clear.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // The buffer holds a NUL-terminated ASCII string, so Latin-1 decoding reads it unchanged.
    return QString::fromLatin1(hashed);
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (typed.isEmpty())
        return false;
    // A legacy value is compared exactly, case included. An empty stored value never matches,
    // because an empty typed value has already been rejected.
    if (!isPasswordHash(stored))
        return stored == typed;
    if (!ensureSodium())
        return false;
    // Verification reads the salt and cost settings from the stored string itself, so hashes made
    // with other limits still verify.
    const QByteArray hash = stored.toLatin1();
    const QByteArray clear = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), clear.constData(),
                                    static_cast<unsigned long long>(clear.size())) == 0;
}

QString legacyScramble(const QString &clear)
{
    QString out = clear;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(out[i].unicode() - scrambleDigit(i));
    return out;
}

QString legacyUnscramble(const QString &scrambled)
{
    QString out = scrambled;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(out[i].unicode() + scrambleDigit(i));
    return out;
}

QString PassRead(const QString &progDir, QString *error)
{
    const QString path = joinPath(progDir, passwordFileName());
    QByteArray bytes;
    switch (readFileLimited(path, kPasswordFileLimit, &bytes, error)) {
    case ReadResult::Missing:
        return QString::fromUtf16(kDefaultAdminPassword);
    case ReadResult::Failed:
        return {};
    case ReadResult::Ok:
        break;
    }
    // Only the first line counts; anything after the first LF is ignored.
    const qsizetype end = bytes.indexOf('\n');
    QString line = sjis::decode(end < 0 ? bytes : bytes.left(end));
    while (line.endsWith(u'\r'))
        line.chop(1);
    // A blank or whitespace-only line is reported as an error, not taken as the password. The
    // empty return then matches nothing in passwordMatches.
    if (line.trimmed().isEmpty()) {
        if (error)
            *error = u"パスワードファイル %1 が空です。控えから戻すか、このファイルを削除して"
                     u"パスワードを設定し直してください。"_s.arg(path);
        return {};
    }
    if (isPasswordHash(line))
        return line;
    // A legacy line may carry more fields after a comma; only the text before the first comma is
    // unscrambled.
    const qsizetype comma = line.indexOf(u',');
    return legacyUnscramble(comma < 0 ? line : line.left(comma));
}

bool PassWrite(const QString &progDir, const QString &passwordOrHash, QString *error)
{
    const QString path = joinPath(progDir, passwordFileName());
    // A value that is already a hash, such as one returned by PassRead, is stored as is, so a hash
    // is never hashed again.
    const QString hash =
        isPasswordHash(passwordOrHash) ? passwordOrHash : hashPassword(passwordOrHash);
    if (hash.isEmpty()) {
        if (error)
            *error = u"パスワードを暗号化できません。パスワードファイルは元のままです。"_s;
        return false;
    }
    const bool existed = QFile::exists(path);
    // Each write leaves the file read-only for its owner, so write permission is added back before
    // the file is replaced.
    if (existed)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    QString reason;
    // The trailing CR LF is what PassRead strips when it reads the first line.
    const bool ok = saveFileAtomically(path, hash.toLatin1() + "\r\n", &reason);
    if (!ok && error)
        *error = u"パスワードファイルを書き込めません。\n%1"_s.arg(reason);
    // Only the owner may read it.
    if (ok || existed)
        QFile::setPermissions(path, QFile::ReadOwner);
    return ok;
}

} // namespace soranowa
