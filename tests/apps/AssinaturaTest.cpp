// Signed records: r10ph signs what it writes with the plant's key,
// norva-viewer --verificar tells an inspector whether a file is exactly the
// one signed, by which key and when, and --hash files pass sha256sum -c.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Programs.h"

namespace norva::apps::test {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (permissions) file.setPermissions(permissions);
}

QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A field of a statement, as written in it.
QString field(const QString& sig, const QString& name) {
    const auto m = QRegularExpression(QStringLiteral("^%1 (.*)$").arg(name), QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(contentOf(sig)));
    return m.captured(1);
}

// "2027-01-01T22:28:33Z" as the messages write it.
QString readableDate(const QString& iso) {
    return iso.mid(8, 2) + "/" + iso.mid(5, 2) + "/" + iso.left(4) + " " + iso.mid(11, 8) + " UTC";
}

Outcome runIn(const QString& folder, const QString& program, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(folder);
    // sha256sum's own words ("FAILED") in every locale the tests run under.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList day(const QStringList& outputs) {
    return QStringList{"--connect", plant().connection, "--linha", plant().linha, "--data", plant().dia} + outputs;
}

struct KeyPair {
    QString privada, publica, fingerprint;
};

KeyPair makeKeys(const QString& folder) {
    const Outcome o = runProgram("norva-chave", {"--gerar", folder});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    const auto fp = QRegularExpression(QStringLiteral("Impressão digital: ([0-9a-f]{64})")).match(o.out);
    EXPECT_TRUE(fp.hasMatch()) << o.out.toStdString();
    return {folder + "/chave-privada.ed25519", folder + "/chave-publica.ed25519", fp.captured(1)};
}

class Signatures : public ::testing::Test {
protected:
    void SetUp() override {
        planta = makeKeys(folder.filePath("planta"));
        archive = folder.filePath("dia.raf");
        xlsx = folder.filePath("dia.xlsx");
        const Outcome o = runProgram("r10ph", day({"--archive", archive, "--xlsx", xlsx, "--assinar", planta.privada}));
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
    }

    // A copy of the signed archive under `name`, with `sig` as its statement.
    QString copy(const QString& name, const QByteArray& bytes, const QByteArray& sig) {
        const QString path = folder.filePath(name);
        writeFile(path, bytes);
        writeFile(path + ".sig", sig);
        return path;
    }

    QTemporaryDir folder;
    KeyPair planta;
    QString archive, xlsx;
};

