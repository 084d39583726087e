// Input bindings: window messages to held keys, and once per frame the mouse, wheel, movement vector and
// the one path through the action tree that the held keys and the match's state choose.
#include "game3d/view/PlayControl.h"

#include "game3d/view/PlaySituation.h"
#include "platform/win/Win.h"

#include <algorithm>
#include <cmath>

namespace {

// Fixed tree structure for one action: whether it is a mode that leads to further choices, whether
// it may be used while the opponent is on turn or the balls roll, whether it stands in as the
// default in those cases, and the nodes it hangs under.
struct ActionShape {
    bool isMode;
    bool allowedForOpponent;
    bool allowedWhileRolling;
    bool opponentFallback;
    bool rollingFallback;
    std::vector<uint32_t> parents;
};

struct SchemeEntry {
    uint32_t kind;
    uint32_t keyCode;
};

// Key codes of the keys and buttons the game knows.
constexpr uint32_t KeyLeftButton = 1;
// Each key code is a bit index in the key state, so all must stay below 32; neither mapping
// returns KeyCodeNone, so a binding to it is never held.
constexpr uint32_t KeyMiddleButton = 2;
constexpr uint32_t KeyRightButton = 3;
constexpr uint32_t KeyPadLeft = 4;
constexpr uint32_t KeyPadRight = 5;
constexpr uint32_t KeyForward = 6;
constexpr uint32_t KeyBackward = 7;
constexpr uint32_t KeyRise = 8;
constexpr uint32_t KeySink = 9;
constexpr uint32_t KeyCtrl = 11;
constexpr uint32_t KeyShift = 12;
constexpr uint32_t KeyAlt = 13;
constexpr uint32_t KeyTab = 14;
constexpr uint32_t KeyCueBall = 15;
constexpr uint32_t KeyAimingAid = 16;
constexpr uint32_t KeyHelp = 17;
constexpr uint32_t KeyScaleUp = 18;
constexpr uint32_t KeyScaleDown = 19;

// Mouse capture is released only once none of these three bits is set.
constexpr uint32_t ButtonBits = 1u << KeyLeftButton | 1u << KeyMiddleButton | 1u << KeyRightButton;
// Mouse movement and the movement vector shrink to a tenth while precision is active.
constexpr float PrecisionScale = 0.1f;

// The tree's fixed structure, by action.
const std::vector<ActionShape>& ActionShapes() {
    // Rows follow the PlayAction order, and there must be ActionCount of them because
    // DefineActions indexes by action. Camera mode hangs under the root with both fallbacks, cue
    // ball mode hangs under both camera mode and aim mode, and the last two rows are plain actions
    // under the root that are allowed in every state.
    static const std::vector<ActionShape> shapes = {
        {true, true, true, true, true, {ActionRoot}},
        {true, false, false, false, false, {ActionCameraMode, ActionAimMode}},
        {true, true, true, false, false, {ActionCameraMode}},
        {true, true, true, false, false, {ActionCameraMode}},
        {true, true, true, false, false, {ActionCameraMode}},
        {true, false, false, false, false, {ActionRoot}},
        {true, false, false, false, false, {ActionAimMode}},
        {true, false, false, false, false, {ActionAimMode}},
        {true, false, false, false, false, {ActionAimMode}},
        {true, false, false, false, false, {ActionAimMode}},
        {true, false, false, false, false, {ActionCueAdjustMode}},
        {true, false, false, false, false, {ActionCueAdjustMode}},
        {true, false, false, false, false, {ActionCueBallMode}},
        {false, false, false, false, false, {ActionAimMode}},
        {false, false, false, false, false, {ActionAimMode}},
        {false, true, true, false, false, {ActionRoot}},
        {false, true, true, false, false, {ActionRoot}},
    };
    return shapes;
}

// Kind and key of every action in the default scheme; kinds 0 and 2 are the keyless defaults.
constexpr SchemeEntry DefaultScheme[ActionCount] = {
    {BindingHeldKey, KeyTab},         {BindingHeldKey, KeyCueBall},    {2, KeyCodeNone},
    {BindingHeldKey, KeyRightButton}, {BindingHeldKey, KeyLeftButton}, {0, KeyCodeNone},
    {BindingHeldKey, KeyAlt},         {BindingHeldKey, KeyLeftButton}, {BindingHeldKey, KeyRightButton},
    {BindingHeldKey, KeyCtrl},        {BindingHeldKey, KeyLeftButton}, {BindingHeldKey, KeyRightButton},
    {BindingHeldKey, KeyLeftButton},  {BindingHeldKey, KeyAimingAid},  {BindingHeldKey, KeySink},
    {BindingHeldKey, KeyShift},       {BindingHeldKey, KeyHelp},
};

}  // namespace

