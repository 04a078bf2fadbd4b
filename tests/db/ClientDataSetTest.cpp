// In-memory tables: provider chains, editing, sorting, locating and
// master-detail links.
#include <gtest/gtest.h>

#include "FakeDriver.h"
#include "db/ClientDataSet.h"
#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/Provider.h"
#include "db/Query.h"

namespace norva::db {
namespace {

using Values = std::vector<Variant>;

Variant s(const char* text) { return Variant::fromUnicodeString(text); }
// Numbers go in as doubles even for Int32 columns; the field converts them to its own type.
Variant n(double v) { return Variant::fromDouble(v); }

// A provider-less table with the given columns and rows.
void fill(ClientDataSet& cds, const std::vector<std::pair<std::string, DataType>>& columns,
          const std::vector<Values>& rows) {
    // Old definitions go first, or a second fill would define its columns on top of them. Values
    // are matched to columns by position, and rows are appended one at a time, so an index or
    // master link set beforehand is already in force while they arrive.
    cds.fieldDefs().clear();
    for (const auto& [name, type] : columns) cds.addFieldDef(name, type, type == DataType::WideString ? 40 : 0);
    cds.createDataSet();
    for (const auto& row : rows) {
        cds.append();
        for (size_t i = 0; i < row.size(); ++i) cds.field(i).setValue(row[i]);
        cds.post();
    }
}

// Walks the visible rows only, so a linked detail gives just those of its current master row. It
// leaves the cursor at the end: check the current row before calling it, or locate again
// afterwards.
std::vector<std::string> column(ClientDataSet& cds, const std::string& name) {
    std::vector<std::string> out;
    cds.first();
    for (; !cds.eof(); cds.next()) out.push_back(cds.fieldByName(name).asString());
    return out;
}

using Strings = std::vector<std::string>;

TEST(ClientDataSetTest, ProviderRunsTheQueryAtEveryOpen) {
    auto& db = test::resetFakeDatabase();
    Connection conn;
    conn.setDriverId(test::kFakeDriverId);
    db.columns = {{"ID_CAMARA", DataType::BCD, 6, 0}, {"DESCRICAO", DataType::AnsiString, 0, 0, 30}};
    db.rows = {{Variant::fromInt64(1), Variant::fromAnsiString("C1")},
               {Variant::fromInt64(2), Variant::fromAnsiString("C2")}};
    Query q(&conn);
    q.setText("SELECT * FROM CAMARA WHERE ID_LINHA = :LINHA");
    Provider dsp(&q, "dsp_Camara");
    ClientDataSet cds;
    cds.setProvider(&dsp);

    // The parameter belongs to the query, not to the table, and is read when the table opens. A
    // new value therefore needs a close and an open.
    q.setAsFloat("LINHA", 1);
    cds.open();
    EXPECT_EQ(cds.recordCount(), 2);
    // The BCD column declared 6, 0 arrives as a plain 32-bit integer.
    EXPECT_EQ(cds.fieldByName("ID_CAMARA").dataType(), DataType::Int32);
    EXPECT_EQ(cds.fieldByName("DESCRICAO").size(), 30);
    EXPECT_EQ(cds.fieldByName("DESCRICAO").providerFlags(), pfInUpdate | pfInWhere);
    // The rows have been copied into the table, so the query is closed again while the table stays
    // open.
    EXPECT_FALSE(q.active());

    cds.close();
    q.setAsFloat("LINHA", 2);
    // The fake does not filter by LINHA, so the smaller result is set by hand; the new parameter
    // value is checked through the recorded queries.
    db.rows.pop_back();
    cds.open();
    EXPECT_EQ(cds.recordCount(), 1);
    ASSERT_EQ(db.queries.size(), 2u);
    EXPECT_EQ(db.queries[1].params[0].value, Variant::fromDouble(2));
}

// Definitions alone do not say where rows come from, so open() throws and the table stays closed;
// createDataSet() is the call that opens one without a provider.
TEST(ClientDataSetTest, OpenWithoutProviderFails) {
    ClientDataSet cds;
    cds.addFieldDef("A", DataType::Int32);
    EXPECT_THROW(cds.open(), DbError);
    EXPECT_FALSE(cds.active());
}

// The general legend: recreated from definitions, gathered with an exact
// locate, printed sorted.
TEST(ClientDataSetTest, LegendTableGathersUniqueTextsAndSortsThem) {
    ClientDataSet legend;
    auto gather = [&](const char* descricao, const char* ph) {
        // Without options the match is exact, including letter case. A text already held returns
        // here, so its later ranges are dropped.
        if (legend.locate("descricao", s(descricao))) return;
        legend.append();
        legend.fieldByName("descricao").setAsString(descricao);
        legend.fieldByName("ph").setAsString(ph);
        legend.post();
    };
    for (int run = 0; run < 2; ++run) {  // a second report start begins empty
        legend.close();
        legend.fieldDefs().clear();
        legend.addFieldDef("descricao", DataType::WideString, 88);
        legend.addFieldDef("ph", DataType::WideString, 39);
        legend.createDataSet();
        gather("UE sem Maturação", "5,40 a 5,80");
        gather("China com Maturação", "5,50 a 5,90");
        gather("UE sem Maturação", "9,99 a 9,99");
        gather("ue sem Maturação", "5,40 a 5,80");  // letter case counts
        gather("China sem Maturação", "5,40 a 6,00");
        // Five texts were offered and one was an exact repeat, which leaves four.
        EXPECT_EQ(legend.recordCount(), 4);
    }
    // Sorting happens after gathering. "UE" and "ue" differ in case alone and end up side by side,
    // the capital first.
    legend.setIndexFieldNames("descricao");
    EXPECT_EQ(column(legend, "descricao"),
              (Strings{"China com Maturação", "China sem Maturação", "UE sem Maturação", "ue sem Maturação"}));
    ASSERT_TRUE(legend.locate("descricao", s("UE sem Maturação")));
    EXPECT_EQ(legend.fieldByName("ph").asString(), "5,40 a 5,80");  // the first range gathered stays
}

TEST(ClientDataSetTest, EditPostCancelDelete) {
    ClientDataSet cds;
    fill(cds, {{"ID", DataType::Int32}, {"NOME", DataType::WideString}},
         {{n(1), s("a")}, {n(2), s("b")}, {n(3), s("c")}});
    ASSERT_TRUE(cds.locate("ID", Variant::fromInteger(2)));
    cds.edit();
    cds.fieldByName("NOME").setAsString("B2");
    EXPECT_EQ(cds.fieldByName("NOME").asString(), "B2");
    // Cancel brings back the posted value, not an empty one.
    cds.cancel();
    EXPECT_EQ(cds.fieldByName("NOME").asString(), "b");

    cds.edit();
    cds.fieldByName("NOME").setAsString("B2");
    cds.next();  // moving posts the pending edit
    EXPECT_EQ(cds.state(), DataSetState::Browse);
    EXPECT_EQ(column(cds, "NOME"), (Strings{"a", "B2", "c"}));

    // Listing the column left the cursor at the end, so the row has to be found again before
    // deleting.
    ASSERT_TRUE(cds.locate("ID", n(2)));
    cds.deleteRecord();
    EXPECT_EQ(cds.fieldByName("ID").asInteger(), 3);  // the next row becomes current
    EXPECT_EQ(column(cds, "ID"), (Strings{"1", "3"}));
    cds.last();
    // No row follows the last one, so the one before it becomes current: of 1 and 3, deleting 3
    // leaves the cursor on 1.
    cds.deleteRecord();
    EXPECT_EQ(cds.fieldByName("ID").asInteger(), 1);

    cds.append();
    cds.fieldByName("ID").setAsInteger(9);
    // Cancelling an insert discards the whole row, so the count goes back to 1.
    cds.cancel();
    EXPECT_EQ(cds.recordCount(), 1);

    // Emptying removes the rows but keeps the table open; edit() then throws because there is no
    // current row.
    cds.emptyDataSet();
    EXPECT_TRUE(cds.isEmpty());
    EXPECT_TRUE(cds.active());
    EXPECT_THROW(cds.edit(), DbError);
}

TEST(ClientDataSetTest, RequiredFieldBlocksPost) {
    ClientDataSet cds;
    cds.addFieldDef("ID", DataType::Int32, 0, true);
    cds.addFieldDef("NOME", DataType::WideString, 10);
    cds.createDataSet();
    cds.append();
    cds.fieldByName("NOME").setAsString("x");
    EXPECT_THROW(cds.post(), DbError);
    // A refused post keeps the row and its Insert state, so the missing value can be filled in and
    // the same row posted again.
    EXPECT_EQ(cds.state(), DataSetState::Insert);
    // The text "4" is converted by the Int32 field, as the integer comparison below confirms.
    cds.fieldByName("ID").setAsString("4");
    cds.post();
    EXPECT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.fieldByName("ID").value(), Variant::fromInteger(4));
}

TEST(ClientDataSetTest, IndexSortsStablyWithNullsFirstAndKeepsTheRecord) {
    ClientDataSet cds;
    // ORDEM numbers the rows as they were added, so it shows whether equal keys keep their
    // original order.
    fill(cds, {{"GRUPO", DataType::Int32}, {"NOME", DataType::WideString}, {"ORDEM", DataType::Int32}},
         {{n(2), s("b"), n(1)},
          {n(1), s("z"), n(2)},
          {Variant::null(), s("n"), n(3)},
          {n(2), s("a"), n(4)},
          {n(1), s("z"), n(5)},
          {n(10), s("c"), n(6)}});
    ASSERT_TRUE(cds.locate("ORDEM", n(4)));
    cds.setIndexFieldNames("GRUPO");
    // Sorted by GRUPO the rows run 3, 2, 5, 1, 4, 6, which puts the record with ORDEM 4 in fifth
    // place.
    EXPECT_EQ(cds.fieldByName("ORDEM").asInteger(), 4);  // same record, new position
    EXPECT_EQ(cds.recNo(), 5);
    EXPECT_EQ(column(cds, "ORDEM"), (Strings{"3", "2", "5", "1", "4", "6"}));  // 10 after 2: numeric
    cds.setIndexFieldNames("GRUPO;NOME");
    // The second key swaps 1 and 4 within group 2, as "a" precedes "b"; rows 2 and 5 tie on both
    // keys and stay as added.
    EXPECT_EQ(column(cds, "ORDEM"), (Strings{"3", "2", "5", "4", "1", "6"}));
    // The unknown field is rejected before anything changes, so the former index stays in force.
    EXPECT_THROW(cds.setIndexFieldNames("GRUPO;NOPE"), std::out_of_range);
    EXPECT_EQ(cds.indexFieldNames(), "GRUPO;NOME");

    // New and edited rows take their sorted place.
    cds.append();
    cds.fieldByName("GRUPO").setAsInteger(0);
    cds.fieldByName("ORDEM").setAsInteger(7);
    cds.post();
    // Group 0 falls after the null row and before group 1, hence second place.
    EXPECT_EQ(cds.recNo(), 2);
    // No index means the order in which rows were added, so the new row is now last.
    cds.setIndexFieldNames("");
    EXPECT_EQ(column(cds, "ORDEM"), (Strings{"1", "2", "3", "4", "5", "6", "7"}));
}

// Letters are compared first without accent or case, and those differences only break ties:
// "Asia", "asia", "Ásia". A comparison by byte value would put "Ásia" and "Égua" after "Zâmbia".
TEST(ClientDataSetTest, TextsSortAlphabeticallyWhateverTheirAccentsAndCase) {
    ClientDataSet cds;
    fill(cds, {{"DESCRICAO", DataType::WideString}},
         {{s("Zâmbia")}, {s("china")}, {s("Ásia")}, {s("Asia")}, {s("China")}, {s("Égua")}, {s("asia")}});
    cds.setIndexFieldNames("DESCRICAO");
    EXPECT_EQ(column(cds, "DESCRICAO"), (Strings{"Asia", "asia", "Ásia", "China", "china", "Égua", "Zâmbia"}));
}

TEST(ClientDataSetTest, LocateOptions) {
    ClientDataSet cds;
    fill(cds, {{"SIGLA", DataType::WideString}, {"LOTE", DataType::Int32}, {"PESO", DataType::Double}},
         {{s("UE"), n(10), n(1.5)},
          {s("China"), n(11), n(2)},
          {s("chile"), n(11), Variant::null()},
          {s("Exportação"), n(12), n(3)}});
    struct Case {
        std::string fields;
        Values values;
        LocateOptions options;
        int expectedRecNo;  // 0: not found
    };
    // The options are ignore case, then accept a leading part. "Ch" finds China in row 2 and "ch"
    // finds chile in row 3. Accents count even when case does not, so "EXPORTACAO" finds nothing.
    // Values are compared across types: text "11" matches the integer and stops at the first of
    // two such rows, currency 15000 in ten-thousandths equals 1.5, and null matches null.
    const Case cases[] = {
        {"SIGLA", {s("China")}, {}, 2},
        {"SIGLA", {s("CHINA")}, {}, 0},
        {"SIGLA", {s("CHILE")}, {true, false}, 3},
        {"SIGLA", {s("Ch")}, {false, true}, 2},
        {"SIGLA", {s("ch")}, {false, true}, 3},
        {"SIGLA", {s("U")}, {}, 0},
        {"SIGLA", {s("EXPORTAÇÃO")}, {true, false}, 4},
        {"SIGLA", {s("EXPORTACAO")}, {true, false}, 0},
        {"SIGLA", {s("EXPORTAÇ")}, {true, true}, 4},
        {"sigla;lote", {s("chile"), Variant::fromInt64(11)}, {}, 3},
        {"LOTE", {s("11")}, {}, 2},
        {"PESO", {Variant::fromCurrencyScaled(15000)}, {}, 1},
        {"PESO", {Variant::null()}, {}, 3},
    };
    for (const Case& c : cases) {
        // Each case starts on row 1, which makes it visible that a failed locate leaves the cursor
        // where it was.
        cds.first();
        const bool found = cds.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedRecNo != 0) << c.fields << " " << c.values[0].asString();
        EXPECT_EQ(cds.recNo(), found ? c.expectedRecNo : 1) << c.fields << " " << c.values[0].asString();
    }
    // There must be one value for each field named; an unknown field raises a different exception.
    EXPECT_THROW(cds.locate("SIGLA;LOTE", {s("UE")}), DbError);
    EXPECT_THROW(cds.locate("NOPE", s("UE")), std::out_of_range);
}

