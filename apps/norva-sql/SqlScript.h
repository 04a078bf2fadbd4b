#pragma once

#include <string>
#include <vector>

// Splits a script into statements the way an Oracle shell does: a statement
// ends with ";" at the end of a line, except an anonymous block
// (BEGIN ... END;), which ends with its END; or a line holding only "/".
// The ";" that ends a plain statement is not part of it; a block keeps its own.
class SqlScript {
public:
    // Feeds one line; returns true when a statement is complete.
    bool addLine(const std::string& line);
    // The completed statement (call after addLine returned true).
    std::string take();
    // What is still pending at the end of input, as a last statement.
    std::string rest();
    bool pending() const;

    static std::vector<std::string> split(const std::string& text);

private:
    bool isBlock() const;
    std::string buffer_;
    std::string ready_;
};
