// Command lines that cannot be used as written are refused, naming the
// option; none of them hangs, and none is read as something else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <limits>
#include <optional>

#include "CommandLine.h"
#include "Programs.h"

namespace norva::apps::test {
namespace {

struct BadLine {
    const char* program;
    QStringList args;
    int status;
    const char* says;  // part of the message on standard error
};

TEST(CommandLine, BadCommandLinesAreUsageErrorsThatNameTheOption) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("conexao.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString script = dir.filePath("script.sql");
    QFile(script).open(QIODevice::WriteOnly);
    const QString huge = dir.filePath("grande.connection");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(70 * 1024, 'x'));
    }
    const QString design = dir.filePath("design.json");  // refused before it is read
    const QString c = plant().connection;
    const QStringList day = {"--data", "10/12/2026", "--pdf", dir.filePath("r.pdf")};

    const BadLine cases[] = {
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--linha", "11"} + day, 2,
         "--linha foi informado mais de uma vez"},
        {"r10ph", QStringList{"--connect", c, "--linha", "0x0a"} + day, 2, "--linha precisa de um número inteiro"},
        {"r10ph", QStringList{"--connect", c, "--linha", "1e1"} + day, 2, "--linha precisa de um número inteiro"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--pdf", "a.pdf"} + day, 2,
         "--pdf foi informado mais de uma vez"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--lotes", "5, abc"} + day, 2,
         "--lotes: ' abc' não é um número inteiro de 1 a 2147483647"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--camaras", "0x1"} + day, 2,
         "--camaras: '0x1' não é um número inteiro de 1 a 2147483647"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--formats", "pdf,csv"},
         2,
         "--formats aceita pdf e xlsx"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--linha", "10"},
         2,
         "--linha não se usa com --all-lines"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--lotes", "5"},
         2,
         "--lotes não se usa com --all-lines"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--pdf", "a.pdf"},
         2,
         "--all-lines grava na pasta de --out-dir"},
        {"r10ph", {"--connect", c, "--data", "10/12/2026", "--all-lines"}, 2, "--out-dir PASTA"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--check-fit"},
         2,
         "--check-fit não se usa com --all-lines"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--out-dir", dir.path()} + day, 2,
         "--out-dir e --formats são para --all-lines"},
        {"r10ph", QStringList{"--connect", c, "--connect", c, "--list-linhas"}, 2,
         "--connect foi informado mais de uma vez"},
        {"r10ph", {"--connect", "/dev/zero", "--list-linhas"}, 1, "não é um arquivo comum"},
        {"r10ph", {"--connect", fifo, "--list-linhas"}, 1, "não é um arquivo comum"},
        {"r10ph", {"--connect", dir.path(), "--list-linhas"}, 1, "não é um arquivo comum"},
        {"r10ph", {"--connect", huge, "--list-linhas"}, 1, "maior que 64 KB"},
        {"r10ph",
         {"--connect", dir.filePath("plnat.connection"), "--list-linhas"},
         1,
         "Arquivo de conexão não encontrado"},
        {"norva-host", {"--empresa", "abc"}, 2, "--empresa precisa de um número inteiro"},
        {"norva-host", {"--empresa", "0x0a"}, 2, "--empresa precisa de um número inteiro"},
        {"norva-host",
         {"--quit-after", "-5"},
         2,
         "--quit-after precisa de um número inteiro em algarismos decimais, de 0 a 2147483647, não '-5'"},
        {"norva-host", {"--empresa", "1", "--empresa", "2"}, 2, "--empresa foi informado mais de uma vez"},
        {"norva-host", {"--connect", "/dev/zero"}, 2, "não é um arquivo comum"},
        {"norva-sql", {"--connect", c, dir.path()}, 2, "é uma pasta, não um script"},
        {"norva-sql", {"--connect", c, "-e", "SELECT 1 FROM DUAL", script}, 2, "não se usam juntos"},
        {"norva-sql",
         {"--connect", c, "-e", "SELECT 1 FROM DUAL", "-e", "SELECT 2 FROM DUAL"},
         2,
         "-e foi informado mais de uma vez"},
        {"norva-sql", {"--connect", fifo, "-e", "SELECT 1 FROM DUAL"}, 1, "não é um arquivo comum"},
        {"norva-report-render", {design, "--pdf", "a.pdf", "--pdf", "b.pdf"}, 2, "--pdf foi informado mais de uma vez"},
        {"norva-report-render", {design, "--pdf", "a.pdf", "--dpi", "0x60"}, 2, "--dpi precisa de um número inteiro"},
        {"norva-demo-db", {"--out", dir.filePath("x.db"), "--seed", "0x0a"}, 2, "--seed precisa de um número inteiro"},
        {"norva-demo-db", {"--out", dir.filePath("x.db"), "--days", " 2"}, 2, "--days precisa de um número inteiro"},
        {"norva-demo-db",
         {"--out", dir.filePath("x.db"), "--out", dir.filePath("y.db")},
         2,
         "--out foi informado mais de uma vez"},
    };
    for (const BadLine& bad : cases) {
        const QString line = QString::fromLatin1(bad.program) + ' ' + bad.args.join(' ');
        const Outcome o = runProgram(bad.program, bad.args, {}, 30000);
        EXPECT_EQ(o.status, bad.status) << line.toStdString() << "\n" << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(bad.says))) << line.toStdString() << "\n" << o.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.db")));
}

