/*
 * Each address comes from its environment variable and otherwise from a default. The defaults are
 * built on Host(), so setting PV_WEB_HOST alone moves every default, and setting PV_WEB_SITE_URL
 * also moves the update and cashier defaults.
 */
#include "online/site/WebSite.h"

#include <cstdlib>

namespace {

std::string Setting(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    // A variable that is unset and one set to an empty value both give the fallback.
    return value && *value ? value : fallback;
}

}  // namespace

std::string WebSite::Host()
{
    return Setting("PV_WEB_HOST", "127.0.0.1");
}

std::string WebSite::SiteUrl()
{
    return Setting("PV_WEB_SITE_URL", "https://" + Host() + ":28443");
}

std::string WebSite::UpdateScriptUrl()
{
    return Setting("PV_WEB_UPDATE_URL", SiteUrl() + "/Downloads/Versions/UpdateScript.xml");
}

std::string WebSite::NewsUrl()
{
    return Setting("PV_WEB_NEWS_URL", "http://" + Host() + ":28080/DailyNews/latest.aspx");
}

std::string WebSite::RegistrationUrl()
{
    return Setting("PV_WEB_REGISTER_URL", "http://" + Host() + ":28080/CreateMemberWizard.aspx");
}

std::string WebSite::CashierUrl()
{
    return Setting("PV_WEB_CASHIER_URL", SiteUrl() + "/MemberPages/CashierPage.aspx");
}