// Three master rows with keys 100/1, 200/2 and 300/1 and six detail rows linked on both keys.
// Master 300 has no details, and the detail 100/2 belongs to no master, so neither key is enough
// by itself.
class MasterDetailTest : public ::testing::Test {
protected:
    void SetUp() override {
        fill(master_, {{"ID_HISTORICO_ABERTURA_CAMARA", DataType::Int32}, {"ID_CAMARA", DataType::Int32}},
             {{n(100), n(1)}, {n(200), n(2)}, {n(300), n(1)}});
        source_.setDataSet(&master_);
        detail_.setMasterSource(&source_);
        // Index and link are named before the detail has any columns, and have to survive the fill
        // that defines them. The master fields pair by position with the leading index fields; the
        // remaining ones, SEQUENCIAL and BANDA, order the rows within a master.
        detail_.setIndexFieldNames("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA;SEQUENCIAL;BANDA");
        detail_.setMasterFields("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA");
        // The detail's keys come as decimals: links compare by value.
        fill(detail_,
             {{"ID_HISTORICO_ABERTURA_CAMARA", DataType::Double},
              {"ID_CAMARA", DataType::Double},
              {"SEQUENCIAL", DataType::Int32},
              {"BANDA", DataType::WideString}},
             {{n(200), n(2), n(7), s("B")},
              {n(100), n(1), n(5), s("B")},
              {n(100), n(1), n(5), s("A")},
              {n(100), n(1), n(3), s("A")},
              {n(100), n(2), n(1), s("A")},  // right opening, other chamber
              {n(200), n(2), n(7), s("A")}});
        // Filling leaves the master on its last row, 300, which has no details; the tests start
        // from 100, with three.
        master_.first();
    }

