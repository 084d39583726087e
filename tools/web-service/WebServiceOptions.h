// Command line of the stand-in web service.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct WebServiceOptions {
    struct Server {
        std::string address;
        std::string name;
    };

    int port = 0;  // 0: any free port (printed at start)
    int httpPort = -1;  // plain HTTP beside the secure port; -1: none
    std::string certFile;  // with keyFile: the main port speaks HTTPS
    std::string keyFile;
    std::string updatesDir;  // served below /Downloads/Versions/
    int updateRateKb = 0;  // update files trickle out at this many KB per second; 0: at once
    std::string siteDir = PV_SITE_DIR;  // the site's pages: DailyNews/, CreateMemberWizard.html, MemberPages/
    std::vector<Server> servers;
    int replyDelayMs = 0;  // entry-page replies wait this long
    bool omitViewState = false;

    // Reads the flags; on a bad one returns nothing and sets error.
    static std::optional<WebServiceOptions> Parse(int argc, char** argv, std::string& error);
};
