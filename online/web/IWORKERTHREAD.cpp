#include "online/web/IWORKERTHREAD.h"

#include <cstdio>
#include <exception>
#include <system_error>

IWORKERTHREAD::~IWORKERTHREAD()
{
    JoinThread();
}

bool IWORKERTHREAD::StartThread()
{
    JoinThread();
    state_ = Running;
    try {
        thread_ = std::thread(&IWORKERTHREAD::ThreadMain, this);
    } catch (const std::system_error&) {
        state_ = Stopped;
        return false;
    }
    return true;
}

void IWORKERTHREAD::JoinThread()
{
    if (thread_.joinable())
        thread_.join();
}

void IWORKERTHREAD::ThreadMain()
{
    try {
        Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "worker thread ended by an exception: %s\n", error.what());
    }
    state_ = Stopped;
}
