// Fuzz target: every reader of outside bytes must take any input without crashing.

#include "data/ProfileFile.h"
#include "data/RecordCodec.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextFiles.h"
#include "data/TextUtil.h"

#include <cstddef>
#include <cstdint>

using namespace soranowa;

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

    // Text helpers over arbitrary text.
    (void)CleanStr(text);
    (void)ByteLen(text);
    (void)MidByte(text, static_cast<int>(size % 40), static_cast<int>(size % 17));
    (void)RightByte(text, static_cast<int>(size % 300));
    (void)LeadingNumber(text);
    (void)Narrow(text);
    (void)sjis::encodeField(text, 14);
    return 0;
}
