// The SQLite side of the engine seam: connection set-up (functions, collation, time-outs,
// journal and locking modes) and the translation of SQLite's result codes into Jet's numbers.
#include <sqlite3.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <unordered_map>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/JetSql.h"
#include "platform/jet/Values.h"
#include "platform/jet/sqlite/SqliteErrors.h"
#include "platform/jet/sqlite/UndoJournal.h"
#include "platform/vb/VbError.h"
#include "platform/vb/OleDate.h"

namespace jet {
namespace {

// statfs magic numbers of the network file systems whose byte-range locks SQLite
// cannot trust.
constexpr long kNfsMagic = 0x6969;
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Jet's number for a SQLite failure. The extended code settles constraints; for plain
// SQLITE_ERROR the message tells a missing table from a syntax error.
int JetNumberFor(int code, std::string_view message) {
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return err::kDuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return err::kFieldCannotBeNull;
    case SQLITE_CONSTRAINT_CHECK:
        return err::kZeroLengthNotAllowed;  // the only CHECK the catalogue writes
    default:
        break;
    }
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return err::kLockedByOtherUser;
    case SQLITE_READONLY:
        return err::kCannotUpdateReadOnly;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return err::kDatabaseCorrupt;
    case SQLITE_CANTOPEN:
        return err::kFileNotFound;
    case SQLITE_FULL:
        return err::kDiskFull;
    case SQLITE_IOERR:
        return err::kDiskOrNetworkError;
    case SQLITE_NOMEM:
        return err::kSystemResourceExceeded;
    case SQLITE_RANGE:
        return err::kTooFewParameters;
    case SQLITE_CONSTRAINT:
        return err::kDuplicateKey;
    default:
        break;
    }
    if (StartsWith(message, "no such table") || StartsWith(message, "no such view")) return err::kNoSuchTableOrQuery;
    if (StartsWith(message, "no such column")) return err::kTooFewParameters;  // Jet takes an unknown name for a parameter
    if (message.find("already exists") != std::string_view::npos) {
        return StartsWith(message, "index") ? err::kIndexExists : err::kTableExists;
    }
    if (StartsWith(message, "duplicate column name")) return err::kFieldExists;
    if (StartsWith(message, "no such index")) return err::kItemNotFound;
    return err::kSyntaxErrorInExpression;
}

[[noreturn]] void RaiseFrom(sqlite3* db, int code) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    Raise(JetNumberFor(extended, msg ? msg : ""), msg ? msg : "");
}

// Non-constant column defaults are filled by triggers that call these, so that an INSERT
// written by hand gets them as well as a recordset's AddNew. They follow vb::Now, which
// tests may freeze.
void DefaultNow(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, vb::Now().Serial()); }
void DefaultDate(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, vb::Date().Serial()); }
void DefaultTime(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, vb::Time().Serial()); }
void DefaultGuid(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::string guid = NewGuidText();
    sqlite3_result_text(ctx, guid.c_str(), static_cast<int>(guid.size()), SQLITE_TRANSIENT);
}

class SqliteStatement;

// What the cache holds for one statement text: the compiled copies nobody uses now.
struct CacheEntry {
    std::vector<SqliteStatement*> idle;
    int in_use = 0;
    std::uint64_t last_used = 0;
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return HashText(text); }
};

// The connection's sqlite3 handle and its statement cache. A statement text the layer
// runs again is compiled once per connection: the statement object, compiled statement
// and result description included, goes back to the cache when its user is done with it
// and comes out again for the same text. A statement in use belongs to its user alone;
// two users of one text at the same time get two compiled copies.
//
// SQLite recompiles a statement by itself when it finds the schema changed, but only
// when the statement next runs; until then its columns describe the old schema, and a
// statement over a dropped table is handed out without complaint. So the handle counts
// the changes of schema made on this connection (DDL, ATTACH, and rollbacks, which may
// undo DDL), seen by an authorizer as statements are compiled, and compiles afresh a
// cached statement older than the last one. Changes by other connections are found by
// SQLite when the statement runs (see SqliteStatement::Columns).
//
// Closing finalizes every statement, those still held included (their holders then get
// 3420), so the file is really closed when the connection is. Idle statements hold the
// handle too; Close (made by the connection as it goes) lets them go.
class SqliteHandle {
public:
    // Idle statements kept at most; the least recently used texts go first.
    static constexpr std::size_t kMaxIdle = 64;

