#include "platform/win/MessageWindow.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <map>
#include <vector>

namespace win {

namespace {

constexpr uint32_t FrameMagic = 0x574D5650;  // "PVMW"
constexpr uint32_t MaxPayload = 16u << 20;
// A sender writes its whole request right after connecting; one that stalls longer is dropped.
constexpr int RequestReadMs = 2000;
constexpr char ClassSeparator = '#';

struct RequestHeader {
    uint32_t magic;
    uint32_t message;
    uint64_t wParam;
    uint64_t dwData;
    uint32_t cbData;
    uint32_t hasData;
};
static_assert(sizeof(RequestHeader) == 32);

struct ReplyFrame {
    uint32_t magic;
    uint32_t reserved;
    int64_t result;
};
static_assert(sizeof(ReplyFrame) == 16);

struct WindowEntry {
    int listenFd;
    MessageWindow::Procedure procedure;
};

// The request whose procedure runs now, innermost last, so Reply knows whom to answer.
struct ServedRequest {
    int fd;
    bool replied;
};

// Never destroyed: windows owned by singletons are destroyed at exit, after any static of this file.
std::map<uint64_t, WindowEntry>& Windows() {
    static auto* windows = new std::map<uint64_t, WindowEntry>;
    return *windows;
}

std::vector<ServedRequest*>& ServedRequests() {
    static auto* requests = new std::vector<ServedRequest*>;
    return *requests;
}

// A deadline is a reading of the millisecond clock; the signed difference survives its wrap, so no
// wait may be longer than half its range.
uint32_t DeadlineAfter(uint32_t milliseconds) {
    return sys::TimeGetTime() + std::min<uint32_t>(milliseconds, INT32_MAX);
}

int RemainingMs(uint32_t deadline) {
    const int32_t left = static_cast<int32_t>(deadline - sys::TimeGetTime());
    return left > 0 ? left : 0;
}

// A user's windows meet in one folder. Programs given PV_RUNNING_COPY_DIR (tests side by side with each
// other and with a player's game) meet only those given the same folder, as their running-copy locks do.
std::string Folder() {
    std::string folder = "/tmp/pv-win-" + std::to_string(getuid());
    const char* scope = std::getenv("PV_RUNNING_COPY_DIR");
    if (scope && *scope) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(scope));
        folder += std::string("-") + hash;
    }
    return folder;
}

