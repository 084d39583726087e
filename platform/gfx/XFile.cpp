// The text grammar is read leniently where the format is (separators ';' and ',' between numbers),
// and strictly where a count governs what follows: every count is checked against the bytes left.
#include "platform/gfx/XFile.h"

#include "common/ByteOrder.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <zlib.h>

namespace gfx {
namespace {

// Both headers, "xof 0303txt 0032" and its "tzip" twin, are exactly 16 characters, so one length
// serves for comparing, copying and skipping them.
constexpr size_t kHeaderSize = 16;
// Largest plain size of one compressed block; Compress cuts the body at this size and Decompress
// rejects any block claiming more.
constexpr size_t kBlockSize = 32768;
// Far above any mesh of ours; a larger claim is a damaged (or hostile) file, not a mesh.
constexpr uint32_t kLargestText = 1u << 28;
const char kTextHeader[] = "xof 0303txt 0032";
const char kZipHeader[] = "xof 0303tzip0032";

// Only this type is caught by ReadXFile, so every parse failure meant to become a false result
// with a message must throw it.
class XError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- compressed blocks ---------------------------------------------------------------------

std::vector<uint8_t> Deflate(const uint8_t* data, size_t size) {
    // Raw deflate (window bits -15, no zlib header or checksum) at the best level; the output is
    // sized by deflateBound and then trimmed to the bytes actually produced.
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, uLong(size)));
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Appends exactly expected bytes to out; the raw stream must end and fill that room exactly, so a
// block that inflates short, long or unfinished throws.
void Inflate(const uint8_t* data, size_t size, std::string& out, size_t expected) {
    size_t start = out.size();
    out.resize(start + expected);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) throw XError("cannot start decompression");
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef*>(&out[start]);
    z.avail_out = uInt(expected);
    int result = inflate(&z, Z_FINISH);
    size_t produced = z.total_out;
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != expected) throw XError("damaged compressed block");
}

// Layout: the 16-byte header, a little-endian 32-bit total plain size, then blocks of plain size
// (2 bytes), packed size (2 bytes) and the mark "CK" followed by packed - 2 deflated bytes. For
// example, a block with plain 32768 and packed 1000 holds 998 deflated bytes at at + 6, and the
// next block starts at at + 1004.
std::string Decompress(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize + 4) throw XError("compressed file too short");
    uint32_t total = GetLittle(&bytes[kHeaderSize], 4);
    // The total is checked before anything is inflated, and each block is checked against it
    // below, so the body can never grow past this bound.
    if (total > kLargestText) throw XError("compressed size out of range");
    std::string body;
    size_t at = kHeaderSize + 4;
    while (at < bytes.size()) {
        // Six bytes are the least a block header takes: the two sizes and the "CK" mark.
        if (bytes.size() - at < 6) throw XError("truncated compressed block");
        size_t plain = GetLittle(&bytes[at], 2);
        size_t packed = GetLittle(&bytes[at + 2], 2);
        if (packed < 2 || bytes.size() - at - 4 < packed || bytes[at + 4] != 'C' || bytes[at + 5] != 'K')
            throw XError("bad compressed block header");
        // A zero-sized block is refused, so every block advances the body and the loop cannot spin
        // on empty blocks.
        if (plain == 0 || plain > kBlockSize || body.size() + plain > total) throw XError("compressed block size out of range");
        Inflate(&bytes[at + 6], packed - 2, body, plain);
        at += 4 + packed;
    }
    if (body.size() != total) throw XError("compressed size does not match");
    // The text header is put back in front so the lexer can skip kHeaderSize bytes whatever the
    // file's original form.
    return std::string(kTextHeader) + body;
}

// ---- text tokens -----------------------------------------------------------------------------

class XLexer {
public:
    // Starts past the header; the text is held by reference, so it must outlive the lexer.
    explicit XLexer(const std::string& text) : text_(text), at_(kHeaderSize) {}

