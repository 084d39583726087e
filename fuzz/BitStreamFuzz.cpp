// The network layer's bit stream: reads of every width and size, zero included, on received bytes,
// and the same values written back.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/rtnet/BitStream.h"

#include <algorithm>
#include <string>

namespace {

// Input: a script byte count, the script (one operation per byte), then the stream's bytes.
void Run(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const size_t scriptSize = std::min<size_t>(data[0], size - 1);
    const uint8_t* script = data + 1;
    rtnet::BitStream in(data + 1 + scriptSize, size - 1 - scriptSize);
    rtnet::BitStream out(size);
    std::vector<uint8_t> buffer;
    for (size_t i = 0; i < scriptSize; ++i) {
        const uint8_t op = script[i];
        const size_t amount = op >> 3;
        switch (op & 7) {
            case 0:
                out.WriteInt(in.ReadInt(static_cast<int>(amount + 1)), static_cast<int>(amount + 1));
                break;
            case 1:
                out.WriteFlag(in.ReadFlag());
                break;
            case 2:
                buffer.assign(amount, 0);
                in.ReadBytes(buffer.data(), buffer.size());
                out.WriteBytes(buffer.data(), buffer.size());
                break;
            case 3:
                buffer.assign((amount + 7) / 8, 0);
                in.ReadBits(buffer.data(), amount);
                out.WriteBits(buffer.data(), amount);
                break;
            case 4: {
                std::string text;
                in.ReadString(text, amount * 8);
                FUZZ_CHECK(text.size() <= amount * 8);
                out.WriteString(text);
                break;
            }
            case 5:
                // A procedure without arguments: nothing read, nothing written, from no buffer at all.
                in.ReadBytes(nullptr, 0);
                out.WriteBytes(nullptr, 0);
                break;
            default:
                in.ReadInt(static_cast<int>(amount));
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run(data, size);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    rtnet::BitStream stream(64);
    stream.WriteInt(0x2A, 7);
    stream.WriteFlag(true);
    stream.WriteString("PellowVuva");
    stream.WriteInt(0xDEADBEEF, 32);
    const uint8_t bytes[] = {1, 2, 3, 4};
    stream.WriteBytes(bytes, sizeof bytes);
    const std::vector<uint8_t> script{(6 << 3) | 0, 1, (10 << 3) | 4, (31 << 3) | 0, (4 << 3) | 2, 5, (3 << 3) | 3};
    std::vector<uint8_t> seed{static_cast<uint8_t>(script.size())};
    seed.insert(seed.end(), script.begin(), script.end());
    seed.insert(seed.end(), stream.GetData(), stream.GetData() + stream.GetByteSize());
    seeds.emplace_back("mixed", seed);
}
