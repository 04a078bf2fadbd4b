#pragma once

namespace norva::apps {

// What every program of ours asks of the system before it reads a secret
// or writes a file:
// - no core dump: the connection's and the role's passwords are in memory;
// - a file-size limit makes the write that passes it fail (EFBIG), so the
//   output's temporary file is removed and the error named, instead of the
//   process being killed with the temporary file left behind.
void hardenProcess();

// Qt warns on standard error, in every run a scheduler starts, when the
// environment names no runtime folder. When XDG_RUNTIME_DIR is unset it is
// set to a folder of this user's alone (TMPDIR or /tmp, norva-runtime-UID,
// made 0700); a name taken by anything else is left alone and Qt says so.
void privateRuntimeFolder();

// Whether a run that succeeded says so: on a terminal, or with --verbose.
// A scheduler's job is silent unless something failed.
bool talksOnSuccess(bool verbose);

// For programs that need no display: Qt's offscreen platform whatever the
// environment says, so a DISPLAY that does not answer cannot stop them
// (and the private runtime folder above).
void useNoDisplay();

// For the programs with windows: true when a display is named. When none
// is, prints the Portuguese message to standard error and returns false.
bool displayNamed(const char* program);

}  // namespace norva::apps
