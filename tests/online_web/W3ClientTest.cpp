// The HTTP layer's own pieces: the URL splitter and the request bodies, byte for byte.
#include "online/web/W3Client.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* url;
    const char* scheme;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* path;
};

TEST(W3ClientTest, SplitsUrls) {
    const SplitCase cases[] = {
        {"https://pellowvuva.example", "https", "", "", "pellowvuva.example", 443, "/"},
        {"localhost:8080/a/b.xml", "http", "", "", "localhost", 8080, "/a/b.xml"},
        {"http://host/Downloads/Versions/UpdateScript.xml", "http", "", "", "host", 80,
         "/Downloads/Versions/UpdateScript.xml"},
        {"ftp://me:secret@files.example:2121/x", "ftp", "me", "secret", "files.example", 2121, "/x"},
        {"http://me@host/x", "http", "", "", "host", 80, "/x"},
        {"ftp://files.example", "ftp", "", "", "files.example", 21, "/"},
        {"https://127.0.0.1:8443/ClientsEntryPointS.aspx", "https", "", "", "127.0.0.1", 8443,
         "/ClientsEntryPointS.aspx"},
        {"http://host/mail@x/y", "http", "", "", "host", 80, "/mail@x/y"},
        {"http://host:99999/x", "http", "", "", "host", -1, "/x"},
        {"http://host:12ab/x", "http", "", "", "host", -1, "/x"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.url);
        const UrlParts parts = W3Client::SplitUrl(c.url);
        EXPECT_EQ(parts.scheme, c.scheme);
        EXPECT_EQ(parts.user, c.user);
        EXPECT_EQ(parts.password, c.password);
        EXPECT_EQ(parts.host, c.host);
        EXPECT_EQ(parts.port, c.port);
        EXPECT_EQ(parts.path, c.path);
    }
}

TEST(W3ClientTest, FormBodyJoinsPairsWithAmpersands) {
    W3Client client;
    client.AddFormField("a", "1");
    client.AddFormField("b", "2");
    EXPECT_EQ(client.FormBody(), "a=1&b=2");
    client.ClearFormFields();
    client.AddFormField("", "");
    client.AddFormField("UserName", "x%20y");
    EXPECT_EQ(client.FormBody(), "=&UserName=x%20y");
}

TEST(W3ClientTest, MultipartBodyIsBuiltByteForByte) {
    W3Client client;
    client.AddFormField("__VIEWSTATE", "");
    client.AddFormField("cmd", "process_cmd_file");
    client.AddFormFile("XmlFileUpload", "ServerData.xml", "<request>\n</request>\n");
    const std::string expected =
        "----MULTI-PARTS-FORM-DATA-BOUNDARY\r\n"
        "Content-Disposition: form-data; name=\"__VIEWSTATE\"\r\n\r\n\r\n"
        "----MULTI-PARTS-FORM-DATA-BOUNDARY\r\n"
        "Content-Disposition: form-data; name=\"cmd\"\r\n\r\nprocess_cmd_file\r\n"
        "----MULTI-PARTS-FORM-DATA-BOUNDARY\r\n"
        "Content-Disposition: form-data; name=\"XmlFileUpload\"; filename=\"ServerData.xml\"\r\n\r\n"
        "<request>\n</request>\n\r\n"
        "----MULTI-PARTS-FORM-DATA-BOUNDARY--\r\n";
    EXPECT_EQ(client.MultipartBody(), expected);
}

TEST(W3ClientTest, RequestsNeedAConnection) {
    W3Client client;
    EXPECT_FALSE(client.Request("/", W3Client::MethodGet));
    char buffer[8];
    EXPECT_EQ(client.Read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(client.ConnectUrl("http://host:0x/", nullptr, nullptr, "agent"));
    EXPECT_FALSE(client.Connect("", 80, "", "", W3Client::SchemeHttp, "agent"));
    ASSERT_TRUE(client.ConnectUrl("http://host/x", nullptr, nullptr, "agent"));
    EXPECT_EQ(client.Path(), "/x");
    EXPECT_FALSE(client.Request("/", 7));
    client.Close();
    EXPECT_FALSE(client.Request("/", W3Client::MethodGet));
}

}  // namespace
