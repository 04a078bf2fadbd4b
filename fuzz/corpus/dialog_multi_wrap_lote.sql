SELECT T.*  FROM (
select 0 SEL       ,l.sequencia "Sequência"      ,'( '||l.sequencia||' )'||norva_pec.pkg_lote_abate.nome_pecuarista_lote(l.id_lote_abate)||' - '||norva_pec.pkg_lote_abate.propriedade_rural_lote(l.id_lote_abate) "Propriedade Rural"    from norva_pec.lote_abate l       ,norva_pec.ordem_compra_gado o  where l.id_ordem_compra_gado = o.id_ordem_compra_gado    and o.codigo_empresa = 12   and l.data =  '05/03/2026'   and not exists (select 1 from norva.clausula_in c where c.chave = 4 and c.numero = l.sequencia)  order by l.sequencia 
) T 
/* Clausula WHERE */
WHERE Upper("Propriedade Rural") LIKE '%SILVA%' 
/* Clausula ORDER BY */
