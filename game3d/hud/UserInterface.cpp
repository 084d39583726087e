/*
 * Runs the HUD. It holds an array of indicator panes filled by slot, the exit and result dialogs,
 * and two handler lists for chat and state-line notices. CreateIndicators needs a host and a cue:
 * it fills the slots, choosing the score pane by the rules' game type, creates every pane, builds
 * the dialogs and subscribes the chat and state-info panes. Update drains the framework's event
 * queue, runs the surrender-answer countdown and updates the panes that ask for per-frame updates.
 * Other panes change only through UpdateIndicator, ActivateIndicator or a handler. Release clears
 * the handlers and deletes the panes.
 */
#include "game3d/hud/UserInterface.h"

#include "engine3d/render/GlobalTimer.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIButton.h"
#include "engine3d/ui/UIFactories.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/hud/HudQueries.h"
#include "game3d/hud/IndicatorAiming.h"
#include "game3d/hud/IndicatorChat.h"
#include "game3d/hud/IndicatorCueAngle.h"
#include "game3d/hud/IndicatorCueScaler.h"
#include "game3d/hud/IndicatorDigitScore.h"
#include "game3d/hud/IndicatorFoulMsg.h"
#include "game3d/hud/IndicatorHitMarker.h"
#include "game3d/hud/IndicatorPoolScore.h"
#include "game3d/hud/IndicatorQuickHelp.h"
#include "game3d/hud/IndicatorSpeed.h"
#include "game3d/hud/IndicatorStateInfo.h"
#include "game3d/hud/IndicatorTime.h"
#include "game3d/play/Game.h"
#include "gamelink/GameFinish.h"
#include "platform/gfx/Font.h"
#include "platform/win/VirtualKeys.h"

namespace {

// This game-info event id carries a chat line from the game and is handled next to
// GameInfoStateLines.
constexpr uint32_t kGameInfoChat = 8;
constexpr UIRect kDialogRect{0, 0, 512, 512};
constexpr uint32_t kDialogFlags =
    UIWindow::AnchorCentreX | UIWindow::AnchorCentreY | UIWindow::AutoWidth | UIWindow::AutoHeight;
constexpr uint32_t kButtonFlags = UIWindow::AnchorCentreX | UIWindow::AnchorTop;
constexpr uint32_t kFaintLine = 0x4BFFFFFF;

// Update, UpdateIndicator and ActivateIndicator check this first, so calls made while the
// framework is empty do nothing.
bool FrameWorkExists() { return !UIFrameWork::Instance().empty(); }

UIButton* AddButton(UIWindow* dialog, const char* text, int32_t top, uint32_t hotKey, int32_t id) {
    UIButton* button = UIFrameWork::Instance().CreateUIWindow<UIButton>(dialog, false);
    // When CreateControl fails, the button is returned without texture, text, hot key or id.
    if (!button->CreateControl(kButtonFlags, 0, top, {0, 0, 169, 60}, 256, 64))
        return button;
    button->SetTexture(ResourceController::FindOrRegisterTexture("txtr_gui_main_button"));
    button->SetText(text);
    button->SetHotKey(hotKey);
    button->SetId(id);
    button->SetState(UIWindow::StateOpen);
    return button;
}

}  // namespace

void UserInterface::IndicatorPane::Show(bool visible) {
    // A pane whose Create never ran has no window, and Show then does nothing.
    if (m_window)
        m_window->SetVisible(visible);
}

// Destruction goes through Release, so the panes are deleted there and their slots are cleared.
UserInterface::~UserInterface() { Release(); }

