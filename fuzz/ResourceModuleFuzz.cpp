// Resource modules ("resources.dat", "sounds.dat"): the PE32 image and its resource directory.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/resmod/ImageFormat.h"
#include "platform/resmod/ResourceModule.h"

// The input is copied into a vector for FromBytes. A null module means the image was rejected.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    const auto module = resmod::ResourceModule::FromBytes(image);
    if (!module)
        return 0;
    // Every listed entry must be found again by its type and id.
    for (const auto& entry : module->Entries())
        FUZZ_CHECK(module->Find(entry.first.type, entry.first.id) != nullptr);
    // What was read builds an image that reads back the same.
    const auto again = resmod::ResourceModule::FromBytes(resmod::BuildImage(module->Entries()));
    // The rebuilt image must give back an equal entry table.
    FUZZ_CHECK(again && again->Entries() == module->Entries());
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    // The seeds are an empty table, and one with the same id in two languages plus an empty entry
    // of another type with language 0.
    seeds.emplace_back("empty", resmod::BuildImage({}));
    resmod::ResourceTable table;
    const std::string effect = "technique t { pass p { ZEnable = true; } }";
    table[{resmod::kRtRcData, 100, resmod::kLangEnUs}] = std::vector<uint8_t>(effect.begin(), effect.end());
    table[{resmod::kRtRcData, 101, resmod::kLangEnUs}] = std::vector<uint8_t>(300, 0x5A);
    table[{resmod::kRtRcData, 101, 1031}] = {1, 2, 3};
    table[{resmod::kRtRcData + 1, 7, 0}] = {};
    seeds.emplace_back("four_entries", resmod::BuildImage(table));
}
