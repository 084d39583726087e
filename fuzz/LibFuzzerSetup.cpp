// Under libFuzzer: with PV_FUZZ_CORPUS set, the target writes its seeds and the regression inputs of
// PV_FUZZ_REGRESSIONS (when set) into that folder as raw files and ends, so that a campaign can start
// from them (scripts/fuzz.sh).
#include "fuzz/FuzzCorpus.h"
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* corpus = std::getenv("PV_FUZZ_CORPUS");
    if (!corpus)
        return 0;
    FuzzSeeds inputs;
    WriteFuzzSeeds(inputs);
    const char* regressions = std::getenv("PV_FUZZ_REGRESSIONS");
    const bool written = (!regressions || ReadRegressions(regressions, inputs)) && WriteCorpus(corpus, inputs);
    std::exit(written ? 0 : 1);
}
