SELECT q'[it's]' || Nq'{a]b}' || N'ação' || q'!x!' || CONCAT(ASCII('A'), LENGTHB('ç')) || WIDTH_BUCKET(ID, 0, 10, 5) FROM NORVA_PEC.VALOR WHERE q'<a>' = 'a'
