/*
 * Defines TestConnection's procedure table and its connect-request handling, and the factory
 * through which TestServer accepts connections. The request carries a name and a password, and a
 * connecting name of "refuse me" is turned away.
 */
#include "TestConnection.h"

const rtnet::RpcTable& TestConnection::Procedures() {
    // Built once, on the first call, and shared by every TestConnection through GetRpcTable.
    static const rtnet::RpcTable table(
        "TestConnection", {
                              rtnet::Rpc<&TestConnection::Number>("Number", rtnet::RpcDirection::Any),
                              rtnet::Rpc<&TestConnection::ToServerOnly>("ToServerOnly", rtnet::RpcDirection::ToServer),
                              rtnet::Rpc<&TestConnection::ToClientOnly>("ToClientOnly", rtnet::RpcDirection::ToClient),
                          });
    return table;
}

void TestConnection::WriteConnectRequest(rtnet::BitStream& stream) {
    stream.WriteString(name);
    stream.WriteString(password);
}

// Reads in the order WriteConnectRequest wrote. The peer's name goes to remoteName, but its
// password overwrites this side's own field.
bool TestConnection::ReadConnectRequest(rtnet::BitStream& stream, std::string& refusal) {
    stream.ReadString(remoteName);
    stream.ReadString(password);
    if (remoteName == "refuse me") {
        refusal = "Name refused.";
        return false;
    }
    return true;
}

void TestConnection::OnConnectTerminated(rtnet::TerminationReason reason, const std::string& text) {
    // wasEstablished is false for a connect that failed and true, below, for an established
    // connection that ended.
    ending = Ending{reason, text, false};
}

void TestConnection::OnConnectionTerminated(rtnet::TerminationReason reason, const std::string& text) {
    ending = Ending{reason, text, true};
}

TestServer::TestServer() : rtnet::NetInterface(rtnet::IPAddress::Localhost(0)) {
    // Each accepted connect gets a new TestConnection, and a reference is kept in accepted so
    // tests can inspect the server side.
    AllowConnections("TestConnection", [this] {
        rtnet::RefPtr<TestConnection> connection(new TestConnection);
        accepted.push_back(connection);
        return rtnet::EventConnectionPtr(connection);
    });
}
