// The online updater as the lobby's controller sees it; GetOnlineUpdater gives the one object.
#pragma once

#include "online/update/UpdateStatus.h"

#include <string>

class COnlineUpdater {
public:
    virtual ~COnlineUpdater() = default;
    // Fetches the update script and works out what is to be downloaded and installed.
    virtual bool CheckForUpdate(const std::string& scriptUrl) = 0;
    virtual bool StartDownload() = 0;
    virtual void Stop() = 0;
    virtual UpdateStatus GetStatus() = 0;
};

COnlineUpdater& GetOnlineUpdater();