    // Identifier, number, or one of { } ; , ; "" at the end.
    std::string Next() {
        // An empty result means the text is exhausted; callers treat it as the end marker, so no
        // real token is ever empty.
        SkipBlanks();
        if (at_ >= text_.size()) return "";
        char c = text_[at_];
        // A GUID in angle brackets produces no token of its own: it is skipped and the token after
        // it is returned instead.
        if (c == '<') return SkipGuid();
        if (c == '"') return SkipString();
        size_t start = at_;
        // Braces and separators are single-character tokens; anything else runs until blank space,
        // one of these, '<' or '"'.
        if (std::strchr("{};,", c)) return std::string(1, text_[at_++]);
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) && !std::strchr("{};,<\"", text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // Reads ahead one token and restores the position, so nothing is consumed.
    std::string Peek() {
        size_t saved = at_;
        std::string token = Next();
        at_ = saved;
        return token;
    }

    // Characters not yet consumed; Count uses this to reject counts that the remaining text could
    // not possibly hold.
    size_t Left() const { return text_.size() - at_; }

private:
    void SkipBlanks() {
        while (at_ < text_.size()) {
            char c = text_[at_];
            // Both '#' and '//' start a comment that runs to the end of the line.
            if (c == '#' || (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/')) {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++at_;
            } else {
                return;
            }
        }
    }

    std::string SkipGuid() {
        size_t end = text_.find('>', at_);
        if (end == std::string::npos) throw XError("unterminated GUID");
        at_ = end + 1;
        return Next();
    }

    // The string contents are discarded; callers only ever see the placeholder token "" (two quote
    // characters) for any string.
    std::string SkipString() {
        size_t end = text_.find('"', at_ + 1);
        if (end == std::string::npos) throw XError("unterminated string");
        at_ = end + 1;
        return "\"\"";
    }

    const std::string& text_;
    size_t at_;
};

class XReader {
public:
    explicit XReader(const std::string& text) : lexer_(text) {}

    // Finds the first Mesh anywhere in the file: templates are skipped whole, '{' is passed over
    // so the search enters frames and other containers, and every other token is ignored. Only
    // that first Mesh is read.
    void Read(MeshData& mesh) {
        for (std::string token = lexer_.Next(); !token.empty(); token = lexer_.Next()) {
            if (token == "template") {
                SkipObject();
            } else if (token == "Mesh") {
                ReadMesh(mesh);
                return;
            } else if (token == "{") {
                continue;  // descend into frames and other containers
            }
        }
        throw XError("no Mesh object");
    }

private:
    // Consumes up to and including the brace that closes the first '{' met; a '}' seen before any
    // '{' also ends it, because depth drops to -1.
    void SkipObject() {
        int depth = 0;
        for (std::string token = lexer_.Next(); !token.empty(); token = lexer_.Next()) {
            if (token == "{") ++depth;
            if (token == "}" && --depth <= 0) return;
        }
        throw XError("object without its closing brace");
    }

    // Accepts both "Mesh {" and "Mesh name {": a single token between the keyword and the brace is
    // taken as the name.
    void OpenObject() {
        std::string token = lexer_.Next();
        if (token != "{") token = lexer_.Next();  // the optional object name
        if (token != "{") throw XError("expected '{'");
    }

    // Separators are optional and may repeat, so "1;2", "1,,2" and "1 2" all yield the same
    // values.
    std::string NextValue() {
        std::string token = lexer_.Next();
        while (token == ";" || token == ",") token = lexer_.Next();
        if (token.empty() || token == "{" || token == "}") throw XError("expected a number");
        return token;
    }

    // The whole token must parse and be finite: "1.5x", "nan" and "inf" all throw.
    double Number() {
        std::string token = NextValue();
        char* end = nullptr;
        double value = std::strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size() || !std::isfinite(value)) throw XError("bad number '" + token + "'");
        return value;
    }

    // bytesPerItem is the least text one item can take, for example 6 for a vertex ("0;0;0;"): a
    // claim of 1000 vertices with 5000 characters left needs 6000, so it throws before any memory
    // is sized from it. With 0 only a non-negative whole number is required.
    uint32_t Count(size_t bytesPerItem) {
        double value = Number();
        if (value < 0 || value != std::floor(value) || value * double(bytesPerItem) > double(lexer_.Left())) throw XError("count out of range");
        return uint32_t(value);
    }

    // Counts are reused to check indices, so an index must also be a whole non-negative number,
    // and it must fall below limit.
    uint32_t Index(uint32_t limit) {
        uint32_t value = Count(0);
        if (value >= limit) throw XError("index out of range");
        return value;
    }

    // Faces as triangle fans; corners holds the vertex of every corner, in order.
    void ReadFaces(uint32_t vertexCount, std::vector<uint32_t>& corners, std::vector<uint32_t>* faceOfTriangle) {
        // Each face is split into a fan around its first corner: a face with n corners gives n - 2
        // triangles. For example, corners 4,5,6,7 give (4,5,6) and (4,6,7).
        uint32_t faces = Count(4);
        for (uint32_t f = 0; f < faces; ++f) {
            uint32_t n = Count(2);
            if (n < 3) throw XError("face with fewer than three corners");
            std::vector<uint32_t> face(n);
            for (uint32_t& v : face) v = Index(vertexCount);
            for (uint32_t k = 1; k + 1 < n; ++k) {
                corners.insert(corners.end(), {face[0], face[k], face[k + 1]});
                // Records the file face behind each triangle, so per-face materials can later be
                // carried over to the triangles.
                if (faceOfTriangle) faceOfTriangle->push_back(f);
            }
        }
    }

    // The order follows the format: positions, then faces, then the optional child objects up to
    // the Mesh's closing brace; Assemble runs only once everything has been read.
    void ReadMesh(MeshData& out) {
        OpenObject();
        uint32_t vertexCount = Count(6);
        positions_.resize(vertexCount * 3);
        for (double& p : positions_) p = Number();
        ReadFaces(vertexCount, corners_, &triangleFace_);
        ReadChildren();
        Assemble(out);
    }

    void ReadChildren() {
        // Runs until the Mesh's own closing brace; each known child consumes its own braces, so a
        // '}' reaching this loop can only close the Mesh.
        for (std::string token = lexer_.Next(); token != "}"; token = lexer_.Next()) {
            if (token.empty()) throw XError("Mesh without its closing brace");
            if (token == ";" || token == ",") continue;
            if (token == "MeshNormals") ReadNormals();
            else if (token == "MeshTextureCoords") ReadTextureCoords();
            else if (token == "MeshVertexColors") ReadColors();
            else if (token == "MeshMaterialList") ReadMaterials();
            else SkipObject();
        }
    }

    // Normals have their own index list with their own faces; corner c of these faces pairs with
    // corner c of the mesh faces.
    void ReadNormals() {
        OpenObject();
        uint32_t count = Count(6);
        normals_.resize(count * 3);
        for (double& n : normals_) n = Number();
        ReadFaces(count, normalCorners_, nullptr);
        // The normal faces must triangulate to exactly as many corners as the mesh faces, or the
        // corner pairing used by Assemble would fall apart.
        if (normalCorners_.size() != corners_.size()) throw XError("normal faces do not match the mesh faces");
        CloseObject();
    }

    void ReadTextureCoords() {
        OpenObject();
        uint32_t count = Count(4);
        // Texture coordinates are per position, so their count must equal the number of positions.
        if (count != positions_.size() / 3) throw XError("texture coordinates do not match the vertices");
        textureCoords_.resize(count * 2);
        for (double& t : textureCoords_) t = Number();
        CloseObject();
    }

    // Vertices not listed stay opaque white; a vertex listed twice keeps its last colour. The file
    // gives r, g, b, a, and the shifts place them as ARGB: 1;0;0;1 becomes 0xFFFF0000.
    void ReadColors() {
        OpenObject();
        uint32_t vertexCount = uint32_t(positions_.size() / 3);
        uint32_t count = Count(10);
        colors_.assign(vertexCount, 0xFFFFFFFFu);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t vertex = Index(vertexCount);
            uint32_t argb = 0;
            for (int shift : {16, 8, 0, 24}) argb |= ColorByte(Number()) << shift;
            colors_[vertex] = argb;
        }
        CloseObject();
    }

