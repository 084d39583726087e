#include "common/Singleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Reentrant : public Singleton<Reentrant> {
public:
    Reentrant* seenFromConstructor = nullptr;
    int value = 7;

protected:
    // Reaching the own accessor during construction must yield this very object.
    Reentrant() { seenFromConstructor = &Singleton<Reentrant>::Instance(); }
};

std::string g_destroyed;

class Inner : public Singleton<Inner> {
public:
    ~Inner() override { g_destroyed += "inner;"; }

protected:
    Inner() = default;
};

class Outer : public Singleton<Outer> {
public:
    ~Outer() override { g_destroyed += "outer;"; }

protected:
    // Built inside Outer's constructor, so Inner completes first and must be destroyed last.
    Outer() { Singleton<Inner>::Instance(); }
};

}  // namespace

TEST(Singleton, ConstructorReentryGetsTheObjectUnderConstruction) {
    Reentrant& r = Singleton<Reentrant>::Instance();
    EXPECT_EQ(r.seenFromConstructor, &r);
    EXPECT_EQ(&Singleton<Reentrant>::Instance(), &r);
    EXPECT_EQ(r.value, 7);
}

TEST(Singleton, DestroyedInReverseOrderOfCompletedConstruction) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // Registered before both singletons, so this handler runs after both are destroyed.
        static int fd = fds[1];
        std::atexit([] {
            const std::string order = g_destroyed;
            (void)!write(fd, order.data(), order.size());
        });
        Singleton<Outer>::Instance();
        std::exit(0);
    }
    close(fds[1]);
    waitpid(child, nullptr, 0);
    char buf[64] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "outer;inner;");
}
