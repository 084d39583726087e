// The update half of the lobby's controller: the download that box 20 starts, its progress in box 21,
// the result in box 22, and the installer that box 22's "ok" starts before the lobby ends.
#pragma once

#include <cstdint>

namespace lobby {

class Druvel;
class MsgBox;

class UpdateFlow {
public:
    UpdateFlow(Druvel& controller, MsgBox& progressBox, MsgBox& resultBox);

    // Box 20: "yes" downloads, any other button goes on to the web entry.
    void OnUpdateFound(int buttonId);
    // Box 21: any button stops the download and goes on to the web entry.
    void OnProgressButton();
    // Box 22's "ok".
    void InstallUpdate();
    // While box 21 shows: the progress text, then box 22 when the download has ended.
    void Step();

private:
    Druvel& m_controller;
    MsgBox& m_progressBox;
    MsgBox& m_resultBox;
    int32_t m_shownBytes = -1;
    // Set when the installer could not be started: the next "ok" leads back to the start screen.
    bool m_installerFailed = false;
};

}  // namespace lobby
