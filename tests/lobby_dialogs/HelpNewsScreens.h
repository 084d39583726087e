// The help and news screens of the dialog tests, registered once with the GUI manager beside a plain
// start screen that "back" leads to.
#pragma once

#include "lobby/dialogs/DlgDailyNews.h"
#include "lobby/dialogs/DlgHelp.h"

struct HelpNewsScreens {
    lobby::Dialog start;
    lobby::DlgHelp help;
    lobby::DlgDailyNews news;
};

HelpNewsScreens& Screens();
// The help text as the installation has it.
std::string InstalledHelpText();
// Shows the screen in the test's main window and writes the surface as a PNG beside the test program.
void ShowAndShoot(int dialogId, const char* pngName);