    sqlite3* db = nullptr;

    ~SqliteHandle() { Close(); }

    void Open(sqlite3* handle) {
        db = handle;
        sqlite3_set_authorizer(db, Authorize, this);
    }

    // A statement for sql, held by its caller until deleted. self is this handle's owner.
    // Raises what preparing raises.
    SqliteStatement* Take(const std::shared_ptr<SqliteHandle>& self, std::string_view sql);

    // Called as a statement is deleted: true when it went back to the cache, false when
    // it is to be destroyed (the connection closed, or it changes the schema: run again,
    // it would change it without the count above knowing).
    bool Keep(SqliteStatement* st);

    // Changes of schema counted so far (see Authorize).
    std::uint64_t SchemaChanges() const { return m_schema; }
    // Statements compiled so far that change a schema (rollbacks not counted).
    std::uint64_t DdlStatements() const { return m_ddl; }

    void Close();

private:
    using Map = std::unordered_map<std::string, CacheEntry, TextHash, std::equal_to<>>;

    static int Authorize(void* self, int action, const char* a, const char*, const char*, const char*) {
        auto* handle = static_cast<SqliteHandle*>(self);
        switch (action) {
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_ALTER_TABLE:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE:
            handle->m_compiling_ddl = true;
            ++handle->m_schema;
            ++handle->m_ddl;
            break;
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            // a is "ROLLBACK" for ROLLBACK and ROLLBACK TO. A rollback kept in the cache
            // is compiled again (and counted again) after any change of schema, so one
            // that finds a change to undo is always counted.
            if (a && std::string_view(a) == "ROLLBACK") ++handle->m_schema;
            break;
        default:
            break;
        }
        return SQLITE_OK;
    }

    void DropIfUnused(Map::iterator it) {
        if (it->second.in_use == 0 && it->second.idle.empty()) {
            if (m_last == &*it) m_last = nullptr;
            m_entries.erase(it);
        }
    }

    void Evict();
    void Release(SqliteStatement* st) {
        auto it = std::find(m_held.rbegin(), m_held.rend(), st);
        if (it != m_held.rend()) m_held.erase(std::next(it).base());
    }

    Map m_entries;  // nodes stay put as the map grows: statements keep pointers to them
    Map::value_type* m_last = nullptr;  // the entry taken last: a text run again skips the hashing
    std::vector<SqliteStatement*> m_held;  // statements in use, finalized by Close
    std::size_t m_idle = 0;
    std::uint64_t m_clock = 0;
    std::uint64_t m_schema = 0;
    std::uint64_t m_ddl = 0;
    bool m_compiling_ddl = false;
};

class SqliteStatement final : public Statement {
public:
    SqliteStatement(std::shared_ptr<SqliteHandle> handle, CacheEntry* entry, sqlite3_stmt* stmt, std::uint64_t schema,
                    bool changes_schema)
        : m_handle(std::move(handle)), m_entry(entry), m_stmt(stmt), m_schema(schema), m_changes_schema(changes_schema) {}
    ~SqliteStatement() override = default;

    // Deleting a statement gives it back to its connection's cache; only what the
    // cache refuses is destroyed (after the handle is done with it, as destroying the
    // last statement of a closed connection destroys the handle).
    static void operator delete(SqliteStatement* st, std::destroying_delete_t) {
        if (st->m_handle->Keep(st)) return;
        Destroy(st);
    }
    static void Destroy(SqliteStatement* st) {
        st->~SqliteStatement();
        ::operator delete(st);
    }