void UserInterface::CreateIndicators() {
    if (!m_host || !m_cue)
        return;
    // Without rules the type is ~0u and falls to the default case, so no score pane is made. Types
    // 0 and 3 get the pool board and type 2 gets the digit board.
    switch (Game::Instance().GetRules() ? Game::Instance().GetRules()->GetGameType() : ~0u) {
        case 0:
        case 3:
            SetIndicator(SlotScore, new IndicatorPoolScore());
            break;
        case 2:
            SetIndicator(SlotScore, new IndicatorDigitScore());
            break;
        default:
            break;
    }
    SetIndicator(SlotTime, new IndicatorTime());
    SetIndicator(SlotHitMarker, new IndicatorHitMarker());
    SetIndicator(SlotStateInfo, new IndicatorStateInfo());
    SetIndicator(SlotChat, new IndicatorChat());
    SetIndicator(SlotAiming, new IndicatorAiming());
    SetIndicator(SlotCueAngle, new IndicatorCueAngle());
    SetIndicator(SlotSpeed, new IndicatorSpeed());
    SetIndicator(SlotQuickHelp, new IndicatorQuickHelp());
    SetIndicator(SlotCueScaler, new IndicatorCueScaler());
    SetIndicator(SlotFoulMsg, new IndicatorFoulMsg());
    // Slots left empty stay null and are skipped here and in every later loop over the panes.
    for (IndicatorPane* pane : m_indicators)
        if (pane)
            pane->Create();
    CreateWindows();
    // The casts rely on each slot holding the type assigned above.
    if (auto* chat = static_cast<IndicatorChat*>(m_indicators[SlotChat]))
        SubscribeChatMessage([chat](const std::string& text, bool own) { chat->OnChatMessage(text, own); });
    if (auto* info = static_cast<IndicatorStateInfo*>(m_indicators[SlotStateInfo]))
        SubscribeInfoComments([info] { info->OnInfoComments(); });
}

UIWindow* UserInterface::CreateDialog(int32_t id, UICellObject*& text) {
    // Dialogs are top-level windows, created with no parent.
    UIWindow* dialog = UIFrameWork::Instance().CreateUIWindow<UIWindow>(nullptr, true);
    dialog->Create(kDialogFlags, 0, 0, {0, 0, 0, 0});
    dialog->SetId(id);
    text = CreateCellObject(dialog->GetRenderGroup(), "");
    text->Create(kDialogRect, 0xFFFFFFFF, 0, 0, 1, 0);
    text->Textures().push_back(ResourceController::FindOrRegisterTexture("txtr_gui_main_window"));
    dialog->AddElement(text);
    return dialog;
}

void UserInterface::CreateWindows() {
    FontResource* font18 = ResourceController::FindOrRegisterFont("font_arial_18");
    FontResource* font20 = ResourceController::FindOrRegisterFont("font_arial_20");
    ResourceController::FindOrRegisterFont("font_arial_12");

    // OnWindowKey fills the exit dialog's two texts when a window-key event names this window.
    // Enter maps to Exit and Escape to Return, and the window itself is given Escape as its hot
    // key.
    m_exitWindow = CreateDialog(ExitWindowId, m_exitText);
    m_exitText->CreateTexts(2, font18, 0x73FFFFFF, gfx::DT_CENTER, UIText::ShadowNone);
    m_exitText->ArrangeTexts(100, 120, 0, 200, 280);
    m_exitText->SetTextColor(kFaintLine, 1);
    AddButton(m_exitWindow, "Exit", 220, win::VK_RETURN, ExitButtonId);
    AddButton(m_exitWindow, "Return", 285, win::VK_ESCAPE, ReturnButtonId);
    m_exitWindow->ClearState(UIWindow::StateOpen);
    m_exitWindow->SetVisible(false);
    m_exitWindow->SetHotKey(win::VK_ESCAPE);

    // The result dialog's first text is set by the game-over event, while the second text is a
    // fixed prompt.
    m_resultWindow = CreateDialog(ResultWindowId, m_resultText);
    m_resultText->CreateTexts(2, font18, 0x7DFFEBC3, gfx::DT_CENTER, UIText::ShadowNone);
    m_resultText->ArrangeTexts(100, 170, 0, 200, 250);
    m_resultText->SetTextFont(font20, 0);
    m_resultText->SetTextShadow(UIText::ShadowShifted, 0);
    m_resultText->SetTextColor(kFaintLine, 1);
    m_resultText->SetText("Press 'Enter' to continue.", 1, true);
    AddButton(m_resultWindow, "Close", 265, win::VK_RETURN, CloseButtonId);
    m_resultWindow->ClearState(UIWindow::StateOpen);
    m_resultWindow->SetVisible(false);
}

void UserInterface::Update() {
    if (!FrameWorkExists())
        return;
    UIEvent event;
    // All queued events are handled before the panes update, so a pane sees this frame's notices.
    while (UIFrameWork::Instance().PopEvent(event))
        HandleEvent(event);
    CountDownExitAnswer();
    // Only panes that set m_perFrame update here. The foul banner, for instance, turns it on only
    // while its countdown runs.
    for (IndicatorPane* pane : m_indicators)
        if (pane && pane->IsUpdatedEveryFrame())
            pane->Update();
}

