/*
 * Tests win::MessageWindow, windows identified by class name that pass messages between processes:
 * each window listens on a Unix socket whose path is its handle's endpoint, Find walks the windows
 * of a class, SendTimeout sends WM_COPYDATA or WM_NULL and waits for the procedure's answer, and
 * PumpAll serves incoming requests. ChildWindow forks a second process to play the receiving side,
 * and Send wraps SendTimeout, turning a failed send into -100. Each test takes a fresh class name
 * from a GUID so that windows of other tests or runs do not match.
 */
#include "platform/win/MessageWindow.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Guid.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using win::CopyData;
using win::MessageWindow;
using win::WM_COPYDATA;
using win::WM_NULL;

// A recognisable value: the parent's own procedure returns it, and the ping passes it as the
// parameter.
constexpr intptr_t Accepted = 0x4B53414B;

std::string UniqueClass() {
    sys::Guid guid;
    sys::CreateGuid(&guid);
    return "MessageWindowTest_" + sys::GuidToString(guid);
}

std::string Text(const CopyData* data) {
    return data && data->lpData ? std::string(static_cast<const char*>(data->lpData), data->cbData) : "";
}

// A window in a forked child: answers copy-data with the text's length and, for the text "call back",
// first sends to the parent's window of the same class; ends on "quit". A busy child serves only after
// busyMs.
class ChildWindow {
public:
    // The child never returns from here: it runs the window and leaves through _exit, which skips
    // atexit handlers and stdio flushing inherited from the parent. The parent waits up to 5000 ×
    // 2 ms = 10 s for a serving child's window to appear; a non-serving child is not waited for.
    ChildWindow(const std::string& className, bool serve, uint32_t busyMs = 0) {
        m_pid = fork();
        if (m_pid == 0)
            _exit(Run(className, serve, busyMs));
        for (int waits = 0; serve && waits < 5000 && MessageWindow::Find(className, {}).IsNull(); ++waits)
            sys::SleepMs(2);
    }
    ~ChildWindow() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    pid_t Pid() const { return m_pid; }

private:
    static int Run(const std::string& className, bool serve, uint32_t busyMs) {
        bool quit = false;
        MessageWindow window;
        // Plain copy data returns cbData + dwData: "hello" with code 100 gives 5 + 100 = 105.
        window.Create(className, [&](uint32_t message, uint64_t, const CopyData* data) -> intptr_t {
            if (message != WM_COPYDATA)
                return MessageWindow::DefaultProcedure(message, 0, data);
            const std::string text = Text(data);
            quit = text == "quit";
            if (text == "call back") {
                // The first window of the class may be this one; then the one after it is the
                // parent's.
                auto parent = MessageWindow::Find(className, {});
                if (parent == window.GetHandle())
                    parent = MessageWindow::Find(className, parent);
                const CopyData back{7, 4, "back"};
                intptr_t answer = 0;
                // The parent is blocked in its own send to this child while this call runs, so the
                // answer arrives only if the parent serves its window while waiting.
                if (!MessageWindow::SendTimeout(parent, WM_COPYDATA, 0, &back, 5000, &answer))
                    return -1;
                return answer;
            }
            return static_cast<intptr_t>(data->cbData) + static_cast<intptr_t>(data->dwData);
        });
        // A non-serving child creates its window and then sleeps in pause() until killed, so its
        // endpoint exists but nobody answers.
        if (!serve)
            pause();
        // A busy child sleeps busyMs before its first pump, so early requests wait.
        sys::SleepMs(busyMs);
        while (!quit)
            MessageWindow::PumpAll(50);
        return 0;
    }

    pid_t m_pid;
};

intptr_t Send(const MessageWindow::Handle& target, const std::string& text, uint64_t code = 0,
              uint32_t timeout = 5000) {
    const CopyData data{code, static_cast<uint32_t>(text.size()), text.data()};
    intptr_t result = 0;
    // -100 cannot come from the procedures here, which return lengths, counts or Accepted, so it
    // marks a failed send.
    return MessageWindow::SendTimeout(target, WM_COPYDATA, 0, &data, timeout, &result) ? result : -100;
}

}  // namespace

TEST(MessageWindow, FindsWindowsByClassAndSkipsOnesGone) {
    const std::string className = UniqueClass();
    EXPECT_TRUE(MessageWindow::Find(className, {}).IsNull());
    MessageWindow first, second;
    ASSERT_TRUE(first.Create(className, MessageWindow::DefaultProcedure));
    ASSERT_TRUE(second.Create(className, MessageWindow::DefaultProcedure));
    // Find with an empty handle gives the first window of the class, with a handle the one after
    // it, and a null handle after the last.
    const auto found = MessageWindow::Find(className, {});
    ASSERT_FALSE(found.IsNull());
    const auto other = MessageWindow::Find(className, found);
    EXPECT_FALSE(other.IsNull());
    EXPECT_NE(found, other);
    EXPECT_TRUE(MessageWindow::Find(className, other).IsNull());

    first.Destroy();
    EXPECT_FALSE(MessageWindow::IsWindow(first.GetHandle()));
    EXPECT_EQ(MessageWindow::Find(className, {}), second.GetHandle());
    EXPECT_TRUE(MessageWindow::IsWindow(second.GetHandle()));
}

