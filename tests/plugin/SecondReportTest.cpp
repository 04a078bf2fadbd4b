// A second report built from the kit: run in-process through the kit's form
// and outputs, and loaded as its own module the way a host loads R10, with
// the faults a module must report at load while the host keeps running.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "LoadedModule.h"
#include "RMinimo.h"
#include "SmallDemoPlant.h"
#include "data/StartUp.h"
#include "data/U_Global_Library.h"

namespace {

using norva::reports::minimo::TF_RMinimo;
using norva::test::errorOf;
using norva::test::visibleWindowsTitled;

// One demo plant shared by the tests, made on first use and deleted at program exit. Besides the
// paths, files() carries a summary of what was put into the database, which gives the tests their
// expected values.
class Plant {
public:
    static const Plant& instance() {
        static Plant plant;
        return plant;
    }
    const norva::hostdb::DemoFiles& files() const { return files_; }
    std::string connectionText() const {
        std::stringstream text;
        text << std::ifstream(files_.connectionPath).rdbuf();
        return text.str();
    }

private:
    Plant() {
        char tmpl[] = "/tmp/norva-minimo-XXXXXX";
        // mkdtemp fills in the X's of tmpl and returns that same buffer; assigning it to a path
        // copies the name, so the local array may go away.
        folder_ = mkdtemp(tmpl);
        files_ = norva::test::createSmallDemoPlant(folder_, 4);
    }
    ~Plant() { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    norva::hostdb::DemoFiles files_;
};

// The minimal report's module, as the host loads it.
struct LoadedModule : norva::test::LoadedModule {
    // The second argument names the entry point that this module exports for opening its report.
    explicit LoadedModule(const char* path) : norva::test::LoadedModule(path, "Ex_F_RMinimo") {}
};

const QString kTitle = QString::fromUtf8("Mínimo - Linhas de produção");

}  // namespace

TEST(SecondReport, PrintsItsOneQueryThroughItsOneBandWithTheKitsOutputs) {
    // The connection has to be made first, because the form runs its query through the library
    // that the process shares.
    norva::data::startAndConnect(Plant::instance().connectionText(), "test");
    TF_RMinimo form;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("minimo.pdf"));
    ASSERT_EQ(form.executarParaArquivo({norva::reports::kit::SaidaArquivo::Tipo::Pdf, pdf}),
              TF_RMinimo::ResultadoExecucao::Gerado);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // These five bytes open a PDF file, so this tells a real one from an empty or partial output.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));

    // After the run the form still holds the laid-out document. Collecting its text from there
    // avoids parsing the PDF, and the source check shows that no text came from another component.
    QStringList printed;
    for (const auto& page : form.ppRelatorio.document().pages)
        for (const auto& op : page.ops)
            if (const auto* text = std::get_if<norva::report::TextOp>(&op)) {
                EXPECT_EQ(text->source, QStringLiteral("ppDescricao"));
                printed << text->text;
            }
    // Without this check an empty summary would let the loop below pass without comparing
    // anything.
    ASSERT_FALSE(Plant::instance().files().summary.lines.empty());
    for (const auto& line : Plant::instance().files().summary.lines)
        EXPECT_TRUE(printed.contains(QString::fromStdString(line.description))) << line.description;
    // The shared library is released by hand, and the pointer is cleared so that later tests in
    // this process do not find a freed object.
    delete norva::data::Global_Library;
    norva::data::Global_Library = nullptr;
}

TEST(SecondReport, LoadsAsItsOwnModuleWithItsOwnEntryPoint) {
    {
        LoadedModule module(NORVA_MINIMO_MODULE);
        ASSERT_TRUE(module.ready()) << dlerror();
        // dlsym on a handle also searches the libraries that the module depends on, so a null
        // result shows that R10 was not pulled in that way either.
        EXPECT_EQ(dlsym(module.handle, "Ex_F_RMapaRegistroPHV6"), nullptr) << "R10's entry point is R10's own";
        EXPECT_EQ(errorOf([&] { module.sync(0, 0, Plant::instance().connectionText().c_str()); }), "(no error)");
        module.open(0, 0);
        EXPECT_EQ(visibleWindowsTitled(kTitle), 1);
        module.libExit();
    }
    EXPECT_EQ(visibleWindowsTitled(kTitle), 0) << "unloading releases the window it owned";
}

// The name becomes the suffix of the test's name, and module is the path of a build that carries
// one deliberate fault.
struct FaultCase {
    const char* name;
    const char* module;
    const char* names;  // what the message must name
};

class FaultyModule : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultyModule, SaysWhatFailedAtLoadAndTheHostGoesOn) {
    const std::string prefix = "O módulo Mínimo não pôde ser carregado: ";
    {
        // This scope unloads the faulty module before the sound one is loaded.
        LoadedModule module(GetParam().module);
        // The library itself loads and its entry points are found; the fault is kept and reported
        // by the calls that follow.
        ASSERT_TRUE(module.ready()) << dlerror();
        // Both calls must give the same explanation, so the second one cannot complain merely
        // about the missing connection.
        for (const auto& call : std::vector<std::function<void()>>{
                 [&] { module.sync(0, 0, Plant::instance().connectionText().c_str()); }, [&] { module.open(0, 0); }}) {
            const std::string error = errorOf(call);
            // rfind with position 0 can match only at the very start, so this is a "starts with"
            // test.
            EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
            EXPECT_NE(error.find(GetParam().names), std::string::npos) << error;
        }
        // A host calls LibExit whatever happened before, so it must succeed even when the module
        // never became usable.
        EXPECT_EQ(errorOf([&] { module.libExit(); }), "(no error)");
        EXPECT_EQ(visibleWindowsTitled(kTitle), 0);
    }
    // The same process loads and uses a sound module afterwards.
    LoadedModule sound(NORVA_MINIMO_MODULE);
    ASSERT_TRUE(sound.ready()) << dlerror();
    EXPECT_EQ(errorOf([&] { sound.sync(0, 0, Plant::instance().connectionText().c_str()); }), "(no error)");
    sound.libExit();
}

// The last two cases share one module because its message must name both the design file and the
// pipeline missing from it.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyModule,
    ::testing::Values(FaultCase{"FormThrows", NORVA_MINIMO_FORM_THROWS,
                                "o formulário de teste recusou-se a ser montado"},
                      FaultCase{"SqlMissing", NORVA_MINIMO_SQL_MISSING, "\":/reports/minimo/sql/Q_Ausente.sql\""},
                      FaultCase{"DesignNamed", NORVA_MINIMO_PIPELINE_MISSING, ":/reports/minimo/RMinimoSemDados.json"},
                      FaultCase{"PipelineNamed", NORVA_MINIMO_PIPELINE_MISSING, "ppLinhasAntigas"}),
    [](const auto& info) { return std::string(info.param.name); });

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before QApplication is created, since that is when Qt takes the locale from the
    // environment; the messages compared above contain accented text.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
