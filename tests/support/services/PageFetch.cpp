/*
 * Sends one request for the address, keeps the status, reads the whole body in 4096-byte chunks
 * and cuts out the text between the first title tags; a failed send returns status 0 and no title.
 */
#include "tests/support/services/PageFetch.h"

#include "platform/inet/HttpRequest.h"

FetchedPage FetchPage(const std::string& url) {
    inet::HttpRequest request;
    inet::RequestSetup setup;
    setup.url = url;
    FetchedPage page;
    if (!request.Send(setup))
        return page;
    page.Status = request.StatusCode();
    std::string body;
    char buffer[4096];
    for (std::size_t read = 0; (read = request.Read(buffer, sizeof buffer)) > 0;)
        body.append(buffer, read);
    const std::size_t open = body.find("<title>");
    const std::size_t close = body.find("</title>");
    if (open != std::string::npos && close != std::string::npos && close > open)
        page.Title = body.substr(open + 7, close - open - 7);
    return page;
}