TEST(MessageWindow, RefusesClassNamesThatAreNoPlainNames) {
    MessageWindow window;
    // Slashes, parent references, '#', spaces and the empty name are refused, and none of them
    // becomes findable.
    for (const char* name : {"", "a/b", "../x", "a#b", "a b"}) {
        EXPECT_FALSE(window.Create(name, MessageWindow::DefaultProcedure)) << name;
        EXPECT_TRUE(MessageWindow::Find(name, {}).IsNull()) << name;
    }
    EXPECT_FALSE(window.Create(std::string(200, 'x'), MessageWindow::DefaultProcedure));
    EXPECT_FALSE(MessageWindow::IsWindow(MessageWindow::Handle{"/etc/passwd"}));
}

TEST(MessageWindow, AnotherProcessAnswersCopyDataAndPings) {
    const std::string className = UniqueClass();
    ChildWindow child(className, true);
    const auto target = MessageWindow::Find(className, {});
    ASSERT_FALSE(target.IsNull());
    EXPECT_EQ(Send(target, "hello", 100), 105);
    // A payload of 1 << 20 = 1048576 bytes must arrive whole, since the answer is its length.
    EXPECT_EQ(Send(target, std::string(1 << 20, 'x')), 1 << 20);
    EXPECT_EQ(Send(target, ""), 0);
    intptr_t result = -1;
    // WM_NULL goes through DefaultProcedure in the child and answers 0.
    EXPECT_TRUE(MessageWindow::SendTimeout(target, WM_NULL, Accepted, nullptr, 5000, &result));
    EXPECT_EQ(result, 0);
}

TEST(MessageWindow, ASenderWaitingServesItsOwnWindow) {
    const std::string className = UniqueClass();
    ChildWindow child(className, true);
    const auto target = MessageWindow::Find(className, {});
    std::string received;
    MessageWindow own;
    ASSERT_TRUE(own.Create(className, [&](uint32_t, uint64_t, const CopyData* data) -> intptr_t {
        received = Text(data);
        return Accepted;
    }));
    // The child finds this process's own window of the class and sends "back" to it while this
    // thread still waits; the answer Accepted travels back as the child's reply.
    EXPECT_EQ(Send(target, "call back"), Accepted);
    EXPECT_EQ(received, "back");
}

// Callers that only look whether the window lives queue up while its owner is busy (a slow frame); a send
// behind more of them than the queue holds waits for room within its time instead of failing at once.
TEST(MessageWindow, ASendWaitsForRoomWhileTheReceiverIsBusy) {
    const std::string className = UniqueClass();
    ChildWindow busy(className, true, 700);
    const auto target = MessageWindow::Find(className, {});
    ASSERT_FALSE(target.IsNull());
    // The 200 probes go out during the child's first 700 ms, when it does not pump.
    for (int probes = 0; probes < 200; ++probes)
        EXPECT_TRUE(MessageWindow::IsWindow(target));
    // The 5000 ms timeout outlasts the remaining busy time, so the send succeeds with 5 + 100.
    EXPECT_EQ(Send(target, "hello", 100), 105);
}

TEST(MessageWindow, DeadOrSilentReceiversFailTheSend) {
    const std::string className = UniqueClass();
    auto silent = std::make_unique<ChildWindow>(className, false);
    MessageWindow::Handle target;
    for (int waits = 0; waits < 5000 && (target = MessageWindow::Find(className, {})).IsNull(); ++waits)
        sys::SleepMs(2);
    ASSERT_FALSE(target.IsNull());
    // The silent child has a window but never pumps, so a 50 ms send fails.
    EXPECT_EQ(Send(target, "anyone?", 0, 50), -100);

    kill(silent->Pid(), SIGKILL);
    waitpid(silent->Pid(), nullptr, 0);
    // After the child is killed and reaped, sends fail, the handle is no window, and Find skips
    // the dead window.
    EXPECT_EQ(Send(target, "anyone?"), -100);
    EXPECT_FALSE(MessageWindow::IsWindow(target));
    EXPECT_TRUE(MessageWindow::Find(className, {}).IsNull());
    silent.reset();
}

