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

    bool Ok() const { return m_ok; }
    const std::string& CertFile() const { return m_certFile; }
    const std::string& KeyFile() const { return m_keyFile; }

private:
    std::string m_folder;
    std::string m_certFile;
    std::string m_keyFile;
    bool m_ok = false;
};
