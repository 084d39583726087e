/*
 * Lays out a help screen with a title, two headed scrolling lists and a back-to-main button, and
 * splits the help text between the two lists. SetHelpText only stores the text and marks the pages
 * as stale. The next OnShow rebuilds them through BuildPages and then scrolls both lists back to
 * the top. Lines go to the left list until a line equal to the part marker appears; every line
 * after it goes to the right list.
 */
#include "lobby/dialogs/DlgHelp.h"

#include "lobby/gui/GuiManager.h"

namespace lobby {

namespace {

constexpr int kBackgroundImage = 22;
constexpr int kBackToMain = 33;
constexpr int kStartDialog = 1;
constexpr int kRowsPerPage = 27;
constexpr int kRowHeight = 18;
constexpr int kColumnWidth = 370;

// Shared heading look; the title's constructor call overrides fontSet and fontSize afterwards for
// its larger face.
void SetUpHeading(FrameItem& item, const std::string& text, int width, int height, int x, int y)
{
    item.SetText(text);
    item.SetSize(0, width, height);
    item.SetAlignment(0x22);
    item.SetOffset(x, y, false);
    item.SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle, false);
    item.colourSet = 10;
    item.fontSet = 4;
    item.fontSize = 0;
}

// Each list has one text column of kColumnWidth pixels and shows kRowsPerPage rows of kRowHeight
// pixels.
void SetUpList(GListScroll& list, int x, int y)
{
    list.AddTextColumn(kColumnWidth, "", false, true, true);
    list.SetAlignment(0x22);
    list.SetOffset(x, y, false);
}

}  // namespace

DlgHelp::DlgHelp()
    : m_leftList(kRowsPerPage, kRowHeight, false, 0), m_rightList(kRowsPerPage, kRowHeight, false, 0),
      m_menu(0x11, 225, 45)
{
    SetId(kId);
    image = kBackgroundImage;
    SetUpHeading(m_title, "[PellowVuva Billiard Help Page]", 500, 30, 262, 40);
    m_title.fontSet = 3;
    m_title.fontSize = 1;
    SetUpHeading(m_leftHeading, "[How To Play]", 320, 30, 92, 100);
    SetUpList(m_leftList, 60, 140);
    SetUpHeading(m_rightHeading, "[Common Game Information]", 320, 30, 582, 100);
    SetUpList(m_rightList, 550, 140);
    m_menu.SetAlignment(0x41);
    m_menu.SetOffset(0, -40, false);
    m_menu.AddItem("back to main", kBackToMain, true);
    for (FrameItem* item : {&m_title, &m_leftHeading, static_cast<FrameItem*>(&m_leftList), &m_rightHeading,
                            static_cast<FrameItem*>(&m_rightList), static_cast<FrameItem*>(&m_menu)})
        AddChild(item, false);
}

void DlgHelp::SetHelpText(const std::string& text)
{
    m_helpText = text;
    m_pagesBuilt = false;
}

void DlgHelp::OnCommand(FrameItem* item)
{
    if (item && item->GetId() == kBackToMain) {
        // The back button goes straight to dialog 1 and skips the base dialog's handling.
        GuiManager::Instance().ShowDialog(kStartDialog, true);
        return;
    }
    Dialog::OnCommand(item);
}

void DlgHelp::OnShow()
{
    // Building happens only when the text changed since the last build, but the lists are scrolled
    // to the top on every show.
    if (!m_pagesBuilt)
        BuildPages();
    m_leftList.SetFirstLine(0, false);
    m_rightList.SetFirstLine(0, false);
}

void DlgHelp::BuildPages()
{
    // Set before the empty check, so an empty text also counts as built and is not rebuilt until
    // SetHelpText runs again.
    m_pagesBuilt = true;
    m_leftList.ClearLines(false);
    m_rightList.ClearLines(false);
    if (m_helpText.empty())
        return;
    GListScroll* list = &m_leftList;
    std::size_t start = 0;
    // Each pass takes the text up to the next newline: "a\r\n\nb" gives "a", an empty line and
    // "b". A text that ends in "\n" stops there without adding an empty line, because start then
    // equals the size.
    while (start < m_helpText.size()) {
        std::size_t end = m_helpText.find('\n', start);
        if (end == std::string::npos)
            end = m_helpText.size();
        std::string line = m_helpText.substr(start, end - start);
        start = end + 1;
        // Control characters at the end go, so that "\r\n" line ends read as "\n".
        while (!line.empty() && static_cast<unsigned char>(line.back()) < 0x20)
            line.pop_back();
        // The trimmed line is compared, so a marker followed by "\r" still matches. The marker
        // itself is never shown, and a second marker only selects the right list again.
        if (line == kPartMarker) {
            list = &m_rightList;
            continue;
        }
        list->AddLine(line, "", false);
    }
}

}  // namespace lobby
