// A self-signed certificate for 127.0.0.1, made with the openssl tool in a temporary folder,
// for tests that run an HTTPS server on loopback.
#pragma once

#include <string>

class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    bool Ok() const { return ok_; }
    const std::string& CertFile() const { return certFile_; }
    const std::string& KeyFile() const { return keyFile_; }

private:
    std::string folder_;
    std::string certFile_;
    std::string keyFile_;
    bool ok_ = false;
};
