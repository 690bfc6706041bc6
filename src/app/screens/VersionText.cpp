/*
 * Gives the login screen its fixed texts: the version line built from AppContext::programVersion,
 * the title and the maker notice.
 */
#include "app/screens/VersionText.h"

#include "core/AppContext.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString versionText()
{
    return u"ﾊﾞｰｼﾞｮﾝ "_s + AppContext::programVersion();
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