    // Reads the material count, then one material index per face. With no materials, each entry
    // only has to be a non-negative whole number.
    void ReadMaterials() {
        OpenObject();
        uint32_t materials = Count(1);
        uint32_t count = Count(2);
        materialOfFace_.resize(count);
        for (uint32_t& m : materialOfFace_) m = materials ? Index(materials) : Count(0);
        // The Material objects that follow are not read; they and the list's closing brace are
        // consumed here.
        SkipRestOfObject();
    }

    // Depth starts at 1 because the opening brace was already consumed by OpenObject.
    void SkipRestOfObject() {
        int depth = 1;
        for (std::string token = lexer_.Next(); depth > 0; token = lexer_.Next()) {
            if (token.empty()) throw XError("object without its closing brace");
            if (token == "{") ++depth;
            if (token == "}") --depth;
        }
    }

    // Trailing separators before the brace are allowed, as in "...;;}".
    void CloseObject() {
        std::string token = lexer_.Next();
        while (token == ";" || token == ",") token = lexer_.Next();
        if (token != "}") throw XError("expected '}'");
    }

    // Clamps to 0..1 and rounds, so 0.5 gives lround(127.5) = 128, and 1.2 gives 255.
    static uint32_t ColorByte(double channel) {
        double clamped = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
        return uint32_t(std::lround(clamped * 255.0));
    }

