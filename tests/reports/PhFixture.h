#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDialog>
#include <QString>

#include "DialogSteps.h"
#include "MessageRecorder.h"
#include "db/Connection.h"
#include "forms/MessageBox.h"
#include "hostdb/DemoFiles.h"
#include "report/Handlers.h"
#include "reports/ph/U_RMapaRegistroPHV6.h"

namespace norva::reports::ph::test {

// A small demo plant (built once per test program, 40 heads a day on two
// days) and the module's data module and search dialog connected to it, as
// the module sets them up when the host connects.
struct DemoPlant {
    static const DemoPlant& get();
    hostdb::DemoFiles files;
    int64_t linha = 0;     // the first line with slaughter data
    std::string dia;       // its last slaughter date, dd/mm/yyyy
    std::string outroDia;  // the one before
};

// Statements sent by the data module's connection so far (every session
// this test program opened through it counts).
long long statementsSent();
// Runs before every query the data module's connection sends (a test may
// watch them, or throw to make one fail); an empty function removes it.
void setBeforeQuery(std::function<void(const std::string& sql)> hook);

class PhTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Column 0 of the first row of a statement on the module's connection.
    static double number(const std::string& sql);
    // CARACTER or NUMERO of a keyed list, in insertion order.
    static std::vector<std::string> keyTexts(int chave);
    static std::vector<double> keyNumbers(int chave);

    static db::DateTime date(const std::string& text);
};

using norva::test::MessageRecorder;
using norva::test::whenShown;

// The report form with a small design of the tests' own: one block per
// chamber opening with a row per half carcass (source "meia"), and the
// band handler "porAbertura" run before each opening prints.
class FormWithTestDesign : public TF_RMapaRegistroPHV6 {
public:
    FormWithTestDesign();
    std::function<void()> porAbertura;

protected:
    void bindReportHandlers(report::HandlerRegistry& handlers) override;
};

// The tests' design file (also handed to r10ph with --design).
QString testDesignPath();

}  // namespace norva::reports::ph::test
