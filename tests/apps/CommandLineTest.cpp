// Command lines that cannot be used as written are refused, naming the
// option; none of them hangs, and none is read as something else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--linha", "11"} + day, 1,
         "--linha foi informado mais de uma vez"},
        {"r10ph", QStringList{"--connect", c, "--linha", "0x0a"} + day, 1, "--linha precisa do número"},
        {"r10ph", QStringList{"--connect", c, "--linha", "1e1"} + day, 1, "--linha precisa do número"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--pdf", "a.pdf"} + day, 1,
         "--pdf foi informado mais de uma vez"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--lotes", "5, abc"} + day, 1,
         "--lotes: ' abc' não é um valor inteiro válido"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--camaras", "0x1"} + day, 1,
         "--camaras: '0x1' não é um valor inteiro válido"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--formats", "pdf,csv"},
         1,
         "--formats aceita pdf e xlsx"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--linha", "10"},
         1,
         "--linha não se usa com --all-lines"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--lotes", "5"},
         1,
         "--lotes não se usa com --all-lines"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--pdf", "a.pdf"},
         1,
         "--all-lines grava na pasta de --out-dir"},
        {"r10ph", {"--connect", c, "--data", "10/12/2026", "--all-lines"}, 1, "--out-dir PASTA"},
        {"r10ph",
         {"--connect", c, "--data", "10/12/2026", "--all-lines", "--out-dir", dir.path(), "--check-fit"},
         1,
         "--check-fit não se usa com --all-lines"},
        {"r10ph", QStringList{"--connect", c, "--linha", "10", "--out-dir", dir.path()} + day, 1,
         "--out-dir e --formats são para --all-lines"},
        {"r10ph", QStringList{"--connect", c, "--connect", c, "--list-linhas"}, 1,
         "--connect foi informado mais de uma vez"},
        {"r10ph", {"--connect", "/dev/zero", "--list-linhas"}, 1, "não é um arquivo comum"},
        {"r10ph", {"--connect", fifo, "--list-linhas"}, 1, "não é um arquivo comum"},
        {"r10ph", {"--connect", dir.path(), "--list-linhas"}, 1, "não é um arquivo comum"},
        {"r10ph", {"--connect", huge, "--list-linhas"}, 1, "maior que 64 KB"},
        {"r10ph",
         {"--connect", dir.filePath("plnat.connection"), "--list-linhas"},
         1,
         "Arquivo de conexão não encontrado"},
        {"norva-host", {"--empresa", "abc"}, 2, "--empresa takes a whole number"},
        {"norva-host", {"--empresa", "0x0a"}, 2, "--empresa takes a whole number"},
        {"norva-host", {"--quit-after", "-5"}, 2, "--quit-after cannot be negative"},
        {"norva-host", {"--empresa", "1", "--empresa", "2"}, 2, "--empresa is given more than once"},
        {"norva-host", {"--connect", "/dev/zero"}, 2, "não é um arquivo comum"},
        {"norva-sql", {"--connect", c, dir.path()}, 2, "is a folder, not a script"},
        {"norva-sql", {"--connect", c, "-e", "SELECT 1 FROM DUAL", script}, 2, "exclude each other"},
        {"norva-sql",
         {"--connect", c, "-e", "SELECT 1 FROM DUAL", "-e", "SELECT 2 FROM DUAL"},
         2,
         "-e is given more than once"},
        {"norva-sql", {"--connect", fifo, "-e", "SELECT 1 FROM DUAL"}, 1, "não é um arquivo comum"},
        {"norva-report-render", {design, "--pdf", "a.pdf", "--pdf", "b.pdf"}, 2, "--pdf is given more than once"},
        {"norva-report-render", {design, "--pdf", "a.pdf", "--dpi", "0x60"}, 2, "--dpi wants a number"},
        {"norva-demo-db", {"--out", dir.filePath("x.db"), "--seed", "0x0a"}, 1, "--seed takes a whole number"},
        {"norva-demo-db", {"--out", dir.filePath("x.db"), "--days", " 2"}, 1, "--days takes a whole number"},
        {"norva-demo-db",
         {"--out", dir.filePath("x.db"), "--out", dir.filePath("y.db")},
         1,
         "--out is given more than once"},
    };
    for (const BadLine& bad : cases) {
        const QString line = QString::fromLatin1(bad.program) + ' ' + bad.args.join(' ');
        const Outcome o = runProgram(bad.program, bad.args, {}, 30000);
        EXPECT_EQ(o.status, bad.status) << line.toStdString() << "\n" << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(bad.says))) << line.toStdString() << "\n" << o.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.db")));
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
