#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

namespace {

// Widgets need an application object for the whole test run; GoogleTest's
// own main does not make one.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "norva_forms_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        // The plant's regional settings: decimal comma, full stop between thousands.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
