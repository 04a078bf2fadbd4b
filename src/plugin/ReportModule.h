#pragma once

#include <cstdint>

#include "reports/kit/ReportKind.h"

// What a report module adds to the shared module code: its description and
// the entry point that opens it, whose name is the module's own:
//
//   norva::reports::kit::ReportKind norva::plugin::reportKind() { ... }
//   extern "C" __attribute__((visibility("default")))
//   void Ex_F_Name(int32_t, uint8_t modal) { norva::plugin::openReport(modal); }
//
// norva_add_report_module (CMake) builds the library and exports the four
// entry points.
namespace norva::plugin {

// Defined by the report module; called once, when the library is loaded.
reports::kit::ReportKind reportKind();

// Opens the report, modal when `modal` is not 0.
void openReport(uint8_t modal);

}  // namespace norva::plugin
