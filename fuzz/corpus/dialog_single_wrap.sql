SELECT * FROM (
select 0 SEL       ,d.sigla "Destino"       ,d.descricao "Descrição"       , d.ativo     from norva_pec.destino_abate d  where d.tipo_destino = 'P'    and not exists (select 1 from norva.clausula_in c where c.chave = 3 and c.caracter = d.sigla)  order by prioridade 
)
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE '%CAR%' 
/* Clausula ORDER BY */
ORDER BY "Destino"
