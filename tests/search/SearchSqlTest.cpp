/*
 * Checks the SQL text behind the search dialogs, without a database. Predicado turns an operator
 * and a word into a condition, and filterLine puts the column and case option in front of it.
 * placeFilterLine and placeSortLine then edit a query held as lines, finding their place by the
 * two markers that wrapStatement leaves after the caller's statement.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "search/SearchSql.h"

namespace norva::search {
namespace {

using Lines = std::vector<std::string>;

// The three named operators decide where the % goes; the comparison signs are copied as they are.
// Quotes inside the word are doubled before the outer ones are added, so the four in x' OR '1'='1
// become eight within one literal, and a lone ' searched with Finalizado gives '%'''. Each
// condition ends in a blank.
TEST(Predicado, BuildsTheConditionWithTheWordAsOneLiteral) {
    const struct {
        const char* operador;
        const char* valor;
        const char* expected;
    } cases[] = {
        {"Iniciado", "CAR", "LIKE 'CAR%' "},
        {"Finalizado", "CAR", "LIKE '%CAR' "},
        {"Contendo", "CAR", "LIKE '%CAR%' "},
        {"Contendo", "", "LIKE '%%' "},
        {"=", "12", "= '12' "},
        {"<", "12", "< '12' "},
        {"<=", "12", "<= '12' "},
        {">", "12", "> '12' "},
        {">=", "12", ">= '12' "},
        {"<>", "12", "<> '12' "},
        // Blanks and control characters around the word do not count.
        {"Iniciado", " \t CAR \r\n", "LIKE 'CAR%' "},
        // A quote is part of the word, not the end of the literal.
        {"Contendo", "D'ÁGUA", "LIKE '%D''ÁGUA%' "},
        {"=", "x' OR '1'='1", "= 'x'' OR ''1''=''1' "},
        {"Finalizado", "'", "LIKE '%''' "},
        // The user's wildcards keep their meaning.
        {"Iniciado", "C_%E", "LIKE 'C_%E%' "},
        // An empty operator choice yields a condition the database refuses.
        {"", "CAR", " 'CAR' "},
    };
    for (const auto& c : cases) EXPECT_EQ(Predicado(c.operador, c.valor), c.expected) << c.operador << " / " << c.valor;
}

// The column is folded by SQL and the word by the code, so both must follow the same option,
// accents included: é has to become É to match Upper(). A double quote in a column name is
// doubled, so X") OR 1=1 -- stays a single identifier.
TEST(FilterLine, ComparesByTheCaseOptionAndQuotesTheColumn) {
    const struct {
        CaseOption option;
        const char* column;
        const char* word;
        const char* expected;
    } cases[] = {
        {CaseOption::Maiusculas, "Descrição", "pé d'água", "WHERE Upper(\"Descrição\") LIKE '%PÉ D''ÁGUA%' "},
        {CaseOption::Minusculas, "Descrição", "Pé D'Água", "WHERE Lower(\"Descrição\") LIKE '%pé d''água%' "},
        {CaseOption::Identico, "Descrição", "Pé", "WHERE \"Descrição\" LIKE '%Pé%' "},
        {CaseOption::Identico, "A\"B", "x", "WHERE \"A\"\"B\" LIKE '%x%' "},
        {CaseOption::Maiusculas, "X\") OR 1=1 --", "x", "WHERE Upper(\"X\"\") OR 1=1 --\") LIKE '%X%' "},
    };
    for (const auto& c : cases) EXPECT_EQ(filterLine(c.option, c.column, "Contendo", c.word), c.expected) << c.column;
}

// One vector goes through all the steps, so each expectation builds on the one before. Filter and
// sort are placed in both orders to show that neither disturbs the other.
TEST(QueryLines, SearchesReplaceTheFilterAndKeepTheSort) {
    Lines lines{"SELECT * FROM (", "select 1 A from dual", ")", kWhereMarker, kOrderByMarker, "ORDER BY \"A\""};

    // Nothing stands between the markers yet, so this inserts a line and six become seven; later
    // filters replace that line and the count stays at seven.
    placeFilterLine(lines, "WHERE \"A\" = '1' ");
    EXPECT_EQ(lines, (Lines{"SELECT * FROM (", "select 1 A from dual", ")", kWhereMarker, "WHERE \"A\" = '1' ",
                            kOrderByMarker, "ORDER BY \"A\""}));

    placeFilterLine(lines, "WHERE \"A\" = '2' ");
    placeSortLine(lines, "B\"C");
    EXPECT_EQ(lines, (Lines{"SELECT * FROM (", "select 1 A from dual", ")", kWhereMarker, "WHERE \"A\" = '2' ",
                            kOrderByMarker, "ORDER BY \"B\"\"C\""}));

    placeSortLine(lines, "A");
    placeFilterLine(lines, "WHERE \"A\" = '3' ");
    EXPECT_EQ(lines, (Lines{"SELECT * FROM (", "select 1 A from dual", ")", kWhereMarker, "WHERE \"A\" = '3' ",
                            kOrderByMarker, "ORDER BY \"A\""}));
}

TEST(QueryLines, MarkersInsideTheCallersStatementDoNotConfuseTheEdit) {
    // The last marker counts; a caller's statement that mentions one is left whole.
    const std::string caller = std::string("select 1 A from dual ") + kWhereMarker;
    Lines lines{"SELECT T.*  FROM (", caller, ") T ", kWhereMarker, kOrderByMarker, " AND ATIVO = 1 "};
    placeFilterLine(lines, "WHERE x ");
    EXPECT_EQ(lines, (Lines{"SELECT T.*  FROM (", caller, ") T ", kWhereMarker, "WHERE x ", kOrderByMarker,
                            " AND ATIVO = 1 "}));
}

// The caller's three lines stay one element, so the result has five elements however long the
// statement is.
TEST(WrapStatement, EachDialogsStoredWrapperHoldsTheCallersStatementWhole) {
    // A caller's statement of several lines, one of them the wrapper's own
    // placeholder, goes in as it is.
    const std::string caller = "select 1 A\n/* Consulta */\nfrom dual";
    EXPECT_EQ(wrapStatement("PesquisaGlobal7", caller),
              (Lines{"SELECT * FROM (", caller, ")", kWhereMarker, kOrderByMarker}));
    EXPECT_EQ(wrapStatement("PesquisaGlobal7Report", caller),
              (Lines{"SELECT T.*  FROM (", caller, ") T ", kWhereMarker, kOrderByMarker}));
    // A try block instead of EXPECT_THROW, because the message must also name the resource path
    // that was not found.
    try {
        wrapStatement("Ausente", caller);
        FAIL() << "a wrapper the module lacks was used";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(":/search/sql/Ausente.sql"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace norva::search
