#include <gtest/gtest.h>

#include <QLocale>

namespace {

// The forms are tested under the plant's regional settings: decimal comma,
// full stop between thousands.
class PlantLocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new PlantLocaleEnvironment);

}  // namespace
