// norva-demo-db: builds a demo plant in a stand-in database, with the
// connection and settings files the module needs to open it.
#include <chrono>
#include <clocale>
#include <exception>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

#include "CommandLine.h"
#include "ProgramStart.h"
#include "db/NumberText.h"
#include "hostdb/DemoFiles.h"

namespace {

const char* const kUsage =
    "usage: norva-demo-db --out DIR/NAME.db [--seed N] [--heads-per-day N] [--days N]\n"
    "                     [--chambers N] [--first-date dd/mm/yyyy] [--force]\n";

// Each count within what the generator builds; a value past it is refused
// as written, never wrapped into a small one.
int count(const std::string& option, const std::string& text, int largest) {
    return static_cast<int>(norva::apps::integerInRange(option, text, 1, largest));
}

norva::hostdb::DemoRequest parseArguments(int argc, char** argv) {
    norva::hostdb::DemoRequest request;
    norva::apps::SingleValues given;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--force") {
            request.force = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (i + 1 >= argc) throw std::invalid_argument("opção desconhecida ou sem valor: " + option);
        given.take(option);
        std::string value = argv[++i];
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
        else if (option == "--first-date")
            o.firstDate = value;
        else
            throw std::invalid_argument("opção desconhecida: " + option);
    }
    if (request.databasePath.empty())
        throw std::invalid_argument("informe o banco de dados a criar: --out PASTA/NOME.db");
    return request;
}

void report(const norva::hostdb::DemoFiles& files, double seconds) {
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
    std::cout << "Built in " << norva::db::formatFixed(seconds, 2) << " s\n";
}

}  // namespace

int main(int argc, char** argv) {
    // The user's locale, as a Qt host runs: the data written must not depend on it.
    std::setlocale(LC_ALL, "");
    norva::apps::hardenProcess();
    try {
        norva::hostdb::DemoRequest request = parseArguments(argc, argv);
        auto start = std::chrono::steady_clock::now();
        norva::hostdb::DemoFiles files = norva::hostdb::createDemoDatabase(request);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        report(files, took.count());
        return 0;
    } catch (const std::invalid_argument& e) {
        std::cerr << "norva-demo-db: " << e.what() << "\n" << kUsage;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "norva-demo-db: " << e.what() << "\n";
        return 1;
    }
}
