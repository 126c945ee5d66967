#pragma once
// The engine seam of the Jet layer: one connection to one database file and its
// prepared statements. The object model above speaks only to these two interfaces,
// so a second engine (a database server shared by several machines) can be added
// beside the SQLite one without touching the callers.
//
// Values cross the seam in their stored form: Null, Long/Double for numbers (a
// 64-bit integer that does not fit a Long comes back as Double), String for text,
// and String holding the raw bytes for binary data. Turning stored values into what a
// field shows (Currency, OleDate, Boolean...) is the catalogue's work, not the engine's.
//
// Every failure is a vb::VbError carrying Jet's number (3022 duplicate key, 3260 locked,
// 3078 no such table, ...). Not thread-safe: one connection belongs to one thread.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

namespace jet {

struct ResultColumn {
    std::string name;           // as the statement names it
    std::string origin_table;   // the table a plain column comes from; empty for expressions
    std::string origin_column;  // its name in that table
    std::string origin_schema;  // "main" or the alias of an attached file
};

// What a layer above keeps with a compiled statement (see Statement::Note).
struct StatementNote {
    virtual ~StatementNote() = default;
};

class Statement {
public:
    virtual ~Statement() = default;
    // index is 1-based; value in stored form (see above).
    virtual void Bind(int index, const vb::Variant& value) = 0;
    virtual int ParameterCount() const = 0;
    // true while there is a row to read; false at the end. Raises on errors.
    virtual bool Step() = 0;
    virtual void Reset() = 0;
    virtual int ColumnCount() const = 0;
    virtual const ResultColumn& Column(int index) const = 0;   // 0-based
    virtual vb::Variant Value(int index) const = 0;             // 0-based, current row
    // The values of the current row from column first on, appended to row.
    virtual void AppendRow(int first, std::pmr::vector<vb::Variant>& row) const {
        for (int i = first; i < ColumnCount(); ++i) row.push_back(Value(i));
    }
    virtual std::int64_t Int64(int index) const = 0;
    virtual bool IsNull(int index) const = 0;

    // What the layer above worked out about this statement's result (its fields), kept
    // with the compiled statement while it waits in the connection's cache for the next
    // use of the same text. nullptr before anything was kept, and again once the engine
    // has compiled the statement afresh (the schema of a file it reads changed).
    virtual const std::shared_ptr<const StatementNote>& Note() const = 0;
    virtual void Note(std::shared_ptr<const StatementNote> note) = 0;
};

struct ConnectionOptions {
    bool create = false;           // make the file when it is missing
    bool read_only = false;
    bool exclusive = false;        // one process at a time (also forced on network file systems)
    int busy_timeout_ms = 10000;   // how long a writer waits out another before 3260/3050
};

class Connection {
public:
    virtual ~Connection() = default;

    // A compiled statement for sql (its first statement). Texts run again are compiled
    // once: a statement goes back to the connection's cache when it is destroyed, reset
    // and without bindings, and comes out again for the same text. A statement in use is
    // its holder's alone (two holders of one text hold two statements). Raises what
    // compiling raises (3078 unknown table, 3075 syntax...).
    virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
    // Runs one or more statements that return no rows.
    virtual void Exec(std::string_view sql) = 0;
    // Rows changed by the last INSERT/UPDATE/DELETE, and the last inserted row id.
    virtual std::int64_t Changes() const = 0;
    virtual std::int64_t LastInsertId() const = 0;
    virtual bool InTransaction() const = 0;
    // Grows with every row changed and every change of schema made through this
    // connection, attached files included: a transaction that leaves it as it found it
    // wrote nothing.
    virtual std::uint64_t WriteCount() const = 0;
    // Writes what the open transaction changed so far to disk (into the journal or
    // write-ahead log, uncommitted), so that a full or failing disk shows before any file
    // of a transaction over several files commits. Raises 3026 (disk full) or 3043.
    virtual void FlushWrites() = 0;
    // The schema alias under which another file is reachable from this connection;
    // attaching the same file twice gives the same alias.
    virtual std::string Attach(const std::filesystem::path& file) = 0;
    // Writes a compacted copy of the whole database to target (which must not exist).
    virtual void CompactInto(const std::filesystem::path& target) = 0;
    virtual const std::filesystem::path& File() const = 0;
    virtual bool ReadOnly() const = 0;
    // True when the file lives on a network file system and is therefore held exclusively.
    virtual bool OnNetworkFileSystem() const = 0;
    virtual void SetBusyTimeout(int milliseconds) = 0;