// Bindings start unbound and the child lists empty, so no action resolves until Init loads a
// scheme and builds the tree.
PlayControl::PlayControl() : m_bindings(ActionCount) {
    DefineActions();
    SetCentreFromWindow(nullptr);
    ReadLastCursor();
}

// Several virtual keys share one code, such as the up arrow and numpad 8; keys with no code give
// 0.
uint32_t PlayControl::KeyCodeFromVirtualKey(uint32_t virtualKey) {
    switch (virtualKey) {
        case win::VK_NUMPAD4:
            return KeyPadLeft;
        case win::VK_NUMPAD6:
            return KeyPadRight;
        case win::VK_UP:
        case win::VK_NUMPAD8:
            return KeyForward;
        case win::VK_DOWN:
        case win::VK_NUMPAD2:
            return KeyBackward;
        case win::VK_PRIOR:
        case win::VK_NUMPAD9:
            return KeyRise;
        case win::VK_NEXT:
        case win::VK_NUMPAD3:
            return KeySink;
        case win::VK_CONTROL:
            return KeyCtrl;
        case win::VK_SHIFT:
            return KeyShift;
        case win::VK_MENU:
            return KeyAlt;
        case win::VK_TAB:
            return KeyTab;
        case win::VK_F5:
        case win::VK_OEM_3:
            return KeyCueBall;
        case win::VK_F4:
        case win::VK_OEM_5:
        case win::VK_OEM_102:
            return KeyAimingAid;
        case win::VK_F1:
            return KeyHelp;
        case win::VK_ADD:
            return KeyScaleUp;
        case win::VK_SUBTRACT:
            return KeyScaleDown;
        default:
            return 0;
    }
}

uint32_t PlayControl::KeyCodeFromMouseMessage(win::UINT message) {
    switch (message) {
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONUP:
        case win::WM_LBUTTONDBLCLK:
            return KeyLeftButton;
        case win::WM_RBUTTONDOWN:
        case win::WM_RBUTTONUP:
        case win::WM_RBUTTONDBLCLK:
            return KeyRightButton;
        case win::WM_MBUTTONDOWN:
        case win::WM_MBUTTONUP:
        case win::WM_MBUTTONDBLCLK:
            return KeyMiddleButton;
        default:
            return 0;
    }
}

// Bindings must be loaded first, because the tree leaves out unbound actions.
void PlayControl::Init(uint32_t scheme) {
    LoadDefaultBindings(scheme);
    BuildActionTree();
}

void PlayControl::DefineActions() {
    const std::vector<ActionShape>& shapes = ActionShapes();
    for (uint32_t action = 0; action < ActionCount; ++action) {
        ActionBinding& binding = m_bindings[action];
        const ActionShape& shape = shapes[action];
        binding.isMode = shape.isMode;
        binding.allowedForOpponent = shape.allowedForOpponent;
        binding.allowedWhileRolling = shape.allowedWhileRolling;
        binding.opponentFallback = shape.opponentFallback;
        binding.rollingFallback = shape.rollingFallback;
        binding.parents = shape.parents;
    }
}

// Any scheme other than DefaultBindingScheme leaves every action unbound, so the root gets no
// children and no action ever becomes active.
void PlayControl::LoadDefaultBindings(uint32_t scheme) {
    for (uint32_t action = 0; action < ActionCount; ++action) {
        ActionBinding& binding = m_bindings[action];
        if (scheme == DefaultBindingScheme) {
            binding.kind = DefaultScheme[action].kind;
            binding.keyCode = DefaultScheme[action].keyCode;
        } else {
            binding.kind = BindingUnbound;
            binding.keyCode = KeyCodeNone;
        }
    }
}

// Depth first from the root: each bound action that names the node as a parent is listed in order
// of action number and then expanded in turn. Unbound actions, and anything reachable only through
// them, are left out. Index ActionRoot holds the root's own list, hence ActionCount + 1 entries.
// The walk ends because the parent links hold no cycle.
void PlayControl::BuildActionTree() {
    m_children.assign(ActionCount + 1, {});
    std::vector<uint32_t> stack{ActionRoot};
    while (!stack.empty()) {
        uint32_t node = stack.back();
        stack.pop_back();
        for (uint32_t action = 0; action < ActionCount; ++action) {
            const ActionBinding& binding = m_bindings[action];
            if (binding.kind == BindingUnbound)
                continue;
            if (std::find(binding.parents.begin(), binding.parents.end(), node) == binding.parents.end())
                continue;
            m_children[node].push_back(action);
            stack.push_back(action);
        }
    }
}

