#include "tests/support/services/TestCertificate.h"

#include <cstdlib>
#include <filesystem>

TestCertificate::TestCertificate()
{
    char pattern[] = "/tmp/pv-cert-XXXXXX";
    if (!mkdtemp(pattern))
        return;
    folder_ = pattern;
    certFile_ = folder_ + "/cert.pem";
    keyFile_ = folder_ + "/key.pem";
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
                                " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                keyFile_ + "' -out '" + certFile_ + "' >/dev/null 2>&1";
    ok_ = std::system(command.c_str()) == 0 && std::filesystem::exists(certFile_);
}

TestCertificate::~TestCertificate()
{
    std::error_code ignored;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ignored);
}