    // Joins both fields, so sequence 5 with band A reads "5A". The detail's cursor ends past its
    // last visible row.
    Strings items() {
        Strings out;
        for (detail_.first(); !detail_.eof(); detail_.next())
            out.push_back(detail_.fieldByName("SEQUENCIAL").asString() + detail_.fieldByName("BANDA").asString());
        return out;
    }

    ClientDataSet master_, detail_;
    DataSource source_{"DS_Relatorio"};
};

TEST_F(MasterDetailTest, DetailShowsTheCurrentMasterRowsInIndexOrder) {
    // "1A" is absent: its opening is 100 but its chamber is 2.
    EXPECT_EQ(items(), (Strings{"3A", "5A", "5B"}));
    master_.next();
    EXPECT_EQ(items(), (Strings{"7A", "7B"}));
    master_.next();
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(detail_.eof());
    ASSERT_TRUE(master_.locate("ID_HISTORICO_ABERTURA_CAMARA", n(100)));
    // The count covers the visible rows, three of the six held.
    EXPECT_EQ(detail_.recordCount(), 3);
}

// The detail's position is not remembered per master row: it was on its third row, and after going
// to the next master and back it stands on the first. Each of the two moves fires one scroll
// event.
TEST_F(MasterDetailTest, DetailGoesToItsFirstRowWhenTheMasterMoves) {
    detail_.last();
    int detailScrolls = 0;
    detail_.onAfterScroll([&](DataSet&) { ++detailScrolls; });
    master_.next();
    master_.prior();
    EXPECT_EQ(detail_.recNo(), 1);
    EXPECT_EQ(detail_.fieldByName("SEQUENCIAL").asInteger(), 3);
    EXPECT_EQ(detailScrolls, 2);  // so a detail of the detail follows too
}

