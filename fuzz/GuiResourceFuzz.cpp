// "guiresources.cmp", the lobby's compound file of fonts, images and help text: read through libgsf
// as the lobby opens it at start-up, then every stream handed to the readers of its kind.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "lobby/gui/ResourceStorage.h"
#include "platform/draw2d/FontCollection.h"
#include "platform/storage/CompoundFile.h"
#include "platform/sys/CodePage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// The storage opens its file by a name relative to the current folder, as the lobby runs in its
// installation folder; the target works in a folder of its own.
const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("pv-fuzz-gui-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        std::filesystem::current_path(made);
        return made;
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = WorkFolder() / "guiresources.cmp";
    WriteFile(file, data, size);
    std::vector<std::string> names;
    {
        storage::CompoundFile compound;
        if (compound.Open(file.string(), false)) {
            // Names are asked for in Windows-1252, as the lobby's table spells them; every stream whose
            // name has that spelling can be read.
            for (const std::string& utf8 : compound.StreamNames()) {
                const std::string name = sys::Utf8ToCp1252(utf8);
                if (sys::Cp1252ToUtf8(name) != utf8)
                    continue;
                std::vector<uint8_t> bytes;
                FUZZ_CHECK(compound.ReadStream(name, bytes));
                names.push_back(name);
            }
        }
    }
    // A file that is no compound file is never touched, let alone replaced.
    FUZZ_CHECK(std::filesystem::file_size(file) == size);
    lobby::ResourceStorage& storage = lobby::ResourceStorage::Instance();
    for (const std::string& name : names) {
        const draw2d::Image image = storage.ReadImage(name);
        FUZZ_CHECK(image.Width() >= 0 && image.Height() >= 0);
        draw2d::FontCollection fonts;
        storage.ReadFont(fonts, name);
        std::string text;
        storage.ReadText(name, text);
    }
    storage.Close();
    std::filesystem::remove(file);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    const std::filesystem::path file = WorkFolder() / "seed.cmp";
    std::filesystem::remove(file);
    {
        storage::CompoundFile compound;
        compound.Open(file.string(), true);
        const std::string help = "Rules of the game.\r\nPot the balls in order.";
        compound.CreateStream("GameHelp.txt", std::vector<uint8_t>(help.begin(), help.end()));
        // A 2 x 1 grey-and-gold PPM, which the image reader takes from memory.
        const std::string image = "P6\n2 1\n255\n\x80\x80\x80\xC8\xA0\x30";
        compound.CreateStream("Button.ppm", std::vector<uint8_t>(image.begin(), image.end()));
        compound.CreateStream("Empty.bin", {});
        compound.Close();
    }
    std::ifstream in(file, std::ios::binary);
    seeds.emplace_back("three_streams",
                       std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    std::filesystem::remove(file);
}