    // The connection closes: the statement goes with it.
    void Finalize() {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

    void Bind(int index, const vb::Variant& value) override {
        CheckOpen();
        m_dirty = true;
        int rc = SQLITE_OK;
        switch (value.Type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        case vb::VarType::String: {
            const std::string& s = value.AsString();
            rc = sqlite3_bind_text(m_stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const StoredNumber n = StoredNumberOf(value);
            rc = n.is_integer ? sqlite3_bind_int64(m_stmt, index, n.integer)
                              : sqlite3_bind_double(m_stmt, index, n.real);
            break;
        }
        }
        if (rc != SQLITE_OK) RaiseFrom(m_handle->db, rc);
    }

    int ParameterCount() const override {
        CheckOpen();
        return sqlite3_bind_parameter_count(m_stmt);
    }

    bool Step() override {
        CheckOpen();
        m_dirty = true;
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Keep the message before reset clears it.
        const int extended = sqlite3_extended_errcode(m_handle->db);
        const std::string msg = sqlite3_errmsg(m_handle->db);
        sqlite3_reset(m_stmt);
        Raise(JetNumberFor(extended, msg), msg);
    }

    void Reset() override {
        if (!m_stmt || !m_dirty) return;  // closed, or nothing to undo
        sqlite3_reset(m_stmt);
        if (sqlite3_bind_parameter_count(m_stmt) > 0) sqlite3_clear_bindings(m_stmt);
        m_dirty = false;
    }

    int ColumnCount() const override { return static_cast<int>(Columns().size()); }
    const ResultColumn& Column(int index) const override { return Columns().at(static_cast<std::size_t>(index)); }

    vb::Variant Value(int index) const override {
        CheckOpen();
        return ReadColumn(index, [](auto v) { return vb::Variant(v); });
    }

    // A snapshot's rows are read this way: each value is made in its place in the row.
    void AppendRow(int first, std::pmr::vector<vb::Variant>& row) const override {
        CheckOpen();
        const int n = sqlite3_column_count(m_stmt);
        for (int i = first; i < n; ++i) ReadColumn(i, [&row](auto v) -> void { row.emplace_back(v); });
    }

    std::int64_t Int64(int index) const override {
        CheckOpen();
        return sqlite3_column_int64(m_stmt, index);
    }
    bool IsNull(int index) const override {
        CheckOpen();
        return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
    }

    const std::shared_ptr<const StatementNote>& Note() const override {
        static const std::shared_ptr<const StatementNote> none;
        return m_stmt && m_noted_at == Compiled() ? m_note : none;
    }
    void Note(std::shared_ptr<const StatementNote> note) override {
        CheckOpen();
        m_note = std::move(note);
        m_noted_at = Compiled();
    }

private:
    friend class SqliteHandle;

    void CheckOpen() const {
        if (!m_stmt) Raise(err::kObjectInvalidOrNotSet, "la conexión de la sentencia está cerrada");
    }

    // Hands column index of the current row to make, in stored form (see Connection.h),
    // and gives back what make gives.
    // The column is read through its sqlite3_value: the column_* calls check the
    // statement and the connection's mutex on every call, which a connection used by one
    // thread (see Connection.h) does not need.
    template <class Make>
    auto ReadColumn(int index, Make&& make) const -> std::invoke_result_t<Make&, double> {
        sqlite3_value* value = sqlite3_column_value(m_stmt, index);
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return make(vb::Null);
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_value_int64(value);
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                return make(static_cast<int>(v));
            }
            return make(static_cast<double>(v));
        }
        case SQLITE_FLOAT:
            return make(sqlite3_value_double(value));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
            return make(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(value))));
        }
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return make(std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(value))));
        }
        }
    }

    // How many times SQLite has compiled the statement again since it was made.
    int Compiled() const { return sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0); }

    // The result columns as the statement is compiled now: SQLite recompiles a statement
    // by itself when the schema changed (another terminal added a column to a table of a
    // SELECT *), and its columns are read again then.
    const std::vector<ResultColumn>& Columns() const {
        CheckOpen();
        const int compiled = Compiled();
        if (compiled == m_described_at) return m_columns;
        const int n = sqlite3_column_count(m_stmt);
        m_columns.clear();
        m_columns.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            ResultColumn c;
            if (const char* name = sqlite3_column_name(m_stmt, i)) c.name = name;
            if (const char* t = sqlite3_column_table_name(m_stmt, i)) c.origin_table = t;
            if (const char* o = sqlite3_column_origin_name(m_stmt, i)) c.origin_column = o;
            if (const char* d = sqlite3_column_database_name(m_stmt, i)) c.origin_schema = d;
            m_columns.push_back(std::move(c));
        }
        m_described_at = compiled;
        return m_columns;
    }

    std::shared_ptr<SqliteHandle> m_handle;
    CacheEntry* m_entry = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    std::uint64_t m_schema = 0;  // SqliteHandle::m_schema when compiled
    bool m_changes_schema = false;
    bool m_dirty = false;        // stepped or bound since it was last reset
    mutable std::vector<ResultColumn> m_columns;
    mutable int m_described_at = -1;  // SQLITE_STMTSTATUS_REPREPARE when the columns were read
    std::shared_ptr<const StatementNote> m_note;
    int m_noted_at = -1;              // the same, when the note was kept
};

