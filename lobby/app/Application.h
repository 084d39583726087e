// The lowest layer of the lobby client: the one application object (the controller derives from it),
// its command line, the main window with its window procedure and message loop, and the switch
// between full screen and window. It is the GUI's host.
#pragma once

#include "lobby/gui/GuiHost.h"
#include "lobby/gui/ReportError.h"
#include "platform/win/Types.h"

#include <string>

namespace lobby {

class Application : public GuiHost {
public:
    // The program has one application object: a second one throws std::logic_error.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void OnCommand(int commandId, int buttonId) override;
    virtual bool Init();
    virtual void Exit();
    // Called by the message loop on every turn that finds no message.
    virtual void Idle();
    virtual void OnArgument(const std::string& token);
    // After the window exists and before it is shown.
    virtual void BeforeShow();

    static Application* Current();
    win::HWND GetMainWindow() const override { return m_mainWindow; }
    bool IsFullScreen() const override { return m_fullScreen; }

    // Splits the process command line at every "/" and blank and hands each token after the
    // program's to OnArgument.
    void ParseCommandLine();
    // The same for a command line already read, its arguments joined by blanks.
    void ParseCommandLine(const std::string& line);
    bool RegisterWindowClass(bool doRegister);
    bool CreateMainWindow();
    int Run();
    static win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    bool ToggleFullScreen() override;
    void HideMainWindow();
    win::RECT GetWindowedRect(win::DWORD style) const;
    win::RECT GetFullScreenRect(win::DWORD style) const;

    static constexpr const char* kWindowClass = "MainWindowClass_7B9D9480-2FA5-4f12-8CE8-D74F92844FE5";
    static constexpr const char* kTitle = "PellowVuva Billiards";

protected:
    void SetFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }

private:
    win::LRESULT HandleMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void RefreshWindow();

    win::HWND m_mainWindow = nullptr;
    bool m_fullScreen = true;
    win::WINDOWPLACEMENT m_placement;
};

void BringMainWindowToFront(bool own);
void QuitApplication();

}  // namespace lobby
