// Reading reply pages: view state, the response part, and the results of each reply element.
#include "online/web/WebReply.h"

#include <gtest/gtest.h>

namespace {

TEST(WebReplyTest, FindsTheViewStateOnlyInItsFullForm) {
    struct Case {
        const char* page;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        {"<input type=\"hidden\" name=\"__VIEWSTATE\" value=\"dDw5+/=\" />", true, "dDw5+/="},
        {"__VIEWSTATE value=\"\"", true, ""},
        {"value=\"early\" __VIEWSTATE", false, ""},
        {"<input name=\"__VIEWSTATE\" />", false, ""},
        {"__VIEWSTATE value=\"open", false, ""},
        {"__VIEWSTATE value=", false, ""},
        {"<response></response>", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::string value = "unchanged";
        EXPECT_EQ(WebReply::FindViewState(c.page, value), c.found);
        if (c.found) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(WebReplyTest, FormEncodesTheViewStateForTheSiteLogin) {
    EXPECT_EQ(WebReply::FormEncode("aZ09!'()*-._"), "aZ09!'()*-._");
    EXPECT_EQ(WebReply::FormEncode("a b+/=\xff"), "a+b%2b%2f%3d%ff");
}

TEST(WebReplyTest, CutsFromTheFirstOpeningToTheLastClosingTag) {
    std::string xml;
    EXPECT_TRUE(WebReply::CutResponse("x<response><a/></response>y</response>z", xml));
    EXPECT_EQ(xml, "<response><a/></response>y</response>");
    EXPECT_FALSE(WebReply::CutResponse("<response><a/>", xml));
    EXPECT_FALSE(WebReply::CutResponse("</response><response>", xml));
    EXPECT_FALSE(WebReply::CutResponse("<response />", xml));
}

std::vector<std::unique_ptr<WebResult>> Read(const char* xml, pugi::xml_document& document) {
    EXPECT_TRUE(document.load_string(xml));
    return WebReply::ReadResults(document.child("response"));
}

TEST(WebReplyTest, LoginIsOkWhenResIsAMultipleOfTen) {
    pugi::xml_document document;
    const auto results = Read(
        "<response>"
        "<LOGIN res='20' desc='fine' raiting='0x10' credit='010' role='7' guid='00000001-0002-0003-0405-060708090a0b'"
        " reqid='11111111-2222-3333-4444-555555555555'/>"
        "<login res='21' desc='refused' guid='not a guid' reqid='11111111-2222-3333-4444-555555555555'/>"
        "<login res='20' guid='broken' reqid='11111111-2222-3333-4444-555555555555'/>"
        "<login res='21' reqid='broken'/>"
        "</response>",
        document);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]->kind, WebResult::Login);
    EXPECT_TRUE(results[0]->ok);
    EXPECT_EQ(results[0]->text, "fine");
    EXPECT_EQ(results[0]->rating, 16);
    EXPECT_EQ(results[0]->credit, 8);
    EXPECT_EQ(results[0]->role, 7);
    EXPECT_EQ(results[0]->playerId.GetGuid().Data1, 1u);
    EXPECT_EQ(results[0]->requestId.GetGuid().Data1, 0x11111111u);
    EXPECT_FALSE(results[1]->ok);
    EXPECT_EQ(results[1]->text, "refused");
    EXPECT_TRUE(results[1]->playerId.IsNull());
}

TEST(WebReplyTest, ReadsServerListsMemberStatusAndCommands) {
    pugi::xml_document document;
    const auto results = Read(
        "<response>"
        "<unknown/>"
        "<memberstatus guid='broken'/>"
        "<MemberStatus raiting='5' guid='00000001-0002-0003-0405-060708090a0b'/>"
        "<onlineserverslist>"
        "<s Address='IP:127.0.0.1:28000' UserName='u' Password='p' ServerName='One' Description='d'"
        " PlayersCount='3' MaxPlayers='100' ReqPassword='yes'/>"
        "<s ReqPassword='no'/><s ReqPassword='0'/><s/><s ReqPassword='True'/>"
        "</onlineserverslist>"
        "<command cmd='0x20'/>"
        "</response>",
        document);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0]->kind, WebResult::MemberStatus);
    EXPECT_EQ(results[0]->rating, 5);
    ASSERT_EQ(results[1]->kind, WebResult::ServerList);
    const std::vector<ServerInfo>& servers = results[1]->servers;
    ASSERT_EQ(servers.size(), 5u);
    EXPECT_EQ(servers[0].Address, "IP:127.0.0.1:28000");
    EXPECT_EQ(servers[0].UserName, "u");
    EXPECT_EQ(servers[0].Password, "p");
    EXPECT_EQ(servers[0].ServerName, "One");
    EXPECT_EQ(servers[0].Description, "d");
    EXPECT_EQ(servers[0].PlayersCount, 3);
    EXPECT_EQ(servers[0].MaxPlayers, 100);
    EXPECT_EQ(servers[0].Ping, -1);
    const bool required[] = {true, false, false, false, true};
    for (std::size_t i = 0; i < servers.size(); ++i)
        EXPECT_EQ(servers[i].ReqPassword, required[i]) << i;
    EXPECT_EQ(servers[1].Address, servers[3].Address);
    EXPECT_EQ(results[2]->kind, WebResult::Command);
    EXPECT_EQ(results[2]->command, 32);
}

TEST(WebReplyTest, DropsServersWhosePlayerNumbersDoNotFit) {
    pugi::xml_document document;
    const auto results = Read(
        "<response><onlineserverslist>"
        "<s ServerName='wraps' MaxPlayers='4294967297'/>"
        "<s ServerName='huge' PlayersCount='99999999999999999999999'/>"
        "<s ServerName='low' PlayersCount='-2147483649'/>"
        "<s ServerName='edge' PlayersCount='2147483647' MaxPlayers='-2147483648'/>"
        "</onlineserverslist></response>",
        document);
    ASSERT_EQ(results.size(), 1u);
    const std::vector<ServerInfo>& servers = results[0]->servers;
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].ServerName, "edge");
    EXPECT_EQ(servers[0].PlayersCount, 2147483647);
    EXPECT_EQ(servers[0].MaxPlayers, -2147483648);
}

}  // namespace