TEST_F(MasterDetailTest, AppendedDetailRowBelongsToTheCurrentMasterRow) {
    master_.next();
    detail_.append();
    // The append copied the linked keys from master 200/2. Without them the new row would not show
    // up in the list below.
    EXPECT_EQ(detail_.fieldByName("ID_CAMARA").asInteger(), 2);
    detail_.fieldByName("SEQUENCIAL").setAsInteger(1);
    detail_.fieldByName("BANDA").setAsString("A");
    detail_.post();
    EXPECT_EQ(items(), (Strings{"1A", "7A", "7B"}));
}

// The unfinished row took keys 100/1 when it was appended. Moving the master posts it under those
// keys before the visible range changes, so "9A" is there on return.
TEST_F(MasterDetailTest, PendingDetailRowIsKeptWhenTheMasterMoves) {
    detail_.append();
    detail_.fieldByName("SEQUENCIAL").setAsInteger(9);
    detail_.fieldByName("BANDA").setAsString("A");
    master_.next();
    master_.first();
    EXPECT_EQ(items(), (Strings{"3A", "5A", "5B", "9A"}));
}

TEST_F(MasterDetailTest, EmptyOrClosedMasterShowsNoDetail) {
    master_.emptyDataSet();
    EXPECT_TRUE(detail_.isEmpty());
    master_.close();
    EXPECT_TRUE(detail_.isEmpty());
    // The cast picks the overload taking a DataSet. Without a master the link no longer filters,
    // so all six rows show.
    detail_.setMasterSource(static_cast<DataSet*>(nullptr));
    EXPECT_EQ(detail_.recordCount(), 6);
}

