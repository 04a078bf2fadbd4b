#pragma once

#include <string>

namespace norva::db::odbc {

// What fills the placeholders of a connection-string template.
struct TemplateValues {
    std::string driver;    // %DRIVER%: the ODBC driver's name in odbcinst.ini
    std::string server;    // %SERVER%: the host's server name (a TNS service)
    std::string user;      // %USER%
    std::string password;  // %PASSWORD%
};

// The template used when the module's settings give none: the Oracle driver
// takes the service name under DBQ.
inline constexpr const char* kDefaultTemplate = "DRIVER={%DRIVER%};DBQ=%SERVER%;UID=%USER%;PWD=%PASSWORD%";

// Fills a template such as "DRIVER={%DRIVER%};DBQ=%SERVER%;UID=%USER%;PWD=%PASSWORD%".
// Every value is quoted so that it stays one value: a placeholder written
// inside braces gets its '}' doubled, a bare one is put in braces whenever it
// holds a character that could end it (';', '{', '}', '=' or edge spaces).
// Throws DbError (code 0) for a template with an unknown or unclosed
// placeholder, without %SERVER%, or using %DRIVER% when no driver is named.
// Error texts never carry a value.
std::string expandTemplate(const std::string& templ, const TemplateValues& values);

}  // namespace norva::db::odbc