    // Transactions over several files. Each file commits on its own; so that a process
    // dying between two files' commits cannot leave one file with its part and another
    // without, each written file keeps, inside the transaction, what undoes it, and a
    // CommitRecord says whether the whole transaction committed. A file opened with undo
    // rows of a transaction its record does not hold is put back as it was.
    //
    // While on, every row the open transaction changes is noted (file, table, row, what it
    // held before). Turning it off forgets the notes.
    virtual void NoteChanges(bool on) = 0;
    // How many files (its own and attached ones) the noted changes touch; -1 when the
    // transaction grew too large to undo; 0 when it changed a schema, which is not undone.
    virtual int NotedFiles() const = 0;
    // Writes into each touched file, inside the open transaction, what undoes the noted
    // changes, under txid and the record that will hold it once every file committed.
    virtual void WriteUndo(std::string_view txid, const std::filesystem::path& record) = 0;
    // After this connection committed and another file of the transaction could not: puts
    // back every file this connection reaches as txid found it.
    virtual void Undo(std::string_view txid) = 0;
    // txid committed everywhere: its undo rows go.
    virtual void ForgetUndo(std::string_view txid) = 0;

    // Changes whenever the layer changes, or undoes, what it knows of the schema through
    // this connection (its catalogue of Jet types and rules); a Note records it, so
    // that a description made before such a change is not used after it.
    std::uint64_t SchemaEpoch() const { return m_schema_epoch; }
    void SchemaEpochChanged() { ++m_schema_epoch; }

private:
    std::uint64_t m_schema_epoch = 0;
};

// Opens (or with options.create makes) a SQLite database file, with the Jet functions,
// the Spanish collation and the busy time-out in place; WAL journal on local disks,
// exclusive locking on network file systems. Raises 3024 when the file is missing,
// 3343 when it is no database, 3050 when another process holds it exclusively.
std::shared_ptr<Connection> OpenSqliteConnection(const std::filesystem::path& file,
                                                 const ConnectionOptions& options);

// The file that says which transactions over several files committed: a transaction is
// written into it, under its write lock, before any of its files commits, and that write
// commits after all of them. Anyone finding a transaction's undo rows and not the
// transaction here, once the lock is free, knows it never committed everywhere.
class CommitRecord {
public:
    virtual ~CommitRecord() = default;
    virtual const std::filesystem::path& File() const = 0;
    // Takes the record's write lock (waiting out others) and writes txid, uncommitted.
    virtual void Begin(std::string_view txid) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Drops txid once no file keeps undo rows of it.
    virtual void Forget(std::string_view txid) = 0;
};

// The commit record of the files in folder, made there when missing.
std::unique_ptr<CommitRecord> OpenCommitRecord(const std::filesystem::path& folder, int busy_timeout_ms);

// Whether path (a file or a folder) lives on NFS, SMB or CIFS.
bool IsOnNetworkFileSystem(const std::filesystem::path& path);

// A hash of a statement text for the caches keyed by text: eight bytes at a time, so
// looking a text up costs a fraction of reading it byte by byte.
inline std::size_t HashText(std::string_view text) {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    if (i < text.size()) std::memcpy(&tail, text.data() + i, text.size() - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// "name" with embedded double quotes doubled, ready for SQL text.
std::string QuoteIdentifier(std::string_view name);
// 'text' with embedded single quotes doubled.
std::string QuoteLiteral(std::string_view text);

}  // namespace jet
