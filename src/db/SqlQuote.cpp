/*
 * Wraps text in a quote character and doubles that character inside, for both literals and
 * identifiers.
 */
#include "db/SqlQuote.h"

namespace norva::db {
namespace {

// With a single quote, it's becomes 'it''s'.
std::string enclosed(const std::string& text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (char c : text) {
        out += c;
        if (c == quote) out += quote;
    }
    out += quote;
    return out;
}

}  // namespace

std::string quoteLiteral(const std::string& text) { return enclosed(text, '\''); }

std::string quoteIdentifier(const std::string& name) { return enclosed(name, '"'); }

}  // namespace norva::db
