// Writes a resource-only module image without resources: the template from which a pack
// ("resources.dat") or a sound library starts.
#include "platform/resmod/ResourceUpdate.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: packtemplate <output file>\n");
        return 2;
    }
    std::string error;
    if (resmod::CreateEmptyModule(argv[1], &error))
        return 0;
    std::fprintf(stderr, "packtemplate: %s\n", error.c_str());
    return 1;
}
