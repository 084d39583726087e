/*
 * Dispatches every waiting message of the calling thread.
 */
#include "tests/support/lobby/MessagePump.h"

#include "platform/win/Win.h"

void PumpWindowMessages() {
    win::MSG msg;
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        // WM_QUIT is dropped, never ending the pumping.
        if (msg.message == win::WM_QUIT)
            continue;
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
}
