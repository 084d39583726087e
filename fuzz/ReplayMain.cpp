// Runs a fuzz target without libFuzzer: replays its seeds and the given regression inputs, or writes
// them as a campaign's starting corpus.
#include "fuzz/FuzzCorpus.h"
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <string>

namespace {

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [REGRESSION_FOLDER]           replay the seeds and the folder's *.hex inputs\n"
                 "       %s --corpus OUT [REGRESSION_FOLDER] write them as raw files into OUT\n"
                 "       %s --run FILE...                  run raw inputs (a campaign's findings)\n",
                 program, program, program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--run") {
        for (int i = 2; i < argc; ++i) {
            std::vector<uint8_t> bytes;
            if (!ReadFile(argv[i], bytes))
                return Usage(argv[0]);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        std::printf("ran %d inputs\n", argc - 2);
        return 0;
    }
    const bool corpus = mode == "--corpus";
    const int folderArg = corpus ? 3 : 1;
    if ((corpus && argc < 3) || argc > folderArg + 1)
        return Usage(argv[0]);
    FuzzSeeds inputs;
    WriteFuzzSeeds(inputs);
    const size_t seedCount = inputs.size();
    if (argc == folderArg + 1 && !ReadRegressions(argv[folderArg], inputs))
        return 1;
    if (corpus)
        return WriteCorpus(argv[2], inputs) ? 0 : 1;
    for (const auto& [name, bytes] : inputs) {
        // A copy of exactly the input's size, so that the sanitizers see a read past its end.
        std::vector<uint8_t> exact(bytes);
        LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
    }
    std::printf("replayed %zu seeds and %zu regression inputs\n", seedCount, inputs.size() - seedCount);
    return 0;
}
