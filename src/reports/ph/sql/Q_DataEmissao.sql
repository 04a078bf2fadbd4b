select data_emissao_relatorio
  from norva_pec.parametros
  where codigo_empresa = :codigo_empresa