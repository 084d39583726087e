/*
 * Runs the online update from the download offer to the installer. A yes on the offer starts the
 * updater's download and shows the progress box. Step polls the updater's status, rewrites the
 * progress text when the byte count has moved, and shows the result box once the download stops
 * running. InstallUpdate then either starts the installer and quits, or reports the failure and,
 * on the following call, returns to the start dialog.
 */
#include "lobby/app/UpdateFlow.h"

#include "lobby/app/Application.h"
#include "lobby/app/Druvel.h"
#include "lobby/dialogs/DlgStart.h"
#include "lobby/dialogs/MsgBox.h"
#include "lobby/gui/GuiManager.h"
#include "online/site/WebSite.h"
#include "online/update/COnlineUpdater.h"
#include "online/update/StartUpdateInstaller.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"

#include <algorithm>
#include <cstdio>

namespace lobby {

UpdateFlow::UpdateFlow(Druvel& controller, MsgBox& progressBox, MsgBox& resultBox)
    : m_controller(controller), m_progressBox(progressBox), m_resultBox(resultBox) {}

void UpdateFlow::OnUpdateFound(int buttonId) {
    if (buttonId != MsgBox::Yes) {
        m_controller.StartWebEntry();
        return;
    }
    GetOnlineUpdater().StartDownload();
    // With -1 as the count last shown, the first Step after the start writes the progress text
    // even when no byte has arrived yet.
    m_shownBytes = -1;
    m_progressBox.SetText("");
    GuiManager::Instance().ShowDialog(m_progressBox.GetId(), true);
}

void UpdateFlow::OnProgressButton() {
    GetOnlineUpdater().Stop();
    m_controller.StartWebEntry();
}

void UpdateFlow::Step() {
    const UpdateStatus status = GetOnlineUpdater().GetStatus();
    if (!status.running) {
        m_resultBox.SetText(status.failures != UpdateStatus::None
                                ? "Update failed. Download full new version at " + WebSite::Host()
                                : "Game was successfully updated. Press OK to restart game");
        GuiManager::Instance().ShowDialog(m_resultBox.GetId(), true);
        return;
    }
    // The count has not moved, so there is no text rewrite and no repaint.
    if (status.bytesDone == m_shownBytes)
        return;
    m_shownBytes = status.bytesDone;
    // A first report in the download's first millisecond must not divide by zero.
    const uint32_t elapsedMs = std::max<uint32_t>(1, sys::TimeGetTime() - status.startTime);
    // Bytes times 0.9765625 per millisecond gives KB per second: 512000 bytes after 2000 ms gives
    // 500000 / 2000 = 250 KB/Sec, never shown below 1.0.
    const double rate = std::max(1.0, status.bytesDone * 0.9765625 / elapsedMs);
    char text[160];
    std::snprintf(text, sizeof text, "%d KB of %d KB copied.\nTransfer rate %.1f KB/Sec.",
                  std::max(1, status.bytesDone / 1024), std::max(1, status.bytesToDownload / 1024), rate);
    m_progressBox.SetText(text);
    GuiManager::Instance().InvalidateItem(&m_progressBox);
}

void UpdateFlow::InstallUpdate() {
    const UpdateStatus status = GetOnlineUpdater().GetStatus();
    // Both an updater failure and an earlier failed installer start lead to the start dialog here,
    // and the flag is cleared so that a later ok tries the installer again.
    if (status.failures != UpdateStatus::None || m_installerFailed) {
        m_installerFailed = false;
        GuiManager::Instance().ShowDialog(DlgStart::kId, true);
        return;
    }
    // The installer gets this process's id and the downloaded update folder, and the lobby quits
    // as soon as it has started.
    if (StartUpdateInstaller(sys::Process::CurrentId(), status.updateFolder)) {
        QuitApplication();
        return;
    }
    m_installerFailed = true;
    m_resultBox.SetText("Unexpected error during update. Download full new version at " + WebSite::Host());
    GuiManager::Instance().ShowDialog(m_resultBox.GetId(), true);
}

}  // namespace lobby
