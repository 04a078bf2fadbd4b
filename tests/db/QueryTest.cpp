// Statement text, params, result fields and the cursor of a query.
#include <gtest/gtest.h>

#include "FakeDriver.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/FormatSettings.h"
#include "db/Query.h"

namespace norva::db {
namespace {

// The fake database outlives a test, so SetUp clears it before each one. No test opens the
// connection itself: running a query has to be enough.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the driver id is used, because the reset is what registers that driver.
        db_ = &test::resetFakeDatabase();
        conn_.setDriverId(test::kFakeDriverId);
    }

    test::FakeDatabase* db_ = nullptr;
    Connection conn_;
};

// Names are matched without case and the first spelling is kept, so :Id and :ID make one param
// called Id. The quoted :Lit is literal text, and asking for it throws.
TEST_F(QueryTest, ParamsComeFromTheTextOncePerName) {
    Query q(&conn_);
    q.setSql({"SELECT * FROM T WHERE A = :Id", "AND B = :ID OR C = :Other", "AND D = ':Lit'"});
    ASSERT_EQ(q.params().size(), 2u);
    EXPECT_EQ(q.params()[0].name, "Id");
    EXPECT_EQ(q.params()[1].name, "Other");
    EXPECT_EQ(&q.paramByName("id"), &q.params()[0]);
    EXPECT_THROW(q.paramByName("Lit"), DbError);
}

TEST_F(QueryTest, ParamsKeepTypeAndValueWhileTheirNameStays) {
    Query q(&conn_);
    q.setText("SELECT * FROM T WHERE A = :A AND B = :B");
    q.setParamType("A", DataType::Double);
    // A type set by setParamType survives a later setValue of another kind, so A stays Double
    // while holding an integer.
    q.setValue("A", Variant::fromInteger(3));
    q.setAsString("B", "x");
    // The new text still has A, in another casing, so its type and value carry over. B is gone
    // from it and loses its value.
    q.setText("SELECT * FROM T WHERE A = :a");
    ASSERT_EQ(q.params().size(), 1u);
    EXPECT_EQ(q.params()[0].type, DataType::Double);  // declared type wins over the value's kind
    EXPECT_EQ(q.params()[0].value, Variant::fromInteger(3));
    q.addLine("AND B = :B");
    EXPECT_TRUE(q.paramByName("B").value.isEmpty());  // dropped once, starts again empty
}

TEST_F(QueryTest, TypedSettersSetTypeAndValue) {
    Query q(&conn_);
    q.setText("BEGIN P(:I, :F, :D, :DT, :S, :V); END;");
    q.setAsInteger("I", 7);
    q.setAsFloat("F", 1.5);
    // setAsDate cuts the 10:00 off, while setAsDateTime below keeps it.
    q.setAsDate("D", DateTime::fromParts(2024, 3, 5, 10));
    q.setAsDateTime("DT", DateTime::fromParts(2024, 3, 5, 10));
    q.setAsString("S", "txt");
    // No type was declared for V, so it is taken from the kind of the value, here Currency.
    q.setValue("V", Variant::fromCurrencyScaled(10000));
    // Listed in the order the names appear in the statement, which is the order of params().
    const std::vector<std::pair<DataType, Variant>> expected = {
        {DataType::Int32, Variant::fromInteger(7)},
        {DataType::Double, Variant::fromDouble(1.5)},
        {DataType::Date, Variant::fromDateTime(DateTime::fromParts(2024, 3, 5))},
        {DataType::DateTime, Variant::fromDateTime(DateTime::fromParts(2024, 3, 5, 10))},
        {DataType::WideString, Variant::fromUnicodeString("txt")},
        {DataType::Currency, Variant::fromCurrencyScaled(10000)},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(q.params()[i].type, expected[i].first) << q.params()[i].name;
        EXPECT_EQ(q.params()[i].value, expected[i].second) << q.params()[i].name;
    }
}

TEST_F(QueryTest, ExecSendsTheLinesAndParamsAndReturnsRowsAffected) {
    db_->rowsAffected = 3;
    Query q(&conn_);
    q.setSql({"DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"});
    q.addLine("AND 1 = 1");
    q.setAsInteger("Chave", 4);
    EXPECT_EQ(q.execSQL(), 3);
    ASSERT_EQ(db_->executes.size(), 1u);
    // Lines are joined by a single newline with none at the end. The bind names stay in the text
    // and the values travel beside it.
    EXPECT_EQ(db_->executes[0].sql, "DELETE NORVA.CLAUSULA_IN WHERE CHAVE = :Chave\nAND 1 = 1");
    ASSERT_EQ(db_->executes[0].params.size(), 1u);
    EXPECT_EQ(db_->executes[0].params[0].value, Variant::fromInteger(4));
}