// The folder must be ours alone: a directory (not a link) owned by this user that nobody else may enter.
bool EnsureFolder() {
    const std::string folder = Folder();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

bool IsValidClassName(const std::string& name) {
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// Only endpoints inside our folder are ever connected to.
bool IsOwnEndpoint(const std::string& path) {
    const std::string prefix = Folder() + "/";
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           path.find('/', prefix.size()) == std::string::npos;
}

bool MakeAddress(const std::string& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool IsSameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

// A connected socket to `path`, or -1 with the reason in `error`: ECONNREFUSED means the window's
// process is gone, EAGAIN that the window lives but has too many callers waiting.
int Connect(const std::string& path, int* error) {
    *error = EINVAL;
    sockaddr_un address;
    if (!IsOwnEndpoint(path) || !MakeAddress(path, &address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        *error = errno;
        close(fd);
        return -1;
    }
    return fd;
}

bool Probe(const std::string& path) {
    int error = 0;
    const int fd = Connect(path, &error);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    if (error == ECONNREFUSED)
        unlink(path.c_str());
    return error == EAGAIN;
}

bool ReadExact(int fd, void* buffer, size_t size, uint32_t deadline) {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, RemainingMs(deadline)) <= 0)
            return false;
        const ssize_t got = recv(fd, bytes + done, size - done, 0);
        if (got <= 0 && !(got < 0 && (errno == EINTR || errno == EAGAIN)))
            return false;
        if (got > 0)
            done += static_cast<size_t>(got);
    }
    return true;
}

void SendReply(int fd, intptr_t result) {
    const ReplyFrame frame{FrameMagic, 0, static_cast<int64_t>(result)};
    const auto deadline = DeadlineAfter(RequestReadMs);
    size_t done = 0;
    while (done < sizeof frame) {
        pollfd entry{fd, POLLOUT, 0};
        if (poll(&entry, 1, RemainingMs(deadline)) <= 0)
            return;
        const ssize_t sent = send(fd, reinterpret_cast<const char*>(&frame) + done, sizeof frame - done, MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR && errno != EAGAIN)
            return;
        if (sent > 0)
            done += static_cast<size_t>(sent);
    }
}

bool ReadRequest(int fd, RequestHeader* header, std::vector<char>* payload) {
    const auto deadline = DeadlineAfter(RequestReadMs);
    if (!ReadExact(fd, header, sizeof *header, deadline))
        return false;
    if (header->magic != FrameMagic || header->cbData > MaxPayload || header->hasData > 1)
        return false;
    payload->resize(header->hasData ? header->cbData : 0);
    return payload->empty() || ReadExact(fd, payload->data(), payload->size(), deadline);
}

intptr_t CallProcedure(uint64_t windowId, const RequestHeader& header, const std::vector<char>& payload) {
    const auto window = Windows().find(windowId);
    if (window == Windows().end())
        return 0;
    // A copy: the procedure may destroy its own window.
    const MessageWindow::Procedure procedure = window->second.procedure;
    if (header.message != WM_COPYDATA)
        return procedure(header.message, header.wParam, nullptr);
    const CopyData data{header.dwData, header.cbData, header.hasData ? payload.data() : nullptr};
    return procedure(header.message, header.wParam, &data);
}

// The sender closed its end after its request (its wait ran out): running the request now would deliver it a
// second time when the sender tries again.
bool SenderGaveUp(int fd) {
    char byte = 0;
    return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Takes one waiting connection of the window, if any, and answers its request.
bool ServeOne(uint64_t windowId) {
    const auto window = Windows().find(windowId);
    if (window == Windows().end())
        return false;
    const int fd = accept4(window->second.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return false;
    RequestHeader header{};
    std::vector<char> payload;
    if (IsSameUser(fd) && ReadRequest(fd, &header, &payload) && !SenderGaveUp(fd)) {
        ServedRequest request{fd, false};
        ServedRequests().push_back(&request);
        const intptr_t result = CallProcedure(windowId, header, payload);
        ServedRequests().pop_back();
        if (!request.replied)
            SendReply(fd, result);
    }
    close(fd);
    return true;
}

struct WatchList {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
};

WatchList WatchOwnWindows() {
    WatchList list;
    for (const auto& [id, entry] : Windows()) {
        list.fds.push_back(pollfd{entry.listenFd, POLLIN, 0});
        list.ids.push_back(id);
    }
    return list;
}

// Serves every own window that `fds` (from `first` on) reports ready; true when one was served.
bool ServeReady(const WatchList& list, size_t first, const std::vector<pollfd>& fds) {
    bool served = false;
    for (size_t i = 0; i < list.ids.size(); ++i)
        if (fds[first + i].revents & POLLIN)
            served = ServeOne(list.ids[i]) || served;
    return served;
}

std::vector<char> BuildRequest(uint32_t message, uint64_t wParam, const CopyData* data) {
    const bool hasData = data != nullptr && data->lpData != nullptr;
    const RequestHeader header{FrameMagic,       message, wParam, data ? data->dwData : 0, data ? data->cbData : 0,
                               hasData ? 1u : 0u};
    // Sized once and copied into: growing the frame by an insert trips a false bounds warning of the compiler.
    std::vector<char> frame(sizeof header + (hasData ? data->cbData : 0));
    std::memcpy(frame.data(), &header, sizeof header);
    if (hasData && data->cbData > 0)
        std::memcpy(frame.data() + sizeof header, data->lpData, data->cbData);
    return frame;
}

// One exchange on a connected socket: write the request, read the reply, serve own windows meanwhile.
class Exchange {
public:
    Exchange(int fd, std::vector<char> request) : m_fd(fd), m_request(std::move(request)) {}

    bool Run(uint32_t deadline, intptr_t* result) {
        while (!m_failed && m_got < sizeof m_reply) {
            const int wait = RemainingMs(deadline);
            if (wait == 0)
                return false;
            Step(wait);
        }
        return Answer(result);
    }

    bool Done() const { return m_failed || m_got >= sizeof m_reply; }

    // The answer once done; false when the exchange failed or the answer is garbled.
    bool Answer(intptr_t* result) const {
        if (m_failed || m_reply.magic != FrameMagic)
            return false;
        *result = static_cast<intptr_t>(m_reply.result);
        return true;
    }

    void Step(int waitMs) {
        const WatchList own = WatchOwnWindows();
        std::vector<pollfd> fds{pollfd{m_fd, static_cast<short>(POLLIN | (Unsent() ? POLLOUT : 0)), 0}};
        fds.insert(fds.end(), own.fds.begin(), own.fds.end());
        if (poll(fds.data(), fds.size(), waitMs) <= 0)
            return;
        if (fds[0].revents & POLLOUT)
            WriteMore();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
            ReadMore();
        ServeReady(own, 1, fds);
    }

private:
    bool Unsent() const { return m_sent < m_request.size(); }

    void WriteMore() {
        const ssize_t sent = send(m_fd, m_request.data() + m_sent, m_request.size() - m_sent, MSG_NOSIGNAL);
        if (sent > 0)
            m_sent += static_cast<size_t>(sent);
        else if (errno != EINTR && errno != EAGAIN)
            m_failed = true;
    }

    void ReadMore() {
        const ssize_t got = recv(m_fd, reinterpret_cast<char*>(&m_reply) + m_got, sizeof m_reply - m_got, 0);
        if (got > 0)
            m_got += static_cast<size_t>(got);
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            m_failed = true;
    }

    int m_fd;
    std::vector<char> m_request;
    size_t m_sent = 0;
    ReplyFrame m_reply{};
    size_t m_got = 0;
    bool m_failed = false;
};

}  // namespace

MessageWindow::~MessageWindow() { Destroy(); }

bool MessageWindow::Create(const std::string& className, Procedure procedure) {
    Destroy();
    static uint64_t serial = 0;
    if (!IsValidClassName(className) || !EnsureFolder())
        return false;
    const uint64_t id = ++serial;
    const std::string instance = std::to_string(getpid()) + "." + std::to_string(id);
    const std::string path = Folder() + "/" + className + ClassSeparator + instance;
    // Bound under a name no class can have and renamed once it listens: a window that can be found
    // always answers, so a finder never takes it for one left behind.
    const std::string unready = Folder() + "/.unready-" + instance;
    sockaddr_un address;
    if (path.size() >= sizeof address.sun_path || !MakeAddress(unready, &address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Files of these names can only be left over by an earlier process that had our process id.
    unlink(unready.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
        rename(unready.c_str(), path.c_str()) != 0) {
        unlink(unready.c_str());
        close(fd);
        return false;
    }
    Windows()[id] = WindowEntry{fd, std::move(procedure)};
    m_id = id;
    m_path = path;
    return true;
}

void MessageWindow::Destroy() {
    const auto window = Windows().find(m_id);
    if (window != Windows().end()) {
        close(window->second.listenFd);
        unlink(m_path.c_str());
        Windows().erase(window);
    }
    m_id = 0;
    m_path.clear();
}

MessageWindow::Handle MessageWindow::Find(const std::string& className, const Handle& after) {
    if (!IsValidClassName(className) || !EnsureFolder())
        return {};
    DIR* folder = opendir(Folder().c_str());
    if (folder == nullptr)
        return {};
    const std::string prefix = className + ClassSeparator;
    std::vector<std::string> paths;
    while (const dirent* entry = readdir(folder))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            paths.push_back(Folder() + "/" + entry->d_name);
    closedir(folder);
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths)
        if ((after.IsNull() || path > after.endpoint) && Probe(path))
            return Handle{path};
    return {};
}

bool MessageWindow::IsWindow(const Handle& window) { return !window.IsNull() && Probe(window.endpoint); }

bool MessageWindow::SendTimeout(const Handle& target, uint32_t message, uint64_t wParam, const CopyData* data,
                                uint32_t timeoutMs, intptr_t* result) {
    if (data != nullptr && data->cbData > MaxPayload)
        return false;
    const auto deadline = DeadlineAfter(timeoutMs);
    int error = 0;
    int fd = Connect(target.endpoint, &error);
    // A window whose owner is busy for a while (a slow frame) has its queue of callers full; the send
    // waits for room within its time, as it would wait for the answer.
    while (fd < 0 && error == EAGAIN && RemainingMs(deadline) > 0) {
        poll(nullptr, 0, 1);
        fd = Connect(target.endpoint, &error);
    }
    if (fd < 0)
        return false;
    bool answered = false;
    if (IsSameUser(fd)) {
        Exchange exchange(fd, BuildRequest(message, wParam, data));
        answered = exchange.Run(deadline, result);
    }
    close(fd);
    return answered;
}

bool MessageWindow::Reply(intptr_t result) {
    if (ServedRequests().empty() || ServedRequests().back()->replied)
        return false;
    ServedRequests().back()->replied = true;
    SendReply(ServedRequests().back()->fd, result);
    return true;
}

bool MessageWindow::PumpAll(uint32_t waitMs) {
    bool served = false;
    int wait = static_cast<int>(waitMs);
    for (;;) {
        const WatchList own = WatchOwnWindows();
        std::vector<pollfd> fds = own.fds;
        const int ready = poll(fds.data(), fds.size(), wait);
        if (ready <= 0 || !ServeReady(own, 0, fds))
            break;
        served = true;
        wait = 0;
    }
    if (!served)
        sys::Process::NotifyInputIdle();
    return served;
}

intptr_t MessageWindow::DefaultProcedure(uint32_t, uint64_t, const CopyData*) { return 0; }

struct MessageWindow::PendingSend::Exchange {
    int fd;
    win::Exchange exchange;
    ~Exchange() { close(fd); }
};

MessageWindow::PendingSend::PendingSend() = default;

MessageWindow::PendingSend::~PendingSend() = default;

bool MessageWindow::PendingSend::Start(const Handle& target, uint32_t message, uint64_t wParam, const CopyData* data) {
    m_exchange.reset();
    if (data != nullptr && data->cbData > MaxPayload)
        return false;
    int error = 0;
    const int fd = Connect(target.endpoint, &error);
    if (fd < 0)
        return false;
    if (!IsSameUser(fd)) {
        close(fd);
        return false;
    }
    m_exchange.reset(new Exchange{fd, win::Exchange(fd, BuildRequest(message, wParam, data))});
    return true;
}

MessageWindow::PendingSend::State MessageWindow::PendingSend::Poll(uint32_t waitMs, intptr_t* result) {
    if (!m_exchange)
        return State::Idle;
    const auto deadline = DeadlineAfter(waitMs);
    do
        m_exchange->exchange.Step(RemainingMs(deadline));
    while (!m_exchange->exchange.Done() && RemainingMs(deadline) > 0);
    if (!m_exchange->exchange.Done())
        return State::Waiting;
    const bool answered = m_exchange->exchange.Answer(result);
    m_exchange.reset();
    return answered ? State::Answered : State::Failed;
}

void MessageWindow::PendingSend::Cancel() { m_exchange.reset(); }

bool MessageWindow::PendingSend::IsWaiting() const { return m_exchange != nullptr; }

}  // namespace win
