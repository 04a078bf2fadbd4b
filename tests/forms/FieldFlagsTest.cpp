/*
 * Tests how SetFlagKey and SetFlagField rewrite the provider flags and the required mark of a data
 * set's fields. A test builds a fresh three-field data set in memory, calls one of the two
 * functions and reads the outcome back in field order through flagsOf and requiredOf. The two
 * differ in how they match names: SetFlagKey compares case and skips unknown names, while
 * SetFlagField ignores case and throws at an unknown one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "forms/FieldFlags.h"

namespace norva::forms {
namespace {

using db::pfHidden;
using db::pfInKey;
using db::pfInUpdate;
using db::pfInWhere;

class FixtureDataSet : public db::DataSet {
public:
    // Opening in the constructor works because defs_ is already initialised and a virtual call to
    // doOpen from here lands in this class's override; a further derived class's override would
    // not be reached.
    explicit FixtureDataSet(std::vector<db::FieldDef> defs) : defs_(std::move(defs)) { open(); }

protected:
    void doOpen(std::vector<db::FieldDef>& defs, std::vector<db::Row>&) override { defs = defs_; }

private:
    std::vector<db::FieldDef> defs_;
};

// Three fields with different starting flags; all required.
FixtureDataSet makeDataSet() {
    return FixtureDataSet({
        {.name = "ID", .type = db::DataType::Int32, .required = true, .providerFlags = pfInUpdate | pfInWhere},
        {.name = "Nome",
         .type = db::DataType::WideString,
         .required = true,
         .providerFlags = pfInUpdate | pfInWhere | pfHidden},
        {.name = "Valor", .type = db::DataType::Double, .required = true, .providerFlags = pfInUpdate},
    });
}

// The result follows the order of data.fields(), so expected lists are written as ID, Nome, Valor.
std::vector<int> flagsOf(const db::DataSet& data) {
    std::vector<int> flags;
    for (const auto& field : data.fields()) flags.push_back(field->providerFlags());
    return flags;
}

std::vector<bool> requiredOf(const db::DataSet& data) {
    std::vector<bool> required;
    for (const auto& field : data.fields()) required.push_back(field->required());
    return required;
}

TEST(SetFlagKey, KeysGetUpdateWhereKeyAndOthersLeaveTheWhere) {
    const int key = pfInUpdate | pfInWhere | pfInKey;
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<int> expected;  // ID, Nome, Valor
    } cases[] = {
        {"no keys", {}, {pfInUpdate, pfInUpdate | pfHidden, pfInUpdate}},
        {"one key", {"ID"}, {key, pfInUpdate | pfHidden, pfInUpdate}},
        {"two keys", {"Valor", "ID"}, {key, pfInUpdate | pfHidden, key}},
        {"hidden field as key loses pfHidden", {"Nome"}, {pfInUpdate, key, pfInUpdate}},
        {"names compare with case", {"id", "VALOR"}, {pfInUpdate, pfInUpdate | pfHidden, pfInUpdate}},
        {"unknown names are ignored", {"NADA", "ID"}, {key, pfInUpdate | pfHidden, pfInUpdate}},
    };
    for (const Case& c : cases) {
        // SetFlagKey changes fields in place, so sharing one data set would carry flags from case
        // to case.
        FixtureDataSet data = makeDataSet();
        EXPECT_NO_THROW(SetFlagKey(data, c.keys)) << c.what;
        EXPECT_EQ(flagsOf(data), c.expected) << c.what;
        EXPECT_EQ(requiredOf(data), (std::vector<bool>{true, true, true})) << c.what;
    }
}

TEST(SetFlagField, NamedFieldsGetExactlyTheFlagsAndStopBeingRequired) {
    FixtureDataSet data = makeDataSet();
    SetFlagField(data, {"nome", "VALOR"}, pfInWhere | pfInKey);
    // The flags are replaced, not merged: Nome loses pfInUpdate and pfHidden, Valor loses
    // pfInUpdate, and the unnamed ID keeps its own.
    EXPECT_EQ(flagsOf(data), (std::vector<int>{pfInUpdate | pfInWhere, pfInWhere | pfInKey, pfInWhere | pfInKey}));
    EXPECT_EQ(requiredOf(data), (std::vector<bool>{true, false, false}));
}

TEST(SetFlagField, EmptyListChangesNothing) {
    FixtureDataSet data = makeDataSet();
    const auto before = flagsOf(data);
    SetFlagField(data, {}, 0);
    EXPECT_EQ(flagsOf(data), before);
    EXPECT_EQ(requiredOf(data), (std::vector<bool>{true, true, true}));
}

TEST(SetFlagField, UnknownNameStopsThereKeepingEarlierChanges) {
    FixtureDataSet data = makeDataSet();
    EXPECT_THROW(SetFlagField(data, {"ID", "INEXISTENTE", "Valor"}, 0), std::out_of_range);
    // Names are handled in list order without rollback: ID is already cleared when the second name
    // throws, and Valor is never reached.
    EXPECT_EQ(flagsOf(data), (std::vector<int>{0, pfInUpdate | pfInWhere | pfHidden, pfInUpdate}));
    EXPECT_EQ(requiredOf(data), (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace norva::forms
