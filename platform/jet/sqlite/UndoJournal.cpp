// The undo rows of transactions over several files: noting changed rows through SQLite's
// pre-update hook, writing what undoes them into each file, and putting files back.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "platform/jet/sqlite/UndoJournal.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/sqlite/RawStatement.h"
#include "platform/vb/VbError.h"

namespace jet {
namespace {

// Name of the table in which each file keeps its undo rows. Write creates it in a file on first
// use, and rows of different transactions share it, told apart by TxId.
constexpr const char* kUndoTable = "MSysTlrUndo";

// Builds the quoted "schema"."table" form, so a statement touches that file, main or an attached
// one, and not whichever file first holds the name.
std::string Qualified(std::string_view schema, std::string_view table) {
    return QuoteIdentifier(schema) + "." + QuoteIdentifier(table);
}

// ---------------------------------------------------------------- row images
// A row as bytes: its column count, then per value a type byte and the value (8 bytes for
// numbers, a length and the bytes for text and binary data).

template <class T>
void Put(std::string& out, T v) {
    // Copies the value's bytes as they lie in memory, so Get can read an image back only with the
    // same byte order and type sizes.
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Appends one value as its SQLite type code in one byte, then the payload. A NULL is the type byte
// alone. Example: integer 5 takes 1 + 8 = 9 bytes, and text "ab" takes 1 + 4 + 2 = 7.
void AppendValue(std::string& out, sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    out += static_cast<char>(type);
    switch (type) {
    case SQLITE_INTEGER:
        Put<std::int64_t>(out, sqlite3_value_int64(v));
        break;
    case SQLITE_FLOAT:
        Put<double>(out, sqlite3_value_double(v));
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The text pointer is fetched before sqlite3_value_bytes, so the count is that of the
        // UTF-8 bytes just produced.
        const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
        const auto n = static_cast<std::uint32_t>(sqlite3_value_bytes(v));
        Put<std::uint32_t>(out, n);
        if (n) out.append(static_cast<const char*>(p), n);
        break;
    }
    default:
        break;
    }
}

// Builds the image of st's current row from its first columns columns. ApplyUndo and Write hash it
// to tell whether a row still holds what the transaction left in it.
std::string ImageOfRow(sqlite3_stmt* st, int columns) {
    std::string image;
    Put<std::uint32_t>(image, static_cast<std::uint32_t>(columns));
    for (int i = 0; i < columns; ++i) AppendValue(image, sqlite3_column_value(st, i));
    return image;
}

// Reads one T from the front of in and moves past it. A buffer too short for T raises database
// corrupt instead of reading past its end.
template <class T>
T Get(std::string_view& in) {
    T v{};
    if (in.size() < sizeof v) Raise(err::kDatabaseCorrupt, "fila de deshacer incompleta");
    std::memcpy(&v, in.data(), sizeof v);
    in.remove_prefix(sizeof v);
    return v;
}

// Binds an image's values to parameters first, first + 1...; gives their count.
int BindImage(sqlite3_stmt* st, int first, std::string_view image) {
    // The column count leads the image, and exactly that many values are bound, from parameter
    // first onward.
    const auto n = Get<std::uint32_t>(image);
    for (std::uint32_t i = 0; i < n; ++i) {
        const int at = first + static_cast<int>(i);
        // The byte goes through unsigned char so the type code reads back as the small positive
        // number it was written as.
        const int type = static_cast<unsigned char>(Get<char>(image));
        switch (type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(st, at, Get<std::int64_t>(image));
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(st, at, Get<double>(image));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto len = Get<std::uint32_t>(image);
            // A length longer than what is left raises corrupt, so no binding reaches past the
            // buffer.
            if (image.size() < len) Raise(err::kDatabaseCorrupt, "fila de deshacer incompleta");
            if (type == SQLITE_TEXT) {
                // With SQLITE_TRANSIENT SQLite copies the bytes, so the binding does not depend on
                // the image's buffer afterwards.
                sqlite3_bind_text(st, at, image.data(), static_cast<int>(len), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_blob(st, at, image.data(), static_cast<int>(len), SQLITE_TRANSIENT);
            }
            image.remove_prefix(len);
            break;
        }
        // Any other type byte, NULL's included, binds NULL.
        default:
            sqlite3_bind_null(st, at);
            break;
        }
    }
    return static_cast<int>(n);
}

// Rows are compared by this hash, not byte by byte. It is cast to a signed 64-bit value so it fits
// an INTEGER column.
std::int64_t HashOf(std::string_view image) { return static_cast<std::int64_t>(HashText(image)); }

// ---------------------------------------------------------------- tables

struct Shape {
    std::vector<std::string> columns;  // declared order
    bool rowid_alias = false;          // an INTEGER PRIMARY KEY column holds the row id
};

Shape ShapeOf(sqlite3* db, std::string_view schema, std::string_view table) {
    Shape shape;
    RawStatement info(db, "PRAGMA " + QuoteIdentifier(schema) + ".table_info(" + QuoteIdentifier(table) + ")");
    int keys = 0;
    bool integer_key = false;
    while (info.Step()) {
        shape.columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
        if (sqlite3_column_int(info.get(), 5) > 0) {
            ++keys;
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
            // integer_key holds the last key column's type only. It matters only when keys ends at
            // exactly one.
            integer_key = type && sqlite3_stricmp(type, "INTEGER") == 0;
        }
    }
    // Only a single key column declared INTEGER (case ignored) counts. For example, a two-column
    // key, or one declared INT, gives false.
    shape.rowid_alias = keys == 1 && integer_key;
    return shape;
}

// Quotes and comma-separates the first n column names. n must not exceed shape.columns.size().
std::string ColumnList(const Shape& shape, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? ", " : "") + QuoteIdentifier(shape.columns[i]);
    return out;
}

// True only if that file's sqlite_master has an entry named like the undo table.
bool HasUndoTable(sqlite3* db, std::string_view schema) {
    RawStatement probe(db, "SELECT count(*) FROM " + QuoteIdentifier(schema) + ".sqlite_master WHERE name='" +
                       std::string(kUndoTable) + "'");
    return probe.Step() && sqlite3_column_int(probe.get(), 0) > 0;
}

// The files reachable from db: its own and the attached ones.
std::vector<std::string> Schemas(sqlite3* db) {
    std::vector<std::string> out;
    RawStatement list(db, "PRAGMA database_list");
    while (list.Step()) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
        // temp is skipped. The hook ignores it too, so it never holds undo rows.
        if (name != "temp") out.push_back(name);
    }
    return out;
}