SqliteStatement* SqliteHandle::Take(const std::shared_ptr<SqliteHandle>& self, std::string_view sql) {
    CacheEntry* entry = nullptr;
    if (m_last && m_last->first == sql) {
        entry = &m_last->second;
    } else {
        auto it = m_entries.find(sql);
        if (it == m_entries.end()) it = m_entries.emplace(std::string(sql), CacheEntry{}).first;
        m_last = &*it;
        entry = &it->second;
    }
    entry->last_used = ++m_clock;
    while (!entry->idle.empty()) {
        SqliteStatement* st = entry->idle.back();
        entry->idle.pop_back();
        --m_idle;
        if (st->m_schema == m_schema) {
            ++entry->in_use;
            m_held.push_back(st);
            return st;
        }
        st->Finalize();
        SqliteStatement::Destroy(st);
    }
    m_compiling_ddl = false;
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    const bool changes_schema = m_compiling_ddl;
    if (rc != SQLITE_OK || !stmt) {
        if (entry->in_use == 0 && entry->idle.empty()) {
            m_last = nullptr;
            m_entries.erase(m_entries.find(sql));
        }
        if (rc != SQLITE_OK) RaiseFrom(db, rc);
        Raise(err::kInvalidSqlStatement, std::string(sql));
    }
    auto* st = new SqliteStatement(self, entry, stmt, m_schema, changes_schema);
    ++entry->in_use;
    m_held.push_back(st);
    return st;
}

bool SqliteHandle::Keep(SqliteStatement* st) {
    Release(st);
    if (!db || !st->m_stmt) return false;  // closed: already finalized
    CacheEntry* entry = st->m_entry;
    --entry->in_use;
    if (st->m_changes_schema) {
        st->Finalize();
        ++m_schema;
        return false;
    }
    // Reset here unless its user did: a statement given back in the middle of its rows
    // must not hold a read transaction, and one that ran to its end takes no bindings
    // until it is reset.
    st->Reset();
    entry->idle.push_back(st);
    if (++m_idle > kMaxIdle) Evict();
    return true;
}

void SqliteHandle::Evict() {
    auto oldest = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!it->second.idle.empty() && (oldest == m_entries.end() || it->second.last_used < oldest->second.last_used)) {
            oldest = it;
        }
    }
    if (oldest == m_entries.end()) return;
    for (SqliteStatement* st : oldest->second.idle) {
        st->Finalize();
        SqliteStatement::Destroy(st);
    }
    m_idle -= oldest->second.idle.size();
    oldest->second.idle.clear();
    DropIfUnused(oldest);
}

void SqliteHandle::Close() {
    if (!db) return;
    for (SqliteStatement* st : m_held) st->Finalize();
    m_held.clear();
    // The idle statements hold this handle: destroying them must not destroy it while
    // this runs.
    std::vector<SqliteStatement*> idle;
    for (auto& [text, entry] : m_entries) idle.insert(idle.end(), entry.idle.begin(), entry.idle.end());
    m_entries.clear();
    m_last = nullptr;
    m_idle = 0;
    for (SqliteStatement* st : idle) st->Finalize();
    sqlite3_close_v2(db);
    db = nullptr;
    std::shared_ptr<SqliteHandle> keep = idle.empty() ? nullptr : idle.front()->m_handle;
    for (SqliteStatement* st : idle) SqliteStatement::Destroy(st);
}

