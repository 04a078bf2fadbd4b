#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The form, fonts and painting need one application object for the whole
// test program; GoogleTest's own main does not make one.
class LayoutApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "reports_ph_layout_tests";
        static char* argv[] = {name, nullptr};
        // Pages are laid out and painted without a screen, also when the
        // test runner did not say so.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new LayoutApplication);

}  // namespace
