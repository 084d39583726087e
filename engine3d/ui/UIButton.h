// A button: a window drawn as two cells (normal and pressed) that posts UIEventButton when it is
// clicked, or when its hot key is pressed while its dialog is open.
#pragma once

#include "engine3d/ui/UIMultiCellObject.h"
#include "engine3d/ui/UIWindow.h"

#include <string>

class UIButton : public UIWindow {
public:
    using UIWindow::UIWindow;

    // False (and no cells) when Create fails.
    bool CreateControl(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect, int32_t frameWidth,
                       int32_t frameHeight);
    int MsgProc(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) override;

    void SetText(const std::string& text);
    // The single texture of the cells' group; false for a null texture or before CreateControl.
    bool SetTexture(TextureResource* texture);
    UIMultiCellObject* GetCells() const { return m_cells; }

private:
    bool Inside(win::LPARAM lParam) const;
    void Release();

    UIMultiCellObject* m_cells = nullptr;
};
