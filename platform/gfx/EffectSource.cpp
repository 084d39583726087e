// Recursive-descent reader of our effect files. The lexer works on the file text; macro
// definitions are lexed on their own and spliced into the token stream where their names appear.
#include "platform/gfx/EffectSource.h"

#include <cctype>
#include <cstdlib>
#include <deque>
#include <stdexcept>

namespace gfx {
namespace {

enum class TokenKind { End, Identifier, Number, String, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 0;
};

class SyntaxError : public std::runtime_error {
public:
    SyntaxError(int line, const std::string& what) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

class Lexer {
public:
    explicit Lexer(const std::string& text) : text_(text) {}

    Token Next() {
        SkipBlanks();
        Token token;
        token.line = line_;
        if (at_ >= text_.size()) return token;
        char c = text_[at_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Take(token, TokenKind::Identifier, IdentifierEnd());
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && IsDigitAt(at_ + 1)) || (c == '-' && (IsDigitAt(at_ + 1) || (at_ + 1 < text_.size() && text_[at_ + 1] == '.'))))
            return Take(token, TokenKind::Number, NumberEnd());
        if (c == '"') return ReadString(token);
        return Take(token, TokenKind::Symbol, at_ + 1);
    }

    // The text up to the brace that closes the one just read; comments may hold braces.
    std::string RawBlock() {
        size_t start = at_;
        int depth = 1;
        while (at_ < text_.size()) {
            if (SkipComment()) continue;
            char c = text_[at_++];
            if (c == '\n') ++line_;
            if (c == '{') ++depth;
            if (c == '}' && --depth == 0) return text_.substr(start, at_ - 1 - start);
        }
        throw SyntaxError(line_, "glsl block without its closing brace");
    }

    int Line() const { return line_; }

private:
    bool IsDigitAt(size_t i) const { return i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i])); }

    size_t IdentifierEnd() const {
        size_t end = at_;
        while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_')) ++end;
        return end;
    }

    size_t NumberEnd() const {
        size_t end = at_ + 1;
        while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '.' ||
                                      ((text_[end] == '-' || text_[end] == '+') && (text_[end - 1] == 'e' || text_[end - 1] == 'E'))))
            ++end;
        return end;
    }

    Token Take(Token& token, TokenKind kind, size_t end) {
        token.kind = kind;
        token.text = text_.substr(at_, end - at_);
        at_ = end;
        return token;
    }

    Token ReadString(Token& token) {
        size_t end = text_.find('"', at_ + 1);
        size_t newline = text_.find('\n', at_ + 1);
        if (end == std::string::npos || newline < end) throw SyntaxError(line_, "string without its closing quote");
        token.kind = TokenKind::String;
        token.text = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        return token;
    }

    bool SkipComment() {
        if (text_.compare(at_, 2, "//") == 0) {
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            return true;
        }
        if (text_.compare(at_, 2, "/*") != 0) return false;
        size_t end = text_.find("*/", at_ + 2);
        if (end == std::string::npos) throw SyntaxError(line_, "comment without its end");
        for (size_t i = at_; i < end; ++i) line_ += text_[i] == '\n';
        at_ = end + 2;
        return true;
    }

    void SkipBlanks() {
        while (at_ < text_.size()) {
            if (SkipComment()) continue;
            char c = text_[at_];
            if (c == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
                at_ += 2;
                ++line_;
                continue;
            }
            if (!std::isspace(static_cast<unsigned char>(c))) return;
            line_ += c == '\n';
            ++at_;
        }
    }

    const std::string& text_;
    size_t at_ = 0;
    int line_ = 1;
};

struct TypeInfo {
    EffectValueType type;
    int rows;
    int columns;
};

