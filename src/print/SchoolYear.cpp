/*
 * Works out the April-to-March school year of a date, lets a set Nendo override it, and formats it
 * for titles.
 */
#include "print/SchoolYear.h"

#include "data/Settings.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

int schoolYearOf(QDate date)
{
    // January to March give the previous calendar year; April onward gives the same year.
    return date.month() >= 4 ? date.year() : date.year() - 1;
}

int schoolYear(const SystemSettings &s, QDate today)
{
    return s.Nendo > 0 ? s.Nendo : schoolYearOf(today);
}

QString NendoLabel(const SystemSettings &s, QDate today)
{
    return QString::number(schoolYear(s, today)) + u"年度 "_s;
}

} // namespace soranowa
