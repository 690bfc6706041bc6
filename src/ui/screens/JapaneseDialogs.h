#pragma once

class QCoreApplication;

namespace soranowa {

// Loads Qt's own Japanese texts, so that the standard buttons (はい, いいえ, キャンセル) and the
// standard dialogs (files, folders, colours, page setup) speak the program's language whatever
// the machine's locale. False when the translation is not installed.
bool installJapaneseDialogs(QCoreApplication &app);

} // namespace soranowa
