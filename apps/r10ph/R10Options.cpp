#include "R10Options.h"

#include <cstdlib>

#include "db/NumberText.h"

namespace norva::r10ph {

namespace {

int choice(const std::string& option, const std::string& value, const std::vector<std::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (value == names[i])
            return int(i);
    std::string allowed;
    for (const std::string& name : names)
        allowed += (allowed.empty() ? "" : "|") + name;
    throw UsageError(option + " takes " + allowed + ", not '" + value + "'");
}

double lineId(const std::string& value)
{
    double id = 0;
    if (norva::db::parseDecimalPoint(value, id) != norva::db::ParsedNumber::Ok)
        throw UsageError("--linha needs the line's number (see --list-linhas), not '" + value + "'");
    return id;
}

void setOutput(R10Options& options, R10Options::Output output, const std::string& path)
{
    if (options.output != R10Options::Output::None)
        throw UsageError("choose one output: --pdf, --png, --archive or --print");
    options.output = output;
    options.outputPath = path;
}

}  // namespace

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    for (char c : text) {
        if (c == ',') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(item);
    return items;
}

R10Options parseOptions(const std::vector<std::string>& args)
{
    R10Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--list-linhas") {
            options.listLinhas = true;
            continue;
        }
        if (option == "--print") {
            // The printer's name is optional: a following option is not one.
            const bool named = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
            setOutput(options, R10Options::Output::Print, named ? args[++i] : std::string());
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError(option.rfind("--", 0) == 0 ? option + " needs a value" : "unknown argument: " + option);
        const std::string& value = args[++i];
        if (option == "--connect") options.connect = value;
        else if (option == "--linha") options.linha = lineId(value);
        else if (option == "--data") options.data = value;
        else if (option == "--situacao") options.situacao = choice(option, value, {"conforme", "nao-conforme", "todas"});
        else if (option == "--assinatura") options.assinatura = choice(option, value, {"supervisor", "responsavel"});
        else if (option == "--destinos") options.destinos = splitList(value);
        else if (option == "--lotes") options.lotes = splitList(value);
        else if (option == "--camaras") options.camaras = splitList(value);
        else if (option == "--pdf") setOutput(options, R10Options::Output::Pdf, value);
        else if (option == "--png") setOutput(options, R10Options::Output::Png, value);
        else if (option == "--archive") setOutput(options, R10Options::Output::Archive, value);
        else if (option == "--design") options.design = value;
        else throw UsageError("unknown option: " + option);
    }
    if (options.help)
        return options;
    if (options.connect.empty())
        throw UsageError("--connect FILE|TEXT is required");
    if (options.listLinhas)
        return options;
    if (!options.linha)
        throw UsageError("--linha ID is required (see --list-linhas)");
    if (options.data.empty())
        throw UsageError("--data dd/mm/yyyy is required");
    if (options.output == R10Options::Output::None)
        throw UsageError("choose an output: --pdf FILE, --png DIR, --archive FILE or --print [PRINTER]");
    return options;
}

const char* usage()
{
    return "usage: r10ph --connect FILE|TEXT --linha ID --data dd/mm/yyyy\n"
           "             [--situacao conforme|nao-conforme|todas] [--assinatura supervisor|responsavel]\n"
           "             [--destinos A,B] [--lotes 5,12] [--camaras 1,4] [--design FILE]\n"
           "             (--pdf FILE | --png DIR | --archive FILE | --print [PRINTER])\n"
           "       r10ph --connect FILE|TEXT --list-linhas\n"
           "\n"
           "Runs the R10 pH report without a screen, through the module's own form.\n"
           "--connect takes the host's connection file (NAME=VALUE lines); prefer a file:\n"
           "a password written on the command line is visible to the machine's other users.\n"
           "Exit status: 0 report written, 3 no chamber opening on that date, 1 error.\n";
}

}  // namespace norva::r10ph
