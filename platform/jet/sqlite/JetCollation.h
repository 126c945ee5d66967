#pragma once
// JETES: the order and equality of Jet's Spanish sort, for SQLite. Case and accents
// do not count for equality ("JOSE" = "José"); "ch" and "ll" sort as letters of their
// own (after "c" and "l"), "ñ" after "n".
#include <string_view>

struct sqlite3;

namespace jet {

// Registers the JETES collation on a connection (one collator per connection).
void RegisterJetCollation(sqlite3* db);

// The same comparison outside SQLite: <0, 0, >0. Thread-safe.
int CompareJetText(std::string_view a, std::string_view b);

}  // namespace jet
