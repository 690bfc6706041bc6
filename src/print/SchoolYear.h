#pragma once

#include <QDate>
#include <QString>

namespace soranowa {

struct SystemSettings;

// The school year (年度) a date belongs to: it runs from April to March, so January to March
// belong to the year before.
int schoolYearOf(QDate date);

// The school year of titles: the settings' 年度, or the school year of today when it is not set.
int schoolYear(const SystemSettings &s, QDate today = QDate::currentDate());

// "2024年度 ": the start of printed and copied titles.
QString NendoLabel(const SystemSettings &s, QDate today = QDate::currentDate());

} // namespace soranowa