// Triggers fill defaults and stamp rows as they are written; putting a row back must
// write exactly what it held, so they are off while it is done.
class TriggersOff {
public:
    // First asks the current setting (-1 leaves it unchanged and writes it to m_was), then turns
    // triggers off. The destructor restores the saved setting, also when the undo throws.
    explicit TriggersOff(sqlite3* db) : m_db(db) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &m_was);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    }
    ~TriggersOff() { sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, m_was, nullptr); }
    TriggersOff(const TriggersOff&) = delete;
    TriggersOff& operator=(const TriggersOff&) = delete;

private:
    sqlite3* m_db;
    // Starts as on, for the case where the query writes nothing.
    int m_was = 1;
};

// Removes every undo row of txid in that file, whether or not its rows were put back.
void DropUndo(sqlite3* db, const std::string& schema, std::string_view txid) {
    RawStatement drop(db, "DELETE FROM " + Qualified(schema, kUndoTable) + " WHERE TxId=?1");
    drop.Text(1, txid);
    drop.Step();
}

// Puts back, in one file, each row txid changed that still holds what txid left in it,
// latest change first, and drops txid's undo rows there. A row another terminal changed
// since is left as it is; so is one that cannot go back (its key taken meanwhile).
void ApplyUndo(sqlite3* db, const std::string& schema, std::string_view txid) {
    TriggersOff off(db);
    RawStatement rows(db, "SELECT TableName, RowId, Before, AfterColumns, AfterHash FROM " +
                              Qualified(schema, kUndoTable) + " WHERE TxId=?1 ORDER BY Seq DESC");
    rows.Text(1, txid);
    // Caches shapes by table name, so table_info runs once per table and not once per row.
    std::unordered_map<std::string, Shape> shapes;
    while (rows.Step()) {
        sqlite3_stmt* r = rows.get();
        const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(r, 0));
        const std::int64_t rowid = sqlite3_column_int64(r, 1);
        // A NULL Before means the row did not exist before the transaction, so undoing it means
        // deleting it.
        const bool existed = sqlite3_column_type(r, 2) != SQLITE_NULL;
        const std::string_view before(static_cast<const char*>(sqlite3_column_blob(r, 2)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(r, 2)));
        const auto after_columns = static_cast<std::size_t>(sqlite3_column_int64(r, 3));
        // A NULL AfterHash means the transaction left no row at that rowid.
        const bool left_row = sqlite3_column_type(r, 4) != SQLITE_NULL;
        const std::int64_t after_hash = sqlite3_column_int64(r, 4);

        auto it = shapes.find(table);
        if (it == shapes.end()) it = shapes.emplace(table, ShapeOf(db, schema, table)).first;
        const Shape& shape = it->second;
        // The current row's first after_columns columns must exist for its hash to be compared
        // with the stored one.
        if (shape.columns.empty() || after_columns > shape.columns.size()) continue;  // table gone or narrowed
        const std::string target = Qualified(schema, table);

        // The max with 1 keeps the select list non-empty when AfterColumns is 0.
        RawStatement now(db, "SELECT " + ColumnList(shape, std::max<std::size_t>(after_columns, 1)) + " FROM " +
                                 target + " WHERE rowid=?1");
        now.Int(1, rowid);
        const bool present = now.Step();
        // A row the transaction left must still be there with the same hash of those columns. A
        // row it removed must still be absent. Example: the transaction deleted row 7 and nobody
        // has reused 7, so as_left is true and the row is reinserted.
        const bool as_left = left_row ? present && HashOf(ImageOfRow(now.get(), static_cast<int>(after_columns))) ==
                                                       after_hash
                                      : !present;
        if (!as_left) continue;
        try {
            // The transaction inserted this row. Deleting it undoes that; if it is already gone
            // there is nothing to do.
            if (!existed) {
                if (present) {
                    RawStatement del(db, "DELETE FROM " + target + " WHERE rowid=?1");
                    del.Int(1, rowid);
                    del.Step();
                }
                continue;
            }
            std::string_view image = before;
            // Caps at the table's present column count, so the SQL never names a column the table
            // lacks.
            const auto n = std::min<std::size_t>(Get<std::uint32_t>(image), shape.columns.size());
            std::string sql;
            if (present) {
                sql = "UPDATE " + target + " SET ";
                for (std::size_t i = 0; i < n; ++i) {
                    // Parameter 1 is the rowid, so column i binds to ?(i+2). Example: columns a,
                    // b, c give "a"=?2, "b"=?3, "c"=?4.
                    sql += (i ? ", " : "") + QuoteIdentifier(shape.columns[i]) + "=?" + std::to_string(i + 2);
                }
                sql += " WHERE rowid=?1";
            } else {
                std::string values;
                for (std::size_t i = 0; i < n; ++i) values += (i ? ", ?" : "?") + std::to_string(i + 2);
                // With a rowid alias the key column's own value restores the rowid. Otherwise
                // rowid is named with ?1, so the row comes back under its old id.
                sql = shape.rowid_alias
                          ? "INSERT INTO " + target + " (" + ColumnList(shape, n) + ") VALUES (" + values + ")"
                          : "INSERT INTO " + target + " (rowid, " + ColumnList(shape, n) + ") VALUES (?1, " + values +
                                ")";
            }
            RawStatement put(db, sql);
            put.Int(1, rowid);
            // Binding starts at parameter 2 to match the ?2 onward numbering built above.
            BindImage(put.get(), 2, before);
            put.Step();
        } catch (const vb::VbError& e) {
            // A key taken since, or a rule the old row no longer meets: that row stays as
            // it is now. Anything else (disk, locks) stops the undo.
            if (e.Number() != err::kDuplicateKey && e.Number() != err::kFieldCannotBeNull &&
                e.Number() != err::kZeroLengthNotAllowed) {
                throw;
            }
        }
    }
    // The undo rows are dropped after the loop, those of skipped rows included.
    DropUndo(db, schema, txid);
}

