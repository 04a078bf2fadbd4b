#include "reports/ph/RMapaRegistroPHV6Sql.h"

// The search statements are kept exactly as the plant's report has always
// sent them, blanks and letter case included: the server's statement cache
// and the DBAs' monitoring recognise the report by its text. The report's
// own statements are the .sql files in sql/, kept the same way.

namespace norva::reports::ph::sql {

const char* const PesquisaDestino =
R"SQL(select 0 SEL       ,d.sigla "Destino"       ,d.descricao "Descrição"       , d.ativo     from norva_pec.destino_abate d  where d.tipo_destino = 'P'    and not exists (select 1 from norva.clausula_in c where c.chave = 3 and c.caracter = d.sigla)  order by prioridade )SQL";

const char* const PesquisaLote[4] = {
    R"SQL(select 0 SEL       ,l.sequencia "Sequência"      ,'( '||l.sequencia||' )'||norva_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)||' - '||norva_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) "Propriedade Rural"    from norva_pec.lote_abate l       ,norva_pec.ordem_compra_gado o  where l.id_ordem_compra_gado = o.id_ordem_compra_gado    and o.codigo_empresa = )SQL",
    R"SQL(   and l.data =  )SQL",
    R"SQL(   and not exists (select 1 from norva.clausula_in c where c.chave = 4 and c.numero = l.sequencia) )SQL",
    R"SQL( order by l.sequencia )SQL",
};

const char* const PesquisaCamara[6] = {
    R"SQL(SELECT 0 SEL,        C.CODIGO_CAMARA "Código",        C.DESCRICAO "Descrição" ,        C.ATIVO                     FROM NORVA_MAT.CAMARA C  WHERE  C.TIPO_CAMARA = 'C'   AND C.CODIGO_CAMARA NOT IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN C WHERE C.CHAVE = 1)    AND EXISTS (SELECT 1                   FROM NORVA_MAT.ENDERECO_ALMOXARIFADO E                      ,NORVA_MAT.ALMOXARIFADO A                 WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO                   AND A.CODIGO_EMPRESA = )SQL",
    R"SQL(                  AND E.ID_CAMARA = C.ID_CAMARA) )SQL",
    R"SQL(   AND EXISTS (SELECT 1  )SQL",
    R"SQL(                FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H )SQL",
    R"SQL(               WHERE H.ID_CAMARA   =  C.ID_CAMARA  )SQL",
    R"SQL(                 AND H.DATA_ABATE  =  )SQL",
};

QString recurso(const char* consulta)
{
    return QStringLiteral(":/reports/ph/sql/%1.sql").arg(QLatin1String(consulta));
}

std::vector<std::string> linhas(const char* texto)
{
    std::vector<std::string> result;
    std::string line;
    for (const char* p = texto; *p; ++p) {
        if (*p == '\n') {
            result.push_back(line);
            line.clear();
        } else {
            line += *p;
        }
    }
    result.push_back(line);
    return result;
}

}  // namespace norva::reports::ph::sql
