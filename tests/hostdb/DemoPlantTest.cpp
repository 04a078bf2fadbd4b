/*
 * Builds small demo plants with buildDemo and queries the resulting SQLite files directly. The
 * DemoPlantTest fixture shares one plant among the tests that only read it, while the
 * DemoPlantBuild tests build their own because they vary the options, seeds or target file.
 * Content is checked from two sides: cases the report needs must occur at least once, and
 * contradictions must occur zero times. Other tests cover the logo bytes, repeatability by seed,
 * the passwords and the refusal of bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "TestSupport.h"
#include "hostdb/DemoPlant.h"

namespace norva::hostdb {
namespace {

using test::Db;
using test::TempDir;

// Valid options that tests adjust one field at a time. Each production line gets 80 carcasses a
// day for 2 days, which is 160 carcasses or 320 halves.
DemoOptions smallPlant(uint64_t seed = 7) {
    DemoOptions options;
    options.seed = seed;
    options.headsPerDay = 80;
    options.days = 2;
    options.chambers = 4;
    options.firstDate = "02/09/2024";
    return options;
}

// One small plant shared by the checks on its content.
class DemoPlantTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests must not write to the shared
    // plant. The database has to be built before Db opens it.
    static void SetUpTestSuite() {
        dir = new TempDir;
        summary = new DemoSummary(buildDemo(dir->file("plant.db"), smallPlant()));
        db = new Db(dir->file("plant.db"));
    }
    // Reverse order of creation: the connection closes before the directory that holds its file
    // goes away.
    static void TearDownTestSuite() {
        delete db;
        delete summary;
        delete dir;
    }
    static long long count(const std::string& sql) { return db->number(sql); }

    static TempDir* dir;
    static DemoSummary* summary;
    static Db* db;
};
TempDir* DemoPlantTest::dir = nullptr;
DemoSummary* DemoPlantTest::summary = nullptr;
Db* DemoPlantTest::db = nullptr;

TEST_F(DemoPlantTest, SummaryNamesTheLinesAndDatesThatHoldData) {
    ASSERT_EQ(summary->dates, (std::vector<std::string>{"02/09/2024", "03/09/2024"}));
    ASSERT_FALSE(summary->lines.empty());
    // Two halves for each of 80 carcasses on each of 2 days, per line. One line gives 320, four
    // lines would give 1280.
    EXPECT_EQ(summary->halfCarcasses, 2LL * 80 * 2 * static_cast<long long>(summary->lines.size()));
    for (const DemoLine& line : summary->lines) {
        std::string id = std::to_string(line.id);
        // Dates are stored as day numbers, and 45537 is 02/09/2024, the first date of the plant.
        // Each line named in the summary must have its full 80 carcasses on that day.
        EXPECT_EQ(count("SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\" WHERE ID_LINHA_PRODUCAO = " + id +
                        " AND DATA_ABATE = 45537"),
                  80)
            << line.description;
    }
    // The item table has one row per half, so its size over all lines and days must equal the
    // summary's total.
    EXPECT_EQ(count("SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\""), summary->halfCarcasses);
}

TEST_F(DemoPlantTest, HoldsTheVarietyTheReportShows) {
    // Every query must give more than 0. Where variety itself is the point, the query subtracts
    // the values that are not enough: two distinct judging flags minus 1 gives 1, while a single
    // flag gives 0. For classifications, COALESCE turns NULL into '-' so that it counts as a
    // value, and three distinct values minus 2 gives 1. Comparing two IS NULL results with <> is
    // true when exactly one limit is missing.
    struct Case {
        const char* what;
        const char* sql;
    } cases[] = {
        {"a maturation opening of an active cooling chamber with half carcasses",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\" H"
         " JOIN \"NORVA_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA"
         " WHERE H.MATURACAO = 1 AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C' AND EXISTS (SELECT 1 FROM"
         " \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I WHERE I.ID_HISTORICO_ABERTURA_CAMARA ="
         " H.ID_HISTORICO_ABERTURA_CAMARA)"},
        {"openings in an inactive chamber",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\" H"
         " JOIN \"NORVA_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA WHERE C.ATIVO = 0"},
        {"openings in a chamber of another type",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\" H"
         " JOIN \"NORVA_MAT.CAMARA\" C ON C.ID_CAMARA = H.ID_CAMARA WHERE C.TIPO_CAMARA <> 'C'"},
        {"two openings of one chamber on one date",
         "SELECT COUNT(*) FROM (SELECT 1 FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\""
         " GROUP BY ID_CAMARA, DATA_ABATE HAVING COUNT(*) > 1)"},
        {"slaughter data of a company without parameters",
         "SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\" R WHERE NOT EXISTS (SELECT 1 FROM"
         " \"NORVA_PEC.PARAMETROS\" P WHERE P.CODIGO_EMPRESA = R.CODIGO_EMPRESA)"},
        {"companies that judge each half and companies that judge the carcass",
         "SELECT COUNT(DISTINCT UTILIZA_DESCLASSIFICACAO_BANDA) - 1 FROM \"NORVA_PEC.PARAMETROS\""
         " WHERE UTILIZA_DESCLASSIFICACAO_BANDA IS NOT NULL"},
        {"a pH anomaly code found on several half carcasses",
         "SELECT COUNT(*) FROM (SELECT CODIGO_MOTIVO FROM \"NORVA_PEC.HISTORICO_ANOMALIA\""
         " WHERE PONTO_CONTROLE = 'PH' GROUP BY CODIGO_MOTIVO HAVING COUNT(*) > 1)"},
        {"anomalies at another control point",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ANOMALIA\" WHERE PONTO_CONTROLE <> 'PH'"},
        {"carcasses sent to rendering",
         "SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\" R JOIN \"NORVA_PEC.TIPIFICACAO_GADO\" T"
         " ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO WHERE T.GRAXARIA = 1"},
        {"approved, other and missing classifications",
         "SELECT COUNT(DISTINCT COALESCE(RESULTADO_CLASSIFICACAO, '-')) - 2 FROM"
         " \"NORVA_PEC.REGISTRO_ABATE\""},
        {"half B with its own destination",
         "SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\""
         " WHERE PROCEDENCIA_PH_B IS NOT NULL"},
        {"carcasses that fall back to the lot's destination",
         "SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\" WHERE PROCEDENCIA_PH IS NULL"},
        {"carcasses without animal document",
         "SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\""
         " WHERE ID_DIA IS NULL"},
        {"destinations with only one of the two limits",
         "SELECT COUNT(*) FROM \"NORVA_PEC.DESTINO_ABATE\" WHERE (MINIMO_PH IS NULL) <> (LIMITE_PH IS"
         " NULL)"},
        {"a company without logo", "SELECT COUNT(*) FROM \"NORVA_FIS.EMPRESA\" WHERE LOGOTIPO IS NULL"},
        {"an opening without its employee",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\" WHERE ID_ENTIDADE_FUNCIONARIO"
         " IS NULL"},
    };
    // EXPECT rather than ASSERT, so one run reports each missing case by its description.
    for (const Case& c : cases) EXPECT_GT(count(c.sql), 0) << c.what;
}

// Rows that would contradict each other or the plant; every count must be 0.
void expectConsistent(Db& db) {
    // Each query counts offending rows. For halves, two rows whose BANDA adds up to 3 can only be
    // 1 and 2: half 1 stored twice gives 2, half 2 twice gives 4. A comparison with NULL is not
    // true in SQL, so an opening that has no closing time is not counted as closed too early. The
    // slaughter day is half open: midnight at its start belongs to it, midnight at its end does
    // not.
    struct Case {
        const char* what;
        const char* sql;
    } violations[] = {
        {"pH outside 5.4 - 7.0",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\""
         " WHERE VALOR_PH < 5.4 OR VALOR_PH > 7.0 OR VALOR_PH IS NULL"},
        {"a carcass without exactly halves 1 and 2 in one opening",
         "SELECT COUNT(*) FROM (SELECT ID_REGISTRO_ABATE FROM"
         " \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" GROUP BY ID_REGISTRO_ABATE HAVING COUNT(*) <> 2"
         " OR SUM(BANDA) <> 3 OR COUNT(DISTINCT ID_HISTORICO_ABERTURA_CAMARA) <> 1)"},
        {"a half in an opening of another line or date",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
         " JOIN \"NORVA_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
         " JOIN \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\" H"
         "   ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
         " WHERE H.ID_LINHA_PRODUCAO <> R.ID_LINHA_PRODUCAO OR H.DATA_ABATE <> R.DATA_ABATE"},
        {"a carcass whose lot is of another day or line",
         "SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\" R JOIN \"NORVA_PEC.LOTE_ABATE\" L"
         " ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE WHERE L.DATA <> R.DATA_ABATE"
         " OR L.ID_LINHA_PRODUCAO <> R.ID_LINHA_PRODUCAO"},
        {"a chamber of the line used by another company's line",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\" H"
         " JOIN \"NORVA_PCP.LINHA_PRODUCAO\" L ON L.ID_LINHA_PRODUCAO = H.ID_LINHA_PRODUCAO"
         " WHERE NOT EXISTS (SELECT 1 FROM \"NORVA_MAT.ENDERECO_ALMOXARIFADO\" E"
         " JOIN \"NORVA_MAT.ALMOXARIFADO\" A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
         " WHERE E.ID_CAMARA = H.ID_CAMARA AND A.CODIGO_EMPRESA = L.CODIGO_EMPRESA)"},
        {"an approved carcass with a pH anomaly",
         "SELECT COUNT(*) FROM \"NORVA_PEC.REGISTRO_ABATE\" R WHERE R.RESULTADO_CLASSIFICACAO = 'EX'"
         " AND EXISTS (SELECT 1 FROM \"NORVA_PEC.HISTORICO_ANOMALIA\" A WHERE A.ID_REGISTRO_ABATE ="
         " R.ID_REGISTRO_ABATE AND A.PONTO_CONTROLE = 'PH')"},
        {"a rendered carcass with destinations",
         "SELECT COUNT(*) FROM \"NORVA_PEC.DESTINO_REGISTRO_ABATE\" D JOIN"
         " \"NORVA_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = D.ID_REGISTRO_ABATE"
         " JOIN \"NORVA_PEC.TIPIFICACAO_GADO\" T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO"
         " WHERE T.GRAXARIA = 1"},
        {"a closing before its opening",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\""
         " WHERE DATA_FECHAMENTO_CAMARA < DATA_ABERTURA_CAMARA"},
        {"an anomaly code with no reason",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ANOMALIA\" A"
         " WHERE NOT EXISTS (SELECT 1 FROM"
         " \"NORVA_PEC.MOTIVO_DESCLASSIFICACAO\" M WHERE M.CODIGO ="
         " A.CODIGO_MOTIVO)"},
        {"a chamber code used twice", "SELECT COUNT(*) - COUNT(DISTINCT CODIGO_CAMARA) FROM \"NORVA_MAT.CAMARA\""},
        {"an opening outside its slaughter day",
         "SELECT COUNT(*) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\""
         " WHERE DATA_ABERTURA_CAMARA < DATA_ABATE OR DATA_ABERTURA_CAMARA >= DATA_ABATE + 1"},
    };
    for (const Case& c : violations) EXPECT_EQ(db.number(c.sql), 0) << c.what;
}

// Runs on the shared plant of 2 days and 4 chambers; the build below applies the same rules at the
// upper limit.
TEST_F(DemoPlantTest, RecordsAreConsistent) { expectConsistent(*db); }

// The largest plant day: a hundred chambers per company, each with its own
// code and numbered description, all opened on the day.
TEST(DemoPlantBuild, AHundredChambersStayConsistent) {
    TempDir dir;
    DemoOptions options = smallPlant();
    options.chambers = kMaxDemoChambers;
    // Enough animals to fill that many chambers: 300 carcasses make 600 halves per line, about six
    // for each of a hundred chambers.
    options.headsPerDay = 300;
    options.days = 1;
    buildDemo(dir.file("big.db"), options);
    Db db(dir.file("big.db"));
    expectConsistent(db);
    // The option counts chambers per company, and the factor 4 stands for the companies. With a
    // hundred each, 400 active cooling chambers are expected.
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM \"NORVA_MAT.CAMARA\" WHERE TIPO_CAMARA = 'C' AND ATIVO = 1"),
              4 * kMaxDemoChambers);
    // Code 2100 must carry the number 100 in full, which shows that code and description keep step
    // when the number reaches three digits.
    EXPECT_EQ(db.column("SELECT DESCRICAO FROM \"NORVA_MAT.CAMARA\" WHERE CODIGO_CAMARA = 2100"),
              std::vector<std::string>{"CÂMARA RESFRIAMENTO 100"});
    EXPECT_EQ(db.number("SELECT COUNT(DISTINCT ID_CAMARA) FROM \"NORVA_PEC.HISTORICO_ABERTURA_CAMARA\""
                        " WHERE ID_LINHA_PRODUCAO = 10"),
              kMaxDemoChambers + 2);
}

TEST_F(DemoPlantTest, LogosAreWholeBitmaps) {
    sqlite3_stmt* stmt = nullptr;
    // Goes to SQLite directly because the blob's bytes and length are needed. The statement
    // belongs to the shared connection and must be finalized before that connection closes.
    ASSERT_EQ(sqlite3_prepare_v2(db->get(), "SELECT LOGOTIPO FROM \"NORVA_FIS.EMPRESA\" WHERE LOGOTIPO IS NOT NULL", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    int logos = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++logos;
        // The pointer belongs to SQLite and is valid only until the next step, so all checks on a
        // logo happen within one pass of the loop.
        auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 0));
        int size = sqlite3_column_bytes(stmt, 0);
        // A bitmap starts with a 14-byte file header and a 40-byte info header. ASSERT stops here
        // on a shorter blob, as the reads below would run past its end.
        ASSERT_GT(size, 54);
        // Assembles the number byte by byte, lowest first, so the result does not depend on the
        // byte order or alignment of the machine.
        auto le32 = [&](int at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(le32(2), size);                         // file size
        EXPECT_EQ(bytes[28], 24);                         // bits per pixel
        // Each pixel takes 3 bytes and each row is padded to a multiple of 4. A width of 10 gives
        // 30 bytes, and (30 + 3) / 4 * 4 makes 32.
        int rowBytes = (le32(18) * 3 + 3) / 4 * 4;        // width, padded
        // Offset 10 holds the start of the pixels and offset 22 the height. With 54 bytes of
        // headers, 32-byte rows and a height of 10, the file must be exactly 374 bytes.
        EXPECT_EQ(le32(10) + rowBytes * le32(22), size);  // pixels fill the rest
    }
    sqlite3_finalize(stmt);
    // Without this the test would pass on a plant with no logos, since the loop would check
    // nothing.
    EXPECT_GE(logos, 2);
}

TEST(DemoPlantBuild, SameSeedSameDataOtherSeedOtherData) {
    TempDir dir;
    buildDemo(dir.file("a.db"), smallPlant(7));
    buildDemo(dir.file("b.db"), smallPlant(7));
    buildDemo(dir.file("c.db"), smallPlant(8));
    Db a(dir.file("a.db")), b(dir.file("b.db")), c(dir.file("c.db"));
    std::string dumpA = test::dumpHostTables(a.get());
    // Two empty dumps would also be equal, so the dump must first prove to have content.
    EXPECT_GT(dumpA.size(), 10000u);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both long dumps on a failure.
    EXPECT_TRUE(dumpA == test::dumpHostTables(b.get()));
    EXPECT_FALSE(dumpA == test::dumpHostTables(c.get()));
}

TEST(DemoPlantBuild, PasswordsAreFreshPerDatabaseAndNeverStoredInClear) {
    TempDir dir;
    DemoSummary first = buildDemo(dir.file("a.db"), smallPlant());
    // Same options and same seed as the first, so a password derived from the seed would repeat
    // and fail the comparisons below.
    DemoSummary second = buildDemo(dir.file("b.db"), smallPlant());
    // regex_match must cover the whole string, so the pattern also fixes the length: 29 characters
    // here, and one letter plus 15 more, 16 in all, for the offline password.
    EXPECT_TRUE(std::regex_match(first.rolePassword, std::regex("[A-Z0-9]{29}")));
    EXPECT_TRUE(std::regex_match(first.offlinePassword, std::regex("[a-z][a-z0-9]{15}")));
    EXPECT_GE(first.userPassword.size(), 16u);
    EXPECT_NE(first.userPassword, second.userPassword);
    EXPECT_NE(first.rolePassword, second.rolePassword);
    EXPECT_NE(first.offlinePassword, second.offlinePassword);

    std::ifstream file(dir.file("a.db"), std::ios::binary);
    // Searches the raw file rather than the tables, so a password left anywhere in its pages would
    // be found, even in a deleted row.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const std::string& secret : {first.userPassword, first.rolePassword, first.offlinePassword})
        EXPECT_EQ(bytes.find(secret), std::string::npos);
}

TEST(DemoPlantBuild, RefusesBadOptionsAndExistingFiles) {
    TempDir dir;
    // Applies one change to options that are otherwise valid, so each refusal can only be due to
    // that change.
    auto with = [](auto change) {
        DemoOptions o = smallPlant();
        change(o);
        return o;
    };
    const DemoOptions bad[] = {
        with([](DemoOptions& o) { o.headsPerDay = 0; }),
        with([](DemoOptions& o) { o.days = 0; }),
        with([](DemoOptions& o) { o.chambers = 0; }),
        with([](DemoOptions& o) { o.chambers = kMaxDemoChambers + 1; }),
        with([](DemoOptions& o) { o.firstDate = "31/02/2024"; }),
        with([](DemoOptions& o) { o.firstDate = "2024-09-02"; }),
    };
    // The dates fail for different reasons: 31/02/2024 has the right form but no such day, and
    // 2024-09-02 is a real day in the wrong form.
    for (const DemoOptions& options : bad) EXPECT_THROW(buildDemo(dir.file("bad.db"), options), std::invalid_argument);
    // Refusal has to come before the file is created, or a failed build would block the next one
    // under that name.
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.db")));

    { std::ofstream(dir.file("taken.db")) << "keep"; }
    // An existing file is a runtime_error, unlike the invalid_argument of bad options. The file's
    // single word is read back to prove that it was not overwritten.
    EXPECT_THROW(buildDemo(dir.file("taken.db"), smallPlant()), std::runtime_error);
    std::ifstream kept(dir.file("taken.db"));
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");
}

}  // namespace
}  // namespace norva::hostdb
