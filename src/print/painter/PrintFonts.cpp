#include "print/painter/PrintFonts.h"

#include <QFont>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// One default font name with the families to try in its place, in order of preference.
struct Mapping
{
    QString name;
    QStringList installed;
};

const QList<Mapping> &mappings()
{
    static const QList<Mapping> list{
        {u"ＭＳ 明朝"_s, {u"IPAMincho"_s, u"IPAexMincho"_s, u"Noto Serif CJK JP"_s}},
        {u"ＭＳ ゴシック"_s, {u"IPAGothic"_s, u"IPAexGothic"_s, u"Noto Sans CJK JP"_s}},
        {u"ＭＳ Ｐ明朝"_s, {u"IPAPMincho"_s, u"IPAexMincho"_s, u"Noto Serif CJK JP"_s}},
        {u"ＭＳ Ｐゴシック"_s, {u"IPAPGothic"_s, u"IPAexGothic"_s, u"Noto Sans CJK JP"_s}},
        {u"MS Mincho"_s, {u"IPAMincho"_s, u"IPAexMincho"_s, u"Noto Serif CJK JP"_s}},
        {u"MS Gothic"_s, {u"IPAGothic"_s, u"IPAexGothic"_s, u"Noto Sans CJK JP"_s}},
    };
    return list;
}

// The first installed font of a mapping, empty when none is.
QString installedFor(const Mapping &m, const QStringList &families)
{
    for (const QString &f : m.installed) {
        if (families.contains(f))
            return f;
    }
    return {};
}

} // namespace

void installPrintFontSubstitutes()
{
    // A function-level static flag, so substitutions are inserted only once per process even
    // though both PrintTarget and printFontFamilies call this.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList families = QFontDatabase::families();
    for (const Mapping &m : mappings()) {
        // A name that is itself installed gets no substitutes, so the real font is used wherever
        // it exists.
        if (!families.contains(m.name))
            QFont::insertSubstitutions(m.name, m.installed);
    }
}

QStringList printFontFamilies()
{
    installPrintFontSubstitutes();
    const QStringList families = QFontDatabase::families();
    QStringList out;
    for (const Mapping &m : mappings()) {
        if (!families.contains(m.name) && !installedFor(m, families).isEmpty())
            out.append(m.name);
    }
    for (const QString &f : families) {
        // Families containing '@' (the vertical-writing variants) are skipped, and a name already
        // in the list is not added twice.
        if (!f.contains(u'@') && !out.contains(f))
            out.append(f);
    }
    return out;
}

} // namespace soranowa
