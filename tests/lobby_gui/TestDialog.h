// A screen built from the toolkit for the tests: two labelled fields (the second a password), a row of
// buttons inside a group that records child commands, a selected swatch and a framed box; it counts the
// times the window was being sized.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"
#include "lobby/gui/SignedEditControl.h"

#include <vector>

class RecordingGroup : public lobby::GroupControl {
public:
    bool OnChildCommand(int childId) override {
        childCommands.push_back(childId);
        return true;
    }
    std::vector<int> childCommands;
};

class TestDialog : public lobby::Dialog {
public:
    static constexpr int kId = 1;
    static constexpr int kGo = 51;
    static constexpr int kOff = 52;
    static constexpr int kMore = 4096;

    TestDialog();

    void OnSizing() override { ++sizings; }

    lobby::SignedEditControl name;
    lobby::SignedEditControl password;
    RecordingGroup holder;
    lobby::SelectMenu menu;
    lobby::FrameItem swatch;
    lobby::FrameItem box;
    int sizings = 0;
};

// The dialog, registered with the GUI manager and laid out on first use.
TestDialog& TheTestDialog();