// Without a window, the centre is that of the primary screen.
void PlayControl::SetCentreFromWindow(win::HWND window) {
    win::RECT rect{};
    if (window) {
        win::GetWindowRect(window, &rect);
    } else {
        rect.right = win::GetSystemMetrics(win::SM_CXSCREEN);
        rect.bottom = win::GetSystemMetrics(win::SM_CYSCREEN);
    }
    m_centre = win::POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// If GetCursorPos fails, the last cursor keeps its old value.
void PlayControl::ReadLastCursor() {
    win::POINT cursor{};
    if (win::GetCursorPos(&cursor))
        m_lastCursor = cursor;
}

// End, Home and the left and right arrows count as game keys even though they set no bit in the
// key state.
bool PlayControl::IsGameKey(uint32_t virtualKey) const {
    switch (virtualKey) {
        case win::VK_END:
        case win::VK_HOME:
        case win::VK_LEFT:
        case win::VK_RIGHT:
            return true;
        default:
            return KeyCodeFromVirtualKey(virtualKey) != 0;
    }
}

void PlayControl::MsgProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    switch (message) {
        case win::WM_SHOWWINDOW:
        case win::WM_ACTIVATEAPP:
            // A zero wParam means hiding or deactivation, and then nothing is reset.
            if (wParam == 0)
                return;
            // Key-ups sent while the window was hidden or inactive never arrive, so all held state
            // is dropped. The cursor is re-read so that the first movement is not a jump.
            m_keyState = 0;
            m_actions = 0;
            m_wheelPending = 0;
            ReadLastCursor();
            return;
        case win::WM_WINDOWPOSCHANGED:
            if (const auto* position = reinterpret_cast<const win::WINDOWPOS*>(lParam))
                m_centre = win::POINT{position->x + position->cx / 2, position->y + position->cy / 2};
            else
                SetCentreFromWindow(window);
            ReadLastCursor();
            return;
        case win::WM_KEYDOWN:
        case win::WM_SYSKEYDOWN:
            // A key without a code maps to 0 and so sets bit 0, which no binding uses.
            m_keyState |= 1u << KeyCodeFromVirtualKey(static_cast<uint32_t>(wParam));
            return;
        case win::WM_KEYUP:
        case win::WM_SYSKEYUP:
            m_keyState &= ~(1u << KeyCodeFromVirtualKey(static_cast<uint32_t>(wParam)));
            return;
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONDBLCLK:
        case win::WM_RBUTTONDOWN:
        case win::WM_RBUTTONDBLCLK:
        case win::WM_MBUTTONDOWN:
        case win::WM_MBUTTONDBLCLK:
            m_keyState |= 1u << KeyCodeFromMouseMessage(message);
            // Capture keeps button-up messages coming when the pointer leaves the window.
            win::SetCapture(window);
            ReadLastCursor();
            return;
        case win::WM_LBUTTONUP:
        case win::WM_RBUTTONUP:
        case win::WM_MBUTTONUP:
            m_keyState &= ~(1u << KeyCodeFromMouseMessage(message));
            if ((m_keyState & ButtonBits) == 0)
                win::ReleaseCapture();
            return;
        case win::WM_MOUSEWHEEL: {
            // Whole notches only: a delta below one notch gives no step.
            auto delta = static_cast<int16_t>(static_cast<uint32_t>(wParam) >> 16 & 0xFFFF);
            // The division truncates and the remainder is not carried: a delta of 180 adds one
            // step and the other 60 is lost, while -240 adds -2.
            m_wheelPending += delta / win::WHEEL_DELTA;
            return;
        }
        default:
            return;
    }
}

void PlayControl::Update(float) {
    ReadMouseAndKeys();
    ResolveActions();
}

