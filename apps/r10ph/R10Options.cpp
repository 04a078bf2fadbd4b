#include "R10Options.h"

#include <cstdint>
#include <set>

#include "CommandLine.h"

#include "db/NumberText.h"

namespace norva::r10ph {

namespace {

int choice(const std::string& option, const std::string& value, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
        if (value == names[i]) return int(i);
    std::string allowed;
    for (const std::string& name : names) allowed += (allowed.empty() ? "" : "|") + name;
    throw UsageError(option + " aceita " + allowed + ", não '" + value + "'");
}

// Line ids are NUMBER(10) keys of the host's database.
constexpr std::int64_t kLargestId = 9999999999;
// The form reads lots and chambers as 32-bit whole numbers.
constexpr std::int64_t kLargestListItem = 2147483647;

double lineId(const std::string& value) {
    try {
        return double(apps::integerInRange("--linha", value, 1, kLargestId));
    } catch (const apps::CommandLineError& e) {
        throw UsageError(std::string(e.what()) + " (veja --list-linhas)");
    }
}

// Each lot and chamber is a whole number from 1 up (blanks around it
// allowed, as the form allows them); the message names the option and the
// range. Blank items are skipped, as the form skips blank lines.
std::vector<std::string> wholeNumbers(const std::string& option, const std::string& value) {
    std::vector<std::string> items = splitList(value);
    for (const std::string& item : items) {
        size_t begin = 0, end = item.size();
        while (begin < end && static_cast<unsigned char>(item[begin]) <= ' ') ++begin;
        while (end > begin && static_cast<unsigned char>(item[end - 1]) <= ' ') --end;
        if (begin == end) continue;
        try {
            apps::integerInRange(option, item.substr(begin, end - begin), 1, kLargestListItem);
        } catch (const apps::CommandLineError&) {
            throw UsageError(option + ": '" + item + "' não é um número inteiro de 1 a " +
                             std::to_string(kLargestListItem));
        }
    }
    return items;
}

void setOutput(R10Options& options, R10Options::Output output, const std::string& path) {
    if (options.output != R10Options::Output::None)
        throw UsageError("escolha uma só saída: --pdf, --png, --archive ou --print");
    if (output != R10Options::Output::Print && path.empty())
        throw UsageError(std::string(output == R10Options::Output::Png ? "--png precisa do nome de uma pasta"
                                                                       : "a saída precisa do nome de um arquivo") +
                         ", não de um texto vazio");
    // The standard output is not a file that can be replaced whole.
    if (path == "-") throw UsageError("a saída padrão ('-') não é aceita: informe o nome do arquivo ou da pasta");
    options.output = output;
    options.outputPath = path;
}

const std::string& nonEmptyName(const std::string& option, const std::string& value) {
    if (value.empty()) throw UsageError(option + " precisa de um nome, não de um texto vazio");
    if (value == "-") throw UsageError(option + ": '-' não é aceito: informe o nome de um arquivo");
    return value;
}

void setFormats(R10Options& options, const std::string& value) {
    options.formatPdf = options.formatXlsx = false;
    for (const std::string& format : splitList(value)) {
        if (format == "pdf")
            options.formatPdf = true;
        else if (format == "xlsx")
            options.formatXlsx = true;
        else
            throw UsageError("--formats aceita pdf e xlsx separados por vírgula, não '" + format + "'");
    }
}

// A run over every line takes the whole day of each: no line, no filter and
// no single output of its own.
void checkAllLines(const R10Options& options, const std::set<std::string>& given) {
    for (const char* option : {"--linha", "--situacao", "--destinos", "--lotes", "--camaras", "--xlsx"})
        if (given.count(option))
            throw UsageError(std::string(option) + " não se usa com --all-lines: cada linha sai inteira, sem filtros");
    if (options.checkFit) throw UsageError("--check-fit não se usa com --all-lines");
    if (options.output != R10Options::Output::None)
        throw UsageError("--all-lines grava na pasta de --out-dir; não use --pdf, --png, --archive ou --print");
    if (options.outDir.empty()) throw UsageError("informe a pasta dos arquivos: --out-dir PASTA");
}

}  // namespace

std::vector<std::string> splitList(const std::string& text) {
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

R10Options parseOptions(const std::vector<std::string>& args) {
    R10Options options;
    apps::SingleValues given;
    std::set<std::string> named;  // the options with a value that were given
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
        if (option == "--all-lines") {
            options.allLines = true;
            continue;
        }
        if (option == "--check-fit") {
            options.checkFit = true;
            continue;
        }
        if (option == "--hash") {
            options.hash = true;
            continue;
        }
        if (option == "--print") {
            // The printer's name is optional: a following option is not one.
            const bool named = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
            setOutput(options, R10Options::Output::Print, named ? args[++i] : std::string());
            continue;
        }
        if (option.rfind("--", 0) != 0) throw UsageError("argumento desconhecido: " + option);
        if (i + 1 >= args.size()) throw UsageError(option + " precisa de um valor");
        const std::string& value = args[++i];
        named.insert(option);
        try {
            given.take(option);
        } catch (const apps::CommandLineError&) {
            throw UsageError(option + " foi informado mais de uma vez");
        }
        if (option == "--connect")
            options.connect = value;
        else if (option == "--linha")
            options.linha = lineId(value);
        else if (option == "--data")
            options.data = value;
        else if (option == "--situacao")
            options.situacao = choice(option, value, {"conforme", "nao-conforme", "todas"});
        else if (option == "--assinatura")
            options.assinatura = choice(option, value, {"supervisor", "responsavel"});
        else if (option == "--destinos")
            options.destinos = splitList(value);
        else if (option == "--lotes")
            options.lotes = wholeNumbers(option, value);
        else if (option == "--camaras")
            options.camaras = wholeNumbers(option, value);
        else if (option == "--pdf")
            setOutput(options, R10Options::Output::Pdf, value);
        else if (option == "--png")
            setOutput(options, R10Options::Output::Png, value);
        else if (option == "--archive")
            setOutput(options, R10Options::Output::Archive, value);
        else if (option == "--design")
            options.design = nonEmptyName(option, value);
        else if (option == "--xlsx")
            options.xlsx = nonEmptyName(option, value);
        else if (option == "--out-dir")
            options.outDir = nonEmptyName(option, value);
        else if (option == "--formats")
            setFormats(options, value);
        else if (option == "--assinar")
            options.assinar = nonEmptyName(option, value);
        else
            throw UsageError("opção desconhecida: " + option);
    }
    if (options.help) return options;
    if (options.connect.empty()) throw UsageError("informe a conexão: --connect ARQUIVO|TEXTO");
    if (options.listLinhas) return options;
    if (options.allLines) {
        checkAllLines(options, named);
        if (options.data.empty()) throw UsageError("informe a data de abate: --data dd/mm/aaaa");
        return options;
    }
    if (named.count("--out-dir") || named.count("--formats"))
        throw UsageError("--out-dir e --formats são para --all-lines");
    if (!options.linha) throw UsageError("informe a linha de produção: --linha ID (veja --list-linhas)");
    if (options.data.empty()) throw UsageError("informe a data de abate: --data dd/mm/aaaa");
    if (options.output == R10Options::Output::None && options.xlsx.empty())
        throw UsageError(
            "escolha a saída: --pdf ARQUIVO, --png PASTA, --archive ARQUIVO, --print [IMPRESSORA] ou --xlsx ARQUIVO");
    if ((options.hash || !options.assinar.empty()) && options.output == R10Options::Output::Print &&
        options.xlsx.empty())
        throw UsageError("--assinar e --hash são para arquivos: --print não grava nenhum");
    return options;
}

const char* usage() {
    return "uso: r10ph --connect ARQUIVO|TEXTO --linha ID --data dd/mm/aaaa\n"
           "             [--situacao conforme|nao-conforme|todas] [--assinatura supervisor|responsavel]\n"
           "             [--destinos A,B] [--lotes 5,12] [--camaras 1,4] [--design ARQUIVO] [--check-fit]\n"
           "             [--pdf ARQUIVO | --png PASTA | --archive ARQUIVO | --print [IMPRESSORA]] [--xlsx ARQUIVO]\n"
           "             [--assinar CHAVE-PRIVADA] [--hash]\n"
           "     r10ph --connect ARQUIVO|TEXTO --data dd/mm/aaaa --all-lines --out-dir PASTA\n"
           "             [--formats pdf,xlsx] [--assinatura supervisor|responsavel] [--design ARQUIVO]\n"
           "             [--assinar CHAVE-PRIVADA] [--hash]\n"
           "     r10ph --connect ARQUIVO|TEXTO --list-linhas\n"
           "\n"
           "Emite o relatório R10 de pH sem tela, pelo próprio formulário do módulo.\n"
           "--connect recebe o arquivo de conexão do sistema (linhas NOME=VALOR); prefira um\n"
           "arquivo: uma senha escrita na linha de comando fica visível aos outros usuários.\n"
           "--xlsx grava o mesmo dia como planilha (meias carcaças, totais e gráficos de pH por câmara),\n"
           "ao lado da saída escolhida ou sozinha.\n"
           "--all-lines emite, numa só conexão, o dia de cada linha de --list-linhas, sem filtros:\n"
           "R10-<linha>-<aaaammdd>.pdf (e .xlsx) na PASTA para cada linha com aberturas, e manifest.csv\n"
           "com um registro por arquivo (contagens, páginas, arquivo e SHA-256) e um, sem arquivo, por\n"
           "linha sem aberturas na data. Código de saída:\n"
           "0 todas as linhas com dados gravadas, 3 nenhuma linha com dados, 1 erro (o que já foi gravado\n"
           "fica inteiro e no manifest.csv).\n"
           "--assinar grava ao lado de cada arquivo (páginas e manifest.csv incluídos) ARQUIVO.sig, uma\n"
           "declaração assinada com a CHAVE-PRIVADA (norva-chave --gerar) do seu SHA-256, da chave, da hora\n"
           "e da versão do programa; confira com norva-viewer --verificar ARQUIVO. --hash grava ao lado\n"
           "de cada arquivo ARQUIVO.sha256, que sha256sum -c confere.\n"
           "--png grava R10-1.png, R10-2.png, ... na PASTA, substituindo o conjunto anterior inteiro.\n"
           "Um arquivo de saída é gravado inteiro ou não é gravado: se a gravação falhar, o\n"
           "arquivo anterior fica como estava.\n"
           "Um texto que não cabe na sua caixa é citado num aviso e o relatório é gravado assim mesmo;\n"
           "com --check-fit esse texto também faz o código de saída ser 4.\n"
           "Código de saída: 0 relatório emitido, 3 nenhuma abertura de câmara na data, 4 relatório\n"
           "emitido com textos cortados (--check-fit), 1 erro.\n";
}

}  // namespace norva::r10ph
