#include "reports/ph/RMapaRegistroPHV6Sql.h"

// The statements are kept exactly as the plant's report has always sent them,
// blanks, letter case and the /*PRG#8431*/ tag included: the server's
// statement cache and the DBAs' monitoring recognise the report by its text.

namespace norva::reports::ph::sql {

const char* const Q_LinhaProducao =
R"SQL(select /*PRG#8431*/ *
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
)order by campo_ordem, descricao)SQL";

const char* const Q_Relatorio =
R"SQL(SELECT * /*PRG#8431*/ FROM (
SELECT DISTINCT H.*,
       'Serviço de Inspeção Federal - '||CASE WHEN (NOT (L.SIF IS NULL)) AND (NOT (L.LOCAL_PRODUCAO IS NULL)) THEN
                                 L.SIF||' - '||L.LOCAL_PRODUCAO
                         ELSE (EMP.SIF||' - '|| NVL(L.LOCAL_PRODUCAO,(EMP.CIDADE || '-' || EMP.UF))) END SIF,
       L.DESCRICAO DESCRICAO_LINHA,
       C.CODIGO_CAMARA,
       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,
       E.CODIGO_ENTIDADE,
       E.NOME NOME_ENTIDADE,
       TRIM(USER) USUARIO,
       REPLACE( TO_CHAR(NORVA.HORAS(NORVA.DIFERENCA_DATA_HORA(H.DATA_ABERTURA_CAMARA, H.DATA_FECHAMENTO_CAMARA)) , 'FM999900D00') , ',', ':' ) TOTAL_HORAS,
       DECODE(H.MATURACAO,1,'MATURAÇÃO','SEM MATURAÇÃO') DESC_MATURACA,
       DECODE(:SITUACAO,0,'Conforme',DECODE(:SITUACAO,1,'Não Conforme','Todas')) SITUACAO_FILTRO,
       P.OBSERVACAO_CHECAGEM_PH,
       (COUNT(*) OVER(PARTITION BY C.DESCRICAO ORDER BY C.DESCRICAO))/2 TOTAL_CABECAS_CAMARA
  FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H,
       NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI,
       NORVA_PEC.REGISTRO_ABATE R,
       NORVA_PEC.LOTE_ABATE LO,
       NORVA_PEC.DESTINO_ABATE DA,
       NORVA_PEC.PARAMETROS P,
       NORVA_PCP.LINHA_PRODUCAO L,
       NORVA_MAT.CAMARA C,
       NORVA_FIS.EMPRESA EMP,
       NORVA_VEN.ENTIDADE E
 WHERE H.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
   AND H.ID_CAMARA = C.ID_CAMARA
   AND H.ID_ENTIDADE_FUNCIONARIO = E.ID_ENTIDADE (+)
   AND P.CODIGO_EMPRESA (+) = EMP.CODIGO_EMPRESA
   AND L.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
   AND DA.ID_DESTINO_ABATE             = NVL(R.PROCEDENCIA_PH, LO.ID_DESTINO_ABATE)
   AND H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND H.DATA_ABATE = :DATA_ABATE
   AND (
        ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
        OR
        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
        OR
        (:SITUACAO = 2)
       )
   AND LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE
   AND R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE
   AND H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA
   AND C.ATIVO = 1
   AND C.TIPO_CAMARA = 'C'
   AND (((:FILTRARCAMARA = 1) AND
         (C.CODIGO_CAMARA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 2))) OR
        (:FILTRARCAMARA = 0))
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (LO.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))

)
ORDER BY DESCRICAO_CAMARA)SQL";