void PlayControl::ReadMouseAndKeys() {
    win::POINT position{};
    win::POINT movement{};
    if (win::GetCursorPos(&position))
        movement = win::POINT{position.x - m_lastCursor.x, position.y - m_lastCursor.y};
    else
        position = win::POINT{};

    // Mouse look holds the pointer in the window system's relative mode instead of putting it back to
    // the centre every frame; the cursor position then moves freely and the movement reads the same.
    bool look = m_cursorLocked && m_situation && m_situation->IsRenderActive();
    // Relative mode is switched only when it differs from the wanted state.
    if (look != win::GetRelativeMouseMode())
        win::SetRelativeMouseMode(look);
    m_lastCursor = position;

    // Notches collected from wheel messages since the last update are handed out for this frame
    // only.
    m_wheelSteps = m_wheelPending;
    m_wheelPending = 0;
    m_mouseDeltaX = static_cast<float>(movement.x);
    m_mouseDeltaY = static_cast<float>(movement.y);

    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (IsKeyHeld(KeyForward))
        z += 1.0f;
    if (IsKeyHeld(KeyBackward))
        z -= 1.0f;
    if (IsKeyHeld(KeyRise))
        y += 1.0f;
    if (IsKeyHeld(KeySink))
        y -= 1.0f;
    if (IsKeyHeld(KeyPadRight))
        x += 1.0f;
    if (IsKeyHeld(KeyPadLeft))
        x -= 1.0f;
    if (x != 0.0f || y != 0.0f || z != 0.0f) {
        // Normalised so that combined keys are no faster: forward and right together give about
        // 0.707 on each axis, while opposite keys cancel to zero and skip the division.
        float length = std::sqrt(x * x + y * y + z * z);
        x /= length;
        y /= length;
        z /= length;
    }
    m_moveX = x;
    m_moveY = y;
    m_moveZ = z;

    // The precision of the previous update: the frame in which Shift goes down still moves at full speed.
    if (IsActive(ActionPrecision)) {
        m_mouseDeltaX *= PrecisionScale;
        m_mouseDeltaY *= PrecisionScale;
        m_moveX *= PrecisionScale;
        m_moveY *= PrecisionScale;
        m_moveZ *= PrecisionScale;
    }
}

// Keyless modes never count as held.
bool PlayControl::IsBindingHeld(const ActionBinding& binding) const {
    return binding.kind == BindingHeldKey && IsKeyHeld(binding.keyCode);
}

// Walks one path down the tree. At each node, every held and allowed plain action turns on. Among
// the modes, the first held and allowed one is chosen, else the last allowed keyless one, else the
// opponent fallback, else the rolling fallback. The chosen mode turns on and becomes the next
// node, and the walk stops where nothing is chosen. With the default scheme and nothing held, the
// root picks keyless aim mode, which has no keyless child, so only aim mode is active.
void PlayControl::ResolveActions() {
    m_actions = 0;
    if (m_children.size() != ActionCount + 1)
        return;
    bool opponent = m_situation && m_situation->IsOpponentOnTurn();
    bool rolling = m_situation && m_situation->AreBallsRolling();
    // While the balls roll and the stroke key is still held, no rolling fallback is taken.
    bool strokeHeld = IsBindingHeld(m_bindings[ActionStroke]);

    uint32_t node = ActionRoot;
    for (;;) {
        uint32_t chosen = ActionRoot, keyless = ActionRoot;
        uint32_t opponentDefault = ActionRoot, rollingDefault = ActionRoot;
        for (uint32_t action : m_children[node]) {
            const ActionBinding& binding = m_bindings[action];
            bool held = IsBindingHeld(binding);
            if (!binding.isMode) {
                if (held && (!opponent || binding.allowedForOpponent) && (!rolling || binding.allowedWhileRolling))
                    m_actions |= 1u << action;
                continue;
            }
            // Lists run in action number order, so a lower-numbered held mode beats the rest:
            // holding Tab picks camera mode at the root over keyless aim mode.
            if (chosen != ActionRoot)
                continue;
            if (opponent) {
                // The fallback is noted before the permission check, so a mode barred for the
                // opponent can still serve as its default.
                if (binding.opponentFallback)
                    opponentDefault = action;
                if (!binding.allowedForOpponent)
                    continue;
            }
            if (rolling) {
                if (binding.rollingFallback && !strokeHeld)
                    rollingDefault = action;
                if (!binding.allowedWhileRolling)
                    continue;
            }
            if (binding.kind == BindingHeldKey) {
                if (held)
                    chosen = action;
            } else {
                // A later keyless mode replaces an earlier one.
                keyless = action;
            }
        }
        if (chosen == ActionRoot)
            chosen = keyless;
        // With the opponent on turn and nothing held, aim mode is barred, so camera mode comes in
        // as the opponent fallback, with keyless camera look below it.
        if (chosen == ActionRoot)
            chosen = opponentDefault;
        if (chosen == ActionRoot)
            chosen = rollingDefault;
        if (chosen == ActionRoot)
            return;
        m_actions |= 1u << chosen;
        node = chosen;
    }
}
