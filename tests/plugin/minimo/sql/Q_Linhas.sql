select l.descricao
  from norva_pcp.linha_producao l
 where l.ativa = 1
 order by l.descricao