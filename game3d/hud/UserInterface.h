// The head-up display: owns the eleven indicator slots, builds the exit and result dialogs, turns the
// interface's events into surrender, quit, chat and end-of-game actions, and hands chat lines and
// state-line changes to the indicators that subscribed to them.
#pragma once

#include "common/Singleton.h"
#include "engine3d/ui/UICellObject.h"
#include "engine3d/ui/UIEvent.h"
#include "engine3d/ui/UIWindow.h"
#include "game3d/hud/CueReadings.h"
#include "game3d/hud/HudHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UserInterface : public Singleton<UserInterface> {
public:
    // The base of the indicators: a window (null until Create) and whether the frame update refreshes it.
    class IndicatorPane {
    public:
        // Deleted through this base by Release.
        virtual ~IndicatorPane() = default;
        virtual void Show(bool visible);
        virtual void Activate() {}
        virtual void Create() = 0;
        virtual void Update() = 0;

        bool IsUpdatedEveryFrame() const { return m_perFrame; }
        UIWindow* GetWindow() const { return m_window; }

    protected:
        bool m_perFrame = false;
        UIWindow* m_window = nullptr;
    };

    enum Slot : uint32_t {
        SlotScore = 0,
        SlotTime = 1,
        SlotStateInfo = 2,
        SlotHitMarker = 3,
        SlotAiming = 4,
        SlotCueAngle = 5,
        SlotSpeed = 6,
        SlotQuickHelp = 7,
        SlotChat = 8,
        SlotCueScaler = 9,
        SlotFoulMsg = 10,
    };
    static constexpr uint32_t SlotCount = 11;

    // Window and button identifiers of the dialogs, and the chat field's.
    static constexpr int32_t ExitWindowId = 0, ResultWindowId = 1;
    static constexpr int32_t ExitButtonId = 2, ReturnButtonId = 3, CloseButtonId = 4;
    static constexpr int32_t ChatFieldId = 5;
    // After "Exit" in an online game the lobby client answers with the end of game; without an answer
    // within this time the module closes (the surrender has gone out already).
    static constexpr double ExitAnswerTimeout = 15.0;

    ~UserInterface() override;

    // The rest of the module; both must be set before CreateIndicators and outlive the indicators.
    void SetHost(HudHost* host, CueReadings* cue) {
        m_host = host;
        m_cue = cue;
    }
    HudHost& Host() const { return *m_host; }
    CueReadings& Cue() const { return *m_cue; }

    // Once at start-up, after the game, scene and balls exist and before the device; nothing without a host.
    void CreateIndicators();
    // Once per frame, last of the frame update.
    void Update();
    void UpdateIndicator(uint32_t slot);
    void ActivateIndicator(uint32_t slot);
    void SetIndicator(uint32_t slot, IndicatorPane* pane);
    IndicatorPane* GetIndicator(uint32_t slot) const { return slot < SlotCount ? m_indicators[slot] : nullptr; }

    // The two events; a handler subscribed later is called first. A chat line is own when it was typed
    // here: the source tells, never the name in the line.
    void AddChatMessage(const std::string& text, bool own);
    void SetInfoComments();
    void SubscribeChatMessage(std::function<void(const std::string&, bool)> handler);
    void SubscribeInfoComments(std::function<void()> handler);

    // At shutdown: the handlers and indicators go (their elements stay with the render tree).
    void Release();

    void OnWindowKey(int32_t id);
    void OnButton(int32_t id);
    // The result dialog's text for a game end reason; param not 0 means the own player lost.
    std::string GetEndText(uint32_t reason, uint32_t param) const;

    UIWindow* GetExitWindow() const { return m_exitWindow; }
    UICellObject* GetExitText() const { return m_exitText; }
    UIWindow* GetResultWindow() const { return m_resultWindow; }
    UICellObject* GetResultText() const { return m_resultText; }
    // Seconds left to wait for the lobby's answer after "Exit"; below 0 when not waiting.
    double GetExitAnswerCountdown() const { return m_exitCountdown; }

protected:
    UserInterface() = default;

private:
    void CreateWindows();
    UIWindow* CreateDialog(int32_t id, UICellObject*& text);
    void HandleEvent(const UIEvent& event);
    void CountDownExitAnswer();

    std::array<IndicatorPane*, SlotCount> m_indicators{};
    UIWindow* m_resultWindow = nullptr;
    UICellObject* m_resultText = nullptr;
    UIWindow* m_exitWindow = nullptr;
    UICellObject* m_exitText = nullptr;
    std::vector<std::function<void(const std::string&, bool)>> m_chatHandlers;
    std::vector<std::function<void()>> m_infoHandlers;
    HudHost* m_host = nullptr;
    CueReadings* m_cue = nullptr;
    double m_exitCountdown = -1.0;
};
