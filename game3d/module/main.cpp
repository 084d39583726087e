// Entry point of the 3D module "Kestrine.bin": the random seeding before the entry point, then one run
// of the module; its result is the exit code.
#include "game3d/module/ModuleStartup.h"

namespace {

// Seeded before main, so that the small random offsets of re-spotted balls differ from run to run.
[[maybe_unused]] const bool g_seeded = (ModuleStartup::SeedRandom(), true);

}  // namespace

int main() {
    static ModuleStartup module;
    return module.Run();
}
