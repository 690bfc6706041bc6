// Fuzz target: every reader of outside bytes must take any input without crashing.

#include "data/Passwords.h"
#include "data/ProfileFile.h"
#include "data/RecordCodec.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/Store.h"
#include "data/TextFiles.h"
#include "data/TextUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace soranowa;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The input repeated or cut to size bytes.
QByteArray sized(QByteArrayView bytes, qsizetype size)
{
    QByteArray out;
    out.reserve(size);
    while (out.size() < size)
        out += bytes.isEmpty() ? QByteArrayView("\0", 1) : bytes;
    out.truncate(size);
    return out;
}

// A data folder whose files come from the input, in the sizes that steer the opener: the
// current layout, whole or cut records of the earlier one (a migration), or the raw bytes.
void fuzzDataFolder(QByteArrayView bytes)
{
    static QTemporaryDir dir;
    QDir folder(dir.path());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    const int selector = bytes.isEmpty() ? 0 : static_cast<uint8_t>(bytes[0]);
    const int records = bytes.size() > 1 ? static_cast<uint8_t>(bytes[1]) % 101 : 0;
    const QByteArrayView body = bytes.size() > 2 ? bytes.sliced(2) : QByteArrayView();
    const qsizetype masterSizes[] = {74000, qsizetype(records) * 600, body.size(),
                                     qsizetype(records) * 600 + 1};
    writeFile(folder.filePath(QStringLiteral("Master.Dat")),
              sized(body, masterSizes[selector % 4]));
    if (selector & 4)
        writeFile(folder.filePath(QStringLiteral("Master2.Dat")),
                  sized(body, qsizetype(records) * 600));
    if (selector & 8)
        writeFile(folder.filePath(QStringLiteral("Table.Dat")),
                  sized(body, qsizetype(records) * 492));
    if (selector & 16)
        writeFile(folder.filePath(QStringLiteral("Tenkai.Dat")), sized(body, 46800));
    if (selector & 32)
        writeFile(folder.filePath(QStringLiteral("Kantoku.Dat")), body.toByteArray());

    const auto access = selector & 64 ? Store::Access::Write : Store::Access::Read;
    Store store;
    if (!store.DataOpen(dir.path(), dir.path(), access, false).ok)
        return;
    store.rebuildIndexes();
    for (int n = 1; n <= kMasterRecords; ++n)
        (void)store.master(n);
    for (int n = 1; n <= kTenkaiRecords; ++n)
        (void)store.tenkai(n);
    for (int n = 1; n <= 100; ++n)
        (void)store.table(n);
    if (store.masterFile().byteSize() != 74000)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Record decoders, on short, exact and long inputs alike.
    const auto master = decodeRecord<MasterRec>(bytes);
    (void)decodeRecord<MasterRecOld>(bytes);
    (void)decodeRecord<TableRec>(bytes);
    (void)decodeRecord<Table2Rec>(bytes);
    (void)decodeRecord<TenkaiRec>(bytes);
    (void)decodeRecord<MemoRec>(bytes);
    // What was read must encode back into a record of the same length.
    if (encodeRecord(master).size() != 740)
        __builtin_trap();

    // Settings file and the small text files.
    const QByteArray whole = bytes.toByteArray();
    const ProfileFile profile = ProfileFile::parse(whole);
    SystemSettings settings;
    IniRead(settings, profile, QStringLiteral("/nonexistent/"));
    (void)profile.toBytes();
    const QString text = sjis::decode(bytes);
    (void)splitQuotedFields(text);

    // The password file, through the file reader.
    {
        static QTemporaryDir dir;
        writeFile(QDir(dir.path()).filePath(passwordFileName()), whole);
        (void)PassRead(dir.path());
    }
    // Whole folders are slow (files on disk, a lock, saves): one input in 32 opens one.
    if (!bytes.isEmpty() && static_cast<uint8_t>(bytes[bytes.size() - 1]) % 32 == 0)
        fuzzDataFolder(bytes);

    // Text functions over arbitrary text.
    (void)CleanStr(text);
    (void)ByteLen(text);
    (void)MidByte(text, static_cast<int>(size % 40), static_cast<int>(size % 17));
    (void)RightByte(text, static_cast<int>(size % 300));
    (void)LeadingNumber(text);
    (void)Narrow(text);
    (void)sjis::encodeField(text, 14);
    return 0;
}
