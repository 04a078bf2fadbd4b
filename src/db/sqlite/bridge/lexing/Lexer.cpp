#include "db/sqlite/bridge/lexing/Lexer.h"

#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isIdentChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '$' || c == '#'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

[[noreturn]] void tooManyTokens() {
    fail(3001, "unimplemented feature: a statement of more than " + std::to_string(kMaxTokens) +
                   " words, numbers, texts and symbols in the stand-in");
}

class Lexer {
public:
    explicit Lexer(std::string_view sql) : s_(sql) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        while (true) {
            skipBlanksAndComments();
            Token t;
            t.begin = i_;
            if (i_ >= s_.size()) {
                t.end = i_;
                out.push_back(std::move(t));
                return out;
            }
            readToken(t);
            t.end = i_;
            out.push_back(std::move(t));
            if (out.size() > kMaxTokens) tooManyTokens();
        }
    }

private:
    char at(size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

    void skipBlanksAndComments() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (isBlank(c)) {
                ++i_;
            } else if (c == '-' && at(i_ + 1) == '-') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else if (c == '/' && at(i_ + 1) == '*') {
                size_t close = s_.find("*/", i_ + 2);
                // Oracle treats an unclosed comment as running to the end.
                i_ = close == std::string_view::npos ? s_.size() : close + 2;
            } else {
                return;
            }
        }
    }

    void readToken(Token& t) {
        char c = s_[i_];
        if (isLetter(c)) return readWord(t);
        if (c == '"') return readQuotedIdentifier(t);
        if (c == '\'') return readString(t);
        if (isDigit(c) || (c == '.' && isDigit(at(i_ + 1)))) return readNumber(t);
        if (c == ':') return readBind(t);
        if (c == '(' && readOuterJoin(t)) return;
        readSymbol(t);
    }

    void readWord(Token& t) {
        size_t start = i_;
        while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
        if (i_ - start > kMaxIdentifierBytes) fail(972, "identifier is too long");
        t.kind = TokenKind::Identifier;
        t.text.reserve(i_ - start);
        for (size_t k = start; k < i_; ++k) t.text += upper(s_[k]);
        // N'...' (national text, the same text here), q'[...]' and Nq'[...]'.
        if (at(i_) != '\'') return;
        if (t.text == "N") {
            t.text.clear();
            return readString(t);
        }
        if (t.text == "Q" || t.text == "NQ") {
            t.text.clear();
            readAlternativeQuote(t);
        }
    }

    // q'd...d': the text runs to the closing delimiter followed by a quote, so
    // quotes inside need no doubling. [ { ( < close with ] } ) >, any other
    // character with itself; a blank cannot be a delimiter.
    void readAlternativeQuote(Token& t) {
        t.kind = TokenKind::String;
        ++i_;  // the quote
        const char open = at(i_);
        if (i_ >= s_.size() || isBlank(open)) fail(1756, "quoted string not properly terminated");
        size_t width = 1;
        while ((static_cast<unsigned char>(open) & 0xC0) == 0xC0 &&
               (static_cast<unsigned char>(at(i_ + width)) & 0xC0) == 0x80)
            ++width;  // a letter of more than one byte delimits too
        std::string close(s_.substr(i_, width));
        if (width == 1) {
            static constexpr std::string_view kOpen = "[{(<", kClose = "]})>";
            const size_t k = kOpen.find(open);
            if (k != std::string_view::npos) close = std::string(1, kClose[k]);
        }
        close += '\'';
        const size_t begin = i_ + width, end = s_.find(close, begin);
        if (end == std::string_view::npos) fail(1756, "quoted string not properly terminated");
        if (end - begin > 4000) fail(1704, "string literal too long");
        t.text = std::string(s_.substr(begin, end - begin));
        if (t.text.find('\0') != std::string::npos) invalidCharacter();
        i_ = end + close.size();
    }

    void readQuotedIdentifier(Token& t) {
        size_t close = s_.find('"', i_ + 1);
        if (close == std::string_view::npos) fail(1740, "missing double quote in identifier");
        std::string_view body = s_.substr(i_ + 1, close - i_ - 1);
        if (body.empty()) fail(1741, "illegal zero-length identifier");
        if (body.size() > kMaxIdentifierBytes) fail(972, "identifier is too long");
        if (body.find('\0') != std::string_view::npos) invalidCharacter();
        t.kind = TokenKind::Identifier;
        t.quoted = true;
        t.text = std::string(body);
        i_ = close + 1;
    }

    void readString(Token& t) {
        t.kind = TokenKind::String;
        ++i_;
        while (true) {
            if (i_ >= s_.size()) fail(1756, "quoted string not properly terminated");
            char c = s_[i_++];
            if (c == '\0') invalidCharacter();
            if (c == '\'') {
                if (at(i_) != '\'') {
                    if (t.text.size() > 4000) fail(1704, "string literal too long");
                    return;
                }
                ++i_;
            }
            t.text += c;
        }
    }

    void readNumber(Token& t) {
        size_t start = i_;
        while (isDigit(at(i_))) ++i_;
        if (at(i_) == '.' && at(i_ + 1) != '.') {
            ++i_;
            while (isDigit(at(i_))) ++i_;
        }
        if ((at(i_) == 'e' || at(i_) == 'E') &&
            (isDigit(at(i_ + 1)) || ((at(i_ + 1) == '+' || at(i_ + 1) == '-') && isDigit(at(i_ + 2))))) {
            i_ += 2;
            while (isDigit(at(i_))) ++i_;
        }
        t.kind = TokenKind::Number;
        t.text = std::string(s_.substr(start, i_ - start));
    }

    void readBind(Token& t) {
        ++i_;
        if (at(i_) == '"') {
            readQuotedIdentifier(t);
        } else if (isLetter(at(i_)) || isDigit(at(i_))) {
            size_t start = i_;
            while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
            if (i_ - start > kMaxIdentifierBytes) fail(972, "identifier is too long");
            t.text.clear();
            for (size_t k = start; k < i_; ++k) t.text += upper(s_[k]);
        } else {
            invalidCharacter();
        }
        t.kind = TokenKind::Bind;
        t.quoted = false;
    }

    // "(+)" with optional blanks inside marks an outer-joined column.
    bool readOuterJoin(Token& t) {
        size_t k = i_ + 1;
        while (k < s_.size() && isBlank(s_[k])) ++k;
        if (at(k) != '+') return false;
        ++k;
        while (k < s_.size() && isBlank(s_[k])) ++k;
        if (at(k) != ')') return false;
        t.kind = TokenKind::OuterJoin;
        t.text = "(+)";
        i_ = k + 1;
        return true;
    }

    void readSymbol(Token& t) {
        static const char* const kTwo[] = {"||", "<>", "!=", "^=", "~=", "<=", ">="};
        t.kind = TokenKind::Symbol;
        for (const char* two : kTwo) {
            if (s_[i_] == two[0] && at(i_ + 1) == two[1]) {
                t.text = two;
                i_ += 2;
                return;
            }
        }
        static const std::string_view kOne = "(),.;+-*/=<>";
        if (kOne.find(s_[i_]) == std::string_view::npos) invalidCharacter();
        t.text = std::string(1, s_[i_++]);
    }

    std::string_view s_;
    size_t i_ = 0;
};

}  // namespace

std::vector<Token> tokenize(std::string_view sql) { return Lexer(sql).run(); }

}  // namespace norva::db::sqlite::bridge
