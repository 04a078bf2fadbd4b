// norva-demo-db: builds a demo plant in a stand-in database, with the
// connection and settings files the module needs to open it.
#include <chrono>
#include <clocale>
#include <exception>
#include <iostream>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "CommandLine.h"
#include "ProgramStart.h"
#include "VersaoDoPrograma.h"
#include "db/NumberText.h"
#include "hostdb/DemoFiles.h"

namespace {

const char* const kUsage =
    "usage: norva-demo-db --out DIR/NAME.db [--seed N] [--heads-per-day N] [--days N]\n"
    "                     [--chambers N] [--first-date dd/mm/yyyy] [--force] [--verbose]\n"
    "       norva-demo-db --help | --version\n"
    "Every option with a value takes --option VALUE and --option=VALUE.\n"
    "Prints the plant it made (lines, dates, files); --verbose adds the time it took.\n"
    "Exit status: 0 made, 1 error, 2 command line that cannot be used (the option is named).\n";

// Each count within what the generator builds; a value past it is refused
// as written, never wrapped into a small one.
int count(const std::string& option, const std::string& text, int largest) {
    return static_cast<int>(norva::apps::integerInRange(option, text, 1, largest));
}

struct Command {
    norva::hostdb::DemoRequest request;
    bool help = false, version = false, verbose = false;
};

void readValue(norva::hostdb::DemoRequest& request, const std::string& option, const std::string& value) {
    auto& o = request.options;
    if (option == "--out")
        request.databasePath = value;
    else if (option == "--seed")
        o.seed = static_cast<uint64_t>(
            norva::apps::integerInRange(option, value, 0, std::numeric_limits<std::int64_t>::max()));
    else if (option == "--heads-per-day")
        o.headsPerDay = count(option, value, 20000);
    else if (option == "--days")
        o.days = count(option, value, 366);
    else if (option == "--chambers")
        o.chambers = count(option, value, norva::hostdb::kMaxDemoChambers);
    else
        o.firstDate = value;
}

Command parseArguments(int argc, char** argv) {
    Command command;
    norva::apps::SingleValues given;
    norva::apps::Arguments args({argv + 1, argv + argc});
    static const std::set<std::string> withValue = {"--out",  "--seed",     "--heads-per-day",
                                                    "--days", "--chambers", "--first-date"};
    while (!args.done()) {
        const std::string option = args.next();
        bool* flag = option == "--force"                    ? &command.request.force
                     : option == "--help" || option == "-h" ? &command.help
                     : option == "--version"                ? &command.version
                     : option == "--verbose"                ? &command.verbose
                                                            : nullptr;
        if (flag) {
            args.noValue();
            *flag = true;
            continue;
        }
        if (!withValue.count(option))
            throw norva::apps::CommandLineError(norva::apps::CommandLineError::Kind::Unknown, option, {});
        const std::string value = args.value();
        given.take(option);
        readValue(command.request, option, value);
    }
    if (!command.help && !command.version && command.request.databasePath.empty())
        throw std::invalid_argument("informe o banco de dados a criar: --out PASTA/NOME.db");
    return command;
}

void report(const norva::hostdb::DemoFiles& files, double seconds, bool verbose) {
    const auto& summary = files.summary;
    std::cout << "Production lines with data (id, description):\n";
    for (const auto& line : summary.lines)
        std::cout << "  " << line.id << "  " << line.description << " (company " << line.company << ")\n";
    std::cout << "Slaughter dates:";
    for (const auto& date : summary.dates) std::cout << ' ' << date;
    std::cout << "\nHalf carcasses: " << summary.halfCarcasses << "\n";
    std::cout << "Database:   " << files.databasePath << "\n";
    std::cout << "Connection: " << files.connectionPath << "\n";
    std::cout << "Settings:   " << files.settingsPath << "\n";
    if (norva::apps::talksOnSuccess(verbose)) std::cout << "Built in " << norva::db::formatFixed(seconds, 2) << " s\n";
}

}  // namespace

int main(int argc, char** argv) {
    // The user's locale, as a Qt host runs: the data written must not depend on it.
    std::setlocale(LC_ALL, "");
    norva::apps::hardenProcess();
    Command command;
    try {
        command = parseArguments(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "norva-demo-db: " << e.what() << "\n" << kUsage;
        return norva::apps::kExitUsage;
    }
    if (command.help) {
        std::cout << kUsage;
        return 0;
    }
    if (command.version) {
        std::cout << norva::apps::versaoDoPrograma("norva-demo-db") << '\n';
        return 0;
    }
    try {
        auto start = std::chrono::steady_clock::now();
        norva::hostdb::DemoFiles files = norva::hostdb::createDemoDatabase(command.request);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        report(files, took.count(), command.verbose);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "norva-demo-db: " << e.what() << "\n";
        return 1;
    }
}
