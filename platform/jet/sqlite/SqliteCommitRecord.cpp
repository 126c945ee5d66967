// The commit record of transactions over several files, as a small SQLite file of its own
// in the folder of the files it speaks for.
#include <sqlite3.h>

#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/sqlite/RawStatement.h"
#include "platform/vb/VbError.h"
#include "platform/jet/sqlite/UndoJournal.h"

namespace jet {
namespace {

constexpr const char* kRecordFile = "tlr_transacciones.db";

class RecordFile {
public:
    // Opens the record at path, making it when create; without create a missing record
    // leaves Open() false.
    RecordFile(const std::filesystem::path& path, bool create, int busy_timeout_ms) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            if (create) Raise(err::kCouldNotOpenFile, path.string());
            return;
        }
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, busy_timeout_ms);
        if (create) {
            try {
                Exec("PRAGMA journal_mode=WAL");
                Exec("CREATE TABLE IF NOT EXISTS Committed (TxId TEXT PRIMARY KEY)");
            } catch (...) {
                sqlite3_close_v2(m_db);
                throw;
            }
        }
    }
    ~RecordFile() { sqlite3_close_v2(m_db); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool Open() const { return m_db != nullptr; }

    void Exec(const char* sql) { ExecRaw(m_db, sql); }

    // Runs sql with txid bound; true when it gave a row.
    bool Run(const char* sql, std::string_view txid) {
        RawStatement st(m_db, sql);
        st.Text(1, txid);
        return st.Step();
    }

    bool Holds(std::string_view txid) { return Run("SELECT 1 FROM Committed WHERE TxId=?1", txid); }

private:
    sqlite3* m_db = nullptr;
};

class SqliteCommitRecord final : public CommitRecord {
public:
    SqliteCommitRecord(const std::filesystem::path& folder, int busy_timeout_ms)
        : m_path(folder / kRecordFile), m_file(m_path, true, busy_timeout_ms) {}

    ~SqliteCommitRecord() override {
        if (m_open) Rollback();
    }

    const std::filesystem::path& File() const override { return m_path; }

    void Begin(std::string_view txid) override {
        m_file.Exec("BEGIN IMMEDIATE");
        m_open = true;
        m_file.Run("INSERT INTO Committed (TxId) VALUES (?1)", txid);
    }
    void Commit() override {
        m_file.Exec("COMMIT");
        m_open = false;
    }
    void Rollback() override {
        if (!m_open) return;
        m_open = false;
        try {
            m_file.Exec("ROLLBACK");
        } catch (const vb::VbError&) {
            // closing the file undoes it as well
        }
    }
    void Forget(std::string_view txid) override { m_file.Run("DELETE FROM Committed WHERE TxId=?1", txid); }

private:
    std::filesystem::path m_path;
    RecordFile m_file;
    bool m_open = false;
};

}  // namespace

std::unique_ptr<CommitRecord> OpenCommitRecord(const std::filesystem::path& folder, int busy_timeout_ms) {
    return std::make_unique<SqliteCommitRecord>(folder, busy_timeout_ms);
}

RecordState CommitRecordState(const std::filesystem::path& record, std::string_view txid, int busy_timeout_ms) {
    try {
        RecordFile file(record, false, busy_timeout_ms);
        if (!file.Open()) return RecordState::Unknown;
        if (file.Holds(txid)) return RecordState::Committed;
        // Not there yet may mean its process is committing now: it holds the record's
        // write lock until it is done, so once the lock is had the answer is final.
        file.Exec("BEGIN IMMEDIATE");
        const bool held = file.Holds(txid);
        file.Exec("ROLLBACK");
        return held ? RecordState::Committed : RecordState::NotCommitted;
    } catch (const vb::VbError&) {
        return RecordState::Unknown;
    }
}

}  // namespace jet