class SqliteConnection final : public Connection {
public:
    SqliteConnection(const std::filesystem::path& file, const ConnectionOptions& options)
        : m_file(file), m_read_only(options.read_only) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(file, ec);
        if (!exists && (!options.create || options.read_only)) Raise(err::kFileNotFound, file.string());
        if (exists && options.create) Raise(err::kDatabaseExists, file.string());
        if (!exists && !std::filesystem::exists(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
            Raise(err::kNotValidFileName, file.string());
        }
        m_network = IsOnNetworkFileSystem(exists ? file : file.parent_path());
        const int flags = (options.read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                          (options.create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const int number = JetNumberFor(sqlite3_extended_errcode(m_db), sqlite3_errmsg(m_db));
            sqlite3_close(m_db);
            m_db = nullptr;
            Raise(number == err::kFileNotFound ? err::kCouldNotOpenFile : number, file.string());
        }
        sqlite3_extended_result_codes(m_db, 1);
        m_handle->Open(m_db);
        SetBusyTimeout(options.busy_timeout_ms);
        try {
            Configure(options);
        } catch (...) {
            m_handle->Close();
            m_db = nullptr;
            throw;
        }
    }

    ~SqliteConnection() override {
        m_undo.Note(nullptr);
        m_handle->Close();
    }

    std::unique_ptr<Statement> Prepare(std::string_view sql) override {
        return std::unique_ptr<Statement>(m_handle->Take(m_handle, sql));
    }

    void Exec(std::string_view sql) override {
        const std::string text(sql);
        const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) RaiseFrom(m_db, rc);
    }

    std::int64_t Changes() const override { return sqlite3_changes64(m_db); }
    std::int64_t LastInsertId() const override { return sqlite3_last_insert_rowid(m_db); }
    bool InTransaction() const override { return sqlite3_get_autocommit(m_db) == 0; }
    std::uint64_t WriteCount() const override {
        return static_cast<std::uint64_t>(sqlite3_total_changes64(m_db)) + m_handle->SchemaChanges();
    }
    void FlushWrites() override {
        // The connection's error code is not set by this call: the result is all there is.
        const int rc = sqlite3_db_cacheflush(m_db);
        if (rc != SQLITE_OK) Raise(JetNumberFor(rc, ""), sqlite3_errstr(rc));
    }

    std::string Attach(const std::filesystem::path& file) override {
        std::error_code ec;
        auto canonical = std::filesystem::weakly_canonical(file, ec).string();
        if (ec) canonical = file.string();
        if (auto it = m_attached.find(canonical); it != m_attached.end()) return it->second;
        if (!std::filesystem::exists(canonical, ec)) Raise(err::kFileNotFound, file.string());
        std::string alias = "tlr_db" + std::to_string(m_attached.size() + 1);
        Exec("ATTACH DATABASE " + QuoteLiteral(canonical) + " AS " + alias);
        m_attached.emplace(canonical, alias);
        return alias;
    }

    void CompactInto(const std::filesystem::path& target) override {
        Exec("VACUUM INTO " + QuoteLiteral(target.string()));
    }

    const std::filesystem::path& File() const override { return m_file; }
    bool ReadOnly() const override { return m_read_only; }
    bool OnNetworkFileSystem() const override { return m_network; }
    void SetBusyTimeout(int milliseconds) override {
        m_busy_timeout_ms = milliseconds < 0 ? 0 : milliseconds;
        sqlite3_busy_timeout(m_db, m_busy_timeout_ms);
    }

