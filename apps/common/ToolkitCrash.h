#pragma once

namespace norva::apps {

// Qt's PDF writer goes on after zlib refused it memory (it only warns
// "QPdfStream::writeCompressed: Error in deflateInit()") and can then fall
// over with SIGSEGV in its own code, where no exception of ours reaches.
// After that warning, or with the address space within a few MB of its
// limit (the warning itself may find no memory), such a fault is reported
// as what it is, in Portuguese ("memória insuficiente: o Qt falhou ..."),
// and the program exits with status 1; the target is never replaced, since a file is put in
// place only after its writer finished. Any other fault stays a crash, unchanged. Only for programs that own their
// process.
void reportToolkitOutOfMemoryCrash(const char* program);

}  // namespace norva::apps
