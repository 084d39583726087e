// The lobby client's controller: the application object of the lobby client (the program builds the
// one object in its main.cpp). It registers the GUI resources at start-up and reads the command line.
#pragma once

#include "lobby/app/Application.h"

#include <string>

namespace lobby {

class Druvel : public Application {
public:
    bool Init() override;
    void Idle() override;
    void OnArgument(const std::string& token) override;

    bool RegisterResources();
    const std::string& GetHelpText() const { return m_helpText; }

private:
    std::string m_helpText;
};

}  // namespace lobby
