#pragma once

#include <QString>

class QWidget;

namespace soranowa {

class AppContext;

// "Web公開": asks for the folder of the intranet's pages, writes the site with a progress
// window and says what it did. *folder is the folder chosen last time, and is updated.
void publishWebSite(AppContext &ctx, QString *folder, QWidget *parent);

} // namespace soranowa
