// Recursive-descent reader of our effect files. The lexer works on the file text; macro
// definitions are lexed on their own and spliced into the token stream where their names appear.
#include "platform/gfx/EffectSource.h"

#include <cctype>
#include <cstdlib>
#include <deque>
#include <stdexcept>

namespace gfx {
namespace {

// Symbol tokens are always one character, so "<<" reads as two symbols. End carries empty text,
// and Next keeps returning it once the text is used up.
enum class TokenKind { End, Identifier, Number, String, Symbol };

// The line is where the token starts in the file. Tokens from a macro expansion take the line of
// the macro's name, so errors point at the use and not at the definition.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 0;
};

class SyntaxError : public std::runtime_error {
public:
    SyntaxError(int line, const std::string& what) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// Keeps a reference to the text, not a copy, so the string must outlive the lexer. Both the
// parser's file lexer and each short-lived macro lexer rely on this.
class Lexer {
public:
    explicit Lexer(const std::string& text) : m_text(text) {}

    // Classifies by the first character after blanks and comments. A number starts with a digit,
    // with '.' before a digit, or with '-' before a digit or '.'. So "-.5" and ".5" are numbers,
    // while "- 5" gives the symbol '-' and then 5.
    Token Next() {
        SkipBlanks();
        Token token;
        token.line = m_line;
        if (m_at >= m_text.size())
            return token;
        char c = m_text[m_at];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            return Take(token, TokenKind::Identifier, IdentifierEnd());
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && IsDigitAt(m_at + 1)) ||
            (c == '-' && (IsDigitAt(m_at + 1) || (m_at + 1 < m_text.size() && m_text[m_at + 1] == '.'))))
            return Take(token, TokenKind::Number, NumberEnd());
        if (c == '"')
            return ReadString(token);
        return Take(token, TokenKind::Symbol, m_at + 1);
    }

    // The text up to the brace that closes the one just read; comments may hold braces.
    std::string RawBlock() {
        // Called just after the opening brace has been consumed, so depth starts at one. For " a {
        // b } }" depth goes 1, 2, 1, 0, and " a { b } " comes back without the closing brace.
        size_t start = m_at;
        int depth = 1;
        while (m_at < m_text.size()) {
            // Comments are skipped only so that their braces don't count; the returned substring
            // still contains them.
            if (SkipComment())
                continue;
            char c = m_text[m_at++];
            if (c == '\n')
                ++m_line;
            if (c == '{')
                ++depth;
            if (c == '}' && --depth == 0)
                return m_text.substr(start, m_at - 1 - start);
        }
        throw SyntaxError(m_line, "glsl block without its closing brace");
    }

    // Used for the one error raised after parsing ends, which can only name the last line read.
    int Line() const { return m_line; }

private:
    bool IsDigitAt(size_t i) const { return i < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[i])); }

    size_t IdentifierEnd() const {
        size_t end = m_at;
        while (end < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[end])) || m_text[end] == '_'))
            ++end;
        return end;
    }

    // Next has already checked the first character, so scanning starts one past it. Letters are
    // kept so that suffixes and exponents join the token. A sign is taken only right after e or E,
    // so "1.5e-3f" is one token, but "2-3" splits after the 2.
    size_t NumberEnd() const {
        size_t end = m_at + 1;
        while (end < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[end])) || m_text[end] == '.' ||
                ((m_text[end] == '-' || m_text[end] == '+') && (m_text[end - 1] == 'e' || m_text[end - 1] == 'E'))))
            ++end;
        return end;
    }

    Token Take(Token& token, TokenKind kind, size_t end) {
        token.kind = kind;
        token.text = m_text.substr(m_at, end - m_at);
        m_at = end;
        return token;
    }

    // The string ends at the next quote on the same line. There are no escapes, and the token text
    // drops both quotes.
    Token ReadString(Token& token) {
        size_t end = m_text.find('"', m_at + 1);
        size_t newline = m_text.find('\n', m_at + 1);
        if (end == std::string::npos || newline < end)
            throw SyntaxError(m_line, "string without its closing quote");
        token.kind = TokenKind::String;
        token.text = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        return token;
    }

    // Returns whether a comment was skipped. A line comment stops before its newline so that the
    // caller counts that line; a block comment adds its own newlines to m_line.
    bool SkipComment() {
        if (m_text.compare(m_at, 2, "//") == 0) {
            while (m_at < m_text.size() && m_text[m_at] != '\n')
                ++m_at;
            return true;
        }
        if (m_text.compare(m_at, 2, "/*") != 0)
            return false;
        size_t end = m_text.find("*/", m_at + 2);
        if (end == std::string::npos)
            throw SyntaxError(m_line, "comment without its end");
        for (size_t i = m_at; i < end; ++i)
            m_line += m_text[i] == '\n';
        m_at = end + 2;
        return true;
    }

    // A backslash right before a newline is skipped as a line continuation and still counts the
    // line. A backslash before anything else ends the blanks and becomes a symbol.
    void SkipBlanks() {
        while (m_at < m_text.size()) {
            if (SkipComment())
                continue;
            char c = m_text[m_at];
            if (c == '\\' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n') {
                m_at += 2;
                ++m_line;
                continue;
            }
            if (!std::isspace(static_cast<unsigned char>(c)))
                return;
            m_line += c == '\n';
            ++m_at;
        }
    }

    const std::string& m_text;
    // Byte offset of the next unread character.
    size_t m_at = 0;
    // Lines count from 1 and advance only as newlines are passed.
    int m_line = 1;
};

