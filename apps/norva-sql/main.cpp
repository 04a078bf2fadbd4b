// norva-sql: an SQL shell that opens a session exactly as the module does
// (role, language settings, company) and runs Oracle SQL on it: on the
// stand-in database through its Oracle-dialect bridge, on an Oracle service
// unchanged through ODBC.
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BindArgs.h"
#include "CommandLine.h"
#include "ProgramStart.h"
#include "ResultPrinter.h"
#include "SqlScript.h"
#include "VersaoDoPrograma.h"
#include "data/ConnectionArgument.h"
#include "data/SmallFile.h"
#include "data/StartUp.h"
#include "data/U_Global_Library.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Secret.h"

namespace {

// The module's scripts are some KB; a file past this is not a script.
constexpr size_t kScriptLimit = 16 * 1024 * 1024;
constexpr sqlite3_int64 kSqliteHeapLimitBytes = 1024LL * 1024 * 1024;

const char* kUsage =
    "usage: norva-sql --connect TEXT_OR_FILE [--bind NAME=VALUE ...] [--csv] [--verbose] [-e SQL | FILE]\n"
    "       norva-sql --help | --version\n"
    "  --connect   connection text (lines NAME=VALUE; ';' may separate them on a command line)\n"
    "              or a file holding it, as a host hands it to the module\n"
    "  --bind      NAME=VALUE: a number when it reads as one, date:dd/mm/yyyy for a date, else text\n"
    "  --csv       rows as CSV (a header line of column names; NULL as an empty field)\n"
    "  -e SQL      run exactly this one statement (a final ';' of a plain statement is dropped)\n"
    "  FILE        run a script; neither: read standard input (interactive on a terminal).\n"
    "              Statements end with ';' or a line '/'; a block ends with its END;\n"
    "  --verbose   \"N rows affected\" even when standard output is not a terminal\n"
    "  --version   the program's version\n"
    "Every option with a value takes --option VALUE and --option=VALUE.\n"
    "Exit status: 0 every statement ran, 1 a statement, the script or the connection failed,\n"
    "2 command line that cannot be used (the option is named).\n";

struct Options {
    std::string connect;
    std::vector<BindArg> binds;
    bool csv = false;
    std::string statement;
    std::string file;
    bool hasStatement = false;
    bool verbose = false;  // "N rows affected" even off a terminal
    bool help = false, version = false;
};

Options parseArgs(int argc, char** argv) {
    Options o;
    norva::apps::SingleValues given;
    norva::apps::Arguments args({argv + 1, argv + argc});
    while (!args.done()) {
        const std::string a = args.next();
        auto value = [&]() {
            std::string given_ = args.value();
            if (a != "--bind") given.take(a);
            return given_;
        };
        const bool flag = a == "--csv" || a == "--verbose" || a == "--version" || a == "-h" || a == "--help";
        if (flag) args.noValue();
        if (a == "--connect")
            o.connect = value();
        else if (a == "--bind")
            o.binds.push_back(BindArg::parse(value()));
        else if (a == "--csv")
            o.csv = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "-e") {
            o.statement = value();
            o.hasStatement = true;
        } else if (a == "-h" || a == "--help")
            o.help = true;
        else if (!a.empty() && a[0] == '-')
            throw norva::apps::CommandLineError(norva::apps::CommandLineError::Kind::Unknown, a, {});
        else if (!o.file.empty())
            throw std::invalid_argument("um script por vez: '" + o.file + "' e '" + a + "'");
        else
            o.file = a;
    }
    if (o.help || o.version) return o;
    if (o.connect.empty()) throw std::invalid_argument("informe a conexão: --connect ARQUIVO|TEXTO");
    if (o.hasStatement && !o.file.empty())
        throw std::invalid_argument("-e e o script '" + o.file + "' não se usam juntos: informe um só");
    if (!o.file.empty() && std::filesystem::is_directory(o.file))
        throw std::invalid_argument("'" + o.file + "' é uma pasta, não um script");
    return o;
}

// A file name or the text itself, by the rule every program shares.
std::string readConnectionText(const std::string& arg) {
    const auto given = norva::data::ConnectionArgument::read(arg);
    // Goes to standard error so that redirected rows stay free of it.
    if (!given.warning.empty()) std::cerr << "norva-sql: " << given.warning << '\n';
    return given.text;
}

// Chooses between open and execSQL by the first word alone, in either letter case: SELECT and WITH
// fetch rows, other words are executed.
bool returnsRows(const std::string& sql) {
    size_t i = 0;
    // Skip leading blanks and comments to find the first keyword.
    while (i < sql.size()) {
        // The cast matters for UTF-8 text: passing a negative char to isspace is undefined
        // behaviour.
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        // compare stops at the end of the text, so a lone "-" in last place is simply unequal.
        if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            // With no newline after the comment, no keyword can follow it.
            if (i == std::string::npos) return false;
            continue;
        }
        if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i);
            if (i == std::string::npos) return false;
            i += 2;
            continue;
        }
        break;
    }
    // The word ends at the first character that is not a letter, so "select*from t" gives SELECT.
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return word == "SELECT" || word == "WITH";
}

