// The records that remote procedures carry between lobby clients and the master server, read from
// received bits: identifiers, player states, players, game settings, game results and lists of them.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "online/net/WireRecords.h"

namespace {

// The written copy is never compared with the input; this runs each reader and writer over
// arbitrary bits.
template <typename T>
void ReadAndWriteBack(rtnet::BitStream& in, rtnet::BitStream& out) {
    T value;
    read(in, value);
    write(out, value);
}

// Input: one byte choosing the record sequence, then the bits.
void Run(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    // The first byte is the choice, so the bit stream starts after it.
    rtnet::BitStream in(data + 1, size - 1);
    // The output is sized from the input length, because written records can be larger than the
    // bits read.
    rtnet::BitStream out(4 * size + 64);
    // The next choice is choice * 5 + 1, wrapping at 256. Example: a start of 0 gives 0, 1, 6, 31,
    // 156, which read record kinds 0, 1, 6, 3, 2 (choice % 7).
    for (uint8_t choice = data[0]; in.IsValid(); choice = static_cast<uint8_t>(choice * 5 + 1)) {
        const size_t before = in.GetBitPosition();
        switch (choice % 7) {
            case 0:
                ReadAndWriteBack<CGuid>(in, out);
                break;
            case 1:
                ReadAndWriteBack<ClientState>(in, out);
                break;
            case 2:
                ReadAndWriteBack<Peer>(in, out);
                break;
            case 3:
                ReadAndWriteBack<GameSettings>(in, out);
                break;
            case 4:
                ReadAndWriteBack<GameFinish>(in, out);
                break;
            case 5:
                ReadAndWriteBack<std::vector<Peer>>(in, out);
                break;
            default:
                ReadAndWriteBack<std::string>(in, out);
                break;
        }
        // A read that consumed no bits would leave a still-valid stream unchanged and loop
        // forever, so the run stops.
        if (in.GetBitPosition() == before)
            break;
    }
}

// A GUID derived only from the seed. Example: seed 1 gives Data2 1, Data3 0 (1 >> 3) and Data4
// bytes 1 to 8.
GUID Guid(uint32_t seed) {
    GUID guid{};
    guid.Data1 = seed * 2654435761u;
    guid.Data2 = static_cast<uint16_t>(seed);
    guid.Data3 = static_cast<uint16_t>(seed >> 3);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<uint8_t>(seed + i);
    return guid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run(data, size);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    Peer alice;
    alice.Name = "Alice";
    alice.Guid = CGuid(Guid(1));
    alice.State = ClientState{3, 2, 0, 1500, 250};
    Peer bob = alice;
    bob.Name = "Bob";
    bob.Guid = CGuid(Guid(2));
    GameSettings settings;
    settings.Game = CGuid(Guid(3));
    settings.PlayerA = alice.Guid;
    settings.PlayerB = bob.Guid;
    settings.Type = 2;
    settings.Coins = 50;
    settings.Message = "good luck";
    for (size_t i = 0; i < settings.RackSequence.size(); ++i)
        settings.RackSequence[i] = static_cast<uint32_t>(i * 7919);
    const GameFinish finish{true, EndPlayed, 20, 1510};
    // Each seed starts with the choice byte that reads its first record.
    auto add = [&seeds](const std::string& name, uint8_t choice, auto&& writeAll) {
        rtnet::BitStream stream(1024);
        writeAll(stream);
        std::vector<uint8_t> seed{choice};
        // Only the bytes the writes filled are copied, after the choice byte.
        seed.insert(seed.end(), stream.GetData(), stream.GetData() + stream.GetByteSize());
        seeds.emplace_back(name, seed);
    };
    add("guid", 0, [&](rtnet::BitStream& s) { write(s, alice.Guid); });
    add("state", 1, [&](rtnet::BitStream& s) { write(s, alice.State); });
    add("peer", 2, [&](rtnet::BitStream& s) { write(s, alice); });
    add("settings", 3, [&](rtnet::BitStream& s) { write(s, settings); });
    add("finish", 4, [&](rtnet::BitStream& s) { write(s, finish); });
    add("peers", 5, [&](rtnet::BitStream& s) { write(s, std::vector<Peer>{alice, bob}); });
}
