#include "data/TextUtil.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

TEST(TextUtil, Smoke)
{
    EXPECT_EQ(ByteLen(u"あいa"_s), 5);
}
