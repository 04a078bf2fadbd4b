#pragma once

#include <string>

namespace norva::db {

// Every text or name that code (not the user's statement) puts into SQL goes
// through these two, so nothing typed can end the literal or the name early.

// A text as one SQL string literal: in single quotes, every single quote doubled.
std::string quoteLiteral(const std::string& text);
// A name as one quoted identifier: in double quotes, every double quote doubled.
std::string quoteIdentifier(const std::string& name);

}  // namespace norva::db
