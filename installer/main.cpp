// Zevevavudu.bin: finishes a downloaded update of the installation and starts the lobby client again.
#include "installer/UpdateInstaller.h"

int main(int argc, char** argv) {
    UpdateInstaller installer;
    return installer.Run(std::vector<std::string>(argv, argv + argc));
}
