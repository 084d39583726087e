// Entry point of every test binary: the environment of a test run, set here so that a test binary
// behaves the same whether CTest, a developer or another test starts it. Programs that a test
// starts inherit it.
#include <gtest/gtest.h>

#include <cstdlib>

// LeakSanitizer reads its options when the process starts, before main() runs: the suppressions
// reach the test binary itself only through this hook (programs a test starts get LSAN_OPTIONS).
extern "C" const char* __lsan_default_options() {
    return "suppressions=" PV_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("PV_TEST_MODE", "1", 1);
    setenv("LSAN_OPTIONS", "suppressions=" PV_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
