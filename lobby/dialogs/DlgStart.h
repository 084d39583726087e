// Dialog 1, the main menu: play online, practice, settings, help, exit, and the version line.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"

namespace lobby {

class DlgStart : public Dialog {
public:
    static constexpr int kId = 1;
    enum Command { PlayOnline = 35, Practice = 36, Settings = 37, Help = 38, Exit = 39 };

    DlgStart();

    void OnCommand(FrameItem* item) override;
    // The version line from the online manager's version text.
    void OnShow() override;

    const FrameItem& GetVersionLine() const { return m_version; }
    SelectMenu& GetMenu() { return m_menu; }

private:
    SelectMenu m_menu;
    FrameItem m_version;
};

}  // namespace lobby
