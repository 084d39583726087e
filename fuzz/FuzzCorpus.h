// The inputs a fuzz target starts from: its seeds and its regression inputs, kept as hex text ("#"
// starts a note; a line "N* digits" repeats its bytes N times), and their raw copies for a campaign.
#pragma once

#include "fuzz/FuzzTarget.h"

#include <filesystem>

bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes);
// Appends the folder's *.hex inputs, decoded, in name order (a stable order for reports); none when
// the folder does not exist; false when one does not decode.
bool ReadRegressions(const std::filesystem::path& folder, FuzzSeeds& inputs);
bool WriteCorpus(const std::filesystem::path& folder, const FuzzSeeds& inputs);