// Shape of a declared type; an initializer must give exactly rows times columns numbers.
struct TypeInfo {
    EffectValueType type;
    int rows;
    int columns;
};

// Type names are case-sensitive, and texture and texture2D map to the same kind. float4x4 is 4
// rows by 4 columns, so it needs 16 numbers.
const std::map<std::string, TypeInfo>& BuiltinTypes() {
    static const std::map<std::string, TypeInfo> types = {
        {"void", {EffectValueType::Void, 1, 1}},
        {"bool", {EffectValueType::Bool, 1, 1}},
        {"int", {EffectValueType::Int, 1, 1}},
        {"float", {EffectValueType::Float, 1, 1}},
        {"float2", {EffectValueType::Float, 1, 2}},
        {"float3", {EffectValueType::Float, 1, 3}},
        {"float4", {EffectValueType::Float, 1, 4}},
        {"float4x4", {EffectValueType::Float, 4, 4}},
        {"float3x3", {EffectValueType::Float, 3, 3}},
        {"string", {EffectValueType::String, 1, 1}},
        {"texture", {EffectValueType::Texture, 1, 1}},
        {"texture2D", {EffectValueType::Texture, 1, 1}},
        {"textureCUBE", {EffectValueType::CubeTexture, 1, 1}},
    };
    return types;
}

// ParseType skips these, and they are not kept in the result.
bool IsModifier(const std::string& word) {
    return word == "const" || word == "uniform" || word == "static" || word == "shared" || word == "extern";
}

// Reads with one token of lookahead drawn from m_pending. When a macro name is read, its first
// token is returned and the rest wait in m_pending, ahead of any further file text. Results go
// straight into the EffectSource passed in.
class Parser {
public:
    // A later macro with a repeated name replaces the earlier definition.
    Parser(const std::string& text, const std::vector<EffectMacro>& macros, EffectSource& out)
        : m_lexer(text), m_out(out) {
        for (const EffectMacro& macro : macros)
            m_macros[macro.name] = macro.definition;
    }

    // Shader names are checked only once the whole file is read, so a glsl block may follow the
    // technique that uses it.
    void ParseFile() {
        while (Peek().kind != TokenKind::End)
            ParseDeclaration();
        CheckShaderNames();
    }

private:
    // Pulls only when nothing is queued, so the pulled token goes in front of whatever tail its
    // expansion queued.
    const Token& Peek() {
        if (m_pending.empty()) {
            Token token = Pull();  // a macro leaves the rest of its expansion queued behind this token
            m_pending.push_front(token);
        }
        return m_pending.front();
    }

    Token Next() {
        Peek();
        Token token = m_pending.front();
        m_pending.pop_front();
        return token;
    }

    // Macros are looked up only for identifier tokens. Expanded tokens go straight into m_pending
    // and are never looked up again, so a macro naming another macro, or itself, is not expanded
    // further. An empty definition yields the next token of the file instead. A lexing error
    // inside a definition reports the line within that definition.
    Token Pull() {
        Token token = m_lexer.Next();
        auto macro = m_macros.find(token.text);
        if (token.kind != TokenKind::Identifier || macro == m_macros.end())
            return token;
        Lexer expansion(macro->second);
        std::deque<Token> tokens;
        for (Token t = expansion.Next(); t.kind != TokenKind::End; t = expansion.Next()) {
            t.line = token.line;
            tokens.push_back(t);
        }
        if (tokens.empty())
            return Pull();
        m_pending.insert(m_pending.end(), tokens.begin() + 1, tokens.end());
        return tokens.front();
    }

