#include "online/web/IWORKERTHREAD.h"

#include <cstdio>
#include <exception>
#include <system_error>

IWORKERTHREAD::~IWORKERTHREAD() { JoinThread(); }

bool IWORKERTHREAD::StartThread() {
    JoinThread();
    m_state = Running;
    try {
        m_thread = std::thread(&IWORKERTHREAD::ThreadMain, this);
    } catch (const std::system_error&) {
        m_state = Stopped;
        return false;
    }
    return true;
}

void IWORKERTHREAD::JoinThread() {
    if (m_thread.joinable())
        m_thread.join();
}

void IWORKERTHREAD::ThreadMain() {
    try {
        Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "worker thread ended by an exception: %s\n", error.what());
    }
    m_state = Stopped;
}