    // Vertices keep their order; a position used with several normals gets a vertex for each further normal.
    void Assemble(MeshData& out) {
        out = MeshData();
        out.fvf = D3DFVF_XYZ | (normals_.empty() ? 0 : D3DFVF_NORMAL) | (colors_.empty() ? 0 : D3DFVF_DIFFUSE) |
                  (textureCoords_.empty() ? 0 : D3DFVF_TEX1);
        VertexLayout layout;
        VertexLayout::FromFvf(out.fvf, layout);
        uint32_t vertexCount = uint32_t(positions_.size() / 3);
        uint32_t normalCount = uint32_t(normals_.size() / 3);
        std::vector<int64_t> firstNormal(vertexCount, -1);
        for (size_t c = 0; c < corners_.size() && normalCount; ++c)
            if (firstNormal[corners_[c]] < 0) firstNormal[corners_[c]] = normalCorners_[c];
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> made;
        for (uint32_t v = 0; v < vertexCount; ++v) {
            // A position no corner uses falls back to the normal with the same index when there is
            // one; otherwise it gets no normal.
            int64_t normal = firstNormal[v] >= 0 ? firstNormal[v] : (v < normalCount ? v : -1);
            AppendVertex(out, layout, v, normal);
            if (normal >= 0) made[{v, uint32_t(normal)}] = v;
        }
        for (size_t c = 0; c < corners_.size(); ++c) {
            // Without normals, the vertices map one to one onto positions, so each corner's
            // position is its index.
            if (!normalCount) {
                out.indices.push_back(corners_[c]);
                continue;
            }
            auto key = std::make_pair(corners_[c], normalCorners_[c]);
            auto found = made.find(key);
            if (found == made.end()) found = made.emplace(key, AppendVertex(out, layout, key.first, key.second)).first;
            out.indices.push_back(found->second);
        }
        // Each triangle takes the material of its file face; if the material list is missing or
        // shorter, it gets 0.
        for (uint32_t face : triangleFace_) out.attributes.push_back(face < materialOfFace_.size() ? materialOfFace_[face] : 0);
    }

    // Writes one vertex at the layout's offsets, converting doubles to floats, and returns its
    // index, which is its byte offset divided by the stride.
    uint32_t AppendVertex(MeshData& out, const VertexLayout& layout, uint32_t position, int64_t normal) {
        size_t at = out.vertices.size();
        out.vertices.resize(at + layout.stride);
        uint8_t* v = &out.vertices[at];
        auto putFloats = [](uint8_t* to, const double* from, int n) {
            for (int i = 0; i < n; ++i) {
                float f = float(from[i]);
                std::memcpy(to + 4 * i, &f, 4);
            }
        };
        putFloats(v, &positions_[position * 3], 3);
        // The normal bytes are written only when the vertex has a normal; otherwise they are left
        // as resize left them.
        if (layout.normal >= 0 && normal >= 0) putFloats(v + layout.normal, &normals_[size_t(normal) * 3], 3);
        // Colour and texture coordinates are looked up by position, not by normal, so duplicated
        // vertices copy them from their position.
        if (layout.diffuse >= 0) std::memcpy(v + layout.diffuse, &colors_[position], 4);
        if (layout.texture >= 0) putFloats(v + layout.texture, &textureCoords_[position * 2], 2);
        return uint32_t(at / layout.stride);
    }

    XLexer lexer_;
    std::vector<double> positions_;
    std::vector<uint32_t> corners_;
    std::vector<uint32_t> triangleFace_;
    std::vector<double> normals_;
    std::vector<uint32_t> normalCorners_;
    std::vector<double> textureCoords_;
    std::vector<uint32_t> colors_;
    std::vector<uint32_t> materialOfFace_;
};

// ---- writing ---------------------------------------------------------------------------------

class XWriter {
public:
    explicit XWriter(const MeshData& mesh) : mesh_(mesh) { VertexLayout::FromFvf(mesh.fvf, layout_); }

    // Writes an unnamed Mesh, which OpenObject reads directly. Normals, texture coordinates and
    // colours are all per vertex, so every child lists n entries, and the normal faces repeat the
    // mesh faces. Materials and attributes are not written.
    std::string Write() {
        out_ = std::string(kTextHeader) + "\n\nMesh {\n";
        uint32_t n = mesh_.VertexCount();
        Line(std::to_string(n) + ";");
        for (uint32_t i = 0; i < n; ++i) Line(Floats(i, 0, 3) + Separator(i, n));
        Faces();
        if (layout_.normal >= 0) Child("MeshNormals", [&] {
            Line(std::to_string(n) + ";");
            for (uint32_t i = 0; i < n; ++i) Line(Floats(i, layout_.normal, 3) + Separator(i, n));
            Faces();
        });
        if (layout_.texture >= 0) Child("MeshTextureCoords", [&] {
            Line(std::to_string(n) + ";");
            for (uint32_t i = 0; i < n; ++i) Line(Floats(i, layout_.texture, 2) + Separator(i, n));
        });
        if (layout_.diffuse >= 0) Child("MeshVertexColors", [&] {
            Line(std::to_string(n) + ";");
            for (uint32_t i = 0; i < n; ++i) Line(std::to_string(i) + ";" + Color(i) + Separator(i, n));
        });
        out_ += "}\n";
        return out_;
    }

private:
    template <class Body>
    void Child(const char* name, Body body) {
        out_ += std::string(" ") + name + " {\n";
        body();
        out_ += " }\n";
    }

