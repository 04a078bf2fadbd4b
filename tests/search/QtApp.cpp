#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Widgets need an application object for the whole run; GoogleTest's own
// main does not make one.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "norva_search_tests";
        static char* argv[] = {name, nullptr};
        // The dialogs run modal loops; no display is needed or wanted.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