const char* const Q_RelatorioItem =
R"SQL(SELECT /*PRG#8431*/ DISTINCT T.*,
       MAX(T.LOTE) OVER(PARTITION BY T.LOTE, T.SEQUENCIAL, T.BANDA ORDER BY T.LOTE, T.SEQUENCIAL, T.BANDA),
       COUNT(*) OVER(PARTITION BY DESCRICAO_CAMARA, STATUS ORDER BY DESCRICAO_CAMARA, STATUS) TOTAL_CABECAS
  FROM(
SELECT 
       H.ID_CAMARA,
       C.CODIGO_CAMARA,
       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,
       X.LOTE,
       X.SEQUENCIAL,
       X.BANDA,
       X.NUMERO_DIA,
       X.VALOR_PH,
       X.STATUS1,
       X.STATUS2 STATUS,
       X.SEQUENCIA_ABATE,
       X.CLASSIFICACAO_RASTREABILIDADE,
       X.PROCEDENCIA,
       X.ANOMALIAS,
       X.ID_HISTORICO_ABERTURA_CAMARA

 FROM(
SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
       L.SEQUENCIA NUMERO_LOTE,
       R.SEQUENCIA_ABATE SEQUENCIAL,
       DECODE(I.BANDA,1,'A','B') BANDA,
       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,
       I.VALOR_PH,
       i.resultado_classificacao  STATUS1,
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , 'AB'))),1,100) STATUS2,
       L.SEQUENCIA LOTE,
       R.SEQUENCIA_ABATE ||'-'||DECODE(I.BANDA,1,'A','B')  SEQUENCIA_ABATE,
       DA.CLASSIFICACAO_RASTREABILIDADE,
       DA.SIGLA PROCEDENCIA,
       SUBSTR(NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(R.ID_REGISTRO_ABATE, 'PH', 0, 0, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , 'AB') ),0,40) ANOMALIAS

  FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,
       NORVA_PEC.REGISTRO_ABATE R,
       NORVA_PEC.LOTE_ABATE L,
       NORVA_PEC.DIA D,
       NORVA_PEC.DESTINO_ABATE DA,
       NORVA_PEC.TIPIFICACAO_GADO T ,
       NORVA_PEC.PARAMETROS P
 WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
   AND P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND R.ID_DIA = D.ID_DIA (+)
   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
   AND DA.ID_DESTINO_ABATE             = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
   AND R.ID_TIPIFICACAO                = T.ID_TIPIFICACAO_GADO
   and i.banda = 1
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))
        
union all

SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
       L.SEQUENCIA NUMERO_LOTE,
       R.SEQUENCIA_ABATE SEQUENCIAL,
       DECODE(I.BANDA,1,'A','B') BANDA,
       NVL(D.NUMERO_DIA,R.NUMERO_BRINCO) NUMERO_DIA,
       I.VALOR_PH,
       i.resultado_classificacao  STATUS1,
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , 'AB'))),1,100) STATUS2,
       L.SEQUENCIA LOTE,
       R.SEQUENCIA_ABATE ||'-'||DECODE(I.BANDA,1,'A','B')  SEQUENCIA_ABATE,
       DA.CLASSIFICACAO_RASTREABILIDADE,
       DA.SIGLA PROCEDENCIA,
       SUBSTR(NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(R.ID_REGISTRO_ABATE, 'PH', 0, 0, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(I.BANDA,1,'A','B') , 'AB') ),0,40) ANOMALIAS

  FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,
       NORVA_PEC.REGISTRO_ABATE R,
       NORVA_PEC.LOTE_ABATE L,
       NORVA_PEC.DIA D,
       NORVA_PEC.DESTINO_ABATE DA,
       NORVA_PEC.TIPIFICACAO_GADO T ,
       NORVA_PEC.PARAMETROS P
 WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
   AND P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND R.ID_DIA = D.ID_DIA (+)
   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
   AND DA.ID_DESTINO_ABATE             = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
   AND R.ID_TIPIFICACAO                = T.ID_TIPIFICACAO_GADO
   and i.banda = 2
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))        
        

      )X,
       NORVA_PEC.HISTORICO_ABERTURA_CAMARA H,
       NORVA_MAT.CAMARA C
 WHERE H.ID_CAMARA = C.ID_CAMARA
   AND H.ID_HISTORICO_ABERTURA_CAMARA = NVL(X.ID_HISTORICO_ABERTURA_CAMARA,H.ID_HISTORICO_ABERTURA_CAMARA)
   AND H.ID_CAMARA = :ID_CAMARA
   

   
)T

ORDER BY T.LOTE, T.SEQUENCIAL, T.BANDA)SQL";

