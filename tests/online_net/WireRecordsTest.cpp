// Wire forms of the identifiers and records, and the procedure tables of the master and peer links.
#include "online/net/MasterServerInterface.h"
#include "online/net/PeerConnection.h"
#include "online/net/PlayerState.h"
#include "online/net/GameType.h"
#include "online/net/WireRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Each field is the seed times a fixed pattern, cut to the field's width, so different seeds give
// different GUIDs. For seed 1, Data1 is 0x01020304, Data2 0x0506, Data3 0x0708 and Data4 holds 1
// through 8.
CGuid MakeGuid(uint8_t seed) {
    GUID raw{};
    raw.Data1 = 0x01020304u * seed;
    raw.Data2 = static_cast<uint16_t>(0x0506 * seed);
    raw.Data3 = static_cast<uint16_t>(0x0708 * seed);
    for (int i = 0; i < 8; ++i)
        raw.Data4[i] = static_cast<uint8_t>(seed + i);
    return CGuid(raw);
}

// Writes the value and reads it back from a second stream built over the same bytes with the exact
// bit length, so the reader cannot use the padding bits of the last byte. The stream must still be
// valid and fully consumed afterwards, so a reader that takes fewer or more bits than the writer
// wrote fails the test.
template <class T>
T RoundTrip(const T& value, size_t* bits = nullptr) {
    rtnet::BitStream stream;
    write(stream, value);
    if (bits)
        *bits = stream.GetBitSize();
    rtnet::BitStream in(stream.GetData(), stream.GetByteSize(), stream.GetBitSize());
    // Value-initialised so any field the reader leaves alone has a known value.
    T result{};
    read(in, result);
    EXPECT_TRUE(in.IsValid());
    EXPECT_EQ(in.GetBitsLeft(), 0u);
    return result;
}

// Kind is 0x102, above one byte, so the round-trip test can show that only its low byte arrives.
// FirstShot reuses seed 3, the same GUID as PlayerB.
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
    // Entry i is (i + 1) times a constant, wrapping in 32 bits, so neighbouring entries differ and
    // a shifted or dropped value is caught.
    for (size_t i = 0; i < GameSettings::kRackValues; ++i)
        settings.RackSequence[i] = 0x9E3779B9u * static_cast<uint32_t>(i + 1);
    return settings;
}

TEST(WireRecords, GuidIsRawLittleEndianBytes) {
    const CGuid guid = MakeGuid(1);
    rtnet::BitStream stream;
    write(stream, guid);
    // A GUID takes exactly 16 bytes on the wire, with no length or tag in front.
    ASSERT_EQ(stream.GetBitSize(), 128u);
    // The expected bytes follow from MakeGuid(1): Data1 0x01020304 stored low byte first gives
    // 4,3,2,1. Data2 0x0506 gives 6,5, Data3 0x0708 gives 8,7, and the eight Data4 bytes follow in
    // order.
    const uint8_t expected[16] = {4, 3, 2, 1, 6, 5, 8, 7, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, std::memcmp(stream.GetData(), expected, 16));
    EXPECT_TRUE(RoundTrip(guid) == guid.GetGuid());
}

TEST(WireRecords, ClientStateAndPeerRoundTrip) {
    // The five fields include a 65000 value to exercise the top of the range the encoding has to
    // carry.
    const ClientState state{5, 6, PlayerPlaying, 1234, 65000};
    size_t bits = 0;
    EXPECT_EQ(RoundTrip(state, &bits), state);
    // The five ClientState fields pack into 56 bits in total, so any change to a field's width
    // shows up here.
    EXPECT_EQ(bits, 56u);

    Peer peer{"Alice", MakeGuid(4), state};
    const Peer back = RoundTrip(peer);
    EXPECT_EQ(back.Name, "Alice");
    EXPECT_TRUE(back.Guid == peer.Guid.GetGuid());
    EXPECT_EQ(back.State, state);
}

TEST(WireRecords, LongPeerNameArrivesCutTo255) {
    // A 300-character name is written, but only its first 255 characters come back, and the round
    // trip still consumes every bit.
    Peer peer{std::string(300, 'n'), MakeGuid(5), {}};
    EXPECT_EQ(RoundTrip(peer).Name, std::string(255, 'n'));
}