const std::map<std::string, TypeInfo>& BuiltinTypes() {
    static const std::map<std::string, TypeInfo> types = {
        {"void", {EffectValueType::Void, 1, 1}},       {"bool", {EffectValueType::Bool, 1, 1}},
        {"int", {EffectValueType::Int, 1, 1}},         {"float", {EffectValueType::Float, 1, 1}},
        {"float2", {EffectValueType::Float, 1, 2}},    {"float3", {EffectValueType::Float, 1, 3}},
        {"float4", {EffectValueType::Float, 1, 4}},    {"float4x4", {EffectValueType::Float, 4, 4}},
        {"float3x3", {EffectValueType::Float, 3, 3}},  {"string", {EffectValueType::String, 1, 1}},
        {"texture", {EffectValueType::Texture, 1, 1}}, {"texture2D", {EffectValueType::Texture, 1, 1}},
        {"textureCUBE", {EffectValueType::CubeTexture, 1, 1}},
    };
    return types;
}

bool IsModifier(const std::string& word) {
    return word == "const" || word == "uniform" || word == "static" || word == "shared" || word == "extern";
}

class Parser {
public:
    Parser(const std::string& text, const std::vector<EffectMacro>& macros, EffectSource& out) : lexer_(text), out_(out) {
        for (const EffectMacro& macro : macros) macros_[macro.name] = macro.definition;
    }

    void ParseFile() {
        while (Peek().kind != TokenKind::End) ParseDeclaration();
        CheckShaderNames();
    }

private:
    const Token& Peek() {
        if (pending_.empty()) {
            Token token = Pull();  // a macro leaves the rest of its expansion queued behind this token
            pending_.push_front(token);
        }
        return pending_.front();
    }

    Token Next() {
        Peek();
        Token token = pending_.front();
        pending_.pop_front();
        return token;
    }

    Token Pull() {
        Token token = lexer_.Next();
        auto macro = macros_.find(token.text);
        if (token.kind != TokenKind::Identifier || macro == macros_.end()) return token;
        Lexer expansion(macro->second);
        std::deque<Token> tokens;
        for (Token t = expansion.Next(); t.kind != TokenKind::End; t = expansion.Next()) {
            t.line = token.line;
            tokens.push_back(t);
        }
        if (tokens.empty()) return Pull();
        pending_.insert(pending_.end(), tokens.begin() + 1, tokens.end());
        return tokens.front();
    }

    [[noreturn]] void Fail(const std::string& what) { throw SyntaxError(Peek().line, what); }

    bool Accept(const std::string& text) {
        if (Peek().kind == TokenKind::End || Peek().kind == TokenKind::String || Peek().text != text) return false;
        Next();
        return true;
    }

    void Expect(const std::string& text) {
        if (!Accept(text)) Fail("expected '" + text + "' but found '" + Peek().text + "'");
    }

    std::string ExpectIdentifier(const char* what) {
        if (Peek().kind != TokenKind::Identifier) Fail(std::string("expected ") + what);
        return Next().text;
    }

    void ParseDeclaration() {
        if (Accept("typedef")) return ParseTypedef();
        if (Accept("technique")) return ParseTechnique();
        if (Accept("glsl")) return ParseGlsl();
        out_.parameters.push_back(ParseValue(true));
    }

    TypeInfo ParseType() {
        while (Peek().kind == TokenKind::Identifier && IsModifier(Peek().text)) Next();
        std::string name = ExpectIdentifier("a type");
        auto alias = aliases_.find(name);
        if (alias != aliases_.end()) return alias->second;
        auto builtin = BuiltinTypes().find(name);
        if (builtin == BuiltinTypes().end()) Fail("unknown type '" + name + "'");
        return builtin->second;
    }

    void ParseTypedef() {
        TypeInfo type = ParseType();
        aliases_[ExpectIdentifier("a type name")] = type;
        Expect(";");
    }

    EffectValue ParseValue(bool parameter) {
        TypeInfo type = ParseType();
        EffectValue value;
        value.type = type.type;
        value.rows = type.rows;
        value.columns = type.columns;
        value.name = ExpectIdentifier("a name");
        if (parameter && Accept(":")) value.semantic = ExpectIdentifier("a semantic");
        if (parameter && Accept("<")) value.annotations = ParseAnnotations();
        if (Accept("=")) ParseInitializer(value);
        Expect(";");
        return value;
    }

    std::vector<EffectValue> ParseAnnotations() {
        std::vector<EffectValue> annotations;
        while (!Accept(">")) annotations.push_back(ParseValue(false));
        return annotations;
    }

