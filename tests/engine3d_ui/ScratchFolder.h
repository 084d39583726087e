// The interface tests' working folder: "BuilderData/" with an empty template pack, entered for the
// test's duration and removed afterwards.
#pragma once

#include "platform/resmod/ResourceUpdate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ScratchFolder {
public:
    ScratchFolder() {
        // The counter, together with the process id, gives every fixture its own folder, even
        // across repeated fixtures in one process and test processes running at once.
        static int count = 0;
        previous_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() / ("engine3d_ui_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::create_directories(folder_ / "BuilderData");
        std::filesystem::current_path(folder_);
        // The working directory is already the scratch folder here, so the relative path creates
        // the empty pack inside that folder's BuilderData.
        EXPECT_TRUE(resmod::CreateEmptyModule("BuilderData/resources.dat"));
    }
    ~ScratchFolder() {
        // Changes back to the earlier directory before removal, so the folder is not the current
        // directory while it is deleted.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // Writes the bytes unchanged, in binary mode and relative to the current directory; the
    // temporary stream flushes and closes at the end of the statement.
    static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