TEST(WireRecords, GameSettingsRoundTripKeepsRackAndKindLowByte) {
    const GameSettings settings = SampleSettings();
    const GameSettings back = RoundTrip(settings);
    // Kind was 0x102; only the low byte, 2, survives the wire.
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
    // CopyRackSequence fills a plain array of kRackValues entries; checking index 23 assumes the
    // table has at least 24.
    uint32_t record[GameSettings::kRackValues] = {};
    back.CopyRackSequence(record);
    EXPECT_EQ(record[23], settings.RackSequence[23]);
}

TEST(WireRecords, GameFinishIs65Bits) {
    // Coins and Rating are zero, yet the record is still 65 bits, so the size does not depend on
    // these values.
    const GameFinish result{true, EndDisconnected, 0, 0};
    size_t bits = 0;
    const GameFinish back = RoundTrip(result, &bits);
    EXPECT_EQ(bits, 65u);
    EXPECT_TRUE(back.Won);
    EXPECT_EQ(back.Reason, EndDisconnected);
}

TEST(WireRecords, TruncatedRecordsAreRefused) {
    rtnet::BitStream stream;
    write(stream, SampleSettings());
    // Bit lengths tried are: nothing at all, part of the first byte, the middle of the record, and
    // one bit short of the whole record.
    for (size_t bits : {size_t{0}, size_t{7}, size_t{200}, stream.GetBitSize() - 1}) {
        rtnet::BitStream in(stream.GetData(), stream.GetByteSize(), bits);
        GameSettings settings;
        read(in, settings);
        EXPECT_FALSE(in.IsValid()) << bits;
        // Even after a failed read the rack table keeps its fixed size, so code indexing it stays
        // within range.
        EXPECT_EQ(settings.RackSequence.size(), GameSettings::kRackValues);
    }
}

TEST(WireRecords, PlayerStateTexts) {
    // Several states map to texts other than their names: PlayerInviting reads "busy",
    // PlayerNoState "----", and the raw value 9 gives "ready".
    EXPECT_STREQ(PlayerStateText(PlayerInviting), "busy");
    EXPECT_STREQ(PlayerStateText(PlayerInvitingYou), "Inviting You");
    EXPECT_STREQ(PlayerStateText(PlayerNoState), "----");
    EXPECT_STREQ(PlayerStateText(9), "ready");
}

// Each procedure's index is its place in declaration order, and its registered name is "RPC_", the
// class name, "_" and the method name. The master table holds 26 entries, including the p2p
// procedure at index 19. The peer table holds 10.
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

// Runs the event's procedure on the target as if it had arrived; true when every argument read.
bool Deliver(const rtnet::RpcEventPtr& event, rtnet::EventConnection& target) {
    // A null event is reported as a failed delivery rather than dereferenced.
    if (!event)
        return false;
    const rtnet::BitStream& coded = event->Arguments();
    // Reading from a fresh stream over the event's bytes leaves the event's own argument stream
    // untouched.
    rtnet::BitStream in(coded.GetData(), coded.GetByteSize(), coded.GetBitSize());
    // The procedure is found through the event's own table and index, so the same path serves
    // master and peer events.
    const rtnet::RpcProcedure& procedure = event->GetTable().GetProcedure(event->GetIndex());
    // Both conditions must hold: invoke must read and call, and no argument bits may be left over.
    // An argument that the writer and reader encode at different sizes therefore fails here.
    return procedure.invoke(target, in) && in.GetBitsLeft() == 0;
}

