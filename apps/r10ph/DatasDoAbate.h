#pragma once

#include <optional>
#include <string>

#include <QDate>

namespace norva::r10ph {

// "hoje", "ontem" (counted from `hoje`, the plant's local date) or a date
// dd/mm/aaaa; nothing when the text is none of them.
std::optional<QDate> dataDoAbate(const std::string& texto, QDate hoje);

// dd/mm/aaaa, as the form's date field reads it.
std::string textoDaData(QDate dia);

// yyyy-mm-dd: the name of a day's folder, which sorts as the days do.
QString pastaDoDia(QDate dia);

}  // namespace norva::r10ph