const char* const Q_Lotes =
R"SQL(SELECT /*PRG#8431*/ DISTINCT T.LOTE
  FROM(
SELECT
       H.ID_CAMARA,
       C.NUMERO_CAMARA,
       C.NUMERO_CAMARA||' - '||C.DESCRICAO DESCRICAO_CAMARA,
       X.LOTE,
       X.SEQUENCIAL,
       X.BANDA,
       X.NUMERO_DIA,
       X.VALOR_PH,
       X.STATUS,
       X.SEQUENCIA_ABATE,
       X.CLASSIFICACAO_RASTREABILIDADE
 FROM(
SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
       L.SEQUENCIA NUMERO_LOTE,
       R.SEQUENCIA_ABATE SEQUENCIAL,
       DECODE(I.BANDA,1,'A','B') BANDA,
       D.NUMERO_DIA,
       I.VALOR_PH,
       I.RESULTADO_CLASSIFICACAO STATUS,
       L.SEQUENCIA LOTE,
       R.SEQUENCIA_ABATE ||'-'||DECODE(I.BANDA,1,'A','B')  SEQUENCIA_ABATE,
       DA.CLASSIFICACAO_RASTREABILIDADE,
       DA.SIGLA PROCEDENCIA

  FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,
       NORVA_PEC.REGISTRO_ABATE R,
       NORVA_PEC.LOTE_ABATE L,
       NORVA_PEC.DIA D,
       NORVA_PEC.DESTINO_ABATE DA
 WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND R.ID_DIA = D.ID_DIA (+)
   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
   AND DA.ID_DESTINO_ABATE             = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
   and i.banda = 1
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))
union all
SELECT I.ID_HISTORICO_ABERTURA_CAMARA,
       L.SEQUENCIA NUMERO_LOTE,
       R.SEQUENCIA_ABATE SEQUENCIAL,
       DECODE(I.BANDA,1,'A','B') BANDA,
       D.NUMERO_DIA,
       I.VALOR_PH,
       I.RESULTADO_CLASSIFICACAO STATUS,
       L.SEQUENCIA LOTE,
       R.SEQUENCIA_ABATE ||'-'||DECODE(I.BANDA,1,'A','B')  SEQUENCIA_ABATE,
       DA.CLASSIFICACAO_RASTREABILIDADE,
       DA.SIGLA PROCEDENCIA

  FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I,
       NORVA_PEC.REGISTRO_ABATE R,
       NORVA_PEC.LOTE_ABATE L,
       NORVA_PEC.DIA D,
       NORVA_PEC.DESTINO_ABATE DA
 WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND R.ID_DIA = D.ID_DIA (+)
   AND I.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
   AND DA.ID_DESTINO_ABATE             = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
   and i.banda = 2
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))        
        
      )X,
       NORVA_PEC.HISTORICO_ABERTURA_CAMARA H,
       NORVA_MAT.CAMARA C
 WHERE H.ID_CAMARA = C.ID_CAMARA
   AND H.ID_HISTORICO_ABERTURA_CAMARA = NVL(X.ID_HISTORICO_ABERTURA_CAMARA,H.ID_HISTORICO_ABERTURA_CAMARA)
   AND H.ID_CAMARA = :ID_CAMARA
)T
ORDER BY T.LOTE)SQL";

const char* const Q_Total =
R"SQL(SELECT /*PRG#8431*/ status,
       decode(status1, 'EX', 'Número de Carcaças Aprovadas:', 'Número de Carcaças Reprovadas:') situacao,
       quantidade,
       SUM(quantidade) over() qtde_total
  FROM (
SELECT t.status1,
       t.STATUS2 STATUS,
       count(t.banda) quantidade
  FROM(
SELECT
       DISTINCT x.*
 FROM(
SELECT i.Id_Historico_Abertura_Camara,
       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,
       d.numero_dia,
       i.valor_ph,
       i.resultado_classificacao  STATUS1 ,
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) STATUS2,
       i.banda
  FROM norva_pec.historico_abertura_camara_item i,
       norva_pec.registro_abate r,
       norva_pec.lote_abate l,
       norva_pec.dia d,
       norva_pec.tipificacao_gado t ,
       norva_pec.destino_abate da
 WHERE i.id_registro_abate = r.id_registro_abate
   AND r.id_lote_abate = l.id_lote_abate
   AND r.id_dia = d.id_dia (+)
   AND i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara
   AND r.id_tipificacao = t.id_tipificacao_gado
   AND DA.ID_DESTINO_ABATE             = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
   and i.banda = 1
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))
 union all
 SELECT i.Id_Historico_Abertura_Camara,
       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,
       d.numero_dia,
       i.valor_ph,
       i.resultado_classificacao  STATUS1 ,
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) STATUS2,
       i.banda
  FROM norva_pec.historico_abertura_camara_item i,
       norva_pec.registro_abate r,
       norva_pec.lote_abate l,
       norva_pec.dia d,
       norva_pec.tipificacao_gado t ,
       norva_pec.destino_abate da
 WHERE i.id_registro_abate = r.id_registro_abate
   AND r.id_lote_abate = l.id_lote_abate
   AND r.id_dia = d.id_dia (+)
   AND i.Id_Historico_Abertura_Camara = :Id_Historico_Abertura_Camara
   AND r.id_tipificacao = t.id_tipificacao_gado
   AND DA.ID_DESTINO_ABATE             = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
   and i.banda = 2
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))        
      )x,
       norva_pec.historico_abertura_camara h
 WHERE h.Id_Historico_Abertura_Camara = nvl(x.Id_Historico_Abertura_Camara,h.Id_Historico_Abertura_Camara)
   and h.id_camara = :id_camara
)t
 GROUP BY t.status1, t.status2
))SQL";