    void NoteChanges(bool on) override {
        m_undo.Note(on ? m_db : nullptr);
        m_ddl_at_note = m_handle->DdlStatements();
    }
    // A transaction that changed a schema is not undone at all: putting back its rows
    // (the catalogue's among them) without its tables would leave the two at odds.
    int NotedFiles() const override {
        return m_handle->DdlStatements() == m_ddl_at_note ? m_undo.Files() : 0;
    }
    void WriteUndo(std::string_view txid, const std::filesystem::path& record) override {
        m_undo.Write(m_db, txid, record);
    }
    void Undo(std::string_view txid) override { UndoTransaction(m_db, txid); }
    void ForgetUndo(std::string_view txid) override { ForgetTransaction(m_db, txid); }

private:
    void Configure(const ConnectionOptions& options) {
        RegisterJetFunctions(m_db);
        const int utf8 = SQLITE_UTF8;
        sqlite3_create_function_v2(m_db, "tlr_default_now", 0, utf8, nullptr, DefaultNow, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(m_db, "tlr_default_date", 0, utf8, nullptr, DefaultDate, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(m_db, "tlr_default_time", 0, utf8, nullptr, DefaultTime, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(m_db, "tlr_default_guid", 0, utf8, nullptr, DefaultGuid, nullptr, nullptr, nullptr);
        // Network file systems: SQLite's locks are not reliable there, so one process
        // at a time holds the file and the others are told so (3050) instead of
        // corrupting it.
        if (options.exclusive || m_network) Exec("PRAGMA locking_mode=EXCLUSIVE");
        // The first read takes the locks and proves the file is a database.
        try {
            Exec("SELECT count(*) FROM sqlite_master");
        } catch (const vb::VbError& e) {
            if (e.Number() == err::kLockedByOtherUser) {
                Raise(err::kCouldNotLock, "la base de datos " + m_file.string() +
                                             " está abierta en exclusiva por otro puesto; inténtelo más tarde");
            }
            throw;
        }
        if (!options.read_only) {
            if (m_network) {
                Exec("PRAGMA journal_mode=DELETE");
            } else {
                // WAL lets readers go on while another terminal writes.
                try {
                    Exec("PRAGMA journal_mode=WAL");
                } catch (const vb::VbError&) {
                    // another connection holds the file in a mode that forbids the switch;
                    // the file keeps its journal mode, which is still safe.
                }
            }
            if (options.exclusive || m_network) {
                // Take the exclusive lock now, so the refusal happens at open time.
                try {
                    Exec("BEGIN EXCLUSIVE; COMMIT");
                } catch (const vb::VbError& e) {
                    if (e.Number() == err::kLockedByOtherUser) {
                        Raise(err::kCouldNotLock, "la base de datos " + m_file.string() +
                                                     " está en uso por otro puesto y no se puede abrir en exclusiva");
                    }
                    throw;
                }
            }
        }
        Exec("PRAGMA foreign_keys=OFF; PRAGMA recursive_triggers=OFF");
        // A transaction over several files that died half committed is put right before
        // anyone reads this file's rows.
        if (!options.read_only) SettleInterruptedTransactions(m_db, m_busy_timeout_ms);
    }

    std::shared_ptr<SqliteHandle> m_handle = std::make_shared<SqliteHandle>();
    sqlite3* m_db = nullptr;  // m_handle's, while open
    std::filesystem::path m_file;
    bool m_read_only = false;
    bool m_network = false;
    std::map<std::string, std::string> m_attached;
    int m_busy_timeout_ms = 0;
    UndoJournal m_undo;
    std::uint64_t m_ddl_at_note = 0;
};

}  // namespace

void RaiseSqliteError(sqlite3* db, int code) { RaiseFrom(db, code); }

std::shared_ptr<Connection> OpenSqliteConnection(const std::filesystem::path& file, const ConnectionOptions& options) {
    return std::make_shared<SqliteConnection>(file, options);
}

bool IsOnNetworkFileSystem(const std::filesystem::path& path) {
    struct statfs info {};
    const std::string p = path.empty() ? std::string(".") : path.string();
    if (statfs(p.c_str(), &info) != 0) return false;
    const long magic = static_cast<long>(info.f_type) & 0xFFFFFFFFL;
    return magic == kNfsMagic || magic == kSmbMagic || magic == kCifsMagic || magic == kSmb2Magic;
}

std::string QuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string QuoteLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

}  // namespace jet
