// A web page fetched as a browser asks for it, for tests that check what a player's browser would get.
#pragma once

#include <string>

struct FetchedPage {
    long Status = 0;  // 0 when no answer came (no service, or a certificate the request does not trust)
    std::string Title;  // the text of the page's title element
};

FetchedPage FetchPage(const std::string& url);