// Runs work in a transaction of its own, unless db already is in one.
template <class Work>
void InTransaction(sqlite3* db, Work&& work) {
    // Already inside a transaction, work joins it and the caller decides commit or rollback.
    if (!sqlite3_get_autocommit(db)) {
        work();
        return;
    }
    // IMMEDIATE takes the write lock at BEGIN, so a busy file fails here before any work is done.
    ExecRaw(db, "BEGIN IMMEDIATE");
    try {
        work();
        ExecRaw(db, "COMMIT");
    } catch (...) {
        // Rolls back only if the transaction is still open, then rethrows the original exception.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

// ---------------------------------------------------------------- UndoJournal

void UndoJournal::Note(sqlite3* db) {
    // Switching connections removes the hook from the old one so it no longer calls into this
    // journal. Note(nullptr) thus stops noting altogether.
    if (m_db && m_db != db) sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    m_notes.clear();
    // shrink_to_fit gives back memory a large earlier transaction took.
    m_notes.shrink_to_fit();
    m_images.clear();
    m_images.shrink_to_fit();
    m_tables.clear();
    m_files = 0;
    m_last_table = kAbsent;
    m_overflow = false;
    m_paused = false;
    m_db = db;
    // Only while a transaction runs: with the hook in place SQLite deletes a whole table
    // row by row, so that every row is seen.
    if (db) sqlite3_preupdate_hook(db, Hook, this);
}

// -1 reports overflow, when the count of files touched is no longer known.
int UndoJournal::Files() const { return m_overflow ? -1 : m_files; }

// Gives the index of (schema, table) in m_tables, adding it if new. m_last_table lets a run of
// changes to one table skip the scan.
std::uint32_t UndoJournal::TableIndex(const char* schema, const char* table) {
    if (m_last_table != kAbsent) {
        const auto& [s, t] = m_tables[m_last_table];
        if (t == table && s == schema) return m_last_table;
    }
    for (std::uint32_t i = 0; i < m_tables.size(); ++i) {
        if (m_tables[i].second == table && m_tables[i].first == schema) return m_last_table = i;
    }
    // m_files counts distinct schemas. It grows only when a new table's schema has not been seen
    // before.
    if (std::none_of(m_tables.begin(), m_tables.end(), [&](const auto& t) { return t.first == schema; })) ++m_files;
    m_tables.emplace_back(schema, table);
    return m_last_table = static_cast<std::uint32_t>(m_tables.size() - 1);
}

void UndoJournal::Add(sqlite3* db, std::uint32_t table, std::int64_t rowid, bool existed) {
    // order is the note's position in m_notes, which Write stores as Seq. The image offset stays
    // kAbsent for a row with no prior state.
    Noted n{table, rowid, kAbsent, 0, static_cast<std::uint32_t>(m_notes.size())};
    if (existed) {
        n.image = static_cast<std::uint32_t>(m_images.size());
        // The old values come from the pre-update hook, written in the same format as ImageOfRow.
        const int columns = sqlite3_preupdate_count(db);
        Put<std::uint32_t>(m_images, static_cast<std::uint32_t>(columns));
        for (int i = 0; i < columns; ++i) {
            sqlite3_value* v = nullptr;
            // A value that cannot be read is stored as NULL, so the image keeps one entry per
            // column.
            if (sqlite3_preupdate_old(db, i, &v) != SQLITE_OK || !v) {
                m_images += static_cast<char>(SQLITE_NULL);
            } else {
                AppendValue(m_images, v);
            }
        }
        n.image_size = static_cast<std::uint32_t>(m_images.size() - n.image);
    }
    m_notes.push_back(n);
    // Past kMaxNotedBytes the journal gives up. Overflow lasts until the next Note, Hook ignores
    // later changes, and Write raises.
    if (m_images.size() + m_notes.size() * sizeof(Noted) > kMaxNotedBytes) {
        m_overflow = true;
        m_notes.clear();
        m_notes.shrink_to_fit();
        m_images.clear();
        m_images.shrink_to_fit();
    }
}

void UndoJournal::Hook(void* self, sqlite3* db, int op, const char* schema, const char* table, sqlite3_int64 key1,
                       sqlite3_int64 key2) {
    auto* journal = static_cast<UndoJournal*>(self);
    // Pausing during Write keeps the journal's own inserts into the undo table from being noted.
    if (journal->m_paused || journal->m_overflow || std::strcmp(schema, "temp") == 0) return;
    const std::uint32_t t = journal->TableIndex(schema, table);
    switch (op) {
    case SQLITE_INSERT:
        // For an insert, key2 is the new rowid, and there was no prior row to image.
        journal->Add(db, t, key2, false);
        break;
    case SQLITE_DELETE:
        // For a delete, key1 is the removed rowid, and its old values are imaged.
        journal->Add(db, t, key1, true);
        break;
    case SQLITE_UPDATE:
        // For an update, the old row is noted under key1. If the rowid changed, key2 is also noted
        // as having had no row, so undo deletes it.
        journal->Add(db, t, key1, true);
        if (key2 != key1 && !journal->m_overflow) journal->Add(db, t, key2, false);
        break;
    default:
        break;
    }
}

void UndoJournal::Write(sqlite3* db, std::string_view txid, const std::filesystem::path& record) {
    // Raises before pausing, so nothing needs resetting on this path.
    if (m_overflow) Raise(err::kSystemResourceExceeded, "transacción demasiado grande para deshacerla");
    m_paused = true;
    // The destructor clears m_paused on every exit from Write, exceptions included.
    struct Resume {
        bool& paused;
        ~Resume() { paused = false; }
    } resume{m_paused};

    // Each row once, with what it held before the transaction first changed it.
    std::vector<Noted> rows = m_notes;
    // stable_sort keeps each row's notes in hook order, so unique keeps the first, which holds the
    // row as it was before its first change.
    std::stable_sort(rows.begin(), rows.end(), [](const Noted& a, const Noted& b) {
        return a.table != b.table ? a.table < b.table : a.rowid < b.rowid;
    });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const Noted& a, const Noted& b) { return a.table == b.table && a.rowid == b.rowid; }),
               rows.end());

    // Prepares one insert per file, reused across all tables in that file.
    std::unordered_map<std::string, std::unique_ptr<RawStatement>> inserts;  // per file
    const std::string record_text = record.string();
    std::size_t i = 0;
    while (i < rows.size()) {
        const auto& [schema, table] = m_tables[rows[i].table];
        auto ins = inserts.find(schema);
        if (ins == inserts.end()) {
            if (!HasUndoTable(db, schema)) {
                ExecRaw(db, "CREATE TABLE " + Qualified(schema, kUndoTable) +
                             " (TxId TEXT NOT NULL, Record TEXT NOT NULL, Seq INTEGER NOT NULL, TableName TEXT NOT "
                             "NULL, RowId INTEGER NOT NULL, Before BLOB, AfterColumns INTEGER NOT NULL, AfterHash "
                             "INTEGER)");
            }
            ins = inserts
                      .emplace(schema, std::make_unique<RawStatement>(
                                           db, "INSERT INTO " + Qualified(schema, kUndoTable) +
                                                   " (TxId, Record, Seq, TableName, RowId, Before, AfterColumns, "
                                                   "AfterHash) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"))
                      .first;
        }
        // AfterColumns records how many columns the stored hash covers, read at this moment.
        const Shape shape = ShapeOf(db, schema, table);
        const std::size_t columns = shape.columns.size();
        // "NULL" keeps the select list non-empty when no columns are known.
        RawStatement now(db, "SELECT " + (columns ? ColumnList(shape, columns) : std::string("NULL")) + " FROM " +
                         Qualified(schema, table) + " WHERE rowid=?1");
        const std::uint32_t this_table = rows[i].table;
        // Sorting grouped the rows by table, so each run shares one now statement.
        for (; i < rows.size() && rows[i].table == this_table; ++i) {
            const Noted& n = rows[i];
            now.Int(1, n.rowid);
            RawStatement& put = *ins->second;
            put.Text(1, txid);
            put.Text(2, record_text);
            put.Int(3, n.order);
            put.Text(4, table);
            put.Int(5, n.rowid);
            if (n.image != kAbsent) {
                // The blob is the slice of m_images this note owns.
                sqlite3_bind_blob(put.get(), 6, m_images.data() + n.image, static_cast<int>(n.image_size),
                                  SQLITE_TRANSIENT);
            }
            put.Int(7, static_cast<std::int64_t>(columns));
            if (now.Step()) put.Int(8, HashOf(ImageOfRow(now.get(), static_cast<int>(columns))));
            now.Reset();
            put.Step();
            put.Reset();
        }
    }
}

