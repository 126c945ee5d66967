#pragma once
// Statements run straight on a sqlite3 handle, below the connection and its statement
// cache: the undo rows of a transaction over several files and the commit record are
// written this way. Failures raise as the connection's do (RaiseSqliteError).
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/jet/sqlite/SqliteErrors.h"

namespace jet {

class RawStatement {
public:
    RawStatement(sqlite3* db, const std::string& sql) : m_db(db) {
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_st, nullptr);
        if (rc != SQLITE_OK) RaiseSqliteError(db, rc);
    }
    ~RawStatement() { sqlite3_finalize(m_st); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    sqlite3_stmt* get() const { return m_st; }
    // true while there is a row; false at the end.
    bool Step() {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        const int code = sqlite3_extended_errcode(m_db);
        sqlite3_reset(m_st);
        RaiseSqliteError(m_db, code);
    }
    void Reset() {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }
    void Text(int i, std::string_view s) {
        sqlite3_bind_text(m_st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void Int(int i, std::int64_t v) { sqlite3_bind_int64(m_st, i, v); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

inline void ExecRaw(sqlite3* db, const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) RaiseSqliteError(db, rc);
}

}  // namespace jet
