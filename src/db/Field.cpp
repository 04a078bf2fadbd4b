/*
 * Reads and writes one column of the owning dataset's current record, converting between the
 * stored value and the type the caller asks for. A field keeps no value of its own: the readers
 * start from value(), which asks the dataset by index, and the writers end in setValue(), which
 * converts to the column's type before handing over. Text is written and numbers are parsed with
 * the shared FormatSettings.
 */
#include "db/Field.h"

#include <cmath>
#include <stdexcept>

#include "db/DataSet.h"
#include "db/FormatSettings.h"
#include "db/ValueConvert.h"

namespace norva::db {

Field::Field(DataSet& owner, size_t index, FieldDef def) : owner_(owner), index_(index), def_(std::move(def)) {}

const Variant& Field::value() const { return owner_.fieldValue(index_); }

namespace {

bool isDateOnly(DataType t) { return t == DataType::Date; }

bool isFloatKind(VarKind k) { return k == VarKind::Single || k == VarKind::Double || k == VarKind::Currency; }

}  // namespace

std::string Field::asString() const {
    const Variant& v = value();
    if (v.isNullOrEmpty()) return {};
    const FormatSettings& fs = FormatSettings::current();
    // The stored kind picks the branch; the declared type only decides whether a DateTime shows
    // its time of day.
    if (v.kind() == VarKind::DateTime)
        return isDateOnly(def_.type) ? formatDate(v.asDateTime(), fs) : formatDateTime(v.asDateTime(), fs);
    if (isFloatKind(v.kind())) return formatFloat(v.asDouble(), fs);
    return v.asString();
}

double Field::asFloat() const {
    const Variant& v = value();
    if (v.isNullOrEmpty()) return 0.0;
    if (v.isText()) {
        double d;
        if (tryParseNumber(v.asString(), d)) return d;
        throw std::invalid_argument("'" + v.asString() + "' is not a valid floating point value");
    }
    return v.asDouble();
}

int64_t Field::asInteger() const {
    const Variant& v = value();
    if (v.isNullOrEmpty()) return 0;
    if (v.isText()) {
        double d;
        // Text counts as an integer when its value is whole: with a decimal comma "12,0" gives 12,
        // while "12,5" throws.
        if (tryParseNumber(v.asString(), d) && d == std::trunc(d)) return int64_t(d);
        throw std::invalid_argument("'" + v.asString() + "' is not a valid integer value");
    }
    return v.asInt64();
}

DateTime Field::asDateTime() const {
    const Variant& v = value();
    if (v.isNullOrEmpty()) return DateTime{};
    return convertToType(v, DataType::DateTime, 0, 0).asDateTime();
}

void Field::setValue(const Variant& value) {
    // Conversion runs first, so a value that cannot be converted throws before the dataset is
    // touched.
    owner_.setFieldValue(index_, convertToType(value, def_.type, def_.precision, def_.scale));
}

void Field::setAsString(const std::string& text) {
    // An empty text clears a field that is not a string.
    const bool isString =
        def_.type == DataType::AnsiString || def_.type == DataType::WideString || def_.type == DataType::Unknown;
    if (text.empty() && !isString) {
        setValue(Variant::null());
        return;
    }
    setValue(Variant::fromUnicodeString(text));
}

}  // namespace norva::db
