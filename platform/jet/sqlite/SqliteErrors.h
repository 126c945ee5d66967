#pragma once
// Raising a SQLite failure as the vb::VbError with Jet's number for it, for the SQLite
// side's files other than the connection's own.
#include <sqlite3.h>

namespace jet {

// code is the call's result; db (may be null) gives the extended code and the message.
[[noreturn]] void RaiseSqliteError(sqlite3* db, int code);

}  // namespace jet
