WITH t (a, b) AS (SELECT chave, numero FROM norva.clausula_in), u AS (SELECT a FROM t) SELECT a, LISTAGG(b, ',') WITHIN GROUP (ORDER BY b DESC NULLS FIRST) FROM t GROUP BY a
