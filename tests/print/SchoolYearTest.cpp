#include "print/SchoolYear.h"
#include "data/Settings.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

// The school year runs from April to March: titles printed in February belong to the year
// before.
TEST(SchoolYear, RunsFromAprilToMarch)
{
    struct Case
    {
        QDate today;
        int setting;
        QString label;
    };
    const Case cases[] = {
        {QDate(2025, 1, 1), 0, u"2024年度 "_s},     {QDate(2025, 3, 31), 0, u"2024年度 "_s},
        {QDate(2025, 4, 1), 0, u"2025年度 "_s},     {QDate(2024, 12, 31), 0, u"2024年度 "_s},
        {QDate(2025, 2, 10), 2026, u"2026年度 "_s}, // set in 環境設定: taken as it is
    };
    for (const Case &c : cases) {
        SystemSettings s;
        s.Nendo = c.setting;
        EXPECT_EQ(NendoLabel(s, c.today), c.label) << c.today.toString(Qt::ISODate).toStdString();
    }
}
