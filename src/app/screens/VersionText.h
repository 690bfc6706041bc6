#pragma once

#include <QString>

namespace soranowa {

// "ﾊﾞｰｼﾞｮﾝ " followed by major.minor.revision.
QString versionText();
QString programTitle();
QString makerNotice();

} // namespace soranowa
