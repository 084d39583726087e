// The web API's entry page: reads the posted request document and writes the reply page
// with its view state and "response" element.
#pragma once

#include "WebServiceOptions.h"

#include <atomic>
#include <string>
#include <vector>

class EntryPage {
public:
    EntryPage(std::vector<WebServiceOptions::Server> servers, bool omitViewState);

    // The reply page to one posted request document; a document that does not parse gets an empty response.
    std::string Reply(const std::string& requestXml);
    // One line per posted command: "command <name>" and its attributes as name="value", in order.
    static std::string DescribeCommands(const std::string& requestXml);

private:
    std::string ResponseXml(const std::string& requestXml) const;

    std::vector<WebServiceOptions::Server> m_servers;
    bool m_omitViewState;
    std::atomic<unsigned> m_replies{0};
};
