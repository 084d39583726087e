// Wire forms of the identifiers and records, and the procedure tables of the master and peer links.
#include "online/net/MasterServerInterface.h"
#include "online/net/PeerConnection.h"
#include "online/net/PlayerState.h"
#include "online/net/GameType.h"
#include "online/net/WireRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CGuid MakeGuid(uint8_t seed) {
    GUID raw{};
    raw.Data1 = 0x01020304u * seed;
    raw.Data2 = static_cast<uint16_t>(0x0506 * seed);
    raw.Data3 = static_cast<uint16_t>(0x0708 * seed);
    for (int i = 0; i < 8; ++i)
        raw.Data4[i] = static_cast<uint8_t>(seed + i);
    return CGuid(raw);
}

template <class T>
T RoundTrip(const T& value, size_t* bits = nullptr) {
    rtnet::BitStream stream;
    write(stream, value);
    if (bits)
        *bits = stream.GetBitSize();
    rtnet::BitStream in(stream.GetData(), stream.GetByteSize(), stream.GetBitSize());
    T result{};
    read(in, result);
    EXPECT_TRUE(in.IsValid());
    EXPECT_EQ(in.GetBitsLeft(), 0u);
    return result;
}

GameSettings SampleSettings() {
    GameSettings settings;
    settings.Kind = 0x102;
    settings.Game = MakeGuid(1);
    settings.PlayerA = MakeGuid(2);
    settings.PlayerB = MakeGuid(3);
    settings.Type = GameSnooker;
    settings.Coins = 250;
    settings.Points = 7;
    settings.Points2 = 65535;
    settings.Private = true;
    settings.Room = 2;
    settings.FirstShot = MakeGuid(3);
    settings.ShotTime = 300;
    settings.Message = "good luck";
    for (size_t i = 0; i < GameSettings::kRackValues; ++i)
        settings.RackSequence[i] = 0x9E3779B9u * static_cast<uint32_t>(i + 1);
    return settings;
}

TEST(WireRecords, GuidIsRawLittleEndianBytes) {
    const CGuid guid = MakeGuid(1);
    rtnet::BitStream stream;
    write(stream, guid);
    ASSERT_EQ(stream.GetBitSize(), 128u);
    const uint8_t expected[16] = {4, 3, 2, 1, 6, 5, 8, 7, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(stream.GetData(), expected, 16));
    EXPECT_TRUE(RoundTrip(guid) == guid.GetGuid());
}

TEST(WireRecords, ClientStateAndPeerRoundTrip) {
    const ClientState state{5, 6, PlayerPlaying, 1234, 65000};
    size_t bits = 0;
    EXPECT_EQ(RoundTrip(state, &bits), state);
    EXPECT_EQ(bits, 56u);

    Peer peer{"Alice", MakeGuid(4), state};
    const Peer back = RoundTrip(peer);
    EXPECT_EQ(back.Name, "Alice");
    EXPECT_TRUE(back.Guid == peer.Guid.GetGuid());
    EXPECT_EQ(back.State, state);
}

TEST(WireRecords, LongPeerNameArrivesCutTo255) {
    Peer peer{std::string(300, 'n'), MakeGuid(5), {}};
    EXPECT_EQ(RoundTrip(peer).Name, std::string(255, 'n'));
}

TEST(WireRecords, GameSettingsRoundTripKeepsRackAndKindLowByte) {
    const GameSettings settings = SampleSettings();
    const GameSettings back = RoundTrip(settings);
    EXPECT_EQ(back.Kind, 2);
    EXPECT_TRUE(back.Game == settings.Game.GetGuid());
    EXPECT_TRUE(back.PlayerA == settings.PlayerA.GetGuid());
    EXPECT_TRUE(back.PlayerB == settings.PlayerB.GetGuid());
    EXPECT_TRUE(back.FirstShot == settings.FirstShot.GetGuid());
    EXPECT_EQ(back.Type, settings.Type);
    EXPECT_EQ(back.Coins, settings.Coins);
    EXPECT_EQ(back.Points, settings.Points);
    EXPECT_EQ(back.Points2, settings.Points2);
    EXPECT_EQ(back.Private, settings.Private);
    EXPECT_EQ(back.Room, settings.Room);
    EXPECT_EQ(back.ShotTime, settings.ShotTime);
    EXPECT_EQ(back.Message, settings.Message);
    EXPECT_EQ(back.RackSequence, settings.RackSequence);
    uint32_t record[GameSettings::kRackValues] = {};
    back.CopyRackSequence(record);
    EXPECT_EQ(record[23], settings.RackSequence[23]);
}

