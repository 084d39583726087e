// A connection class for the layer's tests: three procedures (one per direction), a name in the
// connect request that the server may refuse, and a record of every event it hears.
#pragma once

#include "platform/rtnet/EventConnection.h"
#include "platform/rtnet/NetInterface.h"

#include <optional>
#include <string>
#include <vector>

class TestConnection : public rtnet::EventConnection {
public:
    struct Ending {
        rtnet::TerminationReason reason;
        std::string text;
        bool wasEstablished;
    };

    static const rtnet::RpcTable& Procedures();

    const char* GetClassName() const override { return "TestConnection"; }
    const rtnet::RpcTable& GetRpcTable() const override { return Procedures(); }

    void Number(uint32_t value) { numbers.push_back(value); }
    void ToServerOnly(uint32_t value) { numbers.push_back(value); }
    void ToClientOnly(std::string text, rtnet::ByteBuffer data) {
        texts.push_back(text + ":" + std::to_string(data.bytes.size()));
    }

    std::string name = "player";
    std::string password;
    std::string remoteName;
    bool established = false;
    std::optional<Ending> ending;
    std::vector<uint32_t> numbers;
    std::vector<std::string> texts;

protected:
    void WriteConnectRequest(rtnet::BitStream& stream) override;
    bool ReadConnectRequest(rtnet::BitStream& stream, std::string& refusal) override;
    void OnConnectTerminated(rtnet::TerminationReason reason, const std::string& text) override;
    void OnConnectionEstablished() override { established = true; }
    void OnConnectionTerminated(rtnet::TerminationReason reason, const std::string& text) override;
};

// A server interface that accepts TestConnection and keeps every connection it made.
class TestServer : public rtnet::NetInterface {
public:
    TestServer();
    std::vector<rtnet::RefPtr<TestConnection>> accepted;
};
