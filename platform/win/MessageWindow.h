// Message-only windows that other processes of the same user find by class name and send messages to,
// with a time-out and a result, the way the lobby client and the 3D module talk to each other.
// Each window is a Unix-domain socket in a folder only this user can open; a connection from another
// user is refused. Everything runs on the thread that owns the windows: their procedures run inside
// PumpAll and inside SendTimeout, so a sender waiting for an answer still serves its own windows.
#pragma once

#include "platform/win/Messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace win {

// The data block of a copy-data message; the receiver gets it for the duration of its procedure.
struct CopyData {
    uint64_t dwData = 0;
    uint32_t cbData = 0;
    const void* lpData = nullptr;
};

class MessageWindow {
public:
    // `data` is set for WM_COPYDATA only.
    using Procedure = std::function<intptr_t(uint32_t message, uint64_t wParam, const CopyData* data)>;

    // Names a window of any process of this user; empty when it names none.
    struct Handle {
        std::string endpoint;
        bool IsNull() const { return endpoint.empty(); }
        bool operator==(const Handle&) const = default;
    };

    MessageWindow() = default;
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow();

    // Class names are letters, digits, '_' and '-'. False on another name or when the window cannot be made.
    bool Create(const std::string& className, Procedure procedure);
    // Safe inside the window's own procedure.
    void Destroy();
    Handle GetHandle() const { return Handle{m_path}; }

    // The first live window of the class (this process's own included) that comes after `after`;
    // a null `after` starts at the beginning.
    static Handle Find(const std::string& className, const Handle& after);
    static bool IsWindow(const Handle& window);

    // Sends and waits up to `timeoutMs` for the receiver's procedure to answer. True with the answer
    // in `result`; false when the window is gone, refuses, garbles its answer or does not answer in time.
    static bool SendTimeout(const Handle& target, uint32_t message, uint64_t wParam, const CopyData* data,
                            uint32_t timeoutMs, intptr_t* result);

    // Inside a procedure: answers the sender now; what the procedure returns later is not sent.
    static bool Reply(intptr_t result);

    // Serves the messages waiting for this process's windows, waiting up to `waitMs` for the first.
    // True when at least one was served. The first time nothing is waiting, the process reports
    // itself ready to take messages to the process that started it.
    static bool PumpAll(uint32_t waitMs);

    static intptr_t DefaultProcedure(uint32_t message, uint64_t wParam, const CopyData* data);

    // A send whose answer the caller collects bit by bit, so that a loop that must not stall (a frame
    // loop) never waits long for a slow receiver, and a slow answer is never taken for a lost message.
    class PendingSend {
    public:
        enum class State { Idle, Waiting, Answered, Failed };

        PendingSend();
        ~PendingSend();
        PendingSend(const PendingSend&) = delete;
        PendingSend& operator=(const PendingSend&) = delete;

        // Connects and queues the request (the data is copied); false when the window cannot be reached.
        bool Start(const Handle& target, uint32_t message, uint64_t wParam, const CopyData* data);
        // Waits up to `waitMs` (0: only what is ready), serving this process's windows meanwhile.
        // Answered puts the answer in `result` and ends the send, as Failed does.
        State Poll(uint32_t waitMs, intptr_t* result);
        // Gives the send up; the receiver may still run it.
        void Cancel();
        bool IsWaiting() const;

    private:
        struct Exchange;
        std::unique_ptr<Exchange> m_exchange;
    };

private:
    uint64_t m_id = 0;
    std::string m_path;
};

}  // namespace win
