/*
 * Makes a unique temporary folder, runs the openssl tool to write a key and a self-signed
 * certificate into it, and removes the folder with its files on destruction.
 */
#include "tests/support/services/TestCertificate.h"

#include <cstdlib>
#include <filesystem>

TestCertificate::TestCertificate() {
    char pattern[] = "/tmp/pv-cert-XXXXXX";
    if (!mkdtemp(pattern))
        return;
    m_folder = pattern;
    m_certFile = m_folder + "/cert.pem";
    m_keyFile = m_folder + "/key.pem";
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        m_keyFile + "' -out '" + m_certFile + "' >/dev/null 2>&1";
    // Ok needs both a zero exit status and the certificate file on disk; a failed mkdtemp leaves
    // it false and the folder empty.
    m_ok = std::system(command.c_str()) == 0 && std::filesystem::exists(m_certFile);
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}
