#include "forms/FieldFlags.h"

#include <algorithm>

namespace norva::forms {

void SetFlagField(db::DataSet& DataSet, const std::vector<std::string>& Field, db::ProviderFlags Flags) {
    for (const std::string& name : Field) {
        db::Field& field = DataSet.fieldByName(name);
        field.setProviderFlags(Flags);
        field.setRequired(false);
    }
}

void SetFlagKey(db::DataSet& DataSet, const std::vector<std::string>& Keys) {
    constexpr db::ProviderFlags keyFlags = db::pfInUpdate | db::pfInWhere | db::pfInKey;
    for (const auto& field : DataSet.fields()) {
        const bool isKey = std::find(Keys.begin(), Keys.end(), field->name()) != Keys.end();
        if (isKey)
            field->setProviderFlags(keyFlags);
        else
            field->setProviderFlags(field->providerFlags() & ~db::pfInWhere);
    }
}

}  // namespace norva::forms
