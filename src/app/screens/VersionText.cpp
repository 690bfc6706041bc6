#include "app/screens/VersionText.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString versionText()
{
    return u"ﾊﾞｰｼﾞｮﾝ %1.%2.%3"_s.arg(SORANOWA_VERSION_MAJOR)
        .arg(SORANOWA_VERSION_MINOR)
        .arg(SORANOWA_VERSION_PATCH);
}

QString programTitle()
{
    return u"ソラノワ  高等学校 教務時間割システム"_s;
}

QString makerNotice()
{
    return u"Copyright (C) ソラノワ開発チーム\nこのプログラムは学校の教務事務のために作られました。"_s;
}

} // namespace soranowa
