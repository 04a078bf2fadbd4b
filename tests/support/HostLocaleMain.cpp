// The test programs' main: switches the C library to the user's locale first,
// as every Qt host does at start-up (QCoreApplication calls setlocale(LC_ALL,
// "")), so the suite run under LC_ALL=pt_BR.UTF-8 meets a decimal comma in
// printf and strtod exactly where the plant's host process would.
#include <gtest/gtest.h>

#include <clocale>

namespace {

// gtest skips every test of a suite whose SetUpTestSuite failed, and ctest
// counts a skipped test as no failure: a fixture that breaks under one locale
// would pass unseen. Each test of such a suite fails instead.
class SuiteSetUpFailureFailsItsTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite && suite->ad_hoc_test_result().Failed())
            ADD_FAILURE() << "the set-up of this test's suite failed (see above)";
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpFailureFailsItsTests);
    return RUN_ALL_TESTS();
}
