/*
 * Installs one handler for fatal signals that writes the signal number to standard error and ends
 * the process at once.
 */
#include "game3d/module/FatalSignal.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace {

constexpr int kCrashExitCode = -2;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Only async-signal-safe calls from here on.
void Write(const char* text) {
    const ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;
}

void OnFatalSignal(int signal) {
    Write("Kestrine: fatal signal ");
    // Builds up to two digits; a signal of 7 gives "07\n", and writing from the second character
    // prints "7".
    char number[4] = {char('0' + signal / 10 % 10), char('0' + signal % 10), '\n', 0};
    Write(signal >= 10 ? number : number + 1);
    // _exit skips exit handlers and static destructors.
    _exit(kCrashExitCode);
}

}  // namespace

namespace FatalSignal {

void Install() {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

}  // namespace FatalSignal
