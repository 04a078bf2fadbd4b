// The demo plant answering the module's own statements through the stand-in
// driver and its Oracle bridge.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "TestSupport.h"
#include "db/DbError.h"
#include "db/sqlite/engine/StandIn.h"
#include "hostdb/DemoFiles.h"
#include "hostdb/HostRoutines.h"

namespace norva::hostdb {
namespace {

using db::DataType;
using db::Param;
using db::Variant;

// Opens a session as the module's set-up does: role, language, company.
class StandInEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        DemoRequest request;
        request.databasePath = dir->file("plant.db");
        request.options.headsPerDay = 60;
        request.options.days = 1;
        request.options.firstDate = "02/09/2024";
        files = new DemoFiles(createDemoDatabase(request));
    }
    static void TearDownTestSuite() {
        delete files;
        delete dir;
    }

    void SetUp() override {
        db::sqlite::StandInDriver driver(hostRoutines());
        db::ConnectionParams params;
        params.set(db::ConnectionParams::kDatabase, "sqlite:" + files->databasePath);
        params.set(db::ConnectionParams::kUserName, files->summary.userName);
        params.set(db::ConnectionParams::kPassword, files->summary.userPassword);
        session = driver.connect(params);
        session->execute("SET ROLE NORVA_USER IDENTIFIED BY \"" + files->summary.rolePassword + "\"", {});
        session->execute("BEGIN NORVA.SET_NLS_PARAMETERS; END;", {});
        session->execute("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;",
                         {Param{"empresa", DataType::Double, Variant::fromDouble(1)}});
    }

    std::vector<std::vector<std::string>> rows(const std::string& sql, const std::vector<Param>& params = {}) {
        auto cursor = session->openQuery(sql, params);
        std::vector<std::vector<std::string>> result;
        std::vector<Variant> row;
        while (cursor->fetch(row)) {
            result.emplace_back();
            for (const Variant& v : row) result.back().push_back(v.isNullOrEmpty() ? "<null>" : v.asString());
        }
        return result;
    }

    static test::TempDir* dir;
    static DemoFiles* files;
    std::unique_ptr<db::Session> session;
};
test::TempDir* StandInEndToEnd::dir = nullptr;
DemoFiles* StandInEndToEnd::files = nullptr;

TEST_F(StandInEndToEnd, LineListShowsPermittedSlaughterLinesCurrentCompanyFirst) {
    auto lines = rows(R"(select /*PRG#8431*/ *
 from(
select l.id_linha_producao,
       l.codigo_empresa,
       l.descricao descricao,
       decode(l.codigo_empresa, NORVA.PKG_NORVA.Get_Empresa, 1, 2) campo_ordem
from norva_pcp.linha_producao l,
     norva_fis.empresa e
where l.codigo_empresa = e.codigo_empresa
  AND l.Ativa=1
  AND NORVA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1
  AND l.tipo_processo = 'M'
)order by campo_ordem, descricao)");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0][0], "10");
    EXPECT_EQ(lines[1][0], "11");
    std::set<std::string> others = {lines[2][0], lines[3][0]};
    EXPECT_EQ(others, (std::set<std::string>{"20", "30"}));
    EXPECT_EQ(lines[2][3], "2");
}

TEST_F(StandInEndToEnd, LotSearchNamesOwnerAndFarmForTheTypedDate) {
    auto lots = rows(
        "select 0 SEL       ,l.sequencia \"Sequência\"      ,'( '||l.sequencia||' )'||"
        "norva_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)||' - '||"
        "norva_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) \"Propriedade Rural\"    "
        "from norva_pec.lote_abate l       ,norva_pec.ordem_compra_gado o  where "
        "l.id_ordem_compra_gado = o.id_ordem_compra_gado    and o.codigo_empresa = 1   and l.data =  "
        "'02/09/2024'   and not exists (select 1 from norva.clausula_in c where c.chave = 4 and "
        "c.numero = l.sequencia)  order by l.sequencia ");
    ASSERT_GE(lots.size(), 2u);
    EXPECT_EQ(lots[0][1], "1");
    EXPECT_TRUE(std::regex_match(lots[0][2], std::regex(R"(\( 1 \)[A-ZÀ-Ü ]+ - (FAZENDA|SÍTIO) .+)"))) << lots[0][2];
}

TEST_F(StandInEndToEnd, HalfCarcassRoutinesAnswerInsideQueries) {
    auto halves = rows(
        "SELECT HI.BANDA, NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, "
        "DECODE(HI.BANDA,1,'A','B')), SUBSTR(NORVA_PEC.PKG_HISTORICO_ANOMALIA."
        "CONCATENA_ANOMALIAS_PONTO_CTRL(R.ID_REGISTRO_ABATE, 'PH', 0, 0, 'AB'),0,40), "
        "REPLACE(TO_CHAR(NORVA.HORAS(NORVA.DIFERENCA_DATA_HORA(H.DATA_ABERTURA_CAMARA, "
        "H.DATA_FECHAMENTO_CAMARA)), 'FM999900D00'), ',', ':') "
        "FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H, NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI, "
        "NORVA_PEC.REGISTRO_ABATE R WHERE H.ID_HISTORICO_ABERTURA_CAMARA = "
        "HI.ID_HISTORICO_ABERTURA_CAMARA AND R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE "
        "AND H.ID_LINHA_PRODUCAO = :LINHA AND H.DATA_ABATE = :DATA",
        {Param{"LINHA", DataType::Double, Variant::fromDouble(10)},
         Param{"DATA", DataType::DateTime, Variant::fromDateTime(db::DateTime::fromParts(2024, 9, 2))}});
    ASSERT_EQ(halves.size(), 120u);
    int withDestinations = 0, withAnomalies = 0, withHours = 0;
    for (const auto& half : halves) {
        if (std::regex_match(half[1], std::regex(R"([A-Z]+(, [A-Z]+)*)"))) ++withDestinations;
        if (std::regex_match(half[2], std::regex(R"(\d+(, \d+)*)"))) ++withAnomalies;
        if (half[3] != "<null>") {
            EXPECT_TRUE(std::regex_match(half[3], std::regex(R"(\d{2,}:[0-5]\d)"))) << half[3];
            ++withHours;
        }
    }
    EXPECT_GT(withDestinations, 100);
    EXPECT_GT(withAnomalies, 0);
    EXPECT_GT(withHours, 100);
}

}  // namespace
}  // namespace norva::hostdb
