// The engine over the connection layer's client datasets, reopened by a
// handler between bands as the report form's events do.
#include <gtest/gtest.h>

#include "LayoutTestUtil.h"
#include "db/ClientDataSet.h"
#include "report/DataSetPipeline.h"
#include "report/ReportError.h"

namespace norva::report::test {
namespace {

using db::ClientDataSet;
using db::DataType;

// Values go in by field position, so their order must follow the addFieldDef calls. The row is
// complete only after post.
void addRow(ClientDataSet& ds, std::vector<db::Variant> values) {
    ds.append();
    for (size_t i = 0; i < values.size(); ++i) ds.setFieldValue(i, values[i]);
    ds.post();
}

TEST(DataSetPipeline, ReadsValuesByKindAndTreatsAClosedDataSetAsEmpty) {
    ClientDataSet ds;
    ds.setName("cds");
    ds.addFieldDef("ID", DataType::Int32);
    ds.addFieldDef("NOME", DataType::WideString, 20);
    ds.addFieldDef("PH", DataType::Double);
    ds.addFieldDef("QUANDO", DataType::DateTime);
    // The pipeline is made while the data set is still closed and is used again after it opens, so
    // it has to look at the data set's present state on each call and not keep what it saw when it
    // was built.
    DataSetPipeline pipe(ds);
    EXPECT_TRUE(pipe.eof()) << "not open yet";
    EXPECT_EQ(pipe.recordCount(), 0);

    ds.createDataSet();
    addRow(ds, {db::Variant::fromInteger(7), db::Variant::fromUnicodeString("Câmara"), db::Variant::fromDouble(5.8),
                db::Variant::fromDateTime(db::DateTime::fromParts(2024, 3, 5, 13, 4, 5))});
    addRow(ds, {db::Variant::fromInteger(8), db::Variant::null(), db::Variant::null(), db::Variant::null()});
    pipe.first();
    EXPECT_EQ(pipe.recNo(), 1);
    // The lower-case name finds the field ID, and a 32-bit integer comes out as a qlonglong.
    EXPECT_EQ(pipe.value("id"), QVariant(qlonglong(7)));
    EXPECT_EQ(pipe.value("NOME"), QVariant(QString("Câmara")));
    EXPECT_EQ(pipe.value("PH"), QVariant(5.8));
    EXPECT_EQ(pipe.value("QUANDO"), QVariant(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5))));
    pipe.next();
    // A null field gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(pipe.value("NOME").isValid());
    pipe.next();
    EXPECT_TRUE(pipe.eof());
    // Record numbers start at 1, and moving back works even after the end was passed.
    pipe.moveTo(1);
    EXPECT_EQ(pipe.value("ID").toInt(), 7);
    // An unknown field throws, so a misspelt name can't pass for a null value.
    EXPECT_THROW(pipe.value("NOPE"), ReportError);
}

// The outer detail band walks the chambers; before each one prints, its handler replaces the rows
// of the data set that the nested report reads. The nested report therefore has to start again
// from the first row for every chamber, and must not rely on a position or count taken earlier.
TEST(DataSetPipeline, SubreportWalksTheRowsAHandlerReopened) {
    ClientDataSet chambers, lots;
    chambers.addFieldDef("ID_CAMARA", DataType::Int32);
    chambers.createDataSet();
    for (int id : {1, 2}) addRow(chambers, {db::Variant::fromInteger(id)});
    lots.addFieldDef("LOTE", DataType::Int32);
    lots.createDataSet();

    LayoutRun run(
        R"({"name": "m", "pipeline": "chambers", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "det", "height": 5, "beforePrint": "openLots", "elements": [
        {"type": "dataText", "name": "chamber", "field": "ID_CAMARA", "width": 10, "height": 5},
        {"type": "subreport", "name": "sub", "left": 20, "width": 50, "height": 5, "report": {
          "name": "lotList", "pipeline": "lots", "bands": [{"type": "detail", "name": "lot", "height": 5, "elements": [
            {"type": "dataText", "name": "lotNo", "field": "LOTE", "width": 10, "height": 5}]}]}}]}]})");
    DataSetPipeline chamberPipe(chambers), lotPipe(lots);
    run.pipelines.add("chambers", &chamberPipe);
    run.pipelines.add("lots", &lotPipe);
    // The event's pipeline stands on the chamber about to print. Chamber 1 gets 1 + 1 rows, 101
    // and 102; chamber 2 gets three, 201 to 203. Without emptying first, chamber 2 would list the
    // lots of chamber 1 again.
    run.handlers.bind("openLots", [&](EventArgs& e) {
        const int chamber = e.pipeline->value("ID_CAMARA").toInt();
        lots.emptyDataSet();
        for (int i = 1; i <= chamber + 1; ++i) addRow(lots, {db::Variant::fromInteger(chamber * 100 + i)});
    });
    const Document doc = run.generate();
    EXPECT_EQ(textsOf(doc, "chamber"), (QStringList{"1", "2"}));
    EXPECT_EQ(textsOf(doc, "lotNo"), (QStringList{"101", "102", "201", "202", "203"}));
}

}  // namespace
}  // namespace norva::report::test
