#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace norva::viewer {

// What the norva-viewer command line asks for.
struct ViewerOptions {
    enum class Output { Screen, Pdf, Png, Print };

    std::string archive;
    Output output = Output::Screen;
    std::string outputPath;  // file, folder or printer name ("" default printer)
    std::optional<int> quitAfterMs;
    std::string verificar;     // a file to check against FILE.sig, instead of opening one
    std::string chavePublica;  // the key the signature must be made with
    bool help = false;
    bool version = false;
    bool verbose = false;  // say what was written even off a terminal
};

class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads the arguments (without the program name); throws UsageError naming
// the faulty argument, in the words the plant's users read.
ViewerOptions parseViewerOptions(const std::vector<std::string>& args);

const char* viewerUsage();

}  // namespace norva::viewer
