// Starts the installed "Druvel.exe" for a test in a working folder of its own, with a test script,
// and waits for its end.
#pragma once

#include "tests/support/process/ChildProcess.h"

#include <string>
#include <vector>

class DruvelProcess {
public:
    // The folder gets links to the installation's "Images" and "Fonts" and a copy of "GameHelp.txt"
    // unless bare is set.
    static std::string MakeWorkFolder(const std::string& tag, bool bare);

    // Where the next program started in `folder` reads its script.
    static std::string NextScriptPath(const std::string& folder);

    DruvelProcess(const std::string& folder, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& script);

    // The exit code, or -1000 when it had not ended after the wait (it is then killed).
    int Wait(int seconds);
    std::string Errors() const;
    // Waits for a line of the program's stderr that holds `text` and gives it ("" when none came).
    std::string WaitForLine(const std::string& text, int seconds) const;
    const std::string& ScriptPath() const { return m_scriptFile; }

private:
    std::string m_folder;
    ChildProcess m_process;
    std::string m_errorFile;
    std::string m_scriptFile;
};

// A picture's path in the test program's build folder.
std::string PicturePath(const std::string& name);
// The values a test script reported after "tag ", one per reporting line, in order.
std::vector<std::string> Reports(const std::string& errors, const std::string& tag);
