// The lobby client's HTTP client: one host, GET, form and multipart posts on it, and the reply body
// read in pieces. Failures are caught inside; callers see bool results and byte counts.
#pragma once

#include "online/web/FormField.h"
#include "online/web/UrlParts.h"
#include "platform/inet/HttpRequest.h"

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <string>

class W3Client {
public:
    enum Scheme { SchemeFtp = 0, SchemeHttp = 1, SchemeHttps = 2 };
    enum Method { MethodGet = 0, MethodPostForm = 1, MethodPostMultipart = 2 };

    static constexpr const char* kBoundary = "--MULTI-PARTS-FORM-DATA-BOUNDARY";
    static constexpr int kTries = 5;

    W3Client();
    virtual ~W3Client();
    W3Client(const W3Client&) = delete;
    W3Client& operator=(const W3Client&) = delete;

    // Splits scheme://user:password@host:port/path; every piece but the host may be missing.
    // A port that is given but is no number from 1 to 65535 comes back as -1.
    static UrlParts SplitUrl(const std::string& url);

    // User name and password come from the URL when they are not given (null).
    bool ConnectUrl(const std::string& url, const char* user, const char* password, const std::string& agent);
    virtual bool Connect(const std::string& host, int port, const std::string& user, const std::string& password,
                         int scheme, const std::string& agent);
    bool Request(const std::string& path, int method, const char* referrer = nullptr);
    // Bytes of the reply body; 0 at its end or on a failure.
    std::size_t Read(char* buffer, std::size_t size);
    void Close();
    bool IsConnected() const { return m_connected; }

    // A flag owned by the caller; once set (from any thread) the request in progress and every later
    // one return as failed, so that a worker using this client can be ended promptly.
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }

    void AddFormField(const std::string& name, const std::string& value);
    void AddFormFile(const std::string& name, const std::string& fileName, const std::string& content);
    void ClearFormFields() { m_formFields.clear(); }

    std::string FormBody() const;
    std::string MultipartBody() const;
    const std::string& Path() const { return m_path; }

protected:
    virtual void PostMultipart(const std::string& path, const char* referrer);
    virtual void PostForm(const std::string& path, const char* referrer);
    virtual void Get(const std::string& path, const char* referrer);

private:
    inet::RequestSetup OpenRequest(const std::string& method, const std::string& path, const char* referrer) const;
    void SendWithTries(const inet::RequestSetup& setup);
    bool StopRequested() const { return m_stop && m_stop->load(); }

    bool m_internetOpen = false;
    bool m_connected = false;
    std::unique_ptr<inet::HttpRequest> m_request;
    std::string m_host;
    std::string m_user;
    std::string m_password;
    std::string m_agent;
    std::string m_path;
    int m_port = 0;
    int m_scheme = SchemeHttp;
    int m_tries = kTries;
    std::list<FormField> m_formFields;
    const std::atomic<bool>* m_stop = nullptr;
};
