#include "SqlScript.h"

#include "db/DbError.h"
#include "db/sqlite/bridge/lexing/Lexer.h"

namespace {

using norva::db::sqlite::bridge::Token;
using norva::db::sqlite::bridge::tokenize;
using norva::db::sqlite::bridge::TokenKind;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// A "/" with nothing but blanks beside it on its line.
bool aloneOnItsLine(const std::string& text, const Token& t) {
    for (size_t i = t.begin; i > 0 && text[i - 1] != '\n'; --i)
        if (!isBlank(text[i - 1])) return false;
    for (size_t i = t.end; i < text.size() && text[i] != '\n'; ++i)
        if (!isBlank(text[i])) return false;
    return true;
}

bool startsBlock(const Token& t) { return t.isWord("BEGIN") || t.isWord("DECLARE"); }

struct Cut {
    std::vector<std::string> statements;
    size_t consumed = 0;  // bytes of the text that the statements took
};

// Finds the complete statements at the start of `text`.
Cut cutStatements(const std::string& text) {
    const std::vector<Token> tokens = tokenize(text);
    Cut cut;
    size_t first = 0;  // the current statement's first token
    // A block needs sawEnd besides depth: in DECLARE n NUMBER; BEGIN ... END; the first ";"
    // already comes at depth 0, and only an END seen before it lets a ";" finish the block.
    bool open = false, block = false, sawEnd = false;
    int depth = 0;
    for (size_t k = 0; tokens[k].kind != TokenKind::End; ++k) {
        const Token& t = tokens[k];
        if (t.isSymbol("/") && aloneOnItsLine(text, t)) {
            if (open)
                cut.statements.push_back(text.substr(tokens[first].begin, tokens[k - 1].end - tokens[first].begin));
            open = false;
            cut.consumed = t.end;
            continue;
        }
        if (!open) {
            open = true;
            first = k;
            block = startsBlock(t);
            depth = 0;
            sawEnd = false;
        }
        if (block) {
            const Token& next = tokens[k + 1];
            if (t.isWord("BEGIN") || t.isWord("CASE")) {
                ++depth;
            } else if (t.isWord("END")) {
                sawEnd = true;
                // END IF and END LOOP close what never opened a level here.
                if (next.isWord("IF") || next.isWord("LOOP"))
                    ++k;
                else
                    --depth;
                // The END of END CASE has lowered depth above; its CASE is skipped so that it does
                // not open a new level.
                if (next.isWord("CASE")) ++k;
            } else if (t.isSymbol(";") && sawEnd && depth <= 0) {
                cut.statements.push_back(text.substr(tokens[first].begin, t.end - tokens[first].begin));
                open = false;
                cut.consumed = t.end;
            }
        } else if (t.isSymbol(";")) {
            // A ";" that is itself the first token has nothing before it: it is consumed, but no
            // empty statement is returned.
            if (k > first)
                cut.statements.push_back(text.substr(tokens[first].begin, tokens[k - 1].end - tokens[first].begin));
            open = false;
            cut.consumed = t.end;
        }
    }
    return cut;
}

bool hasTokens(const std::string& text) { return tokenize(text).front().kind != TokenKind::End; }

// The lexer reads a "/*" that never closes as a comment to the end of the
// text, which would run the statements before it as if the script ended
// there. After the last token only blanks and comments are left: a "/*" in
// them that no "*/" follows is that unclosed comment.
void refuseAnOpenComment(const std::string& text) {
    const std::vector<Token> tokens = tokenize(text);
    size_t i = tokens.size() >= 2 ? tokens[tokens.size() - 2].end : 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "--") == 0) {
            const size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) throw norva::db::DbError(1742, "comment not terminated properly");
            i = end + 2;
        } else {
            ++i;
        }
    }
}

}  // namespace

std::vector<std::string> SqlScript::split(const std::string& text) {
    refuseAnOpenComment(text);
    Cut cut = cutStatements(text);
    const std::string rest = text.substr(cut.consumed);
    if (hasTokens(rest)) {
        const std::vector<Token> tokens = tokenize(rest);
        cut.statements.push_back(
            rest.substr(tokens.front().begin, tokens[tokens.size() - 2].end - tokens.front().begin));
    }
    return cut.statements;
}

std::string SqlScript::single(const std::string& text) {
    refuseAnOpenComment(text);
    const std::vector<Token> tokens = tokenize(text);
    if (tokens.size() < 2) return text;
    const Token& last = tokens[tokens.size() - 2];
    const size_t begin = tokens.front().begin;
    if (!startsBlock(tokens.front()) && last.isSymbol(";") && tokens.size() > 2)
        return text.substr(begin, tokens[tokens.size() - 3].end - begin);
    return text.substr(begin, last.end - begin);
}

std::vector<std::string> SqlScript::addLine(const std::string& line) {
    buffer_ += line;
    buffer_ += '\n';
    Cut cut;
    try {
        cut = cutStatements(buffer_);
    } catch (const norva::db::DbError& e) {
        // A string or quoted name still open may close on a later line.
        if (e.oraCode() == 1756 || e.oraCode() == 1740) return {};
        // If the text were kept, the next lines would be lexed together with it and meet the same
        // error.
        buffer_.clear();
        throw;
    }
    buffer_.erase(0, cut.consumed);
    // A leftover newline or comment is dropped, so pending() is true only for a statement already
    // begun.
    if (!hasTokens(buffer_)) buffer_.clear();
    return cut.statements;
}

bool SqlScript::pending() const { return !buffer_.empty(); }
