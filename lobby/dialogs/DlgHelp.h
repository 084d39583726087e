// The help screen (dialog 9): the help text in two scrolling columns, "How To Play" up to the first
// part marker and "Common Game Information" after it.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/GListScroll.h"
#include "lobby/gui/SelectMenu.h"

#include <string>

namespace lobby {

class DlgHelp : public Dialog {
public:
    static constexpr int kId = 9;
    static constexpr const char* kPartMarker = "[--NEXT_TARGET_PART--]";

    DlgHelp();

    // The text of "GameHelp.txt"; the columns are built again at the next show.
    void SetHelpText(const std::string& text);

    void OnCommand(FrameItem* item) override;
    void OnShow() override;

    const GListScroll& GetLeftList() const { return m_leftList; }
    const GListScroll& GetRightList() const { return m_rightList; }

private:
    void BuildPages();

    FrameItem m_title;
    FrameItem m_leftHeading;
    GListScroll m_leftList;
    FrameItem m_rightHeading;
    GListScroll m_rightList;
    SelectMenu m_menu;
    std::string m_helpText;
    bool m_pagesBuilt = false;
};

}  // namespace lobby
