#pragma once
// What undoes a transaction over several files in each file it wrote.
//
// SQLite commits each file on its own, so a process that dies between two files' commits
// leaves one file with its part of the transaction and the others without. To make such a
// transaction all or nothing, the workspace has every written file keep, inside the
// transaction itself, the rows that put it back as it was ("MSysTlrUndo": per changed row,
// what it held before and a hash of what the transaction left in it), and it records the
// transaction in a commit record (a small file of its own, see CommitRecord) only after
// every file committed. A file found later with undo rows of a transaction the record does
// not hold is put back; undo rows of a recorded transaction are simply dropped.
//
// Undoing restores a row only when it still holds what the transaction left in it: a later
// change by another terminal is never overwritten.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

class UndoJournal {
public:
    // Notes kept per connection at most; past this the transaction is too large to undo
    // and commits as before, file after file.
    static constexpr std::size_t kMaxNotedBytes = 64u << 20;

    // Starts (db) or stops (nullptr) noting every row changed through db: its file (main
    // or attached), table and row id, and what it held before. Stopping forgets.
    void Note(sqlite3* db);
    // How many files the noted changes touch; -1 when they outgrew kMaxNotedBytes.
    int Files() const;
    // Writes into each touched file, inside db's open transaction, the rows that undo the
    // noted changes, under txid and the commit record that will hold txid.
    void Write(sqlite3* db, std::string_view txid, const std::filesystem::path& record);

private:
    struct Noted {
        std::uint32_t table;   // index in m_tables
        std::int64_t rowid;
        std::uint32_t image;   // offset of its former row in m_images; kAbsent when it did not exist
        std::uint32_t image_size;
        std::uint32_t order;   // the change's place in the transaction
    };
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

    static void Hook(void* self, sqlite3* db, int op, const char* schema, const char* table, sqlite3_int64 key1,
                     sqlite3_int64 key2);
    std::uint32_t TableIndex(const char* schema, const char* table);
    void Add(sqlite3* db, std::uint32_t table, std::int64_t rowid, bool existed);

    sqlite3* m_db = nullptr;
    bool m_paused = false;
    bool m_overflow = false;
    std::vector<std::pair<std::string, std::string>> m_tables;  // schema, table
    std::uint32_t m_last_table = kAbsent;
    int m_files = 0;  // distinct schemas in m_tables
    std::vector<Noted> m_notes;
    std::string m_images;
};

// Puts back, in every file attached to db (its own included), the rows txid changed, and
// drops txid's undo rows. Runs in db's open transaction, or in one of its own.
void UndoTransaction(sqlite3* db, std::string_view txid);
// Drops txid's undo rows in every file attached to db: it committed everywhere.
void ForgetTransaction(sqlite3* db, std::string_view txid);
// At open: settles the undo rows left in db's own file by transactions that did not end,
// undoing those their commit record does not hold. Leaves for a later open what cannot be
// settled now (the file or the record busy, the record gone).
void SettleInterruptedTransactions(sqlite3* db, int busy_timeout_ms);

// What a commit record says of a transaction. Unknown when it cannot be told now: the
// record is missing, or still locked past the time-out by the transaction's own process.
enum class RecordState { Committed, NotCommitted, Unknown };
RecordState CommitRecordState(const std::filesystem::path& record, std::string_view txid, int busy_timeout_ms);

}  // namespace jet