// ---------------------------------------------------------------- undoing and settling

void UndoTransaction(sqlite3* db, std::string_view txid) {
    // Lists the files before the transaction starts.
    const auto schemas = Schemas(db);
    InTransaction(db, [&] {
        for (const auto& schema : schemas) {
            // Every file with an undo table is undone inside one transaction, so a failure in any
            // file rolls back all of them.
            if (HasUndoTable(db, schema)) ApplyUndo(db, schema, txid);
        }
    });
}

// There is no shared transaction here, so each file's delete stands on its own.
void ForgetTransaction(sqlite3* db, std::string_view txid) {
    for (const auto& schema : Schemas(db)) {
        if (HasUndoTable(db, schema)) DropUndo(db, schema, txid);
    }
}

// Looks only in main. Each transaction with undo rows there is checked against its record:
// committed ones lose their rows, uncommitted ones are undone, and unknown ones are left for a
// later open.
void SettleInterruptedTransactions(sqlite3* db, int busy_timeout_ms) {
    try {
        if (!HasUndoTable(db, "main")) return;
        InTransaction(db, [&] {
            std::vector<std::pair<std::string, std::string>> pending;
            {
                RawStatement list(db, "SELECT DISTINCT TxId, Record FROM main." + std::string(kUndoTable));
                while (list.Step()) {
                    pending.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)),
                                         reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1)));
                }
            }
            for (const auto& [txid, record] : pending) {
                // busy_timeout_ms is passed on to CommitRecordState for reading the record.
                switch (CommitRecordState(record, txid, busy_timeout_ms)) {
                case RecordState::Committed:
                    DropUndo(db, "main", txid);
                    break;
                case RecordState::NotCommitted:
                    ApplyUndo(db, "main", txid);
                    break;
                case RecordState::Unknown:
                    break;
                }
            }
        });
    } catch (const vb::VbError&) {
        // Busy or failing now: the rows stay, and the next open settles them.
    }
}

}  // namespace jet