    // Reports the line of the token that failed to match, which is still unread.
    [[noreturn]] void Fail(const std::string& what) { throw SyntaxError(Peek().line, what); }

    // Matches by text for identifiers, numbers and symbols. Because strings are excluded, a '{'
    // written inside quotes never matches a brace.
    bool Accept(const std::string& text) {
        if (Peek().kind == TokenKind::End || Peek().kind == TokenKind::String || Peek().text != text)
            return false;
        Next();
        return true;
    }

    // At end of file the found text is empty, so the message ends "but found ''".
    void Expect(const std::string& text) {
        if (!Accept(text))
            Fail("expected '" + text + "' but found '" + Peek().text + "'");
    }

    std::string ExpectIdentifier(const char* what) {
        if (Peek().kind != TokenKind::Identifier)
            Fail(std::string("expected ") + what);
        return Next().text;
    }

    // Keywords are matched as text, so a macro that expands to one works too. Anything else must
    // be a parameter declaration.
    void ParseDeclaration() {
        if (Accept("typedef"))
            return ParseTypedef();
        if (Accept("technique"))
            return ParseTechnique();
        if (Accept("glsl"))
            return ParseGlsl();
        m_out.parameters.push_back(ParseValue(true));
    }

    // Aliases are looked up before built-in names, so a typedef may shadow a name such as float3.
    // A typedef stores the resolved shape, so an alias of an alias needs no further lookup.
    TypeInfo ParseType() {
        while (Peek().kind == TokenKind::Identifier && IsModifier(Peek().text))
            Next();
        std::string name = ExpectIdentifier("a type");
        auto alias = m_aliases.find(name);
        if (alias != m_aliases.end())
            return alias->second;
        auto builtin = BuiltinTypes().find(name);
        if (builtin == BuiltinTypes().end())
            Fail("unknown type '" + name + "'");
        return builtin->second;
    }

    // For "typedef float4 colour;" the alias colour becomes Float with 1 row and 4 columns. A
    // repeated alias name overwrites the earlier one.
    void ParseTypedef() {
        TypeInfo type = ParseType();
        m_aliases[ExpectIdentifier("a type name")] = type;
        Expect(";");
    }

    // Only file-level parameters may carry a semantic or annotations. Inside an annotation, a ':'
    // or '<' after the name fails at the final ';'.
    EffectValue ParseValue(bool parameter) {
        TypeInfo type = ParseType();
        EffectValue value;
        value.type = type.type;
        value.rows = type.rows;
        value.columns = type.columns;
        value.name = ExpectIdentifier("a name");
        if (parameter && Accept(":"))
            value.semantic = ExpectIdentifier("a semantic");
        if (parameter && Accept("<"))
            value.annotations = ParseAnnotations();
        if (Accept("="))
            ParseInitializer(value);
        Expect(";");
        return value;
    }

    // Reads values until '>', so "<>" gives none. At end of file, ParseValue fails on the missing
    // type rather than looping.
    std::vector<EffectValue> ParseAnnotations() {
        std::vector<EffectValue> annotations;
        while (!Accept(">"))
            annotations.push_back(ParseValue(false));
        return annotations;
    }

    // A string takes one quoted token. Every other type takes a bare number or a braced comma
    // list, whose count must equal rows times columns: "float3 c = {1, 0, 0};" passes, "float3 c =
    // 1;" fails. Bools and ints are stored as floats too.
    void ParseInitializer(EffectValue& value) {
        value.hasValue = true;
        if (value.type == EffectValueType::String) {
            if (Peek().kind != TokenKind::String)
                Fail("expected a string");
            value.text = Next().text;
            return;
        }
        if (Accept("{")) {
            do
                value.numbers.push_back(ParseNumber());
            while (Accept(","));
            Expect("}");
        } else {
            value.numbers.push_back(ParseNumber());
        }
        if (value.numbers.size() != size_t(value.rows * value.columns))
            Fail("initializer of '" + value.name + "' has the wrong count");
    }

    // true and false read as 1 and 0. One trailing f or F is dropped, then strtof must use up the
    // whole text, so "2.5f" gives 2.5 while "1x" fails.
    float ParseNumber() {
        if (Accept("true"))
            return 1.0f;
        if (Accept("false"))
            return 0.0f;
        if (Peek().kind != TokenKind::Number)
            Fail("expected a number");
        std::string text = Next().text;
        if (!text.empty() && (text.back() == 'f' || text.back() == 'F'))
            text.pop_back();
        char* end = nullptr;
        float number = std::strtof(text.c_str(), &end);
        if (end != text.c_str() + text.size())
            Fail("bad number '" + text + "'");
        return number;
    }

