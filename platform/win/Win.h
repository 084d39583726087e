// The window layer: windows registered by class name with a window procedure, one message queue per
// process with posted, sent and generated messages, timers, the mouse cursor and capture.
// SDL events arrive as WM_* messages with the wParam/lParam layouts of Messages.h; texts are Windows-1252.
// Sizes and positions are of the outer window rectangle (client area plus the window manager's frame,
// as far as the window manager reports it); the frame of WS_CAPTION is the window manager's own.
// A window with WS_THICKFRAME can be sized by the player through the window manager: each size it gives
// reaches the procedure as WM_SIZING (lParam: the RECT* of the new outer rectangle, which the procedure
// may enlarge to keep a smallest size) before WM_SIZE. When the window gets that frame, the procedure is
// sent WM_SIZING once with an empty rectangle at the window's place; the size it makes of it is the
// smallest the window manager lets the player choose.
// A left-button press that the procedure's WM_NCHITTEST answers with HTCAPTION drags the window:
// WM_ENTERSIZEMOVE, then WM_MOVING (lParam: the RECT* of the new outer rectangle) as the pointer moves,
// and WM_EXITSIZEMOVE when the button is let go; the press reaches the procedure as no other message.
#pragma once

#include <string>
#include <vector>

#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Types.h"
#include "platform/win/VirtualKeys.h"

namespace win {

// ---- classes and windows ----
// Registering a name twice fails, as does unregistering a class that still has windows.
bool RegisterClass(const WNDCLASS& windowClass);
bool UnregisterClass(const char* className);
bool IsClassRegistered(const char* className);

// Null when the class is unknown or no window can be made. The window gets WM_CREATE before this returns.
// A parent of HWND_MESSAGE makes a message-only window with no screen presence.
HWND CreateWindowEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, int32_t x, int32_t y,
                    int32_t width, int32_t height, HWND parent);
// Sends WM_DESTROY, then frees the window; its handle is invalid afterwards.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
// The first window of the class in this process, or null.
HWND FindWindow(const char* className);

bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);
bool SetWindowText(HWND window, const std::string& title);
std::string GetWindowText(HWND window);

DWORD GetWindowLong(HWND window, int index);
DWORD SetWindowLong(HWND window, int index, DWORD value);

bool GetWindowRect(HWND window, RECT* rect);
bool GetClientRect(HWND window, RECT* rect);
bool ClientToScreen(HWND window, POINT* point);
bool ScreenToClient(HWND window, POINT* point);
bool SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags);
bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height);
bool GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
bool SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

bool SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
bool BringWindowToTop(HWND window);
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
HWND SetFocus(HWND window);

// ---- painting ----
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool ValidateRect(HWND window, const RECT* rect);
bool UpdateWindow(HWND window);

// ---- messages ----
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Null window: the message goes to the queue with no window (a thread message).
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once on the window's own thread; from another thread the message waits
// until the owning thread next looks at its queue, and the caller blocks for the answer.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// As SendMessage, giving up after timeoutMs when the owning thread does not answer; false on time-out
// or for an invalid window.
bool SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                        LRESULT* result);
void PostQuitMessage(int exitCode);
// Window null: every window's messages and thread messages. Min and max 0: every message.
// WM_PAINT is generated while a window is invalid, WM_TIMER when a timer is due, WM_QUIT after PostQuitMessage.
bool PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message; false when it is WM_QUIT.
bool GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Sleeps until a message is posted or sent to this process, or at most timeoutMs; window-system input
// is seen by the next PeekMessage, so the wait bounds its delay.
void WaitMessageTimeout(UINT timeoutMs);
// Adds the WM_CHAR of Backspace, Tab, Enter and Escape, which come with no text event.
bool TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

// ---- timers ----
// Window null: a new identifier is returned and the callback gets the WM_TIMER.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback);
bool KillTimer(HWND window, UINT_PTR id);

// ---- input state, cursor and capture ----
// Bit 15 set while the key or button is down (as the translated messages have reported it).
int16_t GetAsyncKeyState(int virtualKey);
// Translates between virtual-key codes and scan codes (MAPVK_VK_TO_VSC, MAPVK_VSC_TO_VK); 0 when unknown.
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
UINT MapVirtualKeyA(UINT code, UINT mapType);
int16_t GetKeyState(int virtualKey);
// For test drivers: holds or releases a key or button as a person's input would, so that input posted
// as messages reads back through GetAsyncKeyState like real input.
void SetAsyncKeyState(int virtualKey, bool down);
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();
// Display counter: the cursor shows while the counter is 0 or more. Returns the new counter.
int ShowCursor(bool show);
bool GetCursorPos(POINT* point);
bool SetCursorPos(int32_t x, int32_t y);
// Mouse look: the pointer is hidden and held by the window system, and mouse motion moves the position
// that GetCursorPos reports without bounds, so movement never stops at a screen edge. False when the
// display cannot hold the pointer; motion is still reported relatively.
bool SetRelativeMouseMode(bool on);
bool GetRelativeMouseMode();
// The program's cursor of that resource number (the arrow of the desktop); loaded once.
HCURSOR LoadCursorResource(int resourceId);
// The program's icon of that resource number: the picture "Icons/<program>-<number>.png" beside the
// running program ("Icons/Druvel-142.png" for Druvel.exe's 142); loaded once; null when there is none.
HICON LoadIconResource(int resourceId);
// Returns the previous cursor; null hides the cursor image.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// ---- system ----
int GetSystemMetrics(int index);
// SPI_GETWORKAREA: the usable part of the primary display (without panels).
bool SystemParametersInfo(UINT action, RECT* result);
// A tone on the default sound output, returning at once; false without a sound output. In test mode
// nothing sounds: the tone is recorded for TakeBeeps.
bool Beep(DWORD frequency, DWORD milliseconds);
struct BeepRecord {
    DWORD frequency;
    DWORD milliseconds;
};
// Test mode only: the tones asked for so far, oldest first.
std::vector<BeepRecord> TakeBeeps();

}  // namespace win
