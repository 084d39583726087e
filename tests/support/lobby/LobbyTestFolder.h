// The working folder of a lobby test run: a fresh folder under /tmp holding "Images" and "Fonts" as
// links into the installation, made the current folder for the run and removed after it.
#pragma once

#include <gtest/gtest.h>

#include <string>

class LobbyTestFolder : public ::testing::Environment {
public:
    // tag names the folder ("/tmp/<tag>-XXXXXX").
    explicit LobbyTestFolder(std::string tag) : m_tag(std::move(tag)) {}

    void SetUp() override;
    void TearDown() override;

    // The folder of the running test binary's run; empty before SetUp.
    static const std::string& Path();

private:
    std::string m_tag;
};
