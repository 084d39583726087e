// Opens a web page in the system's browser. In test mode (PV_TEST_MODE set) no browser starts: the
// address is recorded, so that a test can see which page a player would have been shown.
#pragma once

#include <string>
#include <vector>

namespace sys {

// Hands the address to xdg-open without waiting for it; false when it cannot be started.
bool OpenInBrowser(const std::string& url);

// Test mode only: the addresses opened so far by this process, oldest first.
std::vector<std::string> TakeOpenedPages();

}  // namespace sys
