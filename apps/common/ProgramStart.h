#pragma once

namespace norva::apps {

// What every program of ours asks of the system before it reads a secret
// or writes a file:
// - no core dump: the connection's and the role's passwords are in memory;
// - a file-size limit makes the write that passes it fail (EFBIG), so the
//   output's temporary file is removed and the error named, instead of the
//   process being killed with the temporary file left behind.
void hardenProcess();

// For programs that need no display: Qt's offscreen platform whatever the
// environment says, so a DISPLAY that does not answer cannot stop them.
void useNoDisplay();

// For the programs with windows: true when a display is named. When none
// is, prints the Portuguese message to standard error and returns false.
bool displayNamed(const char* program);

}  // namespace norva::apps