    // Technique annotations are read and dropped. The technique is added only after its closing
    // brace.
    void ParseTechnique() {
        EffectTechnique technique;
        technique.name = ExpectIdentifier("a technique name");
        if (Accept("<"))
            ParseAnnotations();
        Expect("{");
        while (!Accept("}"))
            technique.passes.push_back(ParsePass());
        m_out.techniques.push_back(std::move(technique));
    }

    // The pass name is optional: any identifier before '{' is taken as the name.
    EffectPass ParsePass() {
        Expect("pass");
        EffectPass pass;
        if (Peek().kind == TokenKind::Identifier)
            pass.name = Next().text;
        Expect("{");
        while (!Accept("}"))
            ParseState(pass);
        return pass;
    }

    // The index may be any token, so both "Texture[0]" and "Texture[a]" are read. The value is
    // kept as text for later translation.
    void ParseState(EffectPass& pass) {
        EffectState state;
        state.name = ExpectIdentifier("a state name");
        if (Accept("[")) {
            state.name += "[" + Next().text + "]";
            Expect("]");
        }
        Expect("=");
        // A "<name>" reference keeps its angle brackets, which tell it apart from a plain
        // identifier.
        if (Accept("<")) {
            state.value = "<";
            state.value += ExpectIdentifier("a parameter name");
            state.value += ">";
            Expect(">");
        } else if (Peek().kind == TokenKind::Identifier || Peek().kind == TokenKind::Number) {
            state.value = Next().text;
            // Flags joined by '|', as a vertex format is written.
            while (Accept("|")) {
                if (Peek().kind != TokenKind::Identifier && Peek().kind != TokenKind::Number)
                    Fail("bad value of state '" + state.name + "'");
                // Spaces around '|' are lost, so "A | B" is stored as "A|B".
                state.value += '|';
                state.value += Next().text;
            }
        } else {
            Fail("bad value of state '" + state.name + "'");
        }
        Expect(";");
        // Shader names are taken out of the state list. The match is case-sensitive, so
        // "vertexshader" stays an ordinary state.
        if (state.name == "VertexShader")
            pass.vertexShader = state.value;
        else if (state.name == "PixelShader")
            pass.pixelShader = state.value;
        else
            pass.states.push_back(state);
    }

    // The body is read as raw text straight from the file lexer, which stands just after the '{'.
    // Tokens still queued from a macro would be passed over by that read, so this case fails
    // instead. A repeated block name replaces the earlier body.
    void ParseGlsl() {
        std::string name = ExpectIdentifier("a glsl block name");
        Expect("{");
        if (!m_pending.empty())
            Fail("glsl block inside a macro");
        m_out.glsl[name] = m_lexer.RawBlock();
    }

    // Passes without a shader are skipped. The error can only name the lexer's last line, not the
    // line of the pass.
    void CheckShaderNames() {
        for (const EffectTechnique& technique : m_out.techniques)
            for (const EffectPass& pass : technique.passes)
                for (const std::string* shader : {&pass.vertexShader, &pass.pixelShader})
                    if (!shader->empty() && !m_out.glsl.count(*shader))
                        throw SyntaxError(m_lexer.Line(), "technique '" + technique.name +
                                                              "' names the unknown glsl block '" + *shader + "'");
    }

    Lexer m_lexer;
    EffectSource& m_out;
    std::map<std::string, std::string> m_macros;
    std::map<std::string, TypeInfo> m_aliases;
    std::deque<Token> m_pending;
};

}  // namespace

// Resets first so that nothing from an earlier call remains, and resets again on error so that a
// failed parse leaves an empty result. error is written only on failure, and exception types other
// than SyntaxError pass through.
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

// Linear search by exact name; among duplicate names the first declared wins. The pointer stays
// valid only until parameters changes.
const EffectValue* EffectSource::FindParameter(const std::string& name) const {
    for (const EffectValue& parameter : parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

// Same rules as FindParameter, applied to techniques.
const EffectTechnique* EffectSource::FindTechnique(const std::string& name) const {
    for (const EffectTechnique& technique : techniques)
        if (technique.name == name)
            return &technique;
    return nullptr;
}

}  // namespace gfx
