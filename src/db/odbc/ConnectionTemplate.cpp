/*
 * Builds an ODBC connection string by replacing the %NAME% placeholders of a template. fill copies
 * literal text, checks each placeholder and asks a callback for its replacement, and the callback
 * quotes the value according to whether the template already supplies the braces. Template
 * mistakes become a DbError that shows at most the placeholder's name.
 */
#include "db/odbc/ConnectionTemplate.h"

#include <functional>

#include "db/DbError.h"
#include "db/TextUtil.h"

namespace norva::db::odbc {

namespace {

// Inside braces only '}' can end a value, so "a}b" becomes "a}}b" while '{' stays as it is.
std::string doubledClosingBraces(const std::string& value) {
    std::string out;
    for (char c : value) {
        out += c;
        if (c == '}') out += '}';
    }
    return out;
}

bool needsBraces(const std::string& value) {
    // An empty value stays bare, and front and back below need at least one character.
    if (value.empty()) return false;
    if (value.front() == ' ' || value.back() == ' ') return true;
    return value.find_first_of(";{}=") != std::string::npos;
}

std::string quotedValue(const std::string& value, bool insideBraces) {
    if (insideBraces) return doubledClosingBraces(value);
    if (!needsBraces(value)) return value;
    // For example, the value p;w}1 is written as {p;w}}1}.
    return "{" + doubledClosingBraces(value) + "}";
}

// The pointer refers into values and is valid only as long as that object lives. nullptr marks an
// unknown name, which must already be in upper case.
const std::string* valueOf(const std::string& name, const TemplateValues& values) {
    if (name == "DRIVER") return &values.driver;
    if (name == "SERVER") return &values.server;
    if (name == "USER") return &values.user;
    if (name == "PASSWORD") return &values.password;
    return nullptr;
}

// Walks the template and calls emit for each literal piece and placeholder.
std::string fill(const std::string& templ, const TemplateValues& values,
                 const std::function<std::string(const std::string& name, bool inBraces)>& render) {
    std::string out;
    bool sawServer = false;
    for (size_t i = 0; i < templ.size();) {
        if (templ[i] != '%') {
            out += templ[i++];
            continue;
        }
        // Every '%' opens a placeholder, so a template cannot hold a literal one: "%%" yields an
        // empty name and is rejected as unknown.
        const size_t close = templ.find('%', i + 1);
        if (close == std::string::npos)
            throw DbError(0,
                          "ODBC connection template has an unclosed '%' placeholder: check ODBC_TEMPLATE in the "
                          "module's settings");
        const std::string name = toUpperAscii(templ.substr(i + 1, close - i - 1));
        if (!valueOf(name, values))
            throw DbError(
                0,
                "ODBC connection template has an unknown placeholder %" + name +
                    "% (known: %DRIVER%, %SERVER%, %USER%, %PASSWORD%): check ODBC_TEMPLATE in the module's settings");
        // An empty driver matters only if the template uses it; other values may be empty.
        if (name == "DRIVER" && values.driver.empty())
            throw DbError(0,
                          "No ODBC driver is named: set ODBC_DRIVER in the module's settings to the driver's name in "
                          "odbcinst.ini");
        sawServer = sawServer || name == "SERVER";
        // Only the characters directly around the placeholder count: "{%DRIVER%}" is in braces,
        // "{x%DRIVER%}" is not.
        const bool inBraces = i > 0 && templ[i - 1] == '{' && close + 1 < templ.size() && templ[close + 1] == '}';
        out += render(name, inBraces);
        // Scanning resumes after the placeholder in the template, so a '%' inside an inserted
        // value is never taken as a new one.
        i = close + 1;
    }
    if (!sawServer)
        throw DbError(
            0, "ODBC connection template has no %SERVER% placeholder: check ODBC_TEMPLATE in the module's settings");
    return out;
}

}  // namespace

std::string expandTemplate(const std::string& templ, const TemplateValues& values) {
    // The dereference relies on fill rejecting unknown names before it calls render.
    return fill(templ, values,
                [&](const std::string& name, bool inBraces) { return quotedValue(*valueOf(name, values), inBraces); });
}

}  // namespace norva::db::odbc
