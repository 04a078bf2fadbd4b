SELECT ROWNUM, chave FROM (SELECT chave FROM norva.clausula_in ORDER BY chave DESC) WHERE ROWNUM <= :n AND chave > 1 ORDER BY 2