// Every number a program takes is checked against the range its use
// allows, whatever its length, and the message names the option and the
// range: nothing wraps into a small number or reaches the database.
TEST(CommandLine, EveryNumericOptionIsCheckedAgainstItsRange) {
    QTemporaryDir dir;
    const QString c = plant().connection;
    const QStringList day = {"--data", "10/12/2026", "--pdf", dir.filePath("r.pdf")};
    const QString db = dir.filePath("x.db");
    const BadLine cases[] = {
        {"r10ph", QStringList{"--connect", c, "--linha", "0"} + day, 2,
         "--linha aceita um número de 1 a 9999999999, não '0'"},
        {"r10ph", QStringList{"--connect", c, "--linha", "18446744073709551626"} + day, 2,
         "--linha aceita um número de 1 a 9999999999, não '18446744073709551626'"},
        {"r10ph", QStringList{"--connect", c, "--linha", "-10"} + day, 2,
         "--linha precisa de um número inteiro em algarismos decimais, de 1 a 9999999999, não '-10'"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--lotes", "5,4294967301"} + day, 2,
         "--lotes: '4294967301' não é um número inteiro de 1 a 2147483647"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--camaras", "-3"} + day, 2,
         "--camaras: '-3' não é um número inteiro de 1 a 2147483647"},
        {"norva-demo-db", {"--out", db, "--days", "0"}, 2, "--days aceita um número de 1 a 366, não '0'"},
        {"norva-demo-db", {"--out", db, "--days", "367"}, 2, "--days aceita um número de 1 a 366, não '367'"},
        {"norva-demo-db", {"--out", db, "--chambers", "101"}, 2, "--chambers aceita um número de 1 a 100, não '101'"},
        {"norva-demo-db",
         {"--out", db, "--seed", "9223372036854775808"},
         2,
         "--seed aceita um número de 0 a 9223372036854775807"},
        {"norva-host", {"--empresa", "10000"}, 2, "--empresa aceita um número de 0 a 9999, não '10000'"},
        {"norva-host",
         {"--quit-after", "2147483648"},
         2,
         "--quit-after aceita um número de 0 a 2147483647, não '2147483648'"},
        {"norva-viewer",
         {"--quit-after", "99999999999", dir.filePath("a.raf")},
         2,
         "--quit-after aceita um número de 0 a 2147483647, não '99999999999'"},
        {"norva-report-render",
         {dir.filePath("d.json"), "--png", dir.filePath("p"), "--dpi", "1201"},
         2,
         "--dpi aceita um número de 10 a 1200, não '1201'"},
        {"norva-report-render",
         {dir.filePath("d.json"), "--png", dir.filePath("p"), "--dpi", "9"},
         2,
         "--dpi aceita um número de 10 a 1200, não '9'"},
    };
    for (const BadLine& bad : cases) {
        const QString line = QString::fromLatin1(bad.program) + ' ' + bad.args.join(' ');
        const Outcome o = runProgram(bad.program, bad.args, {}, 30000);
        EXPECT_EQ(o.status, bad.status) << line.toStdString() << "\n" << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(bad.says))) << line.toStdString() << "\n" << o.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(db));
}

