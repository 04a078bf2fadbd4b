#include "ResultPrinter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/Field.h"

namespace {

std::string cell(const norva::db::Field& f) { return f.isNull() ? std::string() : f.asString(); }

// Display width of UTF-8 text: continuation bytes take no column.
size_t width(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += (c == '"') ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

void printCsv(norva::db::DataSet& rows, std::ostream& out) {
    const size_t n = rows.fields().size();
    for (size_t i = 0; i < n; ++i) out << (i ? "," : "") << csvField(rows.field(i).name());
    out << "\n";
    for (rows.first(); !rows.eof(); rows.next()) {
        std::string line;
        for (size_t i = 0; i < n; ++i) line += (i ? "," : "") + csvField(cell(rows.field(i)));
        // An empty line is no record to a CSV reader: a row of one empty
        // field is written as "", as Python's csv module writes it.
        out << (line.empty() && n > 0 ? "\"\"" : line) << "\n";
    }
}

void printTable(norva::db::DataSet& rows, std::ostream& out) {
    const size_t n = rows.fields().size();
    std::vector<std::vector<std::string>> text;
    std::vector<size_t> widths(n);
    for (size_t i = 0; i < n; ++i) widths[i] = width(rows.field(i).name());
    for (rows.first(); !rows.eof(); rows.next()) {
        std::vector<std::string> row;
        for (size_t i = 0; i < n; ++i) {
            row.push_back(cell(rows.field(i)));
            widths[i] = std::max(widths[i], width(row.back()));
        }
        text.push_back(std::move(row));
    }
    auto line = [&](const std::vector<std::string>& values) {
        for (size_t i = 0; i < n; ++i) {
            out << (i ? " | " : "") << values[i];
            if (i + 1 < n) out << std::string(widths[i] - width(values[i]), ' ');
        }
        out << "\n";
    };
    std::vector<std::string> header;
    for (size_t i = 0; i < n; ++i) header.push_back(rows.field(i).name());
    line(header);
    for (size_t i = 0; i < n; ++i) out << (i ? "-+-" : "") << std::string(widths[i], '-');
    out << "\n";
    for (const auto& row : text) line(row);
    out << "(" << text.size() << (text.size() == 1 ? " row)\n" : " rows)\n");
}