TEST_F(QueryTest, AnUnboundParamStopsBeforeTheServer) {
    Query q(&conn_);
    q.setText("SELECT * FROM T WHERE A = :A");
    EXPECT_THROW(q.open(), DbError);
    // The empty log proves that the check runs before anything reaches the driver's session.
    EXPECT_TRUE(db_->queries.empty());
    q.setNull("A");  // an explicit null is a value
    EXPECT_NO_THROW(q.open());
}

TEST_F(QueryTest, OpenAppliesTheMapRulesToColumnsAndValues) {
    // The precisions sit on both sides of the map limits: 8 digits become Int32, 9 stay BCD, and 1
    // becomes SByte. PH has a scale of 2 and so becomes Double.
    db_->columns = {{"ID", DataType::BCD, 8, 0, 0},
                    {"BIG", DataType::BCD, 9, 0, 0},
                    {"PH", DataType::FmtBCD, 10, 2, 0},
                    {"WHEN", DataType::DateTime, 0, 0, 0},
                    {"FLAG", DataType::BCD, 1, 0, 0}};
    // FLAG in the second row is an empty Variant rather than a null one. Both must read back as
    // null from a field.
    db_->rows = {{Variant::fromInt64(12345678), Variant::fromInt64(123456789), Variant::fromDouble(5.75),
                  Variant::fromDateTime(DateTime::fromParts(2024, 3, 5, 6)), Variant::fromInt64(1)},
                 {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant()}};
    Query q(&conn_);
    q.setText("SELECT * FROM T");
    q.open();
    EXPECT_EQ(q.fieldByName("id").dataType(), DataType::Int32);
    EXPECT_EQ(q.fieldByName("BIG").dataType(), DataType::BCD);
    EXPECT_EQ(q.fieldByName("PH").dataType(), DataType::Double);
    EXPECT_EQ(q.fieldByName("WHEN").dataType(), DataType::DateTimeStamp);
    EXPECT_EQ(q.fieldByName("FLAG").dataType(), DataType::SByte);
    // Values are converted along with the column type: the Int64 from the driver comes out as an
    // Integer here, as Currency for BIG and as a ShortInt for FLAG.
    EXPECT_EQ(q.fieldByName("ID").value(), Variant::fromInteger(12345678));
    EXPECT_EQ(q.fieldByName("BIG").value().kind(), VarKind::Currency);
    EXPECT_EQ(q.fieldByName("BIG").asInteger(), 123456789);
    EXPECT_EQ(q.fieldByName("FLAG").value(), Variant::fromShortInt(1));
    q.next();
    for (const auto& f : q.fields()) EXPECT_TRUE(f->value().isNull()) << f->name();

    // With the rules off, the reopened query shows the types the driver reported.
    conn_.setMapRules(false);
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("ID").dataType(), DataType::BCD);
    EXPECT_EQ(q.fieldByName("WHEN").dataType(), DataType::DateTime);
}

// The first ID keeps its name and the second is reached as ID_1, so neither column of the join
// hides the other.
TEST_F(QueryTest, RepeatedColumnNamesStayReachable) {
    db_->columns = {{"ID", DataType::Int32}, {"ID", DataType::Int32}};
    db_->rows = {{Variant::fromInteger(1), Variant::fromInteger(2)}};
    Query q(&conn_);
    q.setText("SELECT A.ID, B.ID FROM A, B");
    q.open();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("ID_1").asInteger(), 2);
}

// findField answers a missing name with nullptr, while fieldByName throws and names the field in
// its text. The result has no rows, which does not matter for looking up fields.
TEST_F(QueryTest, MissingFieldIsAClearError) {
    db_->columns = {{"A", DataType::Int32}};
    Query q(&conn_);
    q.setText("SELECT A FROM T");
    q.open();
    EXPECT_EQ(q.findField("B"), nullptr);
    try {
        q.fieldByName("B");
        // Reached if fieldByName returns instead of throwing, which would otherwise pass
        // unnoticed.
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Field 'B' not found"), std::string::npos);
    }
}

TEST_F(QueryTest, CursorWalksTheRows) {
    db_->columns = {{"N", DataType::Int32}};
    db_->rows = {{Variant::fromInteger(1)}, {Variant::fromInteger(2)}, {Variant::fromInteger(3)}};
    Query q(&conn_);
    q.setText("SELECT N FROM T");
    int scrolls = 0, opens = 0;
    q.onAfterScroll([&](DataSet&) { ++scrolls; });
    q.onAfterOpen([&](DataSet&) { ++opens; });
    q.open();
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    std::vector<int64_t> seen;
    // The third next finds no further row: it sets eof and leaves the cursor on row 3, so the loop
    // ends after three values.
    for (; !q.eof(); q.next()) seen.push_back(q.fieldByName("N").asInteger());
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(q.recNo(), 3);  // stays on the last row
    q.prior();
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_FALSE(q.eof());
    q.first();
    // Already on row 1, so this sets bof without moving and fires no scroll event.
    q.prior();
    EXPECT_TRUE(q.bof());
    q.last();
    // last sets eof at once, although the last row is still current and readable.
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName("N").asInteger(), 3);
    // The total is 6. The next that ran past row 3 and the prior on row 1 add nothing, since the
    // cursor did not move.
    EXPECT_EQ(scrolls, 1 + 2 + 1 + 1 + 1);  // open, two nexts, prior, first, last
    EXPECT_EQ(q.recordCount(), 3);
}

