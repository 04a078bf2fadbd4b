#pragma once

#include <cstdint>
#include <string>

namespace norva::json {

// Kind of a value in the traceability service's JSON documents. The order is
// part of the contract: code that stores or sends the kind uses its ordinal.
enum class TJSONTipoCampo : std::uint8_t {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney,
};

// One column-to-field mapping: which dataset column supplies which JSON field,
// and as what kind of value. A single blank as the column name means the
// dataset has no column for that field.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON&) = delete;
    TDeDadosParaJSON& operator=(const TDeDadosParaJSON&) = delete;

    const std::string& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    const std::string& NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }

    void SetNomeColunaDataSet(const std::string& value) { FNomeColunaDataSet = value; }
    void SetNomeColunaAPI(const std::string& value) { FNomeColunaAPI = value; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

    // Entries alive right now; lets the unload be checked for leftovers.
    static int liveCount();

private:
    std::string FNomeColunaDataSet;
    std::string FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

}  // namespace norva::json
