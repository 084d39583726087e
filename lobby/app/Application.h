// The lowest layer of the lobby client: the one application object (the controller derives from it),
// its command line, the main window with its window procedure and message loop, the switch between
// full screen and window, and the common error box.
#pragma once

#include "platform/win/Types.h"

#include <string>

namespace lobby {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // A box reports (box id, button id), a dialog's item (item id, 0).
    virtual void OnCommand(int commandId, int buttonId);
    virtual bool Init();
    virtual void Exit();
    // Called by the message loop on every turn that finds no message.
    virtual void Idle();
    virtual void OnArgument(const std::string& token);
    // After the window exists and before it is shown.
    virtual void BeforeShow();

    static Application* Current();
    win::HWND GetMainWindow() const { return m_mainWindow; }
    bool IsFullScreen() const { return m_fullScreen; }

    // Splits the process command line at every "/" and blank and hands each token after the
    // program's to OnArgument.
    void ParseCommandLine();
    bool RegisterWindowClass(bool doRegister);
    bool CreateMainWindow();
    int Run();
    static win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void ToggleFullScreen();
    void HideMainWindow();
    win::RECT GetWindowedRect(win::DWORD style) const;
    win::RECT GetFullScreenRect(win::DWORD style) const;

    static constexpr const char* kWindowClass = "MainWindowClass_7B9D9480-2FA5-4f12-8CE8-D74F92844FE5";
    static constexpr const char* kTitle = "<PellowVuva> Billiards";

protected:
    void SetFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }

private:
    win::LRESULT HandleMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void RefreshWindow();

    win::HWND m_mainWindow = nullptr;
    bool m_fullScreen = true;
    win::WINDOWPLACEMENT m_placement;
};

// The main window of the current application, or null.
win::HWND GetMainWindow();
void BringMainWindowToFront(bool own);
void QuitApplication();
// Shows the "Application error" box with the message (and the item's name when given); returns result.
bool ReportError(const char* message, bool result, const char* itemName);

}  // namespace lobby