// The fields exist even without a row, and they read as null, empty text and zero instead of
// throwing. recNo is 0 because rows count from 1.
TEST_F(QueryTest, EmptyResultIsAtBothEnds) {
    db_->columns = {{"N", DataType::Int32}};
    Query q(&conn_);
    q.setText("SELECT N FROM T WHERE 1 = 0");
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_TRUE(q.fieldByName("N").isNull());
    EXPECT_EQ(q.fieldByName("N").asString(), "");
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
}

TEST_F(QueryTest, FieldTextFollowsTheModuleFormats) {
    // Set explicitly because the expected texts below depend on the comma.
    FormatSettings::current().decimalSeparator = ',';
    db_->columns = {{"D", DataType::Date},          {"DT", DataType::DateTime},  {"F", DataType::Double},
                    {"W", DataType::FmtBCD, 20, 0}, {"S", DataType::AnsiString}, {"C", DataType::BCD, 10, 2}};
    db_->rows = {
        {Variant::fromDateTime(DateTime::fromParts(2024, 3, 5, 9)),
         Variant::fromDateTime(DateTime::fromParts(2024, 3, 5)), Variant::fromDouble(6.25), Variant::fromDouble(4.0),
         Variant::fromAnsiString("7,5"), Variant::fromDouble(1.1)},
        {Variant::null(), Variant::fromDateTime(DateTime::fromParts(2024, 3, 5, 14, 30, 5)), Variant::fromDouble(1e20),
         Variant::fromDouble(1234567.0), Variant::fromAnsiString("x"), Variant::null()}};
    Query q(&conn_);
    q.setText("SELECT * FROM T");
    q.open();
    EXPECT_EQ(q.fieldByName("D").asString(), "05/03/2024");
    // A DateTime at midnight is written without its time; the second row, at 14:30:05, shows it.
    EXPECT_EQ(q.fieldByName("DT").asString(), "05/03/2024");
    EXPECT_EQ(q.fieldByName("F").asString(), "6,25");
    EXPECT_EQ(q.fieldByName("W").asString(), "4");
    // The scale of 2 does not pad the text: 1.1 gives 1,1 and not 1,10.
    EXPECT_EQ(q.fieldByName("C").asString(), "1,1");
    // Text is read with the module's separator, so 7,5 is a number here. The x of the second row
    // throws rather than reading as zero.
    EXPECT_DOUBLE_EQ(q.fieldByName("S").asFloat(), 7.5);
    EXPECT_EQ(q.fieldByName("D").asDateTime(), DateTime::fromParts(2024, 3, 5));  // a date keeps no time
    q.next();
    EXPECT_EQ(q.fieldByName("DT").asString(), "05/03/2024 14:30:05");
    EXPECT_EQ(q.fieldByName("W").asString(), "1234567");
    EXPECT_THROW(q.fieldByName("S").asFloat(), std::invalid_argument);
    EXPECT_THROW(q.fieldByName("S").asInteger(), std::invalid_argument);
    // The settings outlive the test, so they are put back for the ones that follow.
    FormatSettings::resetToDefaults();
}

TEST_F(QueryTest, FieldsStayValidAcrossReopen) {
    db_->columns = {{"N", DataType::Int32}};
    db_->rows = {{Variant::fromInteger(1)}};
    Query q(&conn_);
    q.setText("SELECT N FROM T");
    q.open();
    // The pointer is taken before the close on purpose: reopening the same statement must reuse
    // the Field object, so callers may hold on to it. It then reads the new row, 9.
    Field* n = &q.fieldByName("N");
    q.close();
    db_->rows = {{Variant::fromInteger(9)}};
    q.open();
    EXPECT_EQ(n, &q.fieldByName("N"));
    EXPECT_EQ(n->asInteger(), 9);
}

// A row is loaded, so the DbError comes from the field being read-only and not from a missing
// record.
TEST_F(QueryTest, ReadOnlyFieldsRefuseWrites) {
    db_->columns = {{"N", DataType::Int32}};
    db_->rows = {{Variant::fromInteger(1)}};
    Query q(&conn_);
    q.setText("SELECT N FROM T");
    q.open();
    EXPECT_THROW(q.fieldByName("N").setAsInteger(2), DbError);
}

}  // namespace
}  // namespace norva::db
