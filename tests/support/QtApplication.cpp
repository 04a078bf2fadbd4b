// One QApplication for the whole test program: fonts, widgets and painting
// need it, Qt allows only one, and GoogleTest's main does not make one.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "norva_tests";
        static char* argv[] = {name, nullptr};
        // Widget tests never need a screen; without one Qt would abort. A run
        // that names a platform (to look at a dialog under Xvfb) keeps it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
