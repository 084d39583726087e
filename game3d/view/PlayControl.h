// The player's keyboard and mouse as the game reads them every frame: held keys and buttons, mouse
// movement, wheel steps, a movement vector and the word of active actions chosen through the action tree.
#pragma once

#include "common/Singleton.h"
#include "engine3d/ui/IPlayControl.h"
#include "platform/win/Types.h"

#include <cstdint>
#include <vector>

class PlaySituation;

enum PlayAction : uint32_t {
    ActionCameraMode = 0,
    ActionCueBallMode = 1,
    ActionCameraLook = 2,
    ActionCameraMove = 3,
    ActionCameraMoveTurn = 4,
    ActionAimMode = 5,
    ActionCueAdjustMode = 6,
    ActionOrbit = 7,
    ActionTilt = 8,
    ActionStroke = 9,
    ActionHitPoint = 10,
    ActionCueElevation = 11,
    ActionDragCueBall = 12,
    ActionAimingAid = 13,
    ActionSpare = 14,
    ActionPrecision = 15,
    ActionQuickHelp = 16,
};
constexpr uint32_t ActionCount = 17;
// The root of the action tree, and no action.
constexpr uint32_t ActionRoot = 17;
// The key code of no key; it occurs only in bindings.
constexpr uint32_t KeyCodeNone = 20;
// The binding scheme that the module starts with.
constexpr uint32_t DefaultBindingScheme = 2;

enum BindingKind : uint32_t {
    BindingHeldKey = 1,
    BindingUnbound = 3,
};

struct ActionBinding {
    bool isMode = true;
    bool allowedForOpponent = false;
    bool allowedWhileRolling = false;
    bool opponentFallback = false;
    bool rollingFallback = false;
    std::vector<uint32_t> parents;
    // BindingHeldKey, BindingUnbound, or any other value for a mode without a key (its level's default).
    uint32_t kind = BindingUnbound;
    uint32_t keyCode = KeyCodeNone;
};

class PlayControl : public Singleton<PlayControl>, public IPlayControl {
public:
    ~PlayControl() override = default;

    static uint32_t KeyCodeFromVirtualKey(uint32_t virtualKey);
    static uint32_t KeyCodeFromMouseMessage(win::UINT message);

    void Init(uint32_t scheme);
    // The match's state; without one the local player is on turn, the balls are still and the render
    // context inactive.
    void SetSituation(const PlaySituation* situation) { m_situation = situation; }
    void MsgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void Update(float elapsedSeconds);
    void SetCentreFromWindow(win::HWND window);

    bool IsGameKey(uint32_t virtualKey) const override;
    // Mouse look takes effect at the next update.
    void LockCursor(bool lock) override { m_cursorLocked = lock; }

    uint32_t KeyState() const { return m_keyState; }
    bool IsKeyHeld(uint32_t keyCode) const { return keyCode < 32 && (m_keyState >> keyCode & 1) != 0; }
    uint32_t Actions() const { return m_actions; }
    bool IsActive(uint32_t action) const { return action < ActionCount && (m_actions >> action & 1) != 0; }
    float MouseDeltaX() const { return m_mouseDeltaX; }
    float MouseDeltaY() const { return m_mouseDeltaY; }
    int32_t WheelSteps() const { return m_wheelSteps; }
    float MoveX() const { return m_moveX; }
    float MoveY() const { return m_moveY; }
    float MoveZ() const { return m_moveZ; }
    win::POINT Centre() const { return m_centre; }
    bool IsCursorLocked() const { return m_cursorLocked; }

protected:
    PlayControl();

private:
    void DefineActions();
    void LoadDefaultBindings(uint32_t scheme);
    void BuildActionTree();
    void ReadMouseAndKeys();
    void ResolveActions();
    bool IsBindingHeld(const ActionBinding& binding) const;
    void ReadLastCursor();

    uint32_t m_keyState = 0;
    win::POINT m_lastCursor{};
    bool m_cursorLocked = true;
    win::POINT m_centre{};
    float m_mouseDeltaX = 0.0f;
    float m_mouseDeltaY = 0.0f;
    int32_t m_wheelPending = 0;
    int32_t m_wheelSteps = 0;
    float m_moveX = 0.0f;
    float m_moveY = 0.0f;
    float m_moveZ = 0.0f;
    uint32_t m_actions = 0;
    std::vector<ActionBinding> m_bindings;
    std::vector<std::vector<uint32_t>> m_children;
    const PlaySituation* m_situation = nullptr;
};