void UserInterface::HandleEvent(const UIEvent& event) {
    switch (event.Type) {
        case UIEventWindowKey:
            OnWindowKey(event.Id);
            break;
        case UIEventButton:
            OnButton(event.Id);
            break;
        case UIEventText:
            // Only non-empty text from the chat field is used. The local line is shown with a
            // prefix, and it is sent to the host only when online.
            if (event.Id != ChatFieldId || event.Text.empty())
                break;
            AddChatMessage("me: " + event.Text, true);
            if (m_host && m_host->IsOnline())
                m_host->SendChat(event.Text);
            break;
        case int32_t(UIEventGameInfo):
            if (event.Id == int32_t(GameInfoStateLines))
                SetInfoComments();
            else if (event.Id == int32_t(kGameInfoChat))
                AddChatMessage(event.Text, false);
            break;
        case int32_t(UIEventGameOver):
            // A game-over ends any surrender countdown, so the timeout cannot quit while the
            // result dialog is up.
            m_exitCountdown = -1.0;
            if (!m_resultText)
                break;
            m_resultText->SetText(GetEndText(uint32_t(event.Id), uint32_t(event.Param)), 0, true);
            UIFrameWork::Instance().OpenWindow(m_resultWindow);
            break;
        default:
            break;
    }
}

// The surrender went to the lobby client; if its end of game never comes back the module closes
// all the same, the game counted as lost.
void UserInterface::CountDownExitAnswer() {
    // A negative value means no countdown is running, and -1 is the idle value wherever the
    // countdown is reset.
    if (m_exitCountdown < 0.0)
        return;
    m_exitCountdown -= GlobalTimer::Instance().elapsedTime;
    // For example, with 0.5 left and a frame of 0.6, the countdown goes to -0.1, is reset to -1,
    // and the host is asked to quit once.
    if (m_exitCountdown >= 0.0)
        return;
    m_exitCountdown = -1.0;
    if (m_host)
        m_host->Quit();
}

void UserInterface::UpdateIndicator(uint32_t slot) {
    // Slots out of range or left empty are ignored.
    if (FrameWorkExists() && slot < SlotCount && m_indicators[slot])
        m_indicators[slot]->Update();
}

void UserInterface::ActivateIndicator(uint32_t slot) {
    if (FrameWorkExists() && slot < SlotCount && m_indicators[slot])
        m_indicators[slot]->Activate();
}

void UserInterface::SetIndicator(uint32_t slot, IndicatorPane* pane) {
    // The slot's previous pane is overwritten, not deleted.
    if (slot < SlotCount)
        m_indicators[slot] = pane;
}

void UserInterface::AddChatMessage(const std::string& text, bool own) {
    // Handlers run newest first.
    for (auto handler = m_chatHandlers.rbegin(); handler != m_chatHandlers.rend(); ++handler)
        (*handler)(text, own);
}

void UserInterface::SetInfoComments() {
    for (auto handler = m_infoHandlers.rbegin(); handler != m_infoHandlers.rend(); ++handler)
        (*handler)();
}

void UserInterface::SubscribeChatMessage(std::function<void(const std::string&, bool)> handler) {
    m_chatHandlers.push_back(std::move(handler));
}

void UserInterface::SubscribeInfoComments(std::function<void()> handler) {
    m_infoHandlers.push_back(std::move(handler));
}

void UserInterface::Release() {
    m_chatHandlers.clear();
    m_infoHandlers.clear();
    // Each pane is deleted and its slot nulled, so a later Release, such as the destructor's after
    // an explicit call, deletes nothing twice. The dialog pointers are only cleared.
    for (IndicatorPane*& pane : m_indicators) {
        delete pane;
        pane = nullptr;
    }
    m_resultWindow = m_exitWindow = nullptr;
    m_resultText = m_exitText = nullptr;
    m_exitCountdown = -1.0;
}