void run(norva::db::Connection& c, const std::string& sql, const Options& o) {
    norva::db::Query q(&c);
    q.setText(sql);
    for (const auto& b : o.binds)
        if (q.findParam(b.name)) q.setValue(b.name, b.value);
    if (returnsRows(sql)) {
        q.open();
        if (o.csv)
            printCsv(q, std::cout);
        else
            printTable(q, std::cout);
        q.close();
    } else {
        const int64_t n = q.execSQL();
        if (!o.csv && norva::apps::talksOnSuccess(o.verbose))
            std::cout << n << (n == 1 ? " row" : " rows") << " affected\n";
    }
}

// Runs every statement; reports each error and goes on. Returns false when any failed.
bool runAll(norva::db::Connection& c, const std::vector<std::string>& statements, const Options& o) {
    // An empty list, as from a script holding only comments, counts as success.
    bool ok = true;
    for (const auto& s : statements) {
        try {
            run(c, s, o);
        } catch (const std::exception& e) {
            std::cerr << e.what() << std::endl;
            ok = false;
        }
    }
    return ok;
}

// A script the lexer cannot read runs not at all: where its statements
// end is then unknown, and running half of it is worse than none.
bool runScript(norva::db::Connection& c, const std::string& text, const std::string& name, const Options& o) {
    std::vector<std::string> statements;
    try {
        statements = SqlScript::split(text);
    } catch (const norva::db::DbError& e) {
        std::cerr << "norva-sql: " << name << ": " << e.what() << " (nada foi executado)" << std::endl;
        return false;
    }
    return runAll(c, statements, o);
}

bool interactive(norva::db::Connection& c, const Options& o) {
    SqlScript script;
    std::string line;
    bool ok = true;
    std::cout << "SQL> " << std::flush;
    while (std::getline(std::cin, line)) {
        // Inside an unfinished statement these words are part of its text. The match is exact:
        // "exit;" goes on to addLine like other input.
        if (!script.pending() && (line == "exit" || line == "quit")) break;
        try {
            // runAll stands to the left of && so that it is called even after a failure; with ok
            // first, one failed statement would keep the later ones from running.
            ok = runAll(c, script.addLine(line), o) && ok;
        } catch (const norva::db::DbError& e) {
            // addLine has emptied its buffer before throwing this, so the prompt below is "SQL>"
            // again.
            std::cerr << e.what() << std::endl;
            ok = false;
        }
        std::cout << (script.pending() ? "  2> " : "SQL> ") << std::flush;
    }
    std::cout << "\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Run in the user's locale, as the module does inside a Qt host (which
    // calls setlocale at start-up): what this shell answers is what the
    // module would see on the plant's pt_BR.UTF-8 machines.
    std::setlocale(LC_ALL, "");
    norva::apps::hardenProcess();
    Options o;
    try {
        o = parseArgs(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "norva-sql: " << e.what() << "\n" << kUsage;
        return norva::apps::kExitUsage;
    }
    if (o.help) {
        std::cout << kUsage;
        return 0;
    }
    if (o.version) {
        std::cout << norva::apps::versaoDoPrograma("norva-sql") << '\n';
        return 0;
    }
    // The session ends with the program, on every way out.
    struct DataModuleEnd {
        ~DataModuleEnd() {
            delete norva::data::Global_Library;
            norva::data::Global_Library = nullptr;
        }
    } dataModuleEnd;
    // This program owns its process, so SQLite's heap may be capped for the
    // whole of it (inside a host the same cap would bind the host's own
    // SQLite): a statement that needs more fails with ORA-04030.
    sqlite3_hard_heap_limit64(kSqliteHeapLimitBytes);
    // A script is read before the session opens: a FIFO, a device or a
    // file far beyond any script is refused without waiting or connecting.
    std::string script;
    if (!o.hasStatement && !o.file.empty()) {
        try {
            script = norva::data::readBoundedFile(o.file, "script SQL", kScriptLimit).content;
        } catch (const std::exception& e) {
            std::cerr << "norva-sql: " << e.what() << std::endl;
            return 1;
        }
    }
    try {
        // The text holds the user's password: the connection keeps its own
        // copy, this one is overwritten.
        std::string text = readConnectionText(o.connect);
        const norva::db::WipedOnExit wiped(text);
        norva::data::startAndConnect(text, "norva-sql");
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    auto& connection = norva::data::Global_Library->DBXConnection;
    bool ok;
    if (o.hasStatement) {
        try {
            ok = runAll(connection, {SqlScript::single(o.statement)}, o);
        } catch (const norva::db::DbError& e) {
            std::cerr << "norva-sql: -e: " << e.what() << std::endl;
            ok = false;
        }
    } else if (!o.file.empty()) {
        ok = runScript(connection, script, o.file, o);
    } else if (isatty(STDIN_FILENO)) {
        ok = interactive(connection, o);
    } else {
        std::stringstream s;
        s << std::cin.rdbuf();
        ok = runScript(connection, s.str(), "standard input", o);
    }
    return ok ? 0 : 1;
}