const char* const Q_Legenda =
R"SQL(SELECT  /*PRG#8431*/
        CLASSIFICACAO_RASTREABILIDADE
       ,DESCRICAO
       ,DECODE(MATURACAO,0,PH,PH_MATURADO) PH
       ,MINIMO_PH
       ,LIMITE_PH
       ,MINIMO_PH_MATURADO
       ,LIMITE_PH_MATURADO       
       ,ID_CAMARA 
       ,DESCRICAO_PH
       ,MATURACAO
FROM (
SELECT  A.CLASSIFICACAO_RASTREABILIDADE
       ,A.SIGLA||' - '||A.DESCRICAO DESCRICAO
       ,CASE WHEN (A.MINIMO_PH IS NOT NULL) AND (A.LIMITE_PH IS NOT NULL) THEN
                 '>= '||to_char(A.MINIMO_PH, 'FM999G999G999D90')||' E <= '||to_char(A.LIMITE_PH, 'FM999G999G999D90')
               WHEN (A.MINIMO_PH IS NOT NULL) THEN
                 '>= '||to_char(A.MINIMO_PH, 'FM999G999G999D90')
               WHEN (A.LIMITE_PH IS NOT NULL) THEN
                 '<= '||to_char(A.LIMITE_PH, 'FM999G999G999D90')
         END PH
         ,CASE WHEN (A.MINIMO_PH_MATURADO IS NOT NULL) AND (A.LIMITE_PH_MATURADO IS NOT NULL) THEN
                 '>= '||to_char(A.MINIMO_PH_MATURADO, 'FM999G999G999D90')||' E <= '||to_char(A.LIMITE_PH_MATURADO, 'FM999G999G999D90')
               WHEN (A.MINIMO_PH_MATURADO IS NOT NULL) THEN
                 '>= '||to_char(A.MINIMO_PH_MATURADO, 'FM999G999G999D90')
               WHEN (A.LIMITE_PH_MATURADO IS NOT NULL) THEN
                 '<= '||to_char(A.LIMITE_PH_MATURADO, 'FM999G999G999D90')
         END PH_MATURADO
       ,A.MINIMO_PH
       ,A.LIMITE_PH
       ,A.MINIMO_PH_MATURADO
       ,A.LIMITE_PH_MATURADO
       ,C.ID_CAMARA
       ,DECODE(H.MATURACAO,0,'pH Aceito','pH Aceito Maturacao') DESCRICAO_PH
       ,H.MATURACAO
  FROM  NORVA_PEC.DESTINO_ABATE A,
        NORVA_MAT.CAMARA C,
        NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HA,
        NORVA_PEC.HISTORICO_ABERTURA_CAMARA H
 WHERE A.CLASSIFICACAO_RASTREABILIDADE IS NOT NULL
   AND A.ID_DESTINO_ABATE = HA.ID_DESTINO_ABATE
   AND H.ID_HISTORICO_ABERTURA_CAMARA = HA.ID_HISTORICO_ABERTURA_CAMARA
   AND H.ID_CAMARA = C.ID_CAMARA
   AND H.ID_CAMARA = :ID_CAMARA
   AND H.ID_HISTORICO_ABERTURA_CAMARA = :ID_HISTORICO_ABERTURA_CAMARA
   AND A.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 5)
)   
 GROUP BY  CLASSIFICACAO_RASTREABILIDADE
          ,DESCRICAO
          ,DECODE(MATURACAO,0,PH,PH_MATURADO)
          ,MINIMO_PH
          ,LIMITE_PH
          ,MINIMO_PH_MATURADO
          ,LIMITE_PH_MATURADO       
          ,ID_CAMARA 
          ,DESCRICAO_PH
          ,MATURACAO
 ORDER BY CLASSIFICACAO_RASTREABILIDADE)SQL";

