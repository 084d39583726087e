// A fresh working folder for a test: "BuilderData/" with an empty template pack, entered for the
// test's duration, removed afterwards.
#pragma once

#include "platform/resmod/ResourceUpdate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class WorkingFolder {
public:
    WorkingFolder() {
        // The process id and the counter keep folders apart, both for several instances in one run
        // and for test processes running side by side.
        static int count = 0;
        m_previous = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() /
                   ("pv_working_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::create_directories(m_folder / "BuilderData" / "Meshes");
        // The folder is entered before the module is created, so the relative path lands inside
        // it.
        std::filesystem::current_path(m_folder);
        EXPECT_TRUE(resmod::CreateEmptyModule("BuilderData/resources.dat"));
    }
    ~WorkingFolder() {
        // The old folder is restored first, so later relative paths resolve against it.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    static void Write(const std::string& path, const std::string& bytes) {
        // The path is relative to the working folder while the object lives; an existing file is
        // truncated and overwritten.
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};
