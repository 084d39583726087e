// Owner of the lobby's 1024 x 768 virtual surface and of its input routing: the registered dialogs,
// the current one, hover, press and focus of its items, repaints of changed items, the 25 ms
// animation timer of their fades, and the scaled copy of the surface in the main window.
#pragma once

#include "common/Singleton.h"
#include "lobby/gui/Dialog.h"
#include "lobby/gui/ItemRect.h"
#include "platform/draw2d/Graphics.h"
#include "platform/draw2d/Image.h"
#include "platform/win/Types.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win {
class SurfacePresenter;
}

namespace lobby {

class GuiManager : public Singleton<GuiManager> {
public:
    static constexpr int kSurfaceWidth = 1024;
    static constexpr int kSurfaceHeight = 768;

    enum NotifyKind { NotifyCommand = 1, NotifyItemChanged = 2, NotifyShow = 3, NotifyPainted = 4, NotifyHide = 5 };

    void AddDialog(Dialog* dialog, int id, const std::string& caption);
    void LayoutDialogs();
    void ShowDialog(int id, bool redraw);

    Dialog* GetCurrentDialog() const { return m_current; }
    FrameItem* GetFocusedItem() const { return m_current ? m_focused : nullptr; }
    void GetMousePos(int& x, int& y) const;
    float GetAnimationStep() const { return m_animationStep; }
    static void GetDefaultWindowSize(bool virtualOnly, int& width, int& height);
    // The surface less the margins, on the surface and in window coordinates (for a child window
    // that must cover exactly that part of the scaled surface).
    void MapSurfaceRect(int left, int right, int top, int bottom, ItemRect& surfaceRect, ItemRect& windowRect) const;

    bool Relayout();
    void MarkWindowDirty();
    void OnSizing();
    void EraseBackground();
    void Paint();
    void InvalidateItem(FrameItem* item);
    void InvalidateItems(const std::vector<FrameItem*>& items);
    // Null takes the focus away from every item.
    void SetFocus(FrameItem* item);
    void AddOutsideClickItem(FrameItem* item);
    // Window messages WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP at a point of the window's client area.
    void OnMouse(win::UINT message, int x, int y, win::WPARAM keys);
    void OnKey(int key, bool isCharacter);
    void StopAnimations();
    void Shutdown();
    void Notify(int kind, FrameItem* item);

    // What the player sees: the virtual surface, and the window's client area with the surface scaled in.
    const draw2d::Image& GetBackBuffer() const { return m_backBuffer; }
    const draw2d::Image& GetWindowImage() const { return m_windowImage; }
    const ItemRect& GetSurfaceRect() const { return m_surface; }
    // The window's pixels as its renderer last showed them; false without a presented window.
    bool ReadPresentedPixels(std::vector<uint32_t>& pixels, int& width, int& height) const;
    // The current dialog fully painted, with no transition or fade still running: what the window shows
    // no longer changes by itself.
    bool IsAtRest() const {
        return m_current && m_paintState == 0 && !m_transition && m_animating.empty() && m_timer == 0;
    }

protected:
    GuiManager();
    ~GuiManager() override;

private:
    static void TimerProc(win::HWND window, win::UINT message, win::UINT_PTR id, win::DWORD time);
    void OnTimer(win::DWORD time);

    bool EnsureBackBuffer();
    void ClientSize(int& width, int& height) const;
    bool ToSurface(int x, int y, int& sx, int& sy) const;
    draw2d::RectF ToWindow(const ItemRect& rect, float grow) const;
    void PaintFull(bool itemsOnly);
    void PaintOffscreen();
    void PaintItem(FrameItem* item);
    void BlitToWindow(draw2d::Graphics& window, bool effectAllowed);
    void DrawSurface(draw2d::Graphics& window);
    void Reveal(draw2d::Graphics& window);
    void Dim();
    void Present();
    void Animate(FrameItem* item);
    void UpdateTimer();
    void StartTimer();
    void KillTimer();
    void ClearHot();
    void ClearFocus();
    void RouteMouse(win::UINT message, FrameItem* item);
    bool WindowShown() const;
    void AddAnimating(const std::vector<FrameItem*>& items);

    std::recursive_mutex m_lock;
    bool m_closing = false;
    draw2d::Image m_backBuffer;
    std::unique_ptr<draw2d::Graphics> m_backGraphics;
    int m_paintState = -1;
    ItemRect m_client;
    ItemRect m_surface;
    Dialog* m_current = nullptr;
    FrameItem* m_hot = nullptr;
    FrameItem* m_focused = nullptr;
    std::vector<Dialog*> m_dialogs;
    std::vector<FrameItem*> m_animating;
    std::vector<FrameItem*> m_outsideClick;
    win::UINT_PTR m_timer = 0;
    win::DWORD m_lastTick = 0;
    float m_animationStep = 0.0f;
    bool m_transition = false;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int m_dragX = 0;
    int m_dragY = 0;
    int m_skippedTicks = 0;
    // The window's pixels, presented through the window's software renderer.
    draw2d::Image m_windowImage;
    std::vector<draw2d::RectF> m_windowClip;
    std::unique_ptr<win::SurfacePresenter> m_presenter;
    win::HWND m_presentedWindow = nullptr;
};

}  // namespace lobby
