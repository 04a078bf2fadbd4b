#pragma once

#include <functional>
#include <string>

namespace norva::reports::kit {

class ReportForm;

// What a report module opens: the module object is the same for every
// report; this tells it which form to build and how it is named.
struct ReportKind {
    // How the module's messages name the report ("R10").
    std::string nome;
    // The entry point the host calls to open the report.
    std::string entrada;
    // Builds a new parameter form; its errors are the module's to report.
    std::function<ReportForm*()> criarForm;
    // Told of each form the module opens, for code that reaches the form
    // opened last through a global of its own (may be empty).
    std::function<void(ReportForm*)> abriu;
};

}  // namespace norva::reports::kit
