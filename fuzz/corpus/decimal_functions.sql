SELECT POWER(numero, 0.5), POWER(-numero, 1000001), EXP(numero * 300), LN(numero), LOG(numero, 8), SQRT(numero - 1), MONTHS_BETWEEN(SYSDATE, SYSDATE - numero) FROM norva.clausula_in