TEST_F(Signatures, VerifyingSaysExactlyWhatHappenedToTheFile) {
    const QByteArray bytes = contentOf(archive), sig = contentOf(archive + ".sig");
    const QString sigPath = archive + ".sig";
    const QString who = "Assinado em " + readableDate(field(sigPath, "data")) + " pela chave de impressão digital " +
                        planta.fingerprint + ", pelo programa " + field(sigPath, "programa") + ".";
    EXPECT_TRUE(field(sigPath, "programa").startsWith("r10ph 0.1")) << field(sigPath, "programa").toStdString();
    const KeyPair outra = makeKeys(folder.filePath("outra"));

    QByteArray changed = bytes;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
    const QString alterado = copy("alterado.raf", changed, sig);
    const QString cortado = copy("cortado.raf", bytes, sig.left(sig.size() - 40));
    QByteArray redated = sig;
    redated.replace("data 20", "data 19");
    const QString redatado = copy("redatado.raf", bytes, redated);
    const QString trocado = copy("trocado.raf", bytes, contentOf(xlsx + ".sig"));
    const QString enorme = copy("enorme.raf", bytes, {});
    ASSERT_EQ(::truncate(QFile::encodeName(enorme + ".sig").constData(), off_t(1) << 30), 0);
    const QString naoChave = folder.filePath("zeros.pub");
    writeFile(naoChave, QByteArray(32, '\0'));

    const struct {
        const char* what;
        QStringList args;
        int status;
        QString says;
    } cases[] = {
        {"a good file, checked against the plant's key",
         {archive, "--chave-publica", planta.publica},
         0,
         "\"" + archive + "\" está exatamente como foi assinado.\n" + who + "\nA chave é a da chave pública \"" +
             planta.publica + "\".\n"},
        {"a good file, with no key given",
         {archive},
         0,
         "\"" + archive + "\" está exatamente como foi assinado.\n" + who +
             "\nA chave pública não foi informada (--chave-publica): confira esta impressão digital com a que a "
             "empresa publicou.\n"},
        {"one byte changed",
         {alterado, "--chave-publica", planta.publica},
         4,
         "norva-viewer: \"" + alterado +
             "\" NÃO está como foi assinado: o conteúdo mudou depois da assinatura (SHA-256 assinado " +
             sha256Of(bytes) + ", " + QString::number(bytes.size()) + " bytes; o arquivo tem " + sha256Of(changed) +
             ", " + QString::number(bytes.size()) + " bytes); a assinatura foi feita para o arquivo \"dia.raf\".\n" +
             who + "\n"},
        {"signed by another key than the one given",
         {archive, "--chave-publica", outra.publica},
         3,
         "norva-viewer: \"" + archive + "\" foi assinado por outra chave, não pela chave pública \"" + outra.publica +
             "\": a assinatura é da chave " + planta.fingerprint + ", e a informada é a chave " + outra.fingerprint +
             ".\n"},
        {"a statement whose date was changed",
         {redatado},
         3,
         "norva-viewer: a assinatura \"" + redatado +
             ".sig\" não confere: a declaração foi alterada depois de assinada ou não foi assinada pela chave que ela "
             "indica. Não há prova de que \"" +
             redatado + "\" seja o arquivo emitido.\n"},
        {"the statement of another file",
         {trocado},
         4,
         "norva-viewer: \"" + trocado +
             "\" NÃO está como foi assinado: o conteúdo mudou depois da assinatura (SHA-256 assinado " +
             sha256Of(contentOf(xlsx)) + ", " + QString::number(contentOf(xlsx).size()) + " bytes; o arquivo tem " +
             sha256Of(bytes) + ", " + QString::number(bytes.size()) +
             " bytes); a assinatura foi feita para o arquivo \"dia.xlsx\".\n" + who + "\n"},
        {"a cut statement",
         {cortado},
         1,
         "norva-viewer: o arquivo de assinatura \"" + cortado +
             ".sig\" está incompleto ou danificado (linha 9: a linha não termina)\n"},
        {"a statement of 1 GB",
         {enorme},
         1,
         "norva-viewer: não foi possível ler a assinatura \"" + enorme +
             ".sig\": é maior que 4 KB, o limite para esse tipo de arquivo\n"},
        {"a public key that is no point of the curve",
         {archive, "--chave-publica", naoChave},
         1,
         "norva-viewer: \"" + naoChave +
             "\" não é uma chave pública Ed25519: os seus 32 bytes não são um ponto válido da curva\n"},
        {"the private key given as the public one",
         {archive, "--chave-publica", planta.privada},
         1,
         "norva-viewer: \"" + planta.privada +
             "\" não é uma chave pública: tem 64 bytes, e uma chave pública Ed25519 (norva-chave --gerar) tem 32\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = runProgram("norva-viewer", QStringList{"--verificar"} + c.args);
        EXPECT_EQ(o.status, c.status) << c.what << "\n" << o.err.toStdString();
        EXPECT_EQ((c.status == 0 ? o.out : o.err).toStdString(), c.says.toStdString()) << c.what;
    }
}

TEST_F(Signatures, TheViewerWindowSaysWhetherTheArchiveIsAsSigned) {
    const Outcome good = runProgram("norva-viewer", {archive, "--quit-after", "200"});
    EXPECT_EQ(good.status, 0) << good.err.toStdString();
    EXPECT_TRUE(good.out.contains("está exatamente como foi assinado")) << good.out.toStdString();

    QByteArray bytes = contentOf(archive + ".sig");
    bytes.replace("data 20", "data 19");
    writeFile(archive + ".sig", bytes);
    const Outcome altered = runProgram("norva-viewer", {archive, "--quit-after", "200"});
    EXPECT_EQ(altered.status, 0) << altered.err.toStdString();
    EXPECT_TRUE(altered.out.contains("não confere")) << altered.out.toStdString();
}

// A key that is refused stops the run before anything is read or written:
// no report, no statement.
TEST_F(Signatures, APrivateKeyThatCannotBeTrustedIsRefusedBeforeAnyWork) {
    const QByteArray key = contentOf(planta.privada);
    QByteArray otherHalf = key;
    otherHalf[40] = char(otherHalf[40] ^ 0x01);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const struct {
        const char* name;
        QByteArray bytes;
        QFile::Permissions permissions;
        QString says;
    } cases[] = {
        {"legivel.key", key, ownerOnly | QFile::ReadGroup,
         "r10ph: a chave privada \"%1\" pode ser lida por outros usuários; deixe-a só para o dono (chmod 600) e, se "
         "alguém pode tê-la copiado, gere outro par de chaves\n"},
        {"curta.key", key.left(63), ownerOnly,
         "r10ph: \"%1\" não é uma chave privada: tem 63 bytes, e uma chave privada Ed25519 (norva-chave --gerar) tem "
         "64\n"},
        {"publica.key", contentOf(planta.publica), ownerOnly,
         "r10ph: \"%1\" não é uma chave privada: tem 32 bytes, e uma chave privada Ed25519 (norva-chave --gerar) tem "
         "64\n"},
        {"montada.key", otherHalf, ownerOnly,
         "r10ph: \"%1\" não é uma chave privada Ed25519: a chave pública que ela traz não é a da sua semente "
         "(arquivo danificado ou montado)\n"},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(c.name), pdf = folder.filePath("recusado.pdf");
        writeFile(path, c.bytes, c.permissions);
        const Outcome o = runProgram("r10ph", day({"--pdf", pdf, "--assinar", path}));
        EXPECT_EQ(o.status, 1) << c.name;
        EXPECT_TRUE(o.err.endsWith(c.says.arg(path))) << o.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.name;
        EXPECT_FALSE(QFile::exists(pdf + ".sig")) << c.name;
    }
}

// Also where the file it would describe is not there yet: the run would
// write it.
TEST_F(Signatures, AStatementNameTakenByAFifoIsRefusedBeforeAnyFileIsWritten) {
    const QString pdf = folder.filePath("fifo.pdf"), out = folder.filePath("todas");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString lineSum = out + "/R10-" + plant().linha + "-20261210.pdf.sha256";
    const struct {
        QString fifo;
        QStringList args;
        QString written;
    } cases[] = {
        {pdf + ".sig", day({"--pdf", pdf, "--assinar", planta.privada}), pdf},
        {lineSum,
         {"--connect", plant().connection, "--data", plant().dia, "--all-lines", "--out-dir", out, "--hash"},
         lineSum.chopped(7)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.fifo).constData(), 0600), 0);
        const Outcome o = runProgram("r10ph", c.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.err.contains("\"" + c.fifo + "\" é um FIFO")) << o.err.toStdString();
        EXPECT_FALSE(QFile::exists(c.written)) << c.written.toStdString();
    }
}

