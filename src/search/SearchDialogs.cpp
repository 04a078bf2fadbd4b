/*
 * Keeps the two dialogs in global pointers and deletes them through local copies, so code run
 * during a destructor finds its global already null; a repeated destroy deletes null, which does
 * nothing.
 */
#include "search/SearchDialogs.h"

#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

namespace norva::search {

void createSearchDialogs() {
    F_PesquisaGlobal7 = new TF_PesquisaGlobal7();
    F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report();
}

void destroySearchDialogs() {
    TF_PesquisaGlobal7* single = F_PesquisaGlobal7;
    F_PesquisaGlobal7 = nullptr;
    delete single;
    TF_PesquisaGlobal7Report* multiple = F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = nullptr;
    delete multiple;
}

}  // namespace norva::search
