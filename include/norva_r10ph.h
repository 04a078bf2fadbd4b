/*
 * The R10 pH report module: the four entry points a host program calls.
 *
 * Order of use: load the library (dlopen), DBSyncXE once, SetEmpresa when the
 * host changes company, Ex_F_RMapaRegistroPHV6 as often as the user asks for
 * the report, LibExit once, unload (dlclose). Call them from the thread that
 * runs the host's Qt event loop. A host that has a QApplication must create it
 * before loading the module; without one the module creates its own, hidden.
 *
 * Errors. The entry points catch nothing: a failure leaves them as a C++
 * exception derived from std::exception, so the host must be C++ and call
 * them inside try/catch. A database failure is a norva::db::DbError whose
 * what() reads "ORA-nnnnn: message" (a refused login is ORA-01017); other
 * failures are std::runtime_error or std::invalid_argument with a message for
 * the user. No message carries a password. Errors raised while a report window
 * is open are shown in that window and do not reach the host.
 *
 * A module that cannot prepare its report when it is loaded (its form cannot
 * be built, a statement or its design is missing, or the design names data the
 * form does not have) writes why to the standard error; every call but LibExit
 * then raises std::runtime_error with that text, and the host goes on.
 *
 * Calls out of order: SetEmpresa or Ex_F_RMapaRegistroPHV6 before DBSyncXE raise
 * std::runtime_error saying the module is not connected yet; any call after
 * LibExit raises std::runtime_error ("module released"); LibExit twice is a
 * no-op.
 */
#ifndef NORVA_R10PH_H
#define NORVA_R10PH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the module's database session. reserved1 and reserved2 are ignored.
 * connectionText: NUL-terminated, in the locale's character set, lines
 * NAME=VALUE ended by CR, LF or CR LF; keys "SERVER NAME", "USER NAME",
 * "PASSWORD", "DEFAULT COMPANY" (case-insensitive). Only the values of these
 * keys are converted from the locale's character set: invalid bytes elsewhere
 * are ignored, in one of these values they raise an error naming the key.
 * NULL raises std::invalid_argument. */
void DBSyncXE(int32_t reserved1, int32_t reserved2, const char* connectionText);

/* Makes companyCode the current company of the open session. */
void SetEmpresa(double companyCode);

/* Opens the report form. reserved is ignored; modal != 0 shows it modally and
 * returns when it closes (or shows a warning instead when the server's clock
 * is more than three hours away from this machine's); modal == 0 shows it and
 * returns at once. A non-modal window the user closes is destroyed with what
 * it holds; one still open lives until the module unloads or the host's
 * application quits or is destroyed, whichever comes first. After LibExit an
 * open window offers only Sair. */
void Ex_F_RMapaRegistroPHV6(int32_t reserved, uint8_t modal);

/* Releases the search dialogs and the data module (closing the session). A
 * host may end in any order: LibExit and dlclose, either of them left out, or
 * its application destroyed first; the module's windows end with the
 * application in every case. */
void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
