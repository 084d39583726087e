/*
 * Turns the web service's command line into options. Every flag except --omit-viewstate takes the
 * next argument as its value; numbers must be whole and within a range; the first bad flag or
 * value stops parsing with a message in error.
 */
#include "WebServiceOptions.h"

#include <charconv>

namespace {

// from_chars must consume the whole text and the result must lie in [low, high]: "80" passes,
// while "80a", "", " 80" and "+80" fail.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

}  // namespace

std::optional<WebServiceOptions> WebServiceOptions::Parse(int argc, char** argv, std::string& error) {
    WebServiceOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--omit-viewstate") {
            options.omitViewState = true;
            continue;
        }
        // A value flag as the last argument has no value to read.
        if (i + 1 >= argc) {
            error = "missing value after " + flag;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        // Path flags take any text, including an empty one.
        bool ok = true;
        if (flag == "--port")
            ok = ParseInt(value, 0, 65535, options.port);
        else if (flag == "--http-port")
            ok = ParseInt(value, 0, 65535, options.httpPort);
        else if (flag == "--delay-ms")
            ok = ParseInt(value, 0, 600000, options.replyDelayMs);
        else if (flag == "--cert")
            options.certFile = value;
        else if (flag == "--key")
            options.keyFile = value;
        else if (flag == "--update-rate-kb")
            ok = ParseInt(value, 1, 1000000, options.updateRateKb);
        else if (flag == "--updates")
            options.updatesDir = value;
        else if (flag == "--site")
            options.siteDir = value;
        else if (flag == "--server") {
            // Split at the first '|': "addr|name" gives address "addr" and name "name"; with no
            // bar, both are the whole value. Each --server appends another entry.
            const std::size_t bar = value.find('|');
            options.servers.push_back({value.substr(0, bar), bar == std::string::npos ? value : value.substr(bar + 1)});
        } else
            ok = false;
        if (!ok) {
            error = "bad flag or value: " + flag + " " + value;
            return std::nullopt;
        }
    }
    // The certificate and key must be given together or not at all.
    if (options.certFile.empty() != options.keyFile.empty()) {
        error = "--cert and --key go together";
        return std::nullopt;
    }
    return options;
}