// What the programs say when a file, an option or a connection text cannot
// be used: Portuguese, naming what failed and where, once.
TEST(CommandLine, ErrorsSayInPortugueseWhatFailedAndWhere) {
    QTemporaryDir dir;
    const QString existing = QString(plant().connection).replace(QLatin1String(".connection"), QLatin1String(".db"));
    const QString design = dir.filePath("nenhum.json");
    const BadLine cases[] = {
        {"r10ph",
         {"--connect", "SERVER NAME=;USER NAME=a;PASSWORD=b", "--linha", "10", "--data", "10/12/2026", "--pdf",
          dir.filePath("r.pdf")},
         1,
         "\nr10ph: o texto de conexão não informa o banco de dados (SERVER NAME)."},
        {"norva-report-render", {design, "--pdf", dir.filePath("r.pdf")}, 1, "não foi possível ler o arquivo \""},
        {"norva-report-render",
         {design, "--pdf", dir.filePath("r.pdf"), "--print-date", "ontem"},
         2,
         "--print-date precisa de uma data e hora aaaa-mm-ddThh:mm:ss, não \"ontem\""},
        {"norva-report-render", {design}, 2, "escolha onde gravar: --pdf, --png ou --archive"},
        {"norva-sql",
         {"--connect", plant().connection, "--bind", "d=date:31/02/2026", "-e", "SELECT :d FROM DUAL"},
         2,
         "--bind d: '31/02/2026' não é uma data dd/mm/aaaa"},
        {"norva-sql", {"--connect", plant().connection, "--linhas"}, 2, "opção desconhecida: --linhas"},
        {"norva-demo-db", {"--out", dir.filePath("d.sqlite")}, 1, "o nome do banco de dados deve terminar em .db"},
        {"norva-demo-db", {"--out"}, 2, "--out precisa de um valor"},
        {"norva-demo-db", {"--out", existing}, 1, "já existe (use --force para substituí-lo)"},
        {"norva-demo-db", {"--out", dir.filePath("falta/d.db")}, 1, "/falta não existe"},
        {"norva-host", {"--open", "janela"}, 2, "--open aceita modal ou nonmodal, não 'janela'"},
    };
    for (const BadLine& bad : cases) {
        const QString line = QString::fromLatin1(bad.program) + ' ' + bad.args.join(' ');
        const Outcome o = runProgram(bad.program, bad.args, {}, 30000);
        EXPECT_EQ(o.status, bad.status) << line.toStdString() << "\n" << o.err.toStdString();
        EXPECT_TRUE(("\n" + o.err).contains(QString::fromUtf8(bad.says))) << line.toStdString() << "\n"
                                                                          << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QString::fromLatin1(bad.program) + ": " + bad.program + ": "))
            << o.err.toStdString();
    }
}

// The reading itself, at the edges of a range and of 64 bits.
TEST(CommandLine, AWholeNumberIsReadOnlyAsWrittenAndInsideItsRange) {
    using Kind = CommandLineError::Kind;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* value;
        std::int64_t min, max;
        std::optional<std::int64_t> read;  // nullopt: refused as `kind`
        Kind kind;
    } cases[] = {
        {"0", 0, 10, 0, {}},
        {"10", 0, 10, 10, {}},
        {"007", 0, 10, 7, {}},
        {"11", 0, 10, std::nullopt, Kind::OutOfRange},
        {"9223372036854775807", 0, kMax, kMax, {}},
        {"9223372036854775808", 0, kMax, std::nullopt, Kind::OutOfRange},
        {"18446744073709551617", 0, kMax, std::nullopt, Kind::OutOfRange},
        {"-9223372036854775808", kMin, 0, kMin, {}},
        {"-9223372036854775809", kMin, 0, std::nullopt, Kind::OutOfRange},
        {"-5", -10, 10, -5, {}},
        {"-11", -10, 10, std::nullopt, Kind::OutOfRange},
        {"-5", 0, 10, std::nullopt, Kind::NotANumber},
        {"", 0, 10, std::nullopt, Kind::NotANumber},
        {"-", -10, 10, std::nullopt, Kind::NotANumber},
        {" 7", 0, 10, std::nullopt, Kind::NotANumber},
        {"+7", 0, 10, std::nullopt, Kind::NotANumber},
        {"7.0", 0, 10, std::nullopt, Kind::NotANumber},
        {"0x0a", 0, 100, std::nullopt, Kind::NotANumber},
        {"1e3", 0, 10000, std::nullopt, Kind::NotANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "'");
        try {
            const std::int64_t read = integerInRange("--n", c.value, c.min, c.max);
            ASSERT_TRUE(c.read.has_value()) << "read as " << read;
            EXPECT_EQ(read, *c.read);
        } catch (const CommandLineError& e) {
            ASSERT_FALSE(c.read.has_value()) << e.what();
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_EQ(e.option(), "--n");
        }
    }
}

TEST(CommandLine, AConnectionFileOthersCanReadWorksWithAWarning) {
    QTemporaryDir dir;
    const QString open = dir.filePath("aberta.connection");
    ASSERT_TRUE(QFile::copy(plant().connection, open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0644), 0);
    const Outcome o = runProgram("r10ph", {"--connect", open, "--list-linhas"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("pode ser lido por outros usuários")) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(plant().linha + "\t")) << o.out.toStdString();

    const Outcome private_ = runProgram("r10ph", {"--connect", plant().connection, "--list-linhas"});
    EXPECT_EQ(private_.status, 0);
    EXPECT_FALSE(private_.err.contains("aviso")) << private_.err.toStdString();
}

TEST(CommandLine, AnUnknownPrinterIsNamedAndNothingIsPrinted) {
    const Outcome o = runProgram("r10ph", {"--connect", plant().connection, "--linha", plant().linha, "--data",
                                           plant().dia, "--print", "NAO_EXISTE"});
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.err.contains("impressora não encontrada: \"NAO_EXISTE\"")) << o.err.toStdString();
}

}  // namespace
}  // namespace norva::apps::test
