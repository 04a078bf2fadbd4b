// The demo plant's reference data: three companies that slaughter (one
// without report parameters, one without a logo), a fourth the demo user may
// not see, their lines, chambers, warehouses, staff, farmers and farms, and
// the destinations, typifications and disqualification reasons.
#include <sqlite3.h>

#include <stdexcept>

#include "hostdb/Bmp.h"
#include "hostdb/DemoCatalog.h"
#include "hostdb/DemoNames.h"
#include "hostdb/SqliteUtil.h"

namespace norva::hostdb::demo {
namespace {

struct CompanySpec {
    int code;
    const char* name;
    const char* tradeName;
    const char* cnpj;
    const char* sif;
    const char* town;
    const char* state;
    std::optional<Rgb> logo;
    bool demoUserAllowed;
};

const std::vector<CompanySpec> kCompanies = {
    {1, "FRIGORÍFICO VALE DO NORVA S/A", "Vale do Norva", "11.222.333/0001-81", "2543", "Barretos", "SP",
     Rgb{178, 34, 34}, true},
    {2, "FRIGORÍFICO SERRA AZUL LTDA", "Serra Azul", "22.333.444/0001-62", "4121", "Campo Grande", "MS",
     Rgb{25, 70, 160}, true},
    {3, "NORVA CARNES DO NORTE LTDA", "Carnes do Norte", "33.444.555/0001-43", "3370", "Araguaína", "TO", std::nullopt,
     true},
    {4, "NORVA COUROS E DERIVADOS LTDA", "Norva Couros", "44.555.666/0001-24", "5012", "Lins", "SP", Rgb{20, 120, 60},
     false},
};

struct LineSpec {
    int64_t id;
    int company;
    const char* description;
    int active;
    const char* processType;
    const char* sif;             // nullptr: the company's
    const char* productionSite;  // nullptr: the company's town
    bool slaughters;             // receives demo slaughter data
};

const std::vector<LineSpec> kLines = {
    {10, 1, "ABATE BOVINOS - LINHA 1", 1, "M", nullptr, nullptr, true},
    {11, 1, "ABATE BOVINOS - LINHA 2", 1, "M", "2543", "Unidade Barretos II", false},
    {12, 1, "DESOSSA", 1, "D", nullptr, nullptr, false},
    {13, 1, "ABATE BOVINOS - LINHA 3 (DESATIVADA)", 0, "M", nullptr, nullptr, false},
    {20, 2, "ABATE BOVINOS", 1, "M", "4121", "Campo Grande/MS", true},
    {30, 3, "ABATE BOVINOS", 1, "M", nullptr, "Unidade Araguaína", true},
    {40, 4, "ABATE BOVINOS", 1, "M", nullptr, nullptr, false},
};

SqlValue text(const char* value) { return value ? SqlValue(std::string(value)) : SqlValue(); }

void writeCompanies(sqlite3* db) {
    Insert company(db, "NORVA_FIS.EMPRESA",
                   {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ", "SIF", "CIDADE", "UF", "LOGOTIPO"});
    Insert allowed(db, "NORVA.USUARIO_EMPRESA", {"USUARIO", "CODIGO_EMPRESA"});
    for (const CompanySpec& c : kCompanies) {
        SqlValue logo = c.logo ? SqlValue(makeLogoBmp(120, 48, *c.logo)) : SqlValue();
        company.row({int64_t{c.code}, text(c.name), text(c.tradeName), text(c.cnpj), text(c.sif), text(c.town),
                     text(c.state), logo});
        if (c.demoUserAllowed) allowed.row({std::string(kDemoUser), int64_t{c.code}});
    }
    // Company 3 has no parameters row: the report must cope without one.
    Insert parameters(
        db, "NORVA_PEC.PARAMETROS",
        {"CODIGO_EMPRESA", "DATA_EMISSAO_RELATORIO", "UTILIZA_DESCLASSIFICACAO_BANDA", "OBSERVACAO_CHECAGEM_PH"});
    parameters.row({int64_t{1}, int64_t{1}, int64_t{1},
                    std::string("Medir o pH no contrafilé entre 24 e 48 horas após o abate.")});
    parameters.row({int64_t{2}, int64_t{0}, int64_t{0}, SqlValue()});
    parameters.row({int64_t{4}, SqlValue(), SqlValue(), SqlValue()});
}

void writeLines(sqlite3* db, Catalog& catalog) {
    Insert line(
        db, "NORVA_PCP.LINHA_PRODUCAO",
        {"ID_LINHA_PRODUCAO", "CODIGO_EMPRESA", "DESCRICAO", "ATIVA", "TIPO_PROCESSO", "SIF", "LOCAL_PRODUCAO"});
    for (const LineSpec& l : kLines) {
        line.row({l.id, int64_t{l.company}, text(l.description), int64_t{l.active}, text(l.processType), text(l.sif),
                  text(l.productionSite)});
        if (l.slaughters) catalog.slaughterLines.push_back({l.id, l.company, l.description});
    }
}

// Per company: the cooling chambers asked for (every third one matures meat),
// one that is no longer in use and a freezing tunnel, which the report leaves
// out although carcasses pass through them; a warehouse holds their addresses.
void writeChambers(sqlite3* db, Catalog& catalog, const DemoOptions& options) {
    Insert chamber(db, "NORVA_MAT.CAMARA",
                   {"ID_CAMARA", "CODIGO_CAMARA", "NUMERO_CAMARA", "DESCRICAO", "TIPO_CAMARA", "ATIVO", "MATURACAO",
                    "CAPACIDADE_MEIAS"});
    Insert warehouse(db, "NORVA_MAT.ALMOXARIFADO", {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "DESCRICAO", "ATIVO"});
    Insert address(db, "NORVA_MAT.ENDERECO_ALMOXARIFADO",
                   {"ID_ENDERECO_ALMOXARIFADO", "CODIGO_ALMOXARIFADO", "ID_CAMARA", "ENDERECO", "DESCRICAO"});
    int64_t nextAddress = 1;
    // A chamber's code is its company's code followed by its number: two
    // digits while every number fits in them, three on plants with more.
    const int lastNumber = options.chambers + 2;
    const int64_t codeBase = lastNumber < 100 ? 100 : 1000;
    for (const CompanySpec& spec : kCompanies) {
        Company company;
        company.code = spec.code;
        int64_t warehouseCode = spec.code * 10 + 1;
        warehouse.row({warehouseCode, int64_t{spec.code}, std::string("CÂMARAS FRIAS"), int64_t{1}});
        auto add = [&](int number, const std::string& description, const char* type, bool active, bool maturation,
                       double share) {
            int64_t id = spec.code * 1000 + number;
            chamber.row({id, spec.code * codeBase + number, int64_t{number}, description, std::string(type),
                         int64_t{active ? 1 : 0}, int64_t{maturation ? 1 : 0}, int64_t{800}});
            address.row({nextAddress++, warehouseCode, id, "CF-" + std::to_string(number), description});
            company.chambers.push_back({id, maturation, share, 1});
        };
        for (int n = 1; n <= options.chambers; ++n) {
            bool maturation = n % 3 == 0;
            std::string number = (n < 10 ? "0" : "") + std::to_string(n);
            add(n, (maturation ? "CÂMARA MATURAÇÃO " : "CÂMARA RESFRIAMENTO ") + number, "C", true, maturation, 1.0);
        }
        // The first chamber is opened twice a day.
        company.chambers.front().openingsPerDay = 2;
        add(options.chambers + 1, "CÂMARA RESFRIAMENTO ANTIGA", "C", false, false, 0.3);
        add(options.chambers + 2, "TÚNEL DE CONGELAMENTO", "T", true, false, 0.3);
        catalog.companies.push_back(std::move(company));
    }
}

// Staff (who record chamber openings) and livestock owners with their farms.
void writePeople(sqlite3* db, Catalog& catalog, DemoRandom& random) {
    Insert entity(db, "NORVA_VEN.ENTIDADE",
                  {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME", "TIPO_ENTIDADE", "CPF_CNPJ", "CIDADE", "UF"});
    Insert farm(db, "NORVA_PEC.PROPRIEDADE_RURAL",
                {"ID_PROPRIEDADE_RURAL", "ID_ENTIDADE_PECUARISTA", "NOME", "CIDADE", "UF"});
    int64_t nextEntity = 1;
    for (Company& company : catalog.companies) {
        for (int i = 0; i < 5; ++i) {
            int64_t id = nextEntity++;
            entity.row({id, 7000 + id, personName(random), std::string("F"), SqlValue(), SqlValue(), SqlValue()});
            company.employees.push_back(id);
        }
    }
    int64_t nextFarm = 1;
    for (int i = 0; i < 24; ++i) {
        int64_t owner = nextEntity++;
        const Town& town = random.pick(towns());
        entity.row({owner, 20000 + owner, personName(random), std::string("P"), SqlValue(), std::string(town.name),
                    std::string(town.state)});
        int farms = random.chance(0.3) ? 2 : 1;
        for (int f = 0; f < farms; ++f) {
            int64_t id = nextFarm++;
            farm.row({id, owner, farmName(random), std::string(town.name), std::string(town.state)});
            catalog.farms.push_back({id, owner});
        }
    }
}

}  // namespace

const Company& Catalog::company(int code) const {
    for (const Company& c : companies)
        if (c.code == code) return c;
    throw std::logic_error("demo company not found");
}

Catalog writeReferenceData(sqlite3* db, DemoRandom& random, const DemoOptions& options) {
    Catalog catalog;
    writeCompanies(db);
    writeLines(db, catalog);
    writeChambers(db, catalog, options);
    writePeople(db, catalog, random);
    writeDestinationsAndReasons(db, catalog);
    return catalog;
}

}  // namespace norva::hostdb::demo
