// dump: the records of a data file as tab-separated text, one record per line.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "data/RecordCodec.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Tabs and line breaks inside a field would break the line structure.
QString escapeField(QString field)
{
    // Backslashes must be replaced first, or the backslashes added for tabs and line breaks would
    // be doubled again. For example, a tab becomes the two characters \t here, but would end up as
    // \\t if this line ran last.
    field.replace(u'\\', u"\\\\"_s);
    field.replace(u'\t', u"\\t"_s);
    field.replace(u'\n', u"\\n"_s);
    field.replace(u'\r', u"\\r"_s);
    return field;
}

// Each line starts with the record number, followed by every text from recordFieldTexts, each
// escaped. For example, record 5 with the fields "A" and "b<tab>c" prints 5, A and b\tc, separated
// by tabs.
template <typename Rec> void printRecord(QTextStream &out, int n, const Rec &rec)
{
    QStringList fields{QString::number(n)};
    for (const QString &f : recordFieldTexts(rec))
        fields << escapeField(f);
    out << fields.join(u'\t') << u'\n';
}

int runDump(const Invocation &inv)
{
    const QStringList what = inv.positional({});
    // Anything other than exactly one word names no file, which is a usage error with exit status
    // 2.
    if (what.size() != 1) {
        inv.err << u"dump needs one of: master, tenkai, table\n"_s;
        return 2;
    }
    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    const bool all = inv.flag(u"all"_s);
    Store &store = ctx.store;
    if (what[0] == u"master"_s) {
        // Master records are numbered from 1 up to kMasterRecords. Without --all, only records
        // whose inUse() is true are printed.
        for (int n = 1; n <= kMasterRecords; ++n) {
            const MasterRec rec = store.master(n);
            if (all || rec.inUse())
                printRecord(inv.out, n, rec);
        }
    } else if (what[0] == u"tenkai"_s) {
        for (int n = 1; n <= kTenkaiRecords; ++n) {
            const TenkaiRec rec = store.tenkai(n);
            // A tenkai record counts as used only when it has periods greater than 0.
            if (all || rec.periods > 0)
                printRecord(inv.out, n, rec);
        }
    } else if (what[0] == u"table"_s) {
        // The count is the number of records the table file holds, raised to at least 100 when
        // --all is given. For example, 60 stored records print 1..60, or 1..100 with --all.
        // Without --all, a file of 0 records prints nothing.
        const int count = std::max(store.tableFile().recordCount(), all ? 100 : 0);
        for (int n = 1; n <= count; ++n) {
            const TableRec rec = store.table(n);
            // A week counts as used when at least one of its slots is not empty.
            const bool used = std::any_of(rec.slot.begin(), rec.slot.end(),
                                          [](const TableSlot &s) { return !s.isEmpty(); });
            if (all || used)
                printRecord(inv.out, n, rec);
        }
    } else {
        inv.err << u"unknown file: "_s << what[0] << u" (master, tenkai or table)\n"_s;
        return 2;
    }
    // Exit status 0 also when no record was printed.
    return 0;
}

// Registers the command under the name "dump" with its summary, help text and runDump.
const Registrar
    dumpCommand({u"dump"_s, u"print the records of master, tenkai or table as TSV"_s,
                 u"soranowa-cli [--prog-dir DIR] dump master|tenkai|table [--all]\n\n"
                 u"Prints the records of Master.Dat, Tenkai.Dat or Table.Dat as tab-separated "
                 u"UTF-8 text, one record per line: the record number, then every field in "
                 u"the order of the record (an assignment or a slot gives its fields in turn). "
                 u"Only records in use are printed (a staff number 1..100, a group with "
                 u"lessons, a week with any slot filled) unless --all is given. Tabs, line "
                 u"breaks and backslashes inside a field are written as \\t, \\n and \\\\."_s,
                 runDump});

} // namespace
} // namespace soranowa::cli