void UserInterface::OnWindowKey(int32_t id) {
    // Only the exit dialog's key event fills texts, and only after CreateWindows has made them.
    if (id != ExitWindowId || !m_exitText)
        return;
    // There are three versions of the text: for an online spectator, for an online player (a
    // surrender), and for offline practice.
    const bool online = m_host && m_host->IsOnline();
    if (online && Game::Instance().IsSpectating()) {
        m_exitText->SetText(
            "Are you sure\r\nexit the specator tour?\r\nPress 'Enter' for exit\r\nor 'Esc' for return to game.", 0,
            true);
        m_exitText->SetText("\r\nLet's play a party!", 1, true);
    } else if (online) {
        m_exitText->SetText(
            "Are you sure\r\nsurrender at discretion\r\nand losing the battle?\r\nPress 'Esc' for return to game.", 0,
            true);
        m_exitText->SetText("Warning: game is not paused.\r\nAfter the time remains\r\nyou are miss short.", 1, true);
    } else {
        m_exitText->SetText(
            "Are you sure\r\nexit the practice tour?\r\nPress 'Enter' for exit\r\nor 'Esc' for return to game.", 0,
            true);
        m_exitText->SetText("\r\nTrain more for best results.", 1, true);
    }
}

void UserInterface::OnButton(int32_t id) {
    UIFrameWork& framework = UIFrameWork::Instance();
    switch (id) {
        case ExitButtonId:
            if (!m_host)
                break;
            // Offline or spectating, the host quits at once. An online player surrenders instead
            // and waits for the game-over answer for up to ExitAnswerTimeout.
            if (!m_host->IsOnline() || Game::Instance().IsSpectating()) {
                m_host->Quit();
                break;
            }
            m_exitCountdown = ExitAnswerTimeout;
            Game::Instance().EndGame(EndSurrender, true, false);
            // The interface stays open (cursor shown, no mouse look) until the result dialog shows.
            if (m_exitWindow) {
                // Clearing the hot key and the open state takes the dialog out of play while the
                // answer is pending.
                m_exitWindow->SetHotKey(0);
                m_exitWindow->ClearState(UIWindow::StateOpen);
                m_exitWindow->SetVisible(false);
            }
            break;
        case ReturnButtonId:
            framework.CloseWindow(m_exitWindow);
            break;
        case CloseButtonId:
            if (m_host)
                m_host->Quit();
            break;
        default:
            break;
    }
}

std::string UserInterface::GetEndText(uint32_t reason, uint32_t param) const {
    const bool online = m_host && m_host->IsOnline();
    // For played, surrender and foul endings, a non-zero param means the local side lost. For
    // disconnect and termination, 0 and 1 pick the winner and any other value revokes the result.
    const bool lost = param != 0;
    const auto [playerA, playerB] = GetPlayerNames();
    const std::string connectionLost = "Connection is lost.\r\nThe game cancelled.\r\nGame result revoked.";
    switch (reason) {
        case EndPlayed:
            if (online)
                return lost ? "The game is over.\r\nYou lose the battle.\r\nGood luck next time!"
                            : "The game is over.\r\nYou win the battle!\r\nCongratulations.";
            // Offline, param picks the named winner: 0 names player A, and any other value names
            // player B.
            return "The game is over.\r\n" + (lost ? playerB : playerA) + " win the battle!\r\nCongratulations.";
        case EndSurrender:
            if (online)
                return lost ? "You are surrender\r\nand lose the battle.\r\nGood luck next time!"
                            : "Opponent have\r\nto surrender at discretion.\r\nYou are winner.";
            // In the surrender line the roles swap: with param 0, player B surrendered and player
            // A wins.
            return "The game is over.\r\n" + (lost ? playerA : playerB) + " are surrender!\r\n" +
                   (lost ? playerB : playerA) + " are win!";
        case EndFouls:
            // Fouls get the same text online and offline.
            return lost ? "You are has fouls\r\nand loss the game.\r\nOpponent are winner."
                        : "Opponent has fouls\r\nand loss the game.\r\nYou are winner.";
        case EndDisconnected:
            if (param == 0)
                return "Opponent is disconnected\r\nand loss the game.\r\nYou are winner.";
            if (param == 1)
                return "You are disconnected\r\nand loss the game.\r\nThe opponent is winner.";
            return connectionLost;
        case EndConnectionLost:
            return connectionLost;
        case EndTerminated:
            if (param == 0)
                return "Game terminated\r\nunexpectedly.\r\nYou are winner.";
            if (param == 1)
                return "Game terminated\r\nunexpectedly.\r\nThe opponent is winner.";
            return "Game terminated\r\nunexpectedly.\r\nGame result revoked.";
        default:
            // Any unknown reason gets this generic text.
            return "Sorry, but the game\r\nterminated.\r\nTry next time.";
    }
}