    void ParseInitializer(EffectValue& value) {
        value.hasValue = true;
        if (value.type == EffectValueType::String) {
            if (Peek().kind != TokenKind::String) Fail("expected a string");
            value.text = Next().text;
            return;
        }
        if (Accept("{")) {
            do value.numbers.push_back(ParseNumber());
            while (Accept(","));
            Expect("}");
        } else {
            value.numbers.push_back(ParseNumber());
        }
        if (value.numbers.size() != size_t(value.rows * value.columns)) Fail("initializer of '" + value.name + "' has the wrong count");
    }

    float ParseNumber() {
        if (Accept("true")) return 1.0f;
        if (Accept("false")) return 0.0f;
        if (Peek().kind != TokenKind::Number) Fail("expected a number");
        std::string text = Next().text;
        if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) text.pop_back();
        char* end = nullptr;
        float number = std::strtof(text.c_str(), &end);
        if (end != text.c_str() + text.size()) Fail("bad number '" + text + "'");
        return number;
    }

    void ParseTechnique() {
        EffectTechnique technique;
        technique.name = ExpectIdentifier("a technique name");
        if (Accept("<")) ParseAnnotations();
        Expect("{");
        while (!Accept("}")) technique.passes.push_back(ParsePass());
        out_.techniques.push_back(std::move(technique));
    }

    EffectPass ParsePass() {
        Expect("pass");
        EffectPass pass;
        if (Peek().kind == TokenKind::Identifier) pass.name = Next().text;
        Expect("{");
        while (!Accept("}")) ParseState(pass);
        return pass;
    }

    void ParseState(EffectPass& pass) {
        EffectState state;
        state.name = ExpectIdentifier("a state name");
        if (Accept("[")) {
            state.name += "[" + Next().text + "]";
            Expect("]");
        }
        Expect("=");
        if (Accept("<")) {
            state.value = "<" + ExpectIdentifier("a parameter name") + ">";
            Expect(">");
        } else if (Peek().kind == TokenKind::Identifier || Peek().kind == TokenKind::Number) {
            state.value = Next().text;
            // Flags joined by '|', as a vertex format is written.
            while (Accept("|")) {
                if (Peek().kind != TokenKind::Identifier && Peek().kind != TokenKind::Number) Fail("bad value of state '" + state.name + "'");
                state.value += "|" + Next().text;
            }
        } else {
            Fail("bad value of state '" + state.name + "'");
        }
        Expect(";");
        if (state.name == "VertexShader")
            pass.vertexShader = state.value;
        else if (state.name == "PixelShader")
            pass.pixelShader = state.value;
        else
            pass.states.push_back(state);
    }

    void ParseGlsl() {
        std::string name = ExpectIdentifier("a glsl block name");
        Expect("{");
        if (!pending_.empty()) Fail("glsl block inside a macro");
        out_.glsl[name] = lexer_.RawBlock();
    }

    void CheckShaderNames() {
        for (const EffectTechnique& technique : out_.techniques)
            for (const EffectPass& pass : technique.passes)
                for (const std::string* shader : {&pass.vertexShader, &pass.pixelShader})
                    if (!shader->empty() && !out_.glsl.count(*shader))
                        throw SyntaxError(lexer_.Line(), "technique '" + technique.name + "' names the unknown glsl block '" + *shader + "'");
    }

    Lexer lexer_;
    EffectSource& out_;
    std::map<std::string, std::string> macros_;
    std::map<std::string, TypeInfo> aliases_;
    std::deque<Token> pending_;
};

} // namespace

bool EffectSource::Parse(const std::string& text, const std::vector<EffectMacro>& macros, std::string& error) {
    *this = EffectSource();
    try {
        Parser(text, macros, *this).ParseFile();
        return true;
    } catch (const SyntaxError& failure) {
        error = failure.what();
        *this = EffectSource();
        return false;
    }
}

const EffectValue* EffectSource::FindParameter(const std::string& name) const {
    for (const EffectValue& parameter : parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

const EffectTechnique* EffectSource::FindTechnique(const std::string& name) const {
    for (const EffectTechnique& technique : techniques)
        if (technique.name == name) return &technique;
    return nullptr;
}

} // namespace gfx
