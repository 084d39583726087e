/*
 * Writes and reads the records the RPC layers carry: GUIDs, client states, player entries, game
 * settings and game results. Each reader takes fields in the order its writer lays them down. GUID
 * and rack values are packed into byte arrays with the little-endian helpers, so their layout on
 * the wire does not follow the host's byte order. The readers never check the stream themselves;
 * callers such as PeerConnection::ReadIdentity test IsValid afterwards.
 */
#include "online/net/WireRecords.h"

#include "common/ByteOrder.h"

#include <array>

namespace {

constexpr size_t kGuidBytes = 16;

}  // namespace

void write(rtnet::BitStream& stream, const CGuid& guid) {
    const sys::Guid& raw = guid.GetGuid();
    // The GUID takes sixteen bytes: Data1 in four little-endian bytes, Data2 and Data3 in two
    // each, and then the eight bytes of Data4 unchanged.
    std::array<uint8_t, kGuidBytes> bytes{};
    PutLittle(&bytes[0], raw.Data1, 4);
    PutLittle(&bytes[4], raw.Data2, 2);
    PutLittle(&bytes[6], raw.Data3, 2);
    std::copy(std::begin(raw.Data4), std::end(raw.Data4), &bytes[8]);
    stream.WriteBytes(bytes.data(), bytes.size());
}

void read(rtnet::BitStream& stream, CGuid& guid) {
    // The array is zero-initialised, so any byte the read does not fill is zero in the GUID built
    // from it.
    std::array<uint8_t, kGuidBytes> bytes{};
    stream.ReadBytes(bytes.data(), bytes.size());
    sys::Guid raw;
    raw.Data1 = GetLittle(&bytes[0], 4);
    raw.Data2 = static_cast<uint16_t>(GetLittle(&bytes[4], 2));
    raw.Data3 = static_cast<uint16_t>(GetLittle(&bytes[6], 2));
    std::copy(&bytes[8], &bytes[kGuidBytes], std::begin(raw.Data4));
    guid = CGuid(raw);
}

void write(rtnet::BitStream& stream, const ClientState& state) {
    // Three bytes and then two 16-bit fields make 56 bits in all, and the reader below takes them
    // back in the same order.
    stream.WriteInt(state.Games, 8);
    stream.WriteInt(state.PlayFor, 8);
    stream.WriteInt(state.State, 8);
    stream.WriteInt(state.Rating, 16);
    stream.WriteInt(state.Coins, 16);
}

void read(rtnet::BitStream& stream, ClientState& state) {
    state.Games = static_cast<uint8_t>(stream.ReadInt(8));
    state.PlayFor = static_cast<uint8_t>(stream.ReadInt(8));
    state.State = static_cast<uint8_t>(stream.ReadInt(8));
    state.Rating = static_cast<uint16_t>(stream.ReadInt(16));
    state.Coins = static_cast<uint16_t>(stream.ReadInt(16));
}

// The name goes first, then the identifier, then the state; the reader below must keep this order.
void write(rtnet::BitStream& stream, const Peer& peer) {
    stream.WriteString(peer.Name);
    write(stream, peer.Guid);
    write(stream, peer.State);
}

void read(rtnet::BitStream& stream, Peer& peer) {
    stream.ReadString(peer.Name);
    read(stream, peer.Guid);
    read(stream, peer.State);
}

void write(rtnet::BitStream& stream, const GameSettings& settings) {
    // Kind is masked to its low byte before writing, so it arrives as 0 to 255; for example, 300
    // arrives as 44. The reader stores that byte back into the 32-bit field.
    stream.WriteInt(static_cast<uint32_t>(settings.Kind) & 0xFF, 8);
    write(stream, settings.Game);
    write(stream, settings.PlayerA);
    write(stream, settings.PlayerB);
    stream.WriteInt(settings.Type, 8);
    stream.WriteInt(settings.Coins, 16);
    stream.WriteInt(settings.Points, 16);
    stream.WriteInt(settings.Points2, 16);
    stream.WriteFlag(settings.Private);
    stream.WriteInt(settings.Room, 8);
    write(stream, settings.FirstShot);
    stream.WriteInt(settings.ShotTime, 16);
    stream.WriteString(settings.Message);
    // The rack always takes kRackValues four-byte slots. A shorter RackSequence leaves the
    // remaining slots zero, and entries beyond kRackValues are not sent.
    std::array<uint8_t, GameSettings::kRackValues * 4> rack{};
    for (size_t i = 0; i < GameSettings::kRackValues && i < settings.RackSequence.size(); ++i)
        PutLittle(&rack[i * 4], settings.RackSequence[i], 4);
    stream.WriteBytes(rack.data(), rack.size());
}

void read(rtnet::BitStream& stream, GameSettings& settings) {
    settings.Kind = static_cast<int32_t>(stream.ReadInt(8));
    read(stream, settings.Game);
    read(stream, settings.PlayerA);
    read(stream, settings.PlayerB);
    settings.Type = static_cast<uint8_t>(stream.ReadInt(8));
    settings.Coins = static_cast<uint16_t>(stream.ReadInt(16));
    settings.Points = static_cast<uint16_t>(stream.ReadInt(16));
    settings.Points2 = static_cast<uint16_t>(stream.ReadInt(16));
    settings.Private = stream.ReadFlag();
    settings.Room = static_cast<uint8_t>(stream.ReadInt(8));
    read(stream, settings.FirstShot);
    settings.ShotTime = static_cast<uint16_t>(stream.ReadInt(16));
    stream.ReadString(settings.Message);
    std::array<uint8_t, GameSettings::kRackValues * 4> rack{};
    stream.ReadBytes(rack.data(), rack.size());
    // The resize leaves the reader with exactly kRackValues entries, whatever the sequence held
    // before.
    settings.RackSequence.resize(GameSettings::kRackValues);
    for (size_t i = 0; i < GameSettings::kRackValues; ++i)
        settings.RackSequence[i] = GetLittle(&rack[i * 4], 4);
}

void write(rtnet::BitStream& stream, const GameFinish& result) {
    // A flag, the 32-bit reason, then coins and rating in 16 bits each; the reader below mirrors
    // this order.
    stream.WriteFlag(result.Won);
    stream.WriteInt(result.Reason, 32);
    stream.WriteInt(result.Coins, 16);
    stream.WriteInt(result.Rating, 16);
}

void read(rtnet::BitStream& stream, GameFinish& result) {
    result.Won = stream.ReadFlag();
    result.Reason = stream.ReadInt(32);
    result.Coins = static_cast<uint16_t>(stream.ReadInt(16));
    result.Rating = static_cast<uint16_t>(stream.ReadInt(16));
}
