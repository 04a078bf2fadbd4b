#pragma once

#include <cstdint>
#include <string>

#include "db/DataType.h"
#include "db/DateTime.h"
#include "db/Variant.h"

namespace norva::db {

class DataSet;

// Provider flags of a field, one byte: which fields a provider writes, which
// it compares in the WHERE of its generated updates, which identify a row.
enum ProviderFlag : uint8_t {
    pfInUpdate = 1 << 0,
    pfInWhere = 1 << 1,
    pfInKey = 1 << 2,
    pfHidden = 1 << 3,
};
using ProviderFlags = uint8_t;
inline constexpr ProviderFlags kDefaultProviderFlags = pfInUpdate | pfInWhere;

// The definition of a column of a dataset: what a provider hands over, what
// a provider-less client table is created from.
struct FieldDef {
    std::string name;
    DataType type = DataType::Unknown;
    int size = 0;  // characters for strings
    int precision = 0;
    int scale = 0;
    bool required = false;
    ProviderFlags providerFlags = kDefaultProviderFlags;
};

// A column of a dataset, reading and writing the dataset's current record.
class Field {
public:
    Field(DataSet& owner, size_t index, FieldDef def);

    const std::string& name() const { return def_.name; }
    DataType dataType() const { return def_.type; }
    int size() const { return def_.size; }
    int precision() const { return def_.precision; }
    int scale() const { return def_.scale; }
    size_t index() const { return index_; }
    const FieldDef& def() const { return def_; }
    DataSet& dataSet() const { return owner_; }

    ProviderFlags providerFlags() const { return def_.providerFlags; }
    void setProviderFlags(ProviderFlags flags) { def_.providerFlags = flags; }
    bool required() const { return def_.required; }
    void setRequired(bool required) { def_.required = required; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // The current record's value in the field's kind (Null when empty).
    const Variant& value() const;
    bool isNull() const { return value().isNullOrEmpty(); }

    // Dates with the short date format, date-times with " hh:nn:ss" unless
    // the time is midnight, numbers with the user's decimal separator and no
    // trailing zeros; "" for null.
    std::string asString() const;
    // 0 for null; text is read with the user's number format.
    double asFloat() const;
    int64_t asInteger() const;
    DateTime asDateTime() const;

    // Writes the current record of a dataset being edited; the value is
    // converted to the field's kind. Throws when the dataset is not in edit
    // or insert state, or the value does not fit the field.
    void setValue(const Variant& value);
    void setAsString(const std::string& text);
    void setAsFloat(double value) { setValue(Variant::fromDouble(value)); }
    void setAsInteger(int64_t value) { setValue(Variant::fromInt64(value)); }
    void setAsDateTime(DateTime value) { setValue(Variant::fromDateTime(value)); }
    void clear() { setValue(Variant::null()); }

private:
    friend class DataSet;

    DataSet& owner_;
    size_t index_;
    FieldDef def_;
    bool visible_ = true;
};

}  // namespace norva::db