// Calls whose arguments mix the record kinds, signed values and lists arrive as they were made.
TEST(ProcedureTables, CallsArriveWithTheirArguments) {
    // Each override copies its arguments into the shared fields. Every call overwrites guid,
    // sortColumn, bytes or numbers[0], so each block of checks reads them right after its own
    // delivery.
    struct Recorder : MasterServerInterface {
        CGuid guid;
        std::array<uint32_t, 5> query{};
        int32_t offset = 0;
        uint8_t sortColumn = 0;
        int16_t ratings[2] = {};
        GameSettings settings;
        GameFinish result;
        rtnet::IPAddress address;
        AddressList addresses;
        ClientState state;
        int32_t numbers[3] = {};
        uint32_t last = 0;
        std::string name;
        std::vector<uint8_t> bytes;

        void c2mQueryPlayers(uint32_t request, const CGuid& anchor, int32_t from, uint32_t first, uint32_t count,
                             uint8_t games, uint8_t playFor, uint8_t sort) override {
            guid = anchor;
            offset = from;
            sortColumn = sort;
            // Five unsigned values are packed in argument order so that one array comparison
            // checks them all.
            query = {request, first, count, games, playFor};
        }
        void m2cGameRatingsResponse(const CGuid& player, uint8_t type, int16_t value1, int16_t value2) override {
            guid = player;
            sortColumn = type;
            ratings[0] = value1;
            ratings[1] = value2;
        }
        void c2mRequestArrangedConnection(const CGuid& player, const AddressList& list,
                                          const rtnet::ByteBuffer& data) override {
            guid = player;
            addresses = list;
            bytes = data.bytes;
        }
        void c2mSendNegotiation(const CGuid& counterpart, const GameSettings& offer) override {
            guid = counterpart;
            settings = offer;
        }
        void m2cGameFinished(const GameFinish& finish) override { result = finish; }
        void m2cSendFile(const std::string& file, const rtnet::ByteBuffer& data) override {
            name = file;
            bytes = data.bytes;
        }
        void m2cLoginAccepted(const CGuid& own, const rtnet::IPAddress& publicAddress, const ClientState& filter,
                              int32_t value) override {
            guid = own;
            address = publicAddress;
            state = filter;
            numbers[0] = value;
        }
        void m2cSetStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4) override {
            numbers[0] = rating;
            numbers[1] = coins;
            numbers[2] = value3;
            last = value4;
        }
    };
    using M = MasterServerInterface;
    const CGuid player = MakeGuid(7);
    rtnet::RefPtr<Recorder> to(new Recorder);

    // Byte-sized arguments are held in uint8_t variables so that Build receives the procedure's
    // byte parameter types.
    const uint8_t games = 1;
    const uint8_t playFor = 2;
    const uint8_t sort = 255;
    // -12 exercises a negative int32 and 255 the top of the byte range; the expected array {3, 4,
    // 24, 1, 2} follows the packing order above.
    ASSERT_TRUE(Deliver(M::Build<&M::c2mQueryPlayers>(3u, player, -12, 4u, 24u, games, playFor, sort), *to));
    EXPECT_TRUE(to->guid == player.GetGuid());
    EXPECT_EQ(to->offset, -12);
    EXPECT_EQ(to->sortColumn, 255);
    EXPECT_EQ(to->query, (std::array<uint32_t, 5>{3, 4, 24, 1, 2}));

    const uint8_t nineBall = GameNineBall;
    // -7 and 32767 exercise the sign and the upper limit of int16.
    ASSERT_TRUE(Deliver(M::Build<&M::m2cGameRatingsResponse>(MakeGuid(8), nineBall, int16_t{-7}, int16_t{32767}), *to));
    EXPECT_TRUE(to->guid == MakeGuid(8).GetGuid());
    EXPECT_EQ(to->sortColumn, GameNineBall);
    EXPECT_EQ(to->ratings[0], -7);
    EXPECT_EQ(to->ratings[1], 32767);

    // The second address uses port 65535, the top of the port range.
    const M::AddressList list{rtnet::IPAddress{0x7F000001, 4000}, rtnet::IPAddress{0xC0A80102, 65535}};
    ASSERT_TRUE(Deliver(M::Build<&M::c2mRequestArrangedConnection>(player, list, rtnet::ByteBuffer{{9, 8, 7}}), *to));
    EXPECT_EQ(to->addresses, list);
    EXPECT_EQ(to->bytes, (std::vector<uint8_t>{9, 8, 7}));

    // A full GameSettings record travels inside a call, including its text and the whole rack
    // table.
    ASSERT_TRUE(Deliver(M::Build<&M::c2mSendNegotiation>(MakeGuid(9), SampleSettings()), *to));
    EXPECT_TRUE(to->guid == MakeGuid(9).GetGuid());
    EXPECT_EQ(to->settings.Message, "good luck");
    EXPECT_EQ(to->settings.RackSequence, SampleSettings().RackSequence);

    // Unlike the 65-bit case above, Coins and Rating are non-zero here, so their values are
    // actually checked.
    ASSERT_TRUE(Deliver(M::Build<&M::m2cGameFinished>(GameFinish{true, EndSurrender, 480, 1010}), *to));
    EXPECT_TRUE(to->result.Won);
    EXPECT_EQ(to->result.Reason, EndSurrender);
    EXPECT_EQ(to->result.Coins, 480);
    EXPECT_EQ(to->result.Rating, 1010);

    ASSERT_TRUE(Deliver(M::Build<&M::m2cSendFile>(std::string("motd.txt"), rtnet::ByteBuffer{{0, 255}}), *to));
    EXPECT_EQ(to->name, "motd.txt");
    EXPECT_EQ(to->bytes, (std::vector<uint8_t>{0, 255}));

    const ClientState filter{3, 4, PlayerAway, 1500, 20};
    ASSERT_TRUE(Deliver(M::Build<&M::m2cLoginAccepted>(player, rtnet::IPAddress{0x0A000001, 27000}, filter, -1), *to));
    EXPECT_EQ(to->address, (rtnet::IPAddress{0x0A000001, 27000}));
    EXPECT_EQ(to->state, filter);
    EXPECT_EQ(to->numbers[0], -1);

    // -5 checks a negative int32, and 0xFFFFFFFF the top of the uint32 range.
    ASSERT_TRUE(Deliver(M::Build<&M::m2cSetStatus>(-5, 500, 7, 0xFFFFFFFFu), *to));
    EXPECT_EQ(to->numbers[0], -5);
    EXPECT_EQ(to->numbers[1], 500);
    EXPECT_EQ(to->numbers[2], 7);
    EXPECT_EQ(to->last, 0xFFFFFFFFu);
}

