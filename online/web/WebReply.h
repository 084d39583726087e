// Reading the web API's reply pages: the view state, the "response" part and the results in it.
#pragma once

#include "online/web/WebResult.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class WebReply {
public:
    // The quoted value after the first "__VIEWSTATE" and the "value=" after it; false when the page has none.
    static bool FindViewState(const std::string& page, std::string& viewState);
    // Letters, digits and !'()*-._ stay, a blank becomes "+", every other byte "%xx".
    static std::string FormEncode(const std::string& text);
    // From the first "<response>" to the end of the last "</response>"; false when either is missing.
    static bool CutResponse(const std::string& page, std::string& xml);
    // One result per known child of the "response" element, in order; children whose
    // identifiers do not parse are dropped.
    static std::vector<std::unique_ptr<WebResult>> ReadResults(const pugi::xml_node& response);
};