// The master is destroyed at the end of the inner block while still linked. The detail has to drop
// its pointer then; otherwise its next move would use a dead object.
TEST_F(MasterDetailTest, DetailOutlivesItsMaster) {
    {
        ClientDataSet shortLived;
        fill(shortLived, {{"ID_HISTORICO_ABERTURA_CAMARA", DataType::Int32}, {"ID_CAMARA", DataType::Int32}},
             {{n(200), n(2)}});
        detail_.setMasterSource(&shortLived);
        EXPECT_EQ(detail_.recordCount(), 2);
    }
    EXPECT_EQ(detail_.masterDataSet(), nullptr);
    EXPECT_EQ(detail_.recordCount(), 6);
    detail_.next();  // still usable
}

// A detail filled in two parts (the second run of its query with other
// keys): the added rows join the master ranges in index order, equal keys
// after the rows already held, and the row the detail is on stays current.
TEST(ClientDataSetPartsTest, RowsAddedFromTheProviderJoinTheirMasterRowsInOrder) {
    auto& db = test::resetFakeDatabase();
    Connection conn;
    conn.setDriverId(test::kFakeDriverId);
    db.columns = {{"ID_H", DataType::BCD, 6, 0}, {"SEQ", DataType::BCD, 6, 0}, {"NOTA", DataType::AnsiString, 0, 0, 5}};
    auto row = [](int64_t h, int64_t seq, const char* nota) {
        return Values{Variant::fromInt64(h), Variant::fromInt64(seq), Variant::fromAnsiString(nota)};
    };
    ClientDataSet master;
    fill(master, {{"ID_H", DataType::Int32}}, {{n(1)}, {n(2)}, {n(3)}});
    Query q(&conn);
    q.setText("SELECT * FROM ITEM");
    Provider dsp(&q);
    ClientDataSet detail;
    detail.setProvider(&dsp);
    detail.setMasterSource(&master);
    detail.setIndexFieldNames("ID_H;SEQ");
    detail.setMasterFields("ID_H");
    db.rows = {row(1, 2, "a"), row(1, 1, "b")};
    detail.open();
    master.first();
    // By index the rows are b (1/1) and a (1/2), so one step reaches "a".
    detail.next();
    ASSERT_EQ(detail.fieldByName("NOTA").asString(), "a");

    db.rows = {row(3, 1, "c"), row(1, 2, "d"), row(2, 9, "e"), row(1, 1, "f")};
    detail.appendFromProvider();
    // "f" slips in before "a" and moves it from second to third place, so the cursor must follow
    // the record and not its position.
    EXPECT_EQ(detail.fieldByName("NOTA").asString(), "a") << "the current row moved";
    EXPECT_EQ(column(detail, "NOTA"), (Strings{"b", "f", "a", "d"}));
    master.next();
    EXPECT_EQ(column(detail, "NOTA"), (Strings{"e"}));
    master.next();
    EXPECT_EQ(column(detail, "NOTA"), (Strings{"c"}));

    // Rows of another shape are refused and the table keeps its own.
    db.columns.pop_back();
    // The values lose their last column along with the definitions, so the fake returns
    // well-formed rows of two columns against the table's three.
    for (auto& r : db.rows) r.pop_back();
    EXPECT_THROW(detail.appendFromProvider(), DbError);
    master.first();
    EXPECT_EQ(detail.recordCount(), 4);
    detail.close();
    // Rows can be added to an open table only.
    EXPECT_THROW(detail.appendFromProvider(), DbError);
}