TEST(KeyPairs, ThePrivateKeyIsOwnerOnlyAndAnExistingPairIsNeverReplaced) {
    QTemporaryDir folder;
    const KeyPair pair = makeKeys(folder.filePath("planta"));
    struct stat privada {
    }, publica{};
    ASSERT_EQ(::stat(QFile::encodeName(pair.privada).constData(), &privada), 0);
    ASSERT_EQ(::stat(QFile::encodeName(pair.publica).constData(), &publica), 0);
    EXPECT_EQ(privada.st_mode & 0777, 0600u);
    EXPECT_EQ(publica.st_mode & 0777, 0644u);
    EXPECT_EQ(privada.st_size, 64);
    EXPECT_EQ(publica.st_size, 32);
    const Outcome shown = runProgram("norva-chave", {"--impressao-digital", pair.publica});
    EXPECT_EQ(shown.out.trimmed(), pair.fingerprint);

    const QByteArray before = contentOf(pair.privada);
    const Outcome again = runProgram("norva-chave", {"--gerar", folder.filePath("planta")});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err.toStdString(), ("norva-chave: \"" + pair.privada +
                                        "\" já existe: uma chave nunca é substituída (as assinaturas já feitas "
                                        "dependem dela); escolha outra pasta. Nada foi gravado.\n")
                                           .toStdString());
    EXPECT_EQ(contentOf(pair.privada), before);
    EXPECT_EQ(QDir(folder.filePath("planta")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              2);
}