TEST(WireRecords, GameFinishIs65Bits) {
    const GameFinish result{true, GameEndDisconnected, 0, 0};
    size_t bits = 0;
    const GameFinish back = RoundTrip(result, &bits);
    EXPECT_EQ(bits, 65u);
    EXPECT_TRUE(back.Won);
    EXPECT_EQ(back.Reason, GameEndDisconnected);
}

TEST(WireRecords, TruncatedRecordsAreRefused) {
    rtnet::BitStream stream;
    write(stream, SampleSettings());
    for (size_t bits : {size_t{0}, size_t{7}, size_t{200}, stream.GetBitSize() - 1}) {
        rtnet::BitStream in(stream.GetData(), stream.GetByteSize(), bits);
        GameSettings settings;
        read(in, settings);
        EXPECT_FALSE(in.IsValid()) << bits;
        EXPECT_EQ(settings.RackSequence.size(), GameSettings::kRackValues);
    }
}

TEST(WireRecords, PlayerStateTexts) {
    EXPECT_STREQ(PlayerStateText(PlayerInviting), "busy");
    EXPECT_STREQ(PlayerStateText(PlayerInvitingYou), "Inviting You");
    EXPECT_STREQ(PlayerStateText(PlayerNoState), "----");
    EXPECT_STREQ(PlayerStateText(9), "ready");
}

TEST(ProcedureTables, NamesInDeclarationOrder) {
    const rtnet::RpcTable& master = MasterServerInterface::Procedures();
    ASSERT_EQ(master.GetCount(), 26u);
    EXPECT_EQ(master.GetRegisteredName(0), "RPC_MasterServerInterface_c2mQueryPlayers");
    EXPECT_EQ(master.GetRegisteredName(19), "RPC_MasterServerInterface_p2pSendCommand");
    EXPECT_EQ(master.GetRegisteredName(25), "RPC_MasterServerInterface_m2cSetStatus");
    const rtnet::RpcTable& peer = PeerConnection::Procedures();
    ASSERT_EQ(peer.GetCount(), 10u);
    EXPECT_EQ(peer.GetRegisteredName(2), "RPC_PeerConnection_p2pSendGameData");
    EXPECT_EQ(peer.GetRegisteredName(9), "RPC_PeerConnection_s2cFinishSpectatorGame");
}

TEST(ProcedureTables, MalformedArgumentsAreRefused) {
    // A player page part whose vector claims more players than it carries.
    rtnet::BitStream arguments;
    arguments.WriteInt(1, 32);
    arguments.WriteInt(5, 32);
    arguments.WriteInt(0, 32);
    arguments.WriteInt(0, 32);
    arguments.WriteFlag(true);
    arguments.WriteInt(3, 8);
    write(arguments, Peer{"only one", MakeGuid(6), {}});
    rtnet::BitStream in(arguments.GetData(), arguments.GetByteSize(), arguments.GetBitSize());
    const rtnet::RpcProcedure& procedure = MasterServerInterface::Procedures().GetProcedure(1);
    struct Probe : MasterServerInterface {
        bool called = false;
        void m2cQueryPlayersResponse(uint32_t, uint32_t, uint32_t, uint32_t, bool, const std::vector<Peer>&) override {
            called = true;
        }
    };
    rtnet::RefPtr<Probe> probe(new Probe);
    EXPECT_FALSE(procedure.invoke(*probe, in));
    EXPECT_FALSE(probe->called);
}

TEST(ProcedureTables, GameDataChunksOf500) {
    struct Case {
        size_t size;
        std::vector<size_t> chunks;
    };
    const Case cases[] = {{0, {}}, {1, {1}}, {500, {500}}, {501, {500, 1}}, {1201, {500, 500, 201}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> packet(c.size);
        for (size_t i = 0; i < packet.size(); ++i)
            packet[i] = static_cast<uint8_t>(i * 7);
        const auto events = PeerConnection::BuildGameDataChunks(packet);
        ASSERT_EQ(events.size(), c.chunks.size()) << c.size;
        std::vector<uint8_t> joined;
        for (size_t i = 0; i < events.size(); ++i) {
            rtnet::BitStream in(events[i]->Arguments().GetData(), events[i]->Arguments().GetByteSize(),
                                events[i]->Arguments().GetBitSize());
            bool last = false;
            rtnet::ByteBuffer chunk;
            rtnet::read(in, last);
            rtnet::read(in, chunk);
            EXPECT_EQ(last, i + 1 == events.size());
            EXPECT_EQ(chunk.bytes.size(), c.chunks[i]);
            joined.insert(joined.end(), chunk.bytes.begin(), chunk.bytes.end());
        }
        EXPECT_EQ(joined, packet);
    }
}

}  // namespace
