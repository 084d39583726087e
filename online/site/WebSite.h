// Addresses of the service's web site. Each is a setting of the installation, taken from the
// environment, with a default that points at the local stand-in service.
#pragma once

#include <string>

class WebSite {
public:
    // PV_WEB_HOST, default "127.0.0.1": the host named to the player in failure texts.
    static std::string Host();
    // PV_WEB_SITE_URL, default "https://" + host + ":28443": scheme and host of the web API.
    static std::string SiteUrl();
    // PV_WEB_UPDATE_URL, default site URL + "/Downloads/Versions/UpdateScript.xml".
    static std::string UpdateScriptUrl();
    // PV_WEB_NEWS_URL, default "http://" + host + ":28080/DailyNews/latest.aspx".
    static std::string NewsUrl();
    // PV_WEB_REGISTER_URL, default "http://" + host + ":28080/CreateMemberWizard.aspx".
    static std::string RegistrationUrl();
    // PV_WEB_CASHIER_URL, default site URL + "/MemberPages/CashierPage.aspx".
    static std::string CashierUrl();

    static constexpr const char* kEntryPage = "/ClientsEntryPointS.aspx";
};