TEST(ProcedureTables, MalformedArgumentsAreRefused) {
    // A player page part whose vector claims more players than it carries.
    rtnet::BitStream arguments;
    // The arguments are written by hand for procedure 1: four 32-bit integers, a flag, then a list
    // count of 3 followed by just one Peer, so the reader runs out of bits.
    arguments.WriteInt(1, 32);
    arguments.WriteInt(5, 32);
    arguments.WriteInt(0, 32);
    arguments.WriteInt(0, 32);
    arguments.WriteFlag(true);
    arguments.WriteInt(3, 8);
    write(arguments, Peer{"only one", MakeGuid(6), {}});
    rtnet::BitStream in(arguments.GetData(), arguments.GetByteSize(), arguments.GetBitSize());
    // Index 1 in the master table is the procedure that Probe overrides, m2cQueryPlayersResponse.
    const rtnet::RpcProcedure& procedure = MasterServerInterface::Procedures().GetProcedure(1);
    struct Probe : MasterServerInterface {
        bool called = false;
        void m2cQueryPlayersResponse(uint32_t, uint32_t, uint32_t, uint32_t, bool, const std::vector<Peer>&) override {
            called = true;
        }
    };
    rtnet::RefPtr<Probe> probe(new Probe);
    // The procedure refuses the call and never reaches the method, so every argument is read
    // before the override runs.
    EXPECT_FALSE(procedure.invoke(*probe, in));
    EXPECT_FALSE(probe->called);
}

TEST(ProcedureTables, GameDataChunksOf500) {
    struct Case {
        size_t size;
        std::vector<size_t> chunks;
    };
    // Chunks are at most 500 bytes. An empty packet gives no events, and 1201 bytes give 500, 500
    // and 201.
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
            // Each chunk's arguments are a "last" flag followed by the bytes; only the final event
            // sets the flag.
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
