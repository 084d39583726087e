/*
 * Builds the test dialog's item tree and registers it with the GUI manager on first use. The
 * constructor sizes and places the items and fills the button row. It hangs the row inside the
 * recording group, then adds the five top-level items with the two fields first. Go becomes the
 * default item, the one Enter runs.
 */
#include "TestDialog.h"

#include "GuiTestEnvironment.h"
#include "lobby/gui/GuiManager.h"

using lobby::Style::Frame;

TestDialog::TestDialog() : name(false, 5), password(false, 8), menu(0x01, 120, 40) {
    image = 22;
    name.SetLabel("Name");
    name.SetSizes(100, 40, 200, 40);
    name.SetAlignment(0x22);
    name.SetOffset(100, 100, false);
    password.SetLabel("Code");
    password.SetSizes(100, 40, 200, 40);
    password.SetAlignment(0x22);
    password.SetOffset(100, 200, false);
    // Only the second field masks its text; the screenshot test expects asterisks there.
    password.GetField()->SetStyle(lobby::Style::Password, true);

    holder.SetAlignment(0x22);
    holder.SetSize(0x48, 0, 0);
    holder.SetOffset(100, 600, false);
    menu.SetAlignment(0x22);
    // Child ids (4095 and up) pass from the items through the menu to the group holding it.
    menu.SetNotify(lobby::Notify::Parent);
    // The third argument enables the item. Off is added disabled for the button row test, and
    // kMore's id of 4096 lies in the range that goes to the holder.
    menu.AddItem("Go", kGo, true);
    menu.AddItem("More", kMore, true);
    menu.AddItem("Off", kOff, false);
    holder.AddChild(&menu, false);

    swatch.SetAlignment(0x22);
    swatch.SetSize(0, 60, 40);
    swatch.SetOffset(800, 100, false);
    swatch.fillSet = 16;
    swatch.SetSelected(true);

    box.SetAlignment(0x22);
    box.SetSize(0, 200, 100);
    box.SetOffset(700, 300, false);
    box.SetStyle(Frame, false);
    box.colourSet = 16;

    for (lobby::FrameItem* item : std::initializer_list<lobby::FrameItem*>{&name, &password, &holder, &swatch, &box})
        AddChild(item, false);
    SetDefaultItem(kGo);
}

TestDialog& TheTestDialog() {
    static TestDialog dialog;
    // A function-local static initialiser runs the registration exactly once, after the dialog
    // exists. Later calls only return the same dialog.
    static const bool registered = [] {
        RegisterTestResources();
        lobby::GuiManager::Instance().AddDialog(&dialog, TestDialog::kId, "Test");
        lobby::GuiManager::Instance().LayoutDialogs();
        return true;
    }();
    (void)registered;
    return dialog;
}