// The shape of a report run: forty openings, 6,000 half carcasses fetched
// in one statement and split on the client.
TEST(MasterDetailScaleTest, EveryDetailRowAppearsUnderItsMasterExactlyOnce) {
    ClientDataSet master, detail;
    std::vector<Values> masterRows, detailRows;
    for (int m = 0; m < 40; ++m) masterRows.push_back({n(1000 + m), n(m % 7)});
    for (int i = 0; i < 6000; ++i) {
        // 7919 shares no factor with 40, so every master gets exactly 6000 / 40 = 150 rows; i = 1
        // goes to master 39 and i = 2 to 38.
        const int m = (i * 7919) % 40;  // scattered, as a query without ORDER BY returns them
        // The sequence falls as i rises, so rows arrive in reverse and the ascending order checked
        // below has to come from the index.
        detailRows.push_back({n(1000 + m), n(m % 7), n(6000 - i), s(i % 2 ? "B" : "A")});
    }
    fill(master, {{"ID_H", DataType::Int32}, {"ID_C", DataType::Int32}}, masterRows);
    detail.setMasterSource(&master);
    detail.setIndexFieldNames("ID_H;ID_C;SEQ;BANDA");
    detail.setMasterFields("ID_H;ID_C");
    fill(detail,
         {{"ID_H", DataType::Double},
          {"ID_C", DataType::Double},
          {"SEQ", DataType::Int32},
          {"BANDA", DataType::WideString}},
         detailRows);

    int total = 0;
    for (master.first(); !master.eof(); master.next()) {
        // Starts anew for each master and lies below the smallest sequence, which is 1.
        int64_t previousSeq = -1;
        for (detail.first(); !detail.eof(); detail.next()) {
            ASSERT_EQ(detail.fieldByName("ID_H").asInteger(), master.fieldByName("ID_H").asInteger());
            ASSERT_EQ(detail.fieldByName("ID_C").asInteger(), master.fieldByName("ID_C").asInteger());
            ASSERT_GE(detail.fieldByName("SEQ").asInteger(), previousSeq);
            previousSeq = detail.fieldByName("SEQ").asInteger();
            ++total;
        }
        EXPECT_EQ(detail.recordCount(), 150);
    }
    // Together with the key checks above, this total shows that no row is missing and none appears
    // under two masters.
    EXPECT_EQ(total, 6000);
}

}  // namespace
}  // namespace norva::db
