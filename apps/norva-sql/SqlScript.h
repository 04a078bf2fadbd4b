#pragma once

#include <string>
#include <vector>

// Splits a script into statements the way an Oracle shell does, reading it
// with the bridge's own lexer, so a ";" inside a string, a quoted name or a
// comment never ends a statement: a plain statement ends with ";" (which is
// not part of it); an anonymous block (BEGIN/DECLARE ... END;) ends with the
// ";" after its last END and keeps it; a line holding only "/" ends either.
class SqlScript {
public:
    // Every statement of a whole script; text after the last ";" is a last
    // statement. Throws DbError (the lexer's ORA-00911, ORA-01756, ...) when
    // the script cannot be read, and then none of it runs.
    static std::vector<std::string> split(const std::string& text);

    // One statement as given (norva-sql -e): only a final ";" that is the
    // shell's terminator of a plain statement is taken off.
    static std::string single(const std::string& text);

    // Interactive use: feeds one line and returns the statements it
    // completed (none while a string is still open). Throws DbError for a
    // line that cannot be read; what was pending is then dropped.
    std::vector<std::string> addLine(const std::string& line);
    bool pending() const;

private:
    std::string buffer_;
};
