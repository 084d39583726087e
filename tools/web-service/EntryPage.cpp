/*
 * Builds the entry page's replies. ResponseXml answers each "onlineserverslist" command of the
 * posted document with the configured servers. Reply wraps that XML in an HTML form page with an
 * optional view-state field, and DescribeCommands renders the document's commands as log lines. A
 * reply counter, raised once per reply, makes each view-state value differ.
 */
#include "EntryPage.h"

#include <pugixml.hpp>

#include <sstream>

EntryPage::EntryPage(std::vector<WebServiceOptions::Server> servers, bool omitViewState)
    : m_servers(std::move(servers)), m_omitViewState(omitViewState) {}

std::string EntryPage::ResponseXml(const std::string& requestXml) const {
    pugi::xml_document reply;
    pugi::xml_node response = reply.append_child("response");
    pugi::xml_document request;
    // When the document does not parse, the "response" element stays empty; commands of any other
    // name are skipped.
    if (request.load_buffer(requestXml.data(), requestXml.size())) {
        for (pugi::xml_node command : request.child("request").children()) {
            if (std::string(command.name()) != "onlineserverslist")
                continue;
            // Each such command gets its own list, so two commands in one request give two lists,
            // each holding every server.
            pugi::xml_node list = response.append_child("onlineserverslist");
            for (const WebServiceOptions::Server& server : m_servers) {
                pugi::xml_node item = list.append_child("server");
                item.append_attribute("Address") = server.address.c_str();
                // Apart from address and name, every entry carries the same values: no
                // credentials, no players, room for 100, and no password required.
                item.append_attribute("UserName") = "";
                item.append_attribute("Password") = "";
                item.append_attribute("ServerName") = server.name.c_str();
                item.append_attribute("Description") = "Stand-in master server";
                item.append_attribute("PlayersCount") = 0;
                item.append_attribute("MaxPlayers") = 100;
                item.append_attribute("ReqPassword") = "false";
            }
        }
    }
    std::ostringstream text;
    // No declaration, so the XML can sit inside the HTML body; no empty-element tags, so an empty
    // response is written with separate opening and closing tags.
    reply.save(text, "\t", pugi::format_default | pugi::format_no_declaration | pugi::format_no_empty_element_tags);
    return text.str();
}

std::string EntryPage::DescribeCommands(const std::string& requestXml) {
    pugi::xml_document request;
    if (!request.load_buffer(requestXml.data(), requestXml.size()))
        return "command document does not parse";
    std::string lines;
    for (pugi::xml_node command : request.child("request").children()) {
        // Lines are joined by newlines with none after the last; for example <request><login
        // a="1"/></request> gives the single line: command login a="1".
        lines += std::string(lines.empty() ? "" : "\n") + "command " + command.name();
        for (pugi::xml_attribute attribute : command.attributes())
            lines += std::string(" ") + attribute.name() + "=\"" + attribute.value() + "\"";
    }
    return lines;
}

std::string EntryPage::Reply(const std::string& requestXml) {
    std::string page =
        "<html><head><title>Clients entry point</title></head><body>\n"
        "<form method=\"post\" action=\"ClientsEntryPointS.aspx\">\n";
    if (!m_omitViewState)
        page += "<input type=\"hidden\" name=\"__VIEWSTATE\" value=\"pv" + std::to_string(++m_replies) + "\" />\n";
    page += "</form>\n" + ResponseXml(requestXml) + "</body></html>\n";
    return page;
}