const char* const qLegendaAnomalias =
R"SQL(SELECT MD.CODIGO, MD.DESCRICAO , SUM(CL.NUMERO) QTDE
  FROM NORVA_PEC.MOTIVO_DESCLASSIFICACAO MD, NORVA.CLAUSULA_IN CL
 WHERE TO_CHAR(CL.CARACTER) = MD.CODIGO
   AND CL.CHAVE = 6
 GROUP BY MD.CODIGO, MD.DESCRICAO
 ORDER BY MD.CODIGO)SQL";

const char* const Q_Anomalias =
R"SQL(SELECT * /*PRG#8431*/ FROM (
SELECT SUBSTR(NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(R.ID_REGISTRO_ABATE, 'PH', 0, 0, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(HI.BANDA,1,'A','B') , 'AB') ),0,40) ANOMALIAS,
       DA.SIGLA
  FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H,
       NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI,
       NORVA_PEC.REGISTRO_ABATE R,
       NORVA_PEC.LOTE_ABATE LO,
       NORVA_PEC.DESTINO_ABATE DA,
       NORVA_PEC.PARAMETROS P,
       NORVA_PCP.LINHA_PRODUCAO L,
       NORVA_MAT.CAMARA C,
       NORVA_FIS.EMPRESA EMP,
       NORVA_VEN.ENTIDADE E
 WHERE H.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
   AND H.ID_CAMARA = C.ID_CAMARA
   AND H.ID_ENTIDADE_FUNCIONARIO = E.ID_ENTIDADE (+)
   AND P.CODIGO_EMPRESA (+) = EMP.CODIGO_EMPRESA
   AND L.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
   AND DA.ID_DESTINO_ABATE             = NVL(r.procedencia_ph, lo.ID_DESTINO_ABATE)
   and hi.banda =1
   AND H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND H.DATA_ABATE = :DATA_ABATE
   AND (
        ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
        OR
        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
        OR
        (:SITUACAO = 2)
       )
   AND LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE
   AND R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE
   AND H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA
   AND C.ATIVO = 1
   AND C.TIPO_CAMARA = 'C'
   AND (((:FILTRARCAMARA = 1) AND
         (C.CODIGO_CAMARA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 2))) OR
        (:FILTRARCAMARA = 0))
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (LO.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))
union all
SELECT SUBSTR(NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL(R.ID_REGISTRO_ABATE, 'PH', 0, 0, DECODE(P.UTILIZA_DESCLASSIFICACAO_BANDA , 1 , DECODE(HI.BANDA,1,'A','B') , 'AB') ),0,40) ANOMALIAS,
       DA.SIGLA
  FROM NORVA_PEC.HISTORICO_ABERTURA_CAMARA H,
       NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI,
       NORVA_PEC.REGISTRO_ABATE R,
       NORVA_PEC.LOTE_ABATE LO,
       NORVA_PEC.DESTINO_ABATE DA,
       NORVA_PEC.PARAMETROS P,
       NORVA_PCP.LINHA_PRODUCAO L,
       NORVA_MAT.CAMARA C,
       NORVA_FIS.EMPRESA EMP,
       NORVA_VEN.ENTIDADE E
 WHERE H.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
   AND H.ID_CAMARA = C.ID_CAMARA
   AND H.ID_ENTIDADE_FUNCIONARIO = E.ID_ENTIDADE (+)
   AND P.CODIGO_EMPRESA (+) = EMP.CODIGO_EMPRESA
   AND L.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
   AND DA.ID_DESTINO_ABATE             = nvl(NVL(r.procedencia_ph_b,r.procedencia_ph), lo.ID_DESTINO_ABATE)
   and hi.banda =2
   AND H.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND H.DATA_ABATE = :DATA_ABATE
   AND (
        ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
        OR
        ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
        OR
        (:SITUACAO = 2)
       )
   AND LO.ID_LOTE_ABATE = R.ID_LOTE_ABATE
   AND R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE
   AND H.ID_HISTORICO_ABERTURA_CAMARA = HI.ID_HISTORICO_ABERTURA_CAMARA
   AND C.ATIVO = 1
   AND C.TIPO_CAMARA = 'C'
   AND (((:FILTRARCAMARA = 1) AND
         (C.CODIGO_CAMARA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 2))) OR
        (:FILTRARCAMARA = 0))
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (LO.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))        

)
)SQL";