// sha256sum itself checks the files, from their folder, as an inspector
// would; a name with a backslash and a line break is escaped as it escapes.
TEST(HashFiles, EveryOutputPassesSha256sumAndFailsItOnceChanged) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("dia \\ 10\nlinha.pdf"), pages = folder.filePath("paginas");
    Outcome o = runProgram("r10ph", day({"--pdf", pdf, "--hash"}));
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    // Left by an earlier, longer set: it describes a page that is not there.
    ASSERT_TRUE(QDir().mkpath(pages));
    writeFile(pages + "/R10-99.png.sha256", "0  R10-99.png\n");
    o = runProgram("r10ph", day({"--png", pages, "--hash"}));
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_FALSE(QFile::exists(pages + "/R10-99.png.sha256"));

    o = runIn(folder.path(), "sha256sum", {"-c", "--strict", QFileInfo(pdf).fileName() + ".sha256"});
    EXPECT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();
    const QStringList sums = QDir(pages).entryList({"R10-*.png.sha256"});
    EXPECT_EQ(sums.size(), QDir(pages).entryList({"R10-*.png"}).size());
    ASSERT_FALSE(sums.isEmpty());
    o = runIn(pages, "sha256sum", QStringList{"-c", "--strict"} + sums);
    EXPECT_EQ(o.status, 0) << o.out.toStdString() << o.err.toStdString();

    QByteArray bytes = contentOf(pdf);
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    writeFile(pdf, bytes);
    o = runIn(folder.path(), "sha256sum", {"-c", QFileInfo(pdf).fileName() + ".sha256"});
    EXPECT_EQ(o.status, 1) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("FAILED")) << o.out.toStdString();
}

// --all-lines: every report, every workbook and the manifest get theirs,
// and each one checks.
TEST(HashFiles, AllLinesSignsAndHashesEveryFileAndTheManifest) {
    QTemporaryDir folder;
    const KeyPair pair = makeKeys(folder.filePath("chaves"));
    const QString out = folder.filePath("dia");
    const Outcome o =
        runProgram("r10ph", {"--connect", plant().connection, "--data", plant().dia, "--all-lines", "--out-dir", out,
                             "--formats", "pdf,xlsx", "--assinar", pair.privada, "--hash"});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    const QStringList files = QDir(out).entryList({"R10-*.pdf", "R10-*.xlsx", "manifest.csv"}, QDir::Files);
    ASSERT_GE(files.size(), 3);
    EXPECT_TRUE(files.contains("manifest.csv"));
    for (const QString& name : files) {
        const Outcome check = runIn(out, "sha256sum", {"-c", "--strict", name + ".sha256"});
        EXPECT_EQ(check.status, 0) << name.toStdString() << check.err.toStdString();
        const Outcome verify =
            runProgram("norva-viewer", {"--verificar", QDir(out).filePath(name), "--chave-publica", pair.publica});
        EXPECT_EQ(verify.status, 0) << name.toStdString() << verify.err.toStdString();
    }
}

}  // namespace
}  // namespace norva::apps::test
