#include "platform/sys/Browser.h"

#include "platform/sys/MessageBox.h"

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace sys {

namespace {

std::mutex g_openedLock;
std::vector<std::string> g_opened;

}  // namespace

bool OpenInBrowser(const std::string& url) {
    if (url.empty())
        return false;
    if (IsTestMode()) {
        std::lock_guard<std::mutex> lock(g_openedLock);
        g_opened.push_back(url);
        return true;
    }
    // A shell starts the opener in the background and ends at once: the opener then belongs to no
    // one here, and the address reaches it as an argument, never as shell text.
    std::string shell = "/bin/sh";
    std::string option = "-c";
    std::string script = "command -v xdg-open >/dev/null || exit 1; xdg-open \"$1\" >/dev/null 2>&1 &";
    std::string name = "sh";
    std::string address = url;
    char* argv[] = {shell.data(), option.data(), script.data(), name.data(), address.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> TakeOpenedPages() {
    std::lock_guard<std::mutex> lock(g_openedLock);
    std::vector<std::string> pages;
    pages.swap(g_opened);
    return pages;
}

}  // namespace sys