const char* const Q_TotalGeral =
R"SQL(/*

insert into norva.clausula_in (CHAVE,NUMERO)
 select 8, 5550 from dual union
 select 8, 5551 from dual union
 select 8, 5552 from dual ;
 
*/

SELECT /*PRG#8431*/ status,
       decode(status1, 'EX', 'Número de Carcaças Aprovadas:', 'Número de Carcaças Reprovadas:') situacao,
       quantidade,
       SUM(quantidade) over() qtde_total
  FROM (
SELECT t.status1,
       t.STATUS2 STATUS,
       count(t.banda) quantidade
  FROM(
SELECT
       DISTINCT x.*
 FROM(
SELECT i.Id_Historico_Abertura_Camara,
       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,
       d.numero_dia,
       i.valor_ph,
       i.resultado_classificacao  STATUS1 ,
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) STATUS2,
       i.banda
  FROM norva_pec.historico_abertura_camara_item i,
       norva_pec.registro_abate r,
       norva_pec.lote_abate l,
       norva_pec.dia d,
       norva_pec.tipificacao_gado t ,
       norva_pec.destino_abate da
 WHERE i.id_registro_abate = r.id_registro_abate
   AND r.id_lote_abate = l.id_lote_abate
   AND r.id_dia = d.id_dia (+)
   AND r.id_tipificacao = t.id_tipificacao_gado
   AND DA.ID_DESTINO_ABATE             = NVL(r.procedencia_ph, L.ID_DESTINO_ABATE)
   and i.banda = 1
   AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))
   and exists (select 1 from norva.clausula_in ci where ci.numero = i.id_historico_abertura_camara and chave = 8)

     
 union all
 SELECT i.Id_Historico_Abertura_Camara,
       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||i.banda lote_seq_banda,
       d.numero_dia,
       i.valor_ph,
       i.resultado_classificacao  STATUS1 ,
       SUBSTR(DECODE(T.GRAXARIA,1,T.MOTIVO_DESCLASSIFICACAO,NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE)),1,100) STATUS2,
       i.banda
  FROM norva_pec.historico_abertura_camara_item i,
       norva_pec.registro_abate r,
       norva_pec.lote_abate l,
       norva_pec.dia d,
       norva_pec.tipificacao_gado t ,
       norva_pec.destino_abate da
 WHERE i.id_registro_abate = r.id_registro_abate
   AND r.id_lote_abate = l.id_lote_abate
   AND r.id_dia = d.id_dia (+)
   AND r.id_tipificacao = t.id_tipificacao_gado
   AND DA.ID_DESTINO_ABATE             = NVL(nvl(r.procedencia_ph_b,r.procedencia_ph), L.ID_DESTINO_ABATE)
   and i.banda = 2
  AND (
      ((:SITUACAO = 0) AND (R.RESULTADO_CLASSIFICACAO = 'EX'))
      OR
      ((:SITUACAO = 1) AND (R.RESULTADO_CLASSIFICACAO <> 'EX'))
      OR
      (:SITUACAO = 2)
       )
   AND (((:FILTRARPROCEDENCIA = 1) AND
         (DA.SIGLA IN (SELECT CARACTER FROM NORVA.CLAUSULA_IN WHERE CHAVE = 3))) OR
        (:FILTRARPROCEDENCIA = 0))
   AND (((:FILTRARLOTE = 1) AND
         (L.SEQUENCIA IN (SELECT NUMERO FROM NORVA.CLAUSULA_IN WHERE CHAVE = 4))) OR
        (:FILTRARLOTE = 0))    
        
   and exists (select 1 from norva.clausula_in ci where ci.numero = i.id_historico_abertura_camara and chave = 8)
            
      )x
)t
 GROUP BY t.status1, t.status2
))SQL";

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
