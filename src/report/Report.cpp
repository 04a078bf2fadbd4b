#include "report/Report.h"

#include "report/Output.h"

namespace norva::report {

Report::Report(std::unique_ptr<Design> design) : design_(std::move(design)) {}

void Report::setDesign(std::unique_ptr<Design> design)
{
    design_ = std::move(design);
    document_ = {};
}

const Document& Report::generate()
{
    document_ = norva::report::generate(*design_, pipelines_, handlers_, *measurer_, options_);
    return document_;
}

void Report::print(QPrinter& printer)
{
    printDocument(generate(), printer, *measurer_);
}

}  // namespace norva::report