    void Line(const std::string& text) { out_ += "  " + text + "\n"; }
    // The last item of a list ends with ';' and the others with ',': for n = 3 this gives ",",
    // ",", ";".
    static std::string Separator(uint32_t i, uint32_t n) { return i + 1 < n ? "," : ";"; }

    // The indices are read as a triangle list, three per face, so every face is written as
    // "3;a,b,c;".
    void Faces() {
        uint32_t faces = mesh_.FaceCount();
        Line(std::to_string(faces) + ";");
        for (uint32_t f = 0; f < faces; ++f) {
            const uint32_t* c = &mesh_.indices[f * 3];
            Line("3;" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ";" + Separator(f, faces));
        }
    }

    std::string Floats(uint32_t vertex, int offset, int count) const {
        std::string text;
        for (int i = 0; i < count; ++i) {
            float f;
            std::memcpy(&f, &mesh_.vertices[vertex * layout_.stride + offset + 4 * i], 4);
            char buffer[32];
            // Nine significant digits are enough to read back the same float.
            std::snprintf(buffer, sizeof buffer, "%.9g;", double(f));
            text += buffer;
        }
        return text;
    }

    // Unpacks ARGB back into the file's r, g, b, a order as fractions of 255; the extra ';' ends
    // the colour record.
    std::string Color(uint32_t vertex) const {
        uint32_t argb;
        std::memcpy(&argb, &mesh_.vertices[vertex * layout_.stride + layout_.diffuse], 4);
        std::string text;
        for (int shift : {16, 8, 0, 24}) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g;", double(float((argb >> shift) & 0xFF) / 255.0f));
            text += buffer;
        }
        return text + ";";
    }

    const MeshData& mesh_;
    VertexLayout layout_;
    std::string out_;
};

// Builds the layout that Decompress reads: the tzip header, the body size, then one block per
// 32768 bytes of body. For example, a 70000-byte body gives blocks of 32768, 32768 and 4464. The
// packed field counts the "CK" mark, hence the + 2.
std::vector<uint8_t> Compress(const std::string& text) {
    std::vector<uint8_t> out(kZipHeader, kZipHeader + kHeaderSize);
    std::string body = text.substr(kHeaderSize);
    AppendLittle(out, uint32_t(body.size()), 4);
    for (size_t at = 0; at < body.size(); at += kBlockSize) {
        size_t plain = std::min(kBlockSize, body.size() - at);
        std::vector<uint8_t> packed = Deflate(reinterpret_cast<const uint8_t*>(body.data()) + at, plain);
        AppendLittle(out, uint32_t(plain), 2);
        AppendLittle(out, uint32_t(packed.size() + 2), 2);
        out.push_back('C');
        out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

} // namespace

// Only XError is caught here; on that failure the mesh is reset to empty and the message is
// returned. Other exceptions pass through.
bool ReadXFile(const std::vector<uint8_t>& bytes, MeshData& mesh, std::string& error) {
    try {
        if (bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kZipHeader, kHeaderSize) == 0) {
            XReader(Decompress(bytes)).Read(mesh);
            return true;
        }
        // A text file is accepted with any "xof 03" minor version and any float-size field, as
        // long as its format is "txt "; a compressed file must match the tzip header exactly.
        if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "xof 03", 6) != 0 || std::memcmp(bytes.data() + 8, "txt ", 4) != 0)
            throw XError("not a text or compressed .x file");
        XReader(std::string(bytes.begin(), bytes.end())).Read(mesh);
        return true;
    } catch (const XError& failure) {
        error = failure.what();
        mesh = MeshData();
        return false;
    }
}

// The text is built first, so the compressed form holds exactly the same text behind the tzip
// header.
std::vector<uint8_t> WriteXFile(const MeshData& mesh, bool compressed) {
    std::string text = XWriter(mesh).Write();
    if (compressed) return Compress(text);
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace gfx
