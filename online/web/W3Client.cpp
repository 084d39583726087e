// W3Client over the inet layer. Each failed step throws its short text; Connect, Request and Read
// catch it, drop the handles it concerns and report false or 0.
#include "online/web/W3Client.h"

#include <stdexcept>

namespace {

int DefaultPort(int scheme) {
    switch (scheme) {
        case W3Client::SchemeFtp:
            return 21;
        case W3Client::SchemeHttps:
            return 443;
        default:
            return 80;
    }
}

int ParsePort(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535 ? port : -1;
}

int SchemeNumber(const std::string& scheme) {
    if (scheme == "https")
        return W3Client::SchemeHttps;
    if (scheme == "ftp")
        return W3Client::SchemeFtp;
    return W3Client::SchemeHttp;
}

}  // namespace

W3Client::W3Client() = default;

W3Client::~W3Client() { ClearFormFields(); }

UrlParts W3Client::SplitUrl(const std::string& url) {
    UrlParts parts;
    std::size_t start = 0;
    const std::size_t colon = url.find(':');
    if (colon != std::string::npos && colon + 1 < url.size() && url[colon + 1] == '/') {
        parts.scheme = url.substr(0, colon);
        start = url.compare(colon, 3, "://") == 0 ? colon + 3 : colon + 2;
    } else {
        parts.scheme = "http";
    }
    const std::size_t slash = url.find('/', start);
    const std::size_t authorityEnd = slash == std::string::npos ? url.size() : slash;
    const std::size_t at = url.find('@', start);
    if (at != std::string::npos && at < authorityEnd) {
        const std::size_t separator = url.find(':', start);
        if (separator != std::string::npos && separator < at) {
            parts.user = url.substr(start, separator - start);
            parts.password = url.substr(separator + 1, at - separator - 1);
        }
        start = at + 1;
    }
    std::string host = url.substr(start, authorityEnd - start);
    const std::size_t portColon = host.find(':');
    if (portColon != std::string::npos) {
        parts.port = ParsePort(host.substr(portColon + 1));
        host.resize(portColon);
    } else {
        parts.port = DefaultPort(SchemeNumber(parts.scheme));
    }
    parts.host = host;
    parts.path = slash == std::string::npos ? "/" : url.substr(slash);
    return parts;
}

bool W3Client::ConnectUrl(const std::string& url, const char* user, const char* password, const std::string& agent) {
    const UrlParts parts = SplitUrl(url);
    if (parts.port < 0)
        return false;
    m_path = parts.path;
    return Connect(parts.host, parts.port, user ? user : parts.user, password ? password : parts.password,
                   SchemeNumber(parts.scheme), agent);
}

bool W3Client::Connect(const std::string& host, int port, const std::string& user, const std::string& password,
                       int scheme, const std::string& agent) {
    try {
        m_internetOpen = true;
        m_agent = agent;
        if (host.empty() || port < 0 || port > 65535 || scheme < SchemeFtp || scheme > SchemeHttps)
            throw std::runtime_error("connect failed...");
        m_host = host;
        m_port = port == 0 ? DefaultPort(scheme) : port;
        m_scheme = scheme;
        m_user = user;
        m_password = password;
        m_connected = true;
        ClearFormFields();
        return true;
    } catch (const std::runtime_error&) {
        m_internetOpen = false;
        m_connected = false;
        return false;
    }
}

bool W3Client::Request(const std::string& path, int method, const char* referrer) {
    try {
        switch (method) {
            case MethodGet:
                Get(path, referrer);
                break;
            case MethodPostForm:
                PostForm(path, referrer);
                break;
            case MethodPostMultipart:
                PostMultipart(path, referrer);
                break;
            default:
                m_request.reset();
                return false;
        }
        m_path = path;
        return true;
    } catch (const std::runtime_error&) {
        m_request.reset();
        return false;
    }
}

inet::RequestSetup W3Client::OpenRequest(const std::string& method, const std::string& path,
                                         const char* referrer) const {
    if (!m_internetOpen || !m_connected)
        throw std::runtime_error("handle not opened...");
    if (m_scheme == SchemeFtp)
        throw std::runtime_error("request failed...");
    inet::RequestSetup setup;
    setup.url = std::string(m_scheme == SchemeHttps ? "https://" : "http://") + m_host + ":" + std::to_string(m_port) +
                (path.empty() || path[0] != '/' ? "/" : "") + path;
    setup.method = method;
    setup.agent = m_agent;
    setup.user = m_user;
    setup.password = m_password;
    setup.stop = m_stop;
    setup.headers.push_back("Accept: */*");
    if (referrer)
        setup.headers.push_back(std::string("Referer: ") + referrer);
    return setup;
}

void W3Client::SendWithTries(const inet::RequestSetup& setup) {
    for (int attempt = 0; attempt < m_tries && !StopRequested(); ++attempt) {
        m_request = std::make_unique<inet::HttpRequest>();
        if (m_request->Send(setup))
            return;
        // Certificate checks stay on between tries: a refused certificate simply fails again.
    }
    throw std::runtime_error("request failed...");
}

void W3Client::Get(const std::string& path, const char* referrer) { SendWithTries(OpenRequest("GET", path, referrer)); }

void W3Client::PostForm(const std::string& path, const char* referrer) {
    inet::RequestSetup setup = OpenRequest("POST", path, referrer);
    setup.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    setup.body = FormBody();
    SendWithTries(setup);
}

void W3Client::PostMultipart(const std::string& path, const char* referrer) {
    inet::RequestSetup setup = OpenRequest("POST", path, referrer);
    setup.body = MultipartBody();
    setup.headers.push_back(std::string("Content-Type: multipart/form-data; boundary=") + kBoundary);
    setup.headers.push_back("Content-Length: " + std::to_string(setup.body.size()));
    SendWithTries(setup);
}

std::size_t W3Client::Read(char* buffer, std::size_t size) {
    try {
        if (!m_request)
            throw std::runtime_error("connection failed...");
        const std::size_t count = m_request->Read(buffer, size);
        if (count == 0 && m_request->Failed())
            throw std::runtime_error("response failed...");
        return count;
    } catch (const std::runtime_error&) {
        m_request.reset();
        return 0;
    }
}

void W3Client::Close() {
    m_request.reset();
    m_connected = false;
    m_internetOpen = false;
}

void W3Client::AddFormField(const std::string& name, const std::string& value) {
    m_formFields.push_back({name, value, "", FormField::Plain});
}

void W3Client::AddFormFile(const std::string& name, const std::string& fileName, const std::string& content) {
    m_formFields.push_back({name, fileName, content, FormField::File});
}

std::string W3Client::FormBody() const {
    std::string body;
    const char* separator = "";
    for (const FormField& field : m_formFields) {
        body += separator + field.name + "=" + field.value;
        separator = "&";
    }
    return body;
}

std::string W3Client::MultipartBody() const {
    std::string body;
    for (const FormField& field : m_formFields) {
        body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + field.name + "\"";
        if (field.kind == FormField::File)
            body += "; filename=\"" + field.value + "\"\r\n\r\n" + field.content + "\r\n";
        else
            body += "\r\n\r\n" + field.value + "\r\n";
    }
    body += std::string("--") + kBoundary + "--\r\n";
    return body;
}