TEST(MessageWindow, APendingSendIsAnsweredAcrossPollsAndASilentOneKeepsWaiting) {
    using State = MessageWindow::PendingSend::State;
    const std::string className = UniqueClass();
    ChildWindow child(className, true);
    MessageWindow::PendingSend send;
    intptr_t result = 0;
    EXPECT_EQ(send.Poll(0, &result), State::Idle);
    const CopyData data{3, 5, "hello"};
    ASSERT_TRUE(send.Start(MessageWindow::Find(className, {}), WM_COPYDATA, 0, &data));
    State state = State::Waiting;
    // Poll with timeout 0 checks once; the loop waits up to 5000 polls of about 1 ms for the
    // answer, 5 + 3 = 8.
    for (int polls = 0; polls < 5000 && (state = send.Poll(0, &result)) == State::Waiting; ++polls)
        sys::SleepMs(1);
    EXPECT_EQ(state, State::Answered);
    EXPECT_EQ(result, 8);
    EXPECT_FALSE(send.IsWaiting());

    const std::string silentClass = UniqueClass();
    auto silent = std::make_unique<ChildWindow>(silentClass, false);
    MessageWindow::Handle target;
    for (int waits = 0; waits < 5000 && (target = MessageWindow::Find(silentClass, {})).IsNull(); ++waits)
        sys::SleepMs(2);
    ASSERT_TRUE(send.Start(target, WM_COPYDATA, 0, &data));
    // The silent child never answers, so polls keep reporting Waiting for the same request until
    // Cancel.
    EXPECT_EQ(send.Poll(20, &result), State::Waiting);
    EXPECT_EQ(send.Poll(0, &result), State::Waiting) << "still the same send, never a second one";
    send.Cancel();
    EXPECT_FALSE(send.IsWaiting());
    kill(silent->Pid(), SIGKILL);
    waitpid(silent->Pid(), nullptr, 0);
    EXPECT_FALSE(send.Start(target, WM_COPYDATA, 0, &data)) << "a window gone cannot be reached";
    silent.reset();
}

// A receiver that starts serving late counts the requests it runs; "count" answers how many ran before it.
TEST(MessageWindow, ARequestWhoseSenderGaveUpIsNotRunLater) {
    const std::string className = UniqueClass();
    const pid_t pid = fork();
    // The child sleeps 400 ms before it pumps; every text but "count" increments ran and returns
    // the new value.
    if (pid == 0) {
        MessageWindow window;
        intptr_t ran = 0;
        bool quit = false;
        window.Create(className, [&](uint32_t message, uint64_t, const CopyData* data) -> intptr_t {
            if (message != WM_COPYDATA)
                return 0;
            quit = Text(data) == "quit";
            return Text(data) == "count" ? ran : ++ran;
        });
        sys::SleepMs(400);
        while (!quit)
            MessageWindow::PumpAll(50);
        _exit(0);
    }
    MessageWindow::Handle target;
    for (int waits = 0; waits < 5000 && (target = MessageWindow::Find(className, {})).IsNull(); ++waits)
        sys::SleepMs(1);
    ASSERT_FALSE(target.IsNull());
    // The 50 ms timeout ends well before the child pumps.
    EXPECT_EQ(Send(target, "early", 0, 50), -100) << "the receiver does not serve yet";
    EXPECT_EQ(Send(target, "count"), 0) << "the abandoned request was dropped, not run";
    // "late" is the first request run, so it returns 1; "quit" then ends the child's loop.
    EXPECT_EQ(Send(target, "late"), 1);
    Send(target, "quit");
    waitpid(pid, nullptr, 0);
}

TEST(MessageWindow, GarbledRequestsAreDroppedAndServingGoesOn) {
    const std::string className = UniqueClass();
    int calls = 0;
    MessageWindow window;
    ASSERT_TRUE(window.Create(className, [&](uint32_t, uint64_t, const CopyData*) -> intptr_t { return ++calls; }));
    for (const std::string& junk : {std::string("not a request"), std::string(32, '\xff'), std::string()}) {
        // Raw connections to the window's socket bypass SendTimeout and deliver bytes that form no
        // valid request.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, window.GetHandle().endpoint.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(send(fd, junk.data(), junk.size(), 0), static_cast<ssize_t>(junk.size()));
        shutdown(fd, SHUT_WR);
        EXPECT_TRUE(MessageWindow::PumpAll(0));
        char reply;
        // recv returning 0 means the window closed the connection without a reply.
        EXPECT_EQ(recv(fd, &reply, 1, 0), 0);
        close(fd);
    }
    // None of the three reached the procedure, and a valid send afterwards is its first call.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Send(window.GetHandle(), "fine"), 1);
}

TEST(MessageWindow, EarlyReplyAndDestroyInsideTheProcedure) {
    const std::string className = UniqueClass();
    MessageWindow window;
    ASSERT_TRUE(window.Create(className, [&](uint32_t, uint64_t, const CopyData*) -> intptr_t {
        // Reply answers the sender at once; a second Reply finds no sender left and fails, and the
        // procedure's return value 7 is not what the sender receives.
        EXPECT_TRUE(MessageWindow::Reply(42));
        EXPECT_FALSE(MessageWindow::Reply(43));
        window.Destroy();
        return 7;
    }));
    const auto handle = window.GetHandle();
    EXPECT_EQ(Send(handle, "bye"), 42);
    EXPECT_FALSE(MessageWindow::IsWindow(handle));
    EXPECT_FALSE(MessageWindow::Reply(1));
}

TEST(MessageWindow, AnotherUserCannotReachTheWindows) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    MessageWindow window;
    ASSERT_TRUE(window.Create(UniqueClass(), MessageWindow::DefaultProcedure));
    const pid_t pid = fork();
    if (pid == 0) {
        // The child drops to another group and user id; exit 2 means the drop failed, 0 that
        // connect was refused, 1 that it got through.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, window.GetHandle().endpoint.c_str());
        const bool refused = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
