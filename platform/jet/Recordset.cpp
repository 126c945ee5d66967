/*
 * Implements DAO-style recordsets over an SQL engine connection: opening from a source statement,
 * moving, bookmarks, finds, seeks on table-type recordsets, reading field values and editing rows.
 * Open makes the object from pooled memory, Load prepares the source text, and DescribeColumns
 * matches each result column to its catalogue column, keeping the answer on the statement.
 * Snapshots and sources without a row key have all their rows read at once; keyed dynasets keep
 * only row ids and read each row by its id when it becomes current. Table-type recordsets run a
 * one-row query in index order on every move. Edits collect values in m_buffer and write them with
 * INSERT, UPDATE or DELETE on the base table by rowid, and every statement is reset after use.
 */
#include "platform/jet/Recordset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <typeinfo>

#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Values.h"
#include "platform/vb/VbError.h"

namespace jet {
namespace {

// A till opens and closes a recordset for every look-up: the memory of the last few is
// kept, per thread, for the next ones instead of going back to the heap each time.
// Under AddressSanitizer every block goes back at once, so that a use after the end of a
// recordset is still caught.
template <std::size_t Size>
class BlockCache {
public:
    BlockCache() = default;
    // Copying is refused: two caches holding the same pointers would each delete those blocks.
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;
    // A recordset kept in a static object can end after its thread's cache: the blocks
    // then go straight back to the heap.
    ~BlockCache() {
        while (m_count > 0) ::operator delete(m_blocks[--m_count]);
        // Set after the stored blocks are freed, so that a Give arriving after this thread's cache
        // has ended sends the block to the heap instead of into a destroyed array.
        m_gone = true;
    }
    // Takes the block given back most recently; an empty cache gets Size fresh bytes from the
    // heap. Each cache serves one size, so any stored block fits.
    void* Take() { return m_count > 0 ? m_blocks[--m_count] : ::operator new(Size); }
    void Give(void* block) {
#if defined(__SANITIZE_ADDRESS__)
        ::operator delete(block);
#else
        // At most kKept blocks are held: with eight already stored, the next block given back is
        // deleted.
        if (m_count < kKept && !m_gone) {
            m_blocks[m_count++] = block;
        } else {
            ::operator delete(block);
        }
#endif
    }

private:
    // Bounds what one thread keeps for one size to kKept * Size bytes.
    static constexpr int kKept = 8;
    void* m_blocks[kKept] = {};
    int m_count = 0;
    bool m_gone = false;
};

template <class T>
struct RecycledAllocator {
    using value_type = T;
    // Blocks come from the plain operator new, which only guarantees the default new alignment.
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    RecycledAllocator() = default;
    // allocate_shared rebinds the allocator to its own internal type; there is no state to carry
    // over.
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding

    // One cache per thread and per size, so Take and Give need no lock. A block is given to the
    // cache of the thread that frees it, whichever thread took it.
    static BlockCache<sizeof(T)>& Cache() {
        static thread_local BlockCache<sizeof(T)> cache;
        return cache;
    }
    // Only single objects are pooled; an array request (n other than 1) goes straight to the heap
    // and is freed there the same way in deallocate.
    T* allocate(std::size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(Cache().Take());
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) {
            ::operator delete(p);
        } else {
            Cache().Give(p);
        }
    }
    // The allocator has no state, so any instance may free what another allocated.
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const {
        return true;
    }
};

// Puts the recordset and its shared_ptr control block in one allocation made through
// RecycledAllocator, so the block size is that of the combined object.
template <class... Args>
RecordsetRef NewRecordset(Args&&... args) {
    return std::allocate_shared<Recordset>(RecycledAllocator<Recordset>(), std::forward<Args>(args)...);
}

// Keys read when a dynaset opens; the rest come when a move needs them, so a large
// table opens at once.
constexpr std::size_t kFirstPage = 100;

// Name of the row-id column put first in keyed statements; OpenTable writes the same name into its
// text, and PrepareFetch and Matching refer to it.
constexpr std::string_view kKeyColumn = "tlr_rowid_";

// Resets a statement on every way out, so no read transaction stays open between calls
// (another terminal's writes must stay visible, and schema changes must not block).
class ResetGuard {
public:
    explicit ResetGuard(Statement& st) : m_st(st) {}
    // Runs on an exception too, so a Step that raises still leaves the statement reset.
    ~ResetGuard() { m_st.Reset(); }

private:
    Statement& m_st;
};

// Upper-cases byte by byte with the C library's toupper; the cast to unsigned char keeps bytes
// above 127 from reaching toupper as negative values. The length never changes, so positions found
// in the result hold in the original.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Bytes with the high bit set count as identifier characters, so the bytes of a multi-byte UTF-8
// letter do not end a name.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

// The word after "table" in a FROM clause when it is an alias ("FROM Mesas AS m", "FROM "Mesas" m").
std::vector<std::string> Qualifiers(const std::string& sql, const std::string& table) {
    // The table's own name comes first, so a query without an alias is tried with the table itself
    // as qualifier.
    std::vector<std::string> out{QuoteIdentifier(table)};
    const std::string u = Upper(sql);
    const std::string ut = Upper(table);
    static const char* const kKeywords[] = {"WHERE", "ORDER", "GROUP", "INNER", "LEFT", "RIGHT", "JOIN", "ON",
                                            "LIMIT", "UNION", "HAVING", "CROSS", "NATURAL", "OUTER", "WINDOW"};
    // Every case-insensitive occurrence of the table name is tested; for "SELECT * FROM Mesas m
    // WHERE x", the hit on MESAS is followed by the word m, which becomes an alias.
    for (std::size_t at = u.find(ut); at != std::string::npos; at = u.find(ut, at + 1)) {
        std::size_t end = at + ut.size();
        const bool quoted = at > 0 && (u[at - 1] == '"' || u[at - 1] == '[' || u[at - 1] == '`');
        // An unquoted hit must be a whole word: the name inside a longer identifier, with an
        // identifier character on either side, is skipped.
        if (!quoted && ((at > 0 && IsIdentChar(u[at - 1])) || (end < u.size() && IsIdentChar(u[end])))) continue;
        // A quoted hit also steps over the closing quote character that follows the name.
        if (quoted && end < u.size()) ++end;
        std::size_t p = end;
        while (p < u.size() && std::isspace(static_cast<unsigned char>(u[p]))) ++p;
        // An optional AS, recognised only when a space follows it.
        if (u.compare(p, 3, "AS ") == 0) {
            p += 3;
            while (p < u.size() && std::isspace(static_cast<unsigned char>(u[p]))) ++p;
        }
        std::string alias;
        // The alias is read from the original text, keeping its case; a quoted alias runs up to
        // its closing character, a bracket closing on ].
        if (p < sql.size() && (sql[p] == '"' || sql[p] == '[' || sql[p] == '`')) {
            const char close = sql[p] == '[' ? ']' : sql[p];
            const std::size_t q = sql.find(close, p + 1);
            if (q != std::string::npos) alias = sql.substr(p + 1, q - p - 1);
        } else {
            std::size_t q = p;
            while (q < sql.size() && IsIdentChar(sql[q])) ++q;
            alias = sql.substr(p, q - p);
        }
        // Nothing usable after the name (a comma, a parenthesis, the end of the text) gives no
        // alias.
        if (alias.empty()) continue;
        const std::string ua = Upper(alias);
        // A keyword after the name, as in "FROM Mesas WHERE x", is the next clause and not an
        // alias.
        if (std::find(std::begin(kKeywords), std::end(kKeywords), ua) != std::end(kKeywords)) continue;
        out.push_back(QuoteIdentifier(alias));
    }
    return out;
}

// Where the column list of the statement's first SELECT begins.
std::size_t SelectListStart(const std::string& sql) {
    // Leading whitespace and opening parentheses are skipped; "SELECT a FROM t" gives 6 and
    // "(SELECT a" gives 7.
    std::size_t p = sql.find_first_not_of(" \t\r\n(");
    if (p == std::string::npos || Upper(sql.substr(p, 6)) != "SELECT") return std::string::npos;
    p += 6;
    // A longer word that only begins with SELECT does not count.
    if (p < sql.size() && IsIdentChar(sql[p])) return std::string::npos;
    return p;
}

// A SELECT whose rows are rows of one table gets that table's row id as its first
// column, so the recordset can re-read and update each row by it.
bool AddRowKey(Database& db, RecordsetSource& source) {
    // Any of these words in the upper-cased text means rows need not be single table rows, and no
    // key is added; the test is on the whole text, wherever the word stands.
    const std::string u = Upper(source.sql);
    for (const char* blocker : {"DISTINCT", "GROUP BY", "UNION", " HAVING ", "OVER ("}) {
        if (u.find(blocker) != std::string::npos) return false;
    }
    const std::size_t list = SelectListStart(source.sql);
    if (list == std::string::npos) return false;
    std::string table;
    std::string schema;
    int columns = 0;
    {
        // The original text is prepared only to learn each result column's origin; columns with no
        // origin table are ignored, and all others must come from one table in one schema. A
        // column from the temp schema stops the key.
        auto st = db.Conn().Prepare(source.sql);
        columns = st->ColumnCount();
        for (int i = 0; i < columns; ++i) {
            const ResultColumn& c = st->Column(i);
            if (c.origin_table.empty()) continue;
            if (c.origin_schema == "temp") return false;
            if (table.empty()) {
                table = c.origin_table;
                schema = c.origin_schema;
            } else if (!SameName(table, c.origin_table) || schema != c.origin_schema) {
                return false;
            }
        }
    }
    if (table.empty()) return false;
    // A linked table's rows are read from its source table in the attached file, and
    // written back there.
    std::shared_ptr<const TableInfo> info;
    // The main schema is stored as an empty base_schema, so BaseTableSql writes the table name
    // without a schema; an attached schema is asked through a Catalogue of its own.
    if (schema == "main" || schema.empty()) {
        schema.clear();
        info = db.Cat().Table(table);
    } else {
        Catalogue other(db.Conn(), schema);
        info = other.Table(table);
    }
    // No key for a table the catalogue does not know, or one whose entry has a connect text.
    if (!info || !info->connect.empty()) return false;
    // Each qualifier is tried in order, with "<qualifier>.rowid AS tlr_rowid_," placed right after
    // SELECT. A try counts only when the text prepares, has exactly one more column, and that
    // first column comes from the table; otherwise the next qualifier is tried.
    for (const auto& q : Qualifiers(source.sql, table)) {
        std::string injected = source.sql.substr(0, list) + " " + q + ".rowid AS " + std::string(kKeyColumn) + "," +
                               source.sql.substr(list);
        try {
            auto st = db.Conn().Prepare(injected);
            if (st->ColumnCount() != columns + 1 || !SameName(st->Column(0).origin_table, table)) continue;
        } catch (const vb::VbError&) {
            continue;
        }
        // The source becomes keyed, with the catalogue's spelling of the table name and the schema
        // found above.
        source.sql = std::move(injected);
        source.base_table = info->name;
        source.base_schema = schema;
        source.keyed = true;
        return true;
    }
    return false;
}

// Values are bound to ?1 through ?n in order; a caller that needs one more parameter, such as the
// key in PrepareFetch, numbers it parameters.size() + 1.
void BindAll(Statement& st, const std::vector<vb::Variant>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) st.Bind(static_cast<int>(i + 1), values[i]);
}

}  // namespace

Recordset::Recordset(DatabaseRef db, std::shared_ptr<const RecordsetSource> source, RecordsetType type, int options)
    : m_db(std::move(db)), m_source(std::move(source)), m_type(type), m_options(options), m_rows(&m_rows_memory) {
    // One empty column list shared by all recordsets, so m_columns is never null before
    // DescribeColumns runs.
    static const auto no_columns = std::make_shared<const std::vector<Column>>();
    m_columns = no_columns;
    // A forward-only request is served as a snapshot and Default becomes Dynaset, so neither of
    // those two types is ever stored in m_type.
    if (m_type == RecordsetType::ForwardOnly || (m_options & option::kForwardOnly)) m_type = RecordsetType::Snapshot;
    if (m_type == RecordsetType::Default) m_type = RecordsetType::Dynaset;
}

Recordset::~Recordset() {
    // Close empties m_db after untracking, so a closed recordset is not untracked a second time
    // here.
    if (m_db) m_db->Untrack(*this);
}

RecordsetRef Recordset::Open(DatabaseRef db, RecordsetSource source, RecordsetType type, int options) {
    // Wraps the source in a shared const object so a clone, a statement's Description and a
    // filtered recordset can share it.
    return Open(std::move(db), std::make_shared<const RecordsetSource>(std::move(source)), type, options);
}

RecordsetRef Recordset::Open(DatabaseRef db, std::shared_ptr<const RecordsetSource> source, RecordsetType type,
                             int options) {
    auto rs = NewRecordset(std::move(db), std::move(source), type, options);
    // Loading comes before tracking: if Load raises, nothing was tracked and the new recordset is
    // freed as rs goes out of scope.
    rs->Load();
    rs->m_db->Track(*rs);
    return rs;
}

// A table-type recordset's text selects the rowid under the key column's name and then every
// column; Bookmark, TableMove and Seek append their WHERE and ORDER BY to this text.
RecordsetRef Recordset::OpenTable(const DatabaseRef& db, const TableInfo& table, int options) {
    RecordsetSource s;
    s.name = table.name;
    s.sql = "SELECT rowid AS tlr_rowid_, * FROM " + QuoteIdentifier(table.name);
    s.base_table = table.name;
    s.keyed = true;
    return Open(db, std::move(s), RecordsetType::Table, options);
}

// The fields of a result, as worked out from the catalogue for one compiled statement;
// kept with the statement (Statement::Note) so that the same text opened again is not
// described again. What else the description depends on is kept beside it and compared.
struct Recordset::Description final : StatementNote {
    // The connection's schema epoch when described; after any schema change the note no longer
    // matches and the columns are described again.
    std::uint64_t epoch = 0;
    // The number of leading key columns skipped: 1 for a keyed source, 0 otherwise.
    int first = 0;
    bool read_only = false;
    bool keyed = false;
    std::string base_table;
    std::string base_schema;
    std::vector<std::optional<JetType>> column_types;
    std::shared_ptr<const std::vector<Column>> columns;
    // The source described: the same one opened again needs none of the comparisons of
    // what it holds.
    std::shared_ptr<const RecordsetSource> source;
};

// Clearing m_fields_ready makes Fields build its Field objects again from whatever columns come
// out of this call.
void Recordset::DescribeColumns(Statement& st, int first) {
    m_fields_ready = false;
    const std::uint64_t epoch = m_db->Conn().SchemaEpoch();
    const bool read_only = (m_options & option::kReadOnly) != 0;
    // A note is reused only when it is a Description exactly, made at the same epoch with the same
    // first and read-only choice, for the same source object or for a source with the same key,
    // base table, schema and translated column types.
    if (const auto& note = st.Note(); note && typeid(*note) == typeid(Description)) {
        const auto& d = static_cast<const Description&>(*note);
        if (d.epoch == epoch && d.first == first && d.read_only == read_only &&
            (d.source == m_source ||
             (d.keyed == m_source->keyed && d.base_table == m_source->base_table &&
              d.base_schema == m_source->base_schema && d.column_types == m_source->column_types))) {
            m_columns = d.columns;
            return;
        }
    }
    auto columns = std::make_shared<std::vector<Column>>();
    // Space for the columns after the skipped key; max keeps the count from going negative.
    columns->reserve(static_cast<std::size_t>(std::max(0, st.ColumnCount() - first)));
    // The tables the columns come from, each asked of its catalogue once. A statement
    // reads few tables, so a list searched in order costs less than a map.
    struct Origin {
        std::string_view schema;
        std::string_view table;
        std::shared_ptr<const TableInfo> info;
    };
    std::vector<Origin> tables;
    const std::string_view base_schema =
        m_source->base_schema.empty() ? std::string_view("main") : std::string_view(m_source->base_schema);
    for (int i = first; i < st.ColumnCount(); ++i) {
        const ResultColumn& rc = st.Column(i);
        Column col;
        bool typed = false;
        if (!rc.origin_table.empty()) {
            auto it = std::find_if(tables.begin(), tables.end(), [&](const Origin& o) {
                return o.schema == rc.origin_schema && SameName(o.table, rc.origin_table);
            });
            // The first column from a table looks it up in its schema's catalogue; a temp-schema
            // table is recorded with no info, so its columns stay untyped.
            if (it == tables.end()) {
                std::shared_ptr<const TableInfo> info;
                if (rc.origin_schema == "main" || rc.origin_schema.empty()) {
                    info = m_db->Cat().Table(rc.origin_table);
                } else if (rc.origin_schema != "temp") {
                    Catalogue other(m_db->Conn(), rc.origin_schema);
                    info = other.Table(rc.origin_table);
                }
                tables.push_back({rc.origin_schema, rc.origin_table, std::move(info)});
                it = tables.end() - 1;
            }
            if (it->info) {
                if (const ColumnInfo* c = it->info->Column(rc.origin_column)) {
                    col.info = *c;
                    typed = true;
                }
            }
            // A column gets an origin, and so can be written, only when the source is keyed, the
            // column comes from the base table in the base schema (empty meaning main), and the
            // recordset is not read-only; columns of joined tables stay read-only.
            if (m_source->keyed && (rc.origin_schema.empty() ? std::string_view("main") : rc.origin_schema) == base_schema &&
                SameName(rc.origin_table, m_source->base_table) && !(m_options & option::kReadOnly)) {
                col.origin = rc.origin_column;
            }
        }
        col.info.name = rc.name;
        col.info.ordinal = i - first;
        // A column without a known table column is treated as a Memo that allows zero-length text.
        if (!typed) {
            col.info.type = JetType::Memo;
            col.info.attributes = 0;
            col.info.size = 0;
            col.info.allow_zero_length = true;
        }
        col.info.attributes = typed ? (col.info.attributes | attr::kUpdatableField) : 0;
        if (col.origin.empty()) col.info.attributes &= ~attr::kUpdatableField;
        // Only a typed column keeps a default text.
        col.info.default_text = typed ? col.info.default_text : std::string();
        if (!typed) {
            // A computed column takes the type the translator found for it (a date for
            // Fecha + 1, Currency for a sum of amounts); without one it shows the
            // engine's value as it is.
            const std::size_t at = static_cast<std::size_t>(i - first);
            if (at < m_source->column_types.size() && m_source->column_types[at]) {
                col.info.type = *m_source->column_types[at];
                col.info.size = DefaultSize(col.info.type);
            } else {
                // Size -1 marks a column with no Jet type: Shown then returns the engine's value
                // unconverted, and Fields reports the size as 0.
                col.info.size = -1;
            }
        }
        columns->push_back(std::move(col));
    }
    m_columns = columns;
    // The result is saved on the statement, so the next open of the same text with matching
    // conditions reuses this column list.
    auto d = std::make_shared<Description>();
    d->epoch = epoch;
    d->first = first;
    d->read_only = read_only;
    d->keyed = m_source->keyed;
    d->base_table = m_source->base_table;
    d->base_schema = m_source->base_schema;
    d->column_types = m_source->column_types;
    d->columns = std::move(columns);
    d->source = m_source;
    st.Note(std::move(d));
}

// Reads a recordset just made, or one that ForgetRows emptied.
void Recordset::Load() {
    // A writable dynaset gets a copy of its source with the key column added; the shared original
    // is not changed. If no key can be added the source stays unkeyed and its rows are read as a
    // snapshot's are.
    if (!m_source->keyed && m_type == RecordsetType::Dynaset && !(m_options & option::kReadOnly)) {
        auto keyed = std::make_shared<RecordsetSource>(*m_source);
        if (AddRowKey(*m_db, *keyed)) m_source = std::move(keyed);
    }
    // In a keyed result column 0 is the row id and is never shown as a field.
    const int first = m_source->keyed ? 1 : 0;
    auto st = m_db->Conn().Prepare(m_source->sql);
    // A table type keeps no rows: the statement only describes the columns and is released, and
    // the first row in index order becomes current.
    if (m_type == RecordsetType::Table) {
        DescribeColumns(*st, first);
        st.reset();
        TableMove(0);
        return;
    }
    if (m_type == RecordsetType::Snapshot || !m_source->keyed) {
        // The statement that is described reads the rows, and its first step comes before
        // the catalogue is asked about the columns: the catalogue's look-ups then share the
        // statement's read transaction instead of taking the file's locks once more.
        ResetGuard guard(*st);
        BindAll(*st, m_source->parameters);
        bool more = st->Step();
        DescribeColumns(*st, first);
        // Rows one after another in one array: a row is m_columns->size() values.
        if (more) m_rows.reserve(m_columns->size());
        for (; more; more = st->Step()) {
            st->AppendRow(first, m_rows);
            ++m_row_count;
            // A keyed snapshot also keeps each row's key, so its bookmarks are row ids.
            if (m_source->keyed) m_keys.push_back(st->Int64(0));
        }
        m_keys_complete = true;
    } else {
        DescribeColumns(*st, first);
        st.reset();
        // Append-only opens with no keys and counts them as complete, so later moves never read
        // the table's existing rows.
        if (m_options & option::kAppendOnly) {
            m_keys_complete = true;
        } else {
            // Only the first kFirstPage keys are read now; the row fetch statement is prepared
            // once for every later move.
            LoadKeys(kFirstPage);
            PrepareFetch();
        }
    }
    // When Count is above zero the first row becomes current.
    if (Count() > 0) GoTo(0);
}

void Recordset::LoadKeys(std::size_t wanted) {
    // Nothing to do when all keys are read or enough are held already.
    if (m_keys_complete || m_keys.size() >= wanted) return;
    auto st = m_db->Conn().Prepare(m_source->sql);
    ResetGuard guard(*st);
    BindAll(*st, m_source->parameters);
    // The first read stops at wanted keys; fewer rows than that means the query has ended and the
    // keys are complete. Asked for 100 from a query of 40 rows, it holds 40 and is complete.
    if (m_keys.empty()) {
        while (m_keys.size() < wanted && st->Step()) m_keys.push_back(st->Int64(0));
        if (m_keys.size() < wanted) m_keys_complete = true;
        return;
    }
    // The rest, in query order; keys already held (including rows this recordset added)
    // are not taken twice.
    std::unordered_set<std::int64_t> seen(m_keys.begin(), m_keys.end());
    // Every later call runs the query from its start and reads to the end, whatever was wanted,
    // skipping keys already held.
    while (st->Step()) {
        const std::int64_t key = st->Int64(0);
        if (seen.insert(key).second) m_keys.push_back(key);
    }
    m_keys_complete = true;
}

bool Recordset::Updatable() const {
    // Writing needs an open database, a keyed source, a type other than snapshot and no read-only
    // option, besides the database and at least one column allowing it.
    if (!m_db || !m_source->keyed || m_type == RecordsetType::Snapshot || (m_options & option::kReadOnly)) return false;
    if (!m_db->Updatable()) return false;
    return std::any_of(m_columns->begin(), m_columns->end(), [](const Column& c) { return !c.origin.empty(); });
}

void Recordset::CheckOpen() const {
    // Close empties m_db, so a closed recordset, or one whose database is closed, raises here.
    if (!m_db || !m_db->IsOpen()) Raise(err::kObjectInvalidOrNotSet, m_source->name);
}

bool Recordset::Bof() const {
    CheckOpen();
    // The gap left by a deleted record is neither BOF nor EOF.
    if (m_hole) return false;
    if (m_type == RecordsetType::Table) return m_table_bof;
    return m_position < 0 || Count() == 0;
}

bool Recordset::Eof() const {
    CheckOpen();
    if (m_hole) return false;
    if (m_type == RecordsetType::Table) return m_table_eof;
    return m_position >= Count() || Count() == 0;
}

void Recordset::CheckCurrent() const {
    CheckOpen();
    // A deleted current record raises before the missing-row test.
    if (m_hole) Raise(err::kRecordDeleted);
    if (m_type == RecordsetType::Table) {
        if (!m_table_has_row) Raise(err::kNoCurrentRecord);
        if (m_current_deleted) Raise(err::kRecordDeleted);
        return;
    }
    if (m_position < 0 || m_position >= Count()) Raise(err::kNoCurrentRecord);
}

void Recordset::GoTo(std::int64_t position) {
    // Every move ends an unfinished AddNew or Edit without writing, leaves the gap of a deleted
    // row, and drops the cached current row.
    m_edit_mode = jet::EditMode::None;
    m_hole = false;
    m_current_valid = false;
    m_current_deleted = false;
    // Moving past the keys read so far reads enough keys to reach the position, if the query has
    // them.
    if (position >= Count() && !m_keys_complete) LoadKeys(static_cast<std::size_t>(position) + 1);
    // The position is kept between -1 (BOF) and Count (EOF); with 5 rows, GoTo(7) gives 5.
    m_position = std::clamp<std::int64_t>(position, -1, Count());
    if (m_position >= 0 && m_position < Count()) {
        // m_accessed is one past the furthest row reached, which RecordCount reports; reaching EOF
        // sets it to the whole count, as MoveLast does.
        m_accessed = std::max(m_accessed, m_position + 1);
    } else if (m_position >= Count()) {
        m_accessed = Count();
    }
}

// std::vector::at raises std::out_of_range for a position with no key.
std::int64_t Recordset::KeyAt(std::int64_t position) const { return m_keys.at(static_cast<std::size_t>(position)); }

// Each row of a dynaset is read again by its key when it becomes current: straight from
// the table when every column is one of its own, through the query otherwise.
void Recordset::PrepareFetch() {
    m_fetch_table.reset();
    // With every column taken from the base table, the row is read straight from it by rowid;
    // otherwise the whole query is run again filtered on the key column, whose parameter follows
    // the source's own: with two source parameters it is ?3.
    const bool plain = !m_columns->empty() && std::none_of(m_columns->begin(), m_columns->end(),
                                                          [](const Column& c) { return c.origin.empty(); });
    m_fetch_full_query = !plain;
    m_fetch = m_db->Conn().Prepare(plain ? FetchSql()
                                         : "SELECT * FROM (" + m_source->sql + ") WHERE " + std::string(kKeyColumn) +
                                               " = ?" + std::to_string(m_source->parameters.size() + 1));
}

std::string Recordset::BaseTableSql() const {
    const std::string table = QuoteIdentifier(m_source->base_table);
    // Only an attached schema is written before the table name.
    return m_source->base_schema.empty() ? table : QuoteIdentifier(m_source->base_schema) + "." + table;
}

// The table's own columns of a row, by row id; Null for computed columns.
std::string Recordset::FetchSql() const {
    std::string cols;
    for (const auto& c : *m_columns) {
        // A column without an origin is read as NULL, so the result's columns stay aligned with
        // m_columns.
        cols += (cols.empty() ? "" : ", ") + (c.origin.empty() ? std::string("NULL") : QuoteIdentifier(c.origin));
    }
    return "SELECT " + cols + " FROM " + BaseTableSql() + " WHERE rowid = ?1";
}

std::span<const vb::Variant> Recordset::CurrentRow() const {
    // Without held rows, the current row is m_current, filled by FetchCurrent or TableLoadRow.
    if (!HoldsRows()) return m_current;
    const std::size_t width = m_columns->size();
    if (m_position < 0 || static_cast<std::size_t>(m_position) >= m_row_count) Raise(err::kNoCurrentRecord);
    // Held rows lie end to end: with 4 columns, position 2 is elements 8 to 11.
    return std::span<const vb::Variant>(m_rows).subspan(static_cast<std::size_t>(m_position) * width, width);
}

void Recordset::FetchCurrent() const {
    // A fetched row stays cached until GoTo or Update clears m_current_valid.
    if (m_current_valid) return;
    if (m_type == RecordsetType::Table) return;  // read when it became current
    if (HoldsRows()) {
        m_current_valid = true;  // read from m_rows where it is (CurrentRow)
        return;
    }
    Statement& st = *m_fetch;
    ResetGuard guard(st);
    if (m_fetch_full_query) BindAll(st, m_source->parameters);
    // The key is bound as a double, after the source's parameters when the full query is run and
    // as ?1 when the table is read directly.
    st.Bind(m_fetch_full_query ? static_cast<int>(m_source->parameters.size()) + 1 : 1,
            vb::Variant(static_cast<double>(KeyAt(m_position))));
    if (st.Step()) {
        m_current.clear();
        // The full query's result begins with the key column, which is skipped; the direct table
        // read has none.
        const int first = m_fetch_full_query ? 1 : 0;
        for (int i = first; i < st.ColumnCount(); ++i) m_current.push_back(st.Value(i));
        m_current_deleted = false;
        m_current_valid = true;
        return;
    }
    // No row from the fetch marks the record deleted; a direct table read means the row is gone
    // from its table, so the mark stands.
    m_current_deleted = true;
    m_current_valid = true;
    if (!m_fetch_full_query) return;
    // A row added or changed here stays in the dynaset even when it no longer meets the
    // query's criteria, as in Jet: it is deleted only when its table no longer has it.
    if (!m_fetch_table) m_fetch_table = m_db->Conn().Prepare(FetchSql());
    Statement& table = *m_fetch_table;
    ResetGuard table_guard(table);
    table.Bind(1, vb::Variant(static_cast<double>(KeyAt(m_position))));
    if (!table.Step()) return;
    m_current.clear();
    for (int i = 0; i < table.ColumnCount(); ++i) m_current.push_back(table.Value(i));
    m_current_deleted = false;
}

// ---------------------------------------------------------------- moves

void Recordset::MoveFirst() {
    CheckOpen();
    if (m_type == RecordsetType::Table) return TableMove(0);
    LoadKeys(1);
    if (Count() == 0) Raise(err::kNoCurrentRecord);
    GoTo(0);
}

void Recordset::MoveLast() {
    CheckOpen();
    if (m_type == RecordsetType::Table) return TableMove(2);
    // SIZE_MAX reads every key, so the last one is known; a table type moves with direction 2, the
    // last row in index order.
    LoadKeys(SIZE_MAX);
    if (Count() == 0) Raise(err::kNoCurrentRecord);
    GoTo(Count() - 1);
}

void Recordset::MoveNext() {
    CheckOpen();
    if (m_type == RecordsetType::Table) {
        // From BOF a table type moves to its first row; from a deleted row's gap, onward from that
        // row's index values.
        if (m_table_eof && !m_hole) Raise(err::kNoCurrentRecord);
        return TableMove(m_table_bof && !m_hole ? 0 : 1);
    }
    // After Delete removed the current key, the same position names the record that followed it,
    // so the move lands there.
    if (m_hole) return GoTo(m_position);
    if (Eof()) Raise(err::kNoCurrentRecord);
    GoTo(m_position + 1);
}

void Recordset::MovePrevious() {
    CheckOpen();
    if (m_type == RecordsetType::Table) {
        if (m_table_bof && !m_hole) Raise(err::kNoCurrentRecord);
        // At EOF a table type moves to its last row; otherwise back from the current row, or from
        // a deleted row's values.
        return TableMove(m_table_eof && !m_hole ? 2 : -1);
    }
    if (!m_hole && Bof()) Raise(err::kNoCurrentRecord);
    GoTo(m_position - 1);
}

void Recordset::Move(std::int64_t rows, const vb::Variant& start) {
    CheckOpen();
    if (m_type == RecordsetType::Table) {
        if (!start.IsEmpty()) Bookmark(start);
        if (rows != 0 && !m_table_has_row && !m_hole) Raise(err::kNoCurrentRecord);
        // A table type moves one row at a time and stops early on reaching EOF or BOF.
        for (std::int64_t i = 0; i < rows && !m_table_eof; ++i) TableMove(1);
        for (std::int64_t i = 0; i > rows && !m_table_bof; --i) TableMove(-1);
        return;
    }
    std::int64_t base = m_position;
    if (!start.IsEmpty()) {
        Bookmark(start);
        base = m_position;
    } else if (m_hole) {
        // In the gap a forward move counts from the row before it: a record deleted at position 3
        // leaves position 3 naming the next one, and Move 1 goes to 3.
        base = rows > 0 ? m_position - 1 : m_position;
    } else if (rows != 0 && (m_position < 0 || m_position >= Count())) {
        Raise(err::kNoCurrentRecord);
    }
    GoTo(base + rows);
}

// ---------------------------------------------------------------- bookmarks and positions

vb::Variant Recordset::Bookmark() const {
    CheckCurrent();
    // Table-type bookmarks are the rowid as text, keyed ones the key as text, and others "#" and
    // the position: row 7 of an unkeyed recordset is "#7".
    if (m_type == RecordsetType::Table) return vb::Variant(std::to_string(m_table_key));
    if (m_source->keyed) return vb::Variant(std::to_string(KeyAt(m_position)));
    std::string ordinal("#");  // appended: GCC 12 warns falsely about "#" + ...
    ordinal += std::to_string(m_position);
    return vb::Variant(std::move(ordinal));
}

void Recordset::Bookmark(const vb::Variant& bookmark) {
    CheckOpen();
    if (!bookmark.IsString()) Raise(err::kInvalidBookmark);
    const std::string& text = bookmark.AsString();
    std::int64_t value = 0;
    bool ordinal = false;
    try {
        std::size_t used = 0;
        ordinal = !text.empty() && text[0] == '#';
        // The whole text must be a number after an optional "#"; "12x" raises, and std::stoll's
        // invalid_argument and out_of_range are both logic_errors caught below.
        value = std::stoll(text.substr(ordinal ? 1 : 0), &used);
        if (used + (ordinal ? 1 : 0) != text.size()) Raise(err::kInvalidBookmark);
    } catch (const std::logic_error&) {
        Raise(err::kInvalidBookmark);
    }
    if (m_type == RecordsetType::Table) {
        if (ordinal) Raise(err::kInvalidBookmark);
        // A table-type bookmark reads its row by rowid with the recordset's own text and makes it
        // current; a rowid that no longer exists raises.
        Statement& st = Cached(m_source->sql + " WHERE rowid = ?1");
        ResetGuard guard(st);
        st.Bind(1, vb::Variant(static_cast<double>(value)));
        if (!st.Step()) Raise(err::kInvalidBookmark);
        TableLoadRow(st);
        return;
    }
    // A "#" bookmark belongs only to an unkeyed recordset, and a plain number only to a keyed one.
    if (ordinal != !m_source->keyed) Raise(err::kInvalidBookmark);
    if (ordinal) {
        if (value < 0 || value >= Count()) Raise(err::kInvalidBookmark);
        return GoTo(value);
    }
    auto find = [&]() -> std::int64_t {
        auto it = std::find(m_keys.begin(), m_keys.end(), value);
        return it == m_keys.end() ? -1 : it - m_keys.begin();
    };
    std::int64_t at = find();
    // A key not among those read so far is looked for again after reading every key.
    if (at < 0 && !m_keys_complete) {
        LoadKeys(SIZE_MAX);
        at = find();
    }
    if (at < 0) Raise(err::kInvalidBookmark);
    GoTo(at);
}

vb::Variant Recordset::LastModified() const {
    CheckOpen();
    // Set by Update to the key of the row last added or changed, given in the same form as a keyed
    // bookmark.
    if (!m_last_modified) Raise(err::kNoCurrentRecord);
    return vb::Variant(std::to_string(*m_last_modified));
}

std::int64_t Recordset::AbsolutePosition() const {
    CheckOpen();
    if (m_type == RecordsetType::Table) Raise(err::kOperationNotSupported, "AbsolutePosition");
    // The gap of a deleted record and the BOF and EOF positions all give -1.
    if (m_hole || m_position < 0 || m_position >= Count()) return -1;
    return m_position;
}

void Recordset::AbsolutePosition(std::int64_t position) {
    CheckOpen();
    if (m_type == RecordsetType::Table) Raise(err::kOperationNotSupported, "AbsolutePosition");
    if (position >= Count()) LoadKeys(static_cast<std::size_t>(position) + 1);
    if (position < 0 || position >= Count()) Raise(err::kInvalidArgument, "AbsolutePosition");
    GoTo(position);
}

double Recordset::PercentPosition() const {
    CheckOpen();
    if (m_type == RecordsetType::Table || Count() == 0 || m_position < 0) return 0.0;
    // With 200 rows, position 50 gives 25.0; at EOF the last row is used, so the value stays below
    // 100.
    return 100.0 * static_cast<double>(std::min(m_position, Count() - 1)) / static_cast<double>(Count());
}

void Recordset::PercentPosition(double percent) {
    CheckOpen();
    if (m_type == RecordsetType::Table) Raise(err::kOperationNotSupported, "PercentPosition");
    if (percent < 0 || percent > 100) Raise(err::kInvalidArgument, "PercentPosition");
    LoadKeys(SIZE_MAX);
    if (Count() == 0) Raise(err::kNoCurrentRecord);
    // 25 percent of 200 rows is position 50; 100 percent would be 200, so it is held to the last
    // row, 199.
    GoTo(std::min<std::int64_t>(Count() - 1, static_cast<std::int64_t>(percent * static_cast<double>(Count()) / 100.0)));
}

std::int64_t Recordset::RecordCount() const {
    CheckOpen();
    if (m_type == RecordsetType::Table) {
        // A table type counts its table's rows every time it is asked.
        auto st = m_db->Conn().Prepare("SELECT count(*) FROM " + QuoteIdentifier(m_source->base_table));
        return st->Step() ? st->Int64(0) : 0;
    }
    // Other types report how far they have been read, not their whole size, until MoveLast or a
    // move to EOF.
    return m_accessed;
}

// ---------------------------------------------------------------- find

// Criteria, filters and sorts name this recordset's fields, which the database's
// catalogue does not know: its rows are offered to the translator as table "tlr_f"
// with the fields' Jet types (a computed field counts as text, which only matters for
// how text compares). A name that is no field is refused as Jet refuses it (3070),
// instead of becoming a parameter nobody binds.
sql::Translation Recordset::TranslateOver(const std::string& jet_sql) const {
    sql::TranslateContext ctx = m_db->Context();
    ctx.identity = nullptr;  // the answers below belong to this recordset: never cached
    std::vector<std::pair<std::string, JetType>> fields;
    for (const auto& c : *m_columns) fields.emplace_back(c.info.name, c.info.type);
    auto base = ctx.column_type;
    // The field list is copied into the function, so the translation keeps no reference to this
    // recordset; names of other tables go to the database's own lookup.
    ctx.column_type = [fields = std::move(fields), base](std::string_view table,
                                                         std::string_view column) -> std::optional<JetType> {
        if (SameName(table, "tlr_f")) {
            for (const auto& [name, type] : fields) {
                if (SameName(name, column)) return type;
            }
            return std::nullopt;
        }
        return base ? base(table, column) : std::nullopt;
    };
    sql::Translation t = sql::Translate(jet_sql, ctx);
    // Any name the translator could not resolve would have become a parameter, so the first one
    // raises as an unknown name.
    if (!t.parameters.empty()) Raise(err::kUnknownName, t.parameters.front());
    return t;
}

std::unordered_set<std::int64_t> Recordset::Matching(std::string_view criteria) {
    // The criteria run over a WITH clause named tlr_f that wraps the source; SELECT * keeps its
    // key column first, so column 0 of each result row is the key.
    const sql::Translation t = TranslateOver("SELECT * FROM [tlr_f] WHERE " + std::string(criteria));
    // An unkeyed source is numbered from 0 with row_number, so each key is the row's position: the
    // third row matches as 2.
    const std::string inner = m_source->keyed ? m_source->sql
                                             : "SELECT row_number() OVER () - 1 AS " + std::string(kKeyColumn) +
                                                   ", * FROM (" + m_source->sql + ")";
    auto st = m_db->Conn().Prepare("WITH tlr_f AS (" + inner + ") " + t.sql);
    ResetGuard guard(*st);
    BindAll(*st, m_source->parameters);
    std::unordered_set<std::int64_t> keys;
    while (st->Step()) keys.insert(st->Int64(0));
    return keys;
}

void Recordset::Find(std::string_view criteria, bool forward, bool from_current) {
    CheckOpen();
    if (m_type == RecordsetType::Table) Raise(err::kOperationNotSupported, "Find");
    const auto keys = Matching(criteria);
    // Every key is read first, so positions cover the whole result.
    LoadKeys(SIZE_MAX);
    std::int64_t p;
    if (from_current) {
        // FindNext from a deleted record's gap starts at the record that followed it; from BOF the
        // start is m_position + 1, position 0.
        p = forward ? (m_hole ? m_position : m_position + 1) : m_position - 1;
    } else {
        p = forward ? 0 : Count() - 1;
    }
    for (; p >= 0 && p < Count(); p += forward ? 1 : -1) {
        // A keyed recordset compares each row's key, an unkeyed one its position, matching how
        // Matching numbered the rows.
        const std::int64_t key = m_source->keyed ? KeyAt(p) : p;
        if (keys.count(key)) {
            m_no_match = false;
            return GoTo(p);
        }
    }
    m_no_match = true;  // the current record stays where it was
}

void Recordset::FindFirst(std::string_view criteria) { Find(criteria, true, false); }
void Recordset::FindLast(std::string_view criteria) { Find(criteria, false, false); }
void Recordset::FindNext(std::string_view criteria) { Find(criteria, true, true); }
void Recordset::FindPrevious(std::string_view criteria) { Find(criteria, false, true); }

// ---------------------------------------------------------------- table-type

Statement& Recordset::Cached(const std::string& sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        // Dropping the whole map instead of one entry keeps the look-up simple; the statements are
        // prepared again on their next use.
        if (m_statements.size() > 64) m_statements.clear();
        it = m_statements.emplace(sql, m_db->Conn().Prepare(sql)).first;
    }
    it->second->Reset();
    return *it->second;
}

// Maps each field of the current index to the position of the column of the same name, with its
// descending flag; with no index the list is empty and rows follow rowid order.
std::vector<std::pair<int, bool>> Recordset::IndexColumns() const {
    std::vector<std::pair<int, bool>> out;
    if (m_index_name.empty()) return out;
    auto info = m_db->Cat().Table(m_source->base_table);
    const IndexInfo* index = info ? info->Index(m_index_name) : nullptr;
    if (!index) return out;
    for (const auto& [name, desc] : index->fields) {
        for (std::size_t i = 0; i < m_columns->size(); ++i) {
            if (SameName((*m_columns)[i].info.name, name)) out.emplace_back(static_cast<int>(i), desc);
        }
    }
    return out;
}

std::string Recordset::IndexLeavesOut() const {
    if (m_index_name.empty()) return {};
    auto info = m_db->Cat().Table(m_source->base_table);
    const IndexInfo* index = info ? info->Index(m_index_name) : nullptr;
    // For an index that ignores Nulls, rows whose index fields are all Null are left out: fields A
    // and B give " AND NOT (A IS NULL AND B IS NULL)" with the names quoted.
    if (!index || !index->ignore_nulls || index->fields.empty()) return {};
    std::string all_null;
    for (const auto& [name, desc] : index->fields) all_null += (all_null.empty() ? "" : " AND ") + QuoteIdentifier(name) + " IS NULL";
    return " AND NOT (" + all_null + ")";
}

std::string Recordset::OrderBy(bool reverse) const {
    std::string order;
    for (const auto& [col, desc] : m_index_columns) {
        // The rowid ends every order, so rows with equal index values still come in a fixed order;
        // reverse flips each direction, turning an ascending Nombre into "Nombre" DESC, rowid
        // DESC.
        order += QuoteIdentifier((*m_columns)[static_cast<std::size_t>(col)].info.name);
        order += (desc != reverse) ? " DESC, " : ", ";
    }
    order += reverse ? "rowid DESC" : "rowid";
    return " ORDER BY " + order;
}

// Rows beyond values in index order (after: further on; before: further back), on the
// first count index columns, or on all of them and the row id when count is -1.
// Nulls come first in an ascending column and last in a descending one, as in the
// engine's ordering.
std::string Recordset::Beyond(bool after, bool strict, const std::vector<vb::Variant>& values, std::size_t count,
                              std::vector<vb::Variant>& binds) const {
    struct Key {
        std::string name;
        bool desc;
    };
    std::vector<Key> keys;
    for (std::size_t i = 0; i < count && i < m_index_columns.size(); ++i) {
        keys.push_back({QuoteIdentifier((*m_columns)[static_cast<std::size_t>(m_index_columns[i].first)].info.name),
                        m_index_columns[i].second});
    }
    // Values beyond the index columns mean a row id was passed, and it becomes the last key.
    if (values.size() > keys.size()) keys.push_back({"rowid", false});
    auto param = [&](const vb::Variant& v) {
        binds.push_back(v);
        // Appended: GCC 12 warns falsely about "?" + ...
        std::string mark("?");
        mark += std::to_string(binds.size());
        return mark;
    };
    auto equal = [&](std::size_t i) {
        // Null is matched with IS NULL, since an equal sign never matches Null.
        return values[i].IsNull() ? keys[i].name + " IS NULL" : keys[i].name + " = " + param(values[i]);
    };
    auto further = [&](std::size_t i) -> std::string {
        const bool forward = after != keys[i].desc;  // moving towards larger values
        // Going towards larger values from Null, every non-Null value lies further on; going back
        // from Null nothing does, so "0" never matches.
        if (values[i].IsNull()) return forward ? keys[i].name + " IS NOT NULL" : "0";
        if (forward) return keys[i].name + " > " + param(values[i]);
        // Going back from a value also reaches Nulls, which sort first in an ascending column.
        return "(" + keys[i].name + " < " + param(values[i]) + " OR " + keys[i].name + " IS NULL)";
    };
    std::string out;
    // A row lies beyond when it equals the values on every earlier key and lies further on this
    // one. Index A ascending, values [5, rowid 9], after and strict: (A > ?1) OR (A = ?2 AND rowid
    // > ?3), binding 5, 5 and 9.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string term;
        for (std::size_t j = 0; j < i; ++j) term += equal(j) + " AND ";
        term += further(i);
        out += (out.empty() ? "(" : " OR (") + term + ")";
    }
    // Not strict (for >= and <=) adds a term for a row equal on every key.
    if (!strict) {
        std::string term;
        for (std::size_t j = 0; j < keys.size(); ++j) term += (j ? " AND " : "") + equal(j);
        out += (out.empty() ? "(" : " OR (") + term + ")";
    }
    // With no keys at all every row lies beyond.
    return out.empty() ? "1" : out;
}

void Recordset::TableLoadRow(Statement& st) {
    m_edit_mode = jet::EditMode::None;
    m_hole = false;
    // Column 0 of the table-type text is the rowid, and the rest follow in m_columns order.
    m_table_key = st.Int64(0);
    m_current.clear();
    for (int i = 1; i < st.ColumnCount(); ++i) m_current.push_back(st.Value(i));
    m_current_valid = true;
    m_current_deleted = false;
    m_table_has_row = true;
    m_table_bof = m_table_eof = false;
}

void Recordset::TableMove(int direction) {
    // Directions: 0 first, 2 last, 1 next, -1 previous. The index columns are read again on each
    // move, so a change of Index takes effect on the next move.
    m_index_columns = IndexColumns();
    std::vector<vb::Variant> binds;
    std::string where = "1";
    const bool reverse = direction == -1 || direction == 2;
    // A next or previous move from a row looks strictly beyond that row's index values and rowid;
    // after Delete, m_current still holds the deleted row's values for this.
    if ((direction == 1 || direction == -1) && m_table_has_row) {
        std::vector<vb::Variant> values;
        for (const auto& [col, desc] : m_index_columns) values.push_back(m_current[static_cast<std::size_t>(col)]);
        values.push_back(vb::Variant(static_cast<double>(m_table_key)));
        where = Beyond(direction == 1, true, values, m_index_columns.size(), binds);
    }
    Statement& st = Cached(m_source->sql + " WHERE (" + where + ")" + IndexLeavesOut() + OrderBy(reverse) + " LIMIT 1");
    ResetGuard guard(st);
    BindAll(st, binds);
    if (st.Step()) return TableLoadRow(st);
    m_edit_mode = jet::EditMode::None;
    m_hole = false;
    m_table_has_row = false;
    m_current_valid = false;
    // No first or last row means an empty table: BOF and EOF are both true; a failed next or
    // previous move sets only the flag it ran into.
    if (direction == 0 || direction == 2) {
        m_table_bof = m_table_eof = true;
    } else if (direction == 1) {
        m_table_eof = true;
        m_table_bof = false;
    } else {
        m_table_bof = true;
        m_table_eof = false;
    }
}

void Recordset::Index(std::string_view name) {
    CheckOpen();
    if (m_type != RecordsetType::Table) Raise(err::kOperationNotSupported, "Index");
    auto info = m_db->Cat().Table(m_source->base_table);
    const IndexInfo* index = info ? info->Index(name) : nullptr;
    // An empty name returns to rowid order; a name the table has no index for raises.
    if (!name.empty() && !index) Raise(err::kInvalidSeekComparison, name);
    // The catalogue's spelling of the index name is kept.
    m_index_name = index ? index->name : std::string();
    TableMove(0);
}

void Recordset::Seek(std::string_view comparison, const std::vector<vb::Variant>& keys) {
    CheckOpen();
    if (m_type != RecordsetType::Table) Raise(err::kOperationNotSupported, "Seek");
    if (m_index_name.empty()) Raise(err::kNoIndexForSeek);
    m_index_columns = IndexColumns();
    // Seek takes one to as many values as the index has columns; only the leading columns given
    // are compared.
    if (keys.empty() || keys.size() > m_index_columns.size()) Raise(err::kInvalidArgument, "Seek");
    std::vector<vb::Variant> values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ColumnInfo& c = (*m_columns)[static_cast<std::size_t>(m_index_columns[i].first)].info;
        // Each value is turned into the stored form of its column's type, so it compares as the
        // stored values do.
        values.push_back(ToStored(c.type, 0, keys[i]));
    }
    std::vector<vb::Variant> binds;
    std::string where;
    bool reverse = false;
    // "=" needs equality on every value given, Null matched by IS NULL; among equal rows the first
    // in index order wins.
    if (comparison == "=") {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string name =
                QuoteIdentifier((*m_columns)[static_cast<std::size_t>(m_index_columns[i].first)].info.name);
            if (!where.empty()) where += " AND ";
            if (values[i].IsNull()) {
                where += name + " IS NULL";
            } else {
                binds.push_back(values[i]);
                where += name + " = ?" + std::to_string(binds.size());
            }
        }
    } else if (comparison == ">=" || comparison == ">") {
        where = Beyond(true, comparison == ">", values, values.size(), binds);
    } else if (comparison == "<=" || comparison == "<") {
        where = Beyond(false, comparison == "<", values, values.size(), binds);
        // A "<" or "<=" seek reads in reverse, so the nearest row below the values comes first.
        reverse = true;
    } else {
        Raise(err::kInvalidArgument, comparison);
    }
    Statement& st = Cached(m_source->sql + " WHERE (" + where + ")" + IndexLeavesOut() + OrderBy(reverse) + " LIMIT 1");
    ResetGuard guard(st);
    BindAll(st, binds);
    if (st.Step()) {
        TableLoadRow(st);
        m_no_match = false;
        return;
    }
    // With no match there is no current record and EOF is true.
    m_no_match = true;
    m_edit_mode = jet::EditMode::None;
    m_table_has_row = false;
    m_current_valid = false;
    m_table_eof = true;
    m_table_bof = false;
}

// ---------------------------------------------------------------- fields and values

jet::Fields& Recordset::Fields() {
    CheckOpen();
    // The Field objects are built once and kept until DescribeColumns, Requery or Close clears
    // m_fields_ready.
    if (!m_fields_ready) {
        m_fields.m_items.clear();
        // shared_from_this needs the recordset to be owned by a shared_ptr, which NewRecordset
        // gives it; each Field holds that pointer.
        auto self = shared_from_this();
        for (std::size_t i = 0; i < m_columns->size(); ++i) {
            auto f = std::make_shared<Field>((*m_columns)[i].info.name, (*m_columns)[i].info.type, 0);
            f->m_info = (*m_columns)[i].info;
            if (f->m_info.size < 0) f->m_info.size = 0;
            // Only a column with an origin reports a source table and field.
            f->m_source_table = (*m_columns)[i].origin.empty() ? std::string() : m_source->base_table;
            f->m_source_field = (*m_columns)[i].origin;
            f->m_recordset = self;
            f->m_column = static_cast<int>(i);
            m_fields.m_items.push_back(std::move(f));
        }
        m_fields_ready = true;
    }
    return m_fields;
}

int Recordset::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_columns->size(); ++i) {
        // The first column whose name matches by SameName; none raises item not found.
        if (SameName((*m_columns)[i].info.name, name)) return static_cast<int>(i);
    }
    Raise(err::kItemNotFound, name);
}

vb::Variant Recordset::Value(std::string_view name) const {
    CheckOpen();
    return ColumnValue(ColumnIndex(name));
}

vb::Variant Recordset::Value(int index) const {
    CheckOpen();
    const std::size_t width = m_columns->size();
    if (index < 0 || static_cast<std::size_t>(index) >= width) Raise(err::kItemNotFound, std::to_string(index));
    // A held row that is current and not being edited is read where it lies; every other
    // case (and every error) is ColumnValue's.
    if (m_edit_mode == jet::EditMode::None && !m_hole && HoldsRows() && m_position >= 0 &&
        static_cast<std::size_t>(m_position) < m_row_count) {
        m_current_valid = true;
        return Shown(index, m_rows[static_cast<std::size_t>(m_position) * width + static_cast<std::size_t>(index)]);
    }
    return ColumnValue(index);
}

void Recordset::SetValue(std::string_view name, const vb::Variant& value) {
    CheckOpen();
    SetColumnValue(ColumnIndex(name), value);
}

vb::Variant Recordset::Shown(int column, const vb::Variant& stored) const {
    const Column& c = (*m_columns)[static_cast<std::size_t>(column)];
    // A column with size -1 has no Jet type, so its value is not converted.
    if (c.info.size < 0) return stored;  // no Jet type: the engine's value
    return FromStored(c.info.type, stored);
}

vb::Variant Recordset::ColumnValue(int column) const {
    CheckOpen();
    // During AddNew or Edit the buffered value is read, including changes not yet written.
    if (m_edit_mode != jet::EditMode::None) return Shown(column, m_buffer[static_cast<std::size_t>(column)]);
    CheckCurrent();
    FetchCurrent();
    if (m_current_deleted) Raise(err::kRecordDeleted);
    const auto row = CurrentRow();
    // A fetched row shorter than the column list raises item not found for the column asked for.
    if (static_cast<std::size_t>(column) >= row.size()) Raise(err::kItemNotFound, std::to_string(column));
    return Shown(column, row[static_cast<std::size_t>(column)]);
}

void Recordset::SetColumnValue(int column, const vb::Variant& value) {
    CheckOpen();
    if (m_edit_mode == jet::EditMode::None) Raise(err::kUpdateWithoutAddNewOrEdit);
    const Column& c = (*m_columns)[static_cast<std::size_t>(column)];
    // Computed columns, columns of other tables and AutoNumber columns cannot be set.
    if (c.origin.empty() || (c.info.attributes & attr::kAutoIncrField)) Raise(err::kCantUpdateField, c.info.name);
    // Stored in the column's type and size now, and marked changed so Update writes it.
    m_buffer[static_cast<std::size_t>(column)] = ToStored(c.info.type, c.info.size, value);
    m_changed[static_cast<std::size_t>(column)] = true;
}

// ---------------------------------------------------------------- editing

void Recordset::AddNew() {
    CheckOpen();
    if (!Updatable()) Raise(err::kCannotUpdateReadOnly, m_source->name);
    // Every column starts Null and unchanged; a column with no origin or an AutoNumber keeps Null.
    m_buffer.assign(m_columns->size(), vb::Null);
    m_changed.assign(m_columns->size(), false);
    for (std::size_t i = 0; i < m_columns->size(); ++i) {
        const Column& c = (*m_columns)[i];
        if (c.origin.empty() || (c.info.attributes & attr::kAutoIncrField)) continue;
        // A default that evaluates to non-Null counts as changed, so the INSERT writes it.
        m_buffer[i] = EvaluateDefault(ParseDefault(c.info.type, c.info.default_text));
        if (!m_buffer[i].IsNull()) m_changed[i] = true;
    }
    m_edit_mode = jet::EditMode::Add;
}

void Recordset::Edit() {
    CheckOpen();
    if (!Updatable()) Raise(err::kCannotUpdateReadOnly, m_source->name);
    CheckCurrent();
    FetchCurrent();
    if (m_current_deleted) Raise(err::kRecordDeleted);
    const auto row = CurrentRow();
    // The buffer starts as the current row, so values not set keep what was read.
    m_buffer.assign(row.begin(), row.end());
    m_changed.assign(m_columns->size(), false);
    m_edit_mode = jet::EditMode::InProgress;
}

std::int64_t Recordset::CurrentKey() const {
    // The table type keeps its current rowid; other types read the key at the position.
    return m_type == RecordsetType::Table ? m_table_key : KeyAt(m_position);
}

void Recordset::Update() {
    CheckOpen();
    if (m_edit_mode == jet::EditMode::None) Raise(err::kUpdateWithoutAddNewOrEdit);
    for (std::size_t i = 0; i < m_columns->size(); ++i) {
        const Column& c = (*m_columns)[i];
        if (c.origin.empty() || (c.info.attributes & attr::kAutoIncrField)) continue;
        // Required and zero-length rules are checked on the buffer before anything is written; a
        // failure raises and the edit stays open.
        if (c.info.required && m_buffer[i].IsNull()) Raise(err::kFieldCannotBeNull, c.info.name);
        if (IsTextType(c.info.type) && !c.info.allow_zero_length && m_buffer[i].IsString() &&
            m_buffer[i].AsString().empty()) {
            Raise(err::kZeroLengthNotAllowed, c.info.name);
        }
    }
    const std::string table = BaseTableSql();
    std::vector<vb::Variant> binds;
    std::string sql;
    if (m_edit_mode == jet::EditMode::Add) {
        std::string cols, marks;
        for (std::size_t i = 0; i < m_columns->size(); ++i) {
            if (!m_changed[i]) continue;
            binds.push_back(m_buffer[i]);
            cols += (cols.empty() ? "" : ", ") + QuoteIdentifier((*m_columns)[i].origin);
            marks += (marks.empty() ? "?" : ", ?") + std::to_string(binds.size());
        }
        // An AddNew with nothing changed inserts a row of the table's own defaults.
        sql = cols.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                           : "INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")";
    } else {
        std::string sets;
        for (std::size_t i = 0; i < m_columns->size(); ++i) {
            if (!m_changed[i]) continue;
            binds.push_back(m_buffer[i]);
            sets += (sets.empty() ? "" : ", ") + QuoteIdentifier((*m_columns)[i].origin) + " = ?" +
                    std::to_string(binds.size());
        }
        // An Edit with nothing changed writes nothing, yet still ends the edit and sets
        // LastModified.
        if (sets.empty()) {
            m_edit_mode = jet::EditMode::None;
            m_last_modified = CurrentKey();
            return;
        }
        binds.push_back(vb::Variant(static_cast<double>(CurrentKey())));
        // The rowid is the last parameter: two changed columns make it ?3.
        sql = "UPDATE " + table + " SET " + sets + " WHERE rowid = ?" + std::to_string(binds.size());
    }
    Statement& st = Cached(sql);
    {
        ResetGuard guard(st);
        BindAll(st, binds);
        st.Step();
    }
    if (m_edit_mode == jet::EditMode::Add) {
        // The new row's key is the connection's last inserted rowid.
        const std::int64_t key = m_db->Conn().LastInsertId();
        m_last_modified = key;
        // A dynaset adds the key at its end, so the new row is reached after the others, and it is
        // counted at once.
        if (m_type == RecordsetType::Dynaset) {
            m_keys.push_back(key);
            ++m_accessed;  // RecordCount counts an added record, as Jet's does
        }
    } else {
        // No row changed means the row was deleted by someone else.
        if (m_db->Conn().Changes() == 0) Raise(err::kRecordDeleted);
        m_last_modified = CurrentKey();
        if (m_type == RecordsetType::Table) {
            // A table type keeps the written buffer as its current row; other types read the row
            // again when it is next needed.
            m_current = m_buffer;
        } else {
            m_current_valid = false;
        }
    }
    m_edit_mode = jet::EditMode::None;
}

void Recordset::CancelUpdate() {
    CheckOpen();
    if (m_edit_mode == jet::EditMode::None) Raise(err::kUpdateWithoutAddNewOrEdit);
    // Only the mode is reset; the buffer is left behind and ignored.
    m_edit_mode = jet::EditMode::None;
}

void Recordset::Delete() {
    CheckOpen();
    if (!Updatable()) Raise(err::kCannotUpdateReadOnly, m_source->name);
    m_edit_mode = jet::EditMode::None;
    CheckCurrent();
    const std::int64_t key = CurrentKey();
    Statement& st = Cached("DELETE FROM " + BaseTableSql() + " WHERE rowid = ?1");
    {
        ResetGuard guard(st);
        st.Bind(1, vb::Variant(static_cast<double>(key)));
        st.Step();
    }
    if (m_db->Conn().Changes() == 0) Raise(err::kRecordDeleted);
    if (m_type == RecordsetType::Table) {
        // The table type keeps the row's values so the next move can start from them.
        m_current_deleted = true;  // its index values still lead the next move
        m_hole = true;
        return;
    }
    // The deleted row leaves the set; the position now lies between its neighbours.
    m_keys.erase(m_keys.begin() + m_position);
    // A deleted row already counted by RecordCount is taken off the count.
    if (m_position < m_accessed) --m_accessed;  // RecordCount counts it no more
    m_current_valid = false;
    m_hole = true;
}

// ---------------------------------------------------------------- whole-recordset operations

RecordsetRef Recordset::OpenRecordset(RecordsetType type, int options) {
    CheckOpen();
    if (type == RecordsetType::Table) Raise(err::kInvalidOperation, "OpenRecordset");
    // Default keeps this recordset's type, except that a table type yields a dynaset.
    if (type == RecordsetType::Default) type = m_type == RecordsetType::Table ? RecordsetType::Dynaset : m_type;
    std::string jet = "SELECT * FROM [tlr_f]";
    // Filter and Sort take effect only here, in the recordset opened, never in this one.
    if (!m_filter.empty()) jet += " WHERE " + m_filter;
    if (!m_sort.empty()) jet += " ORDER BY " + m_sort;
    const sql::Translation t = TranslateOver(jet);
    RecordsetSource s = *m_source;
    // The new source is a copy of this one with its text wrapped in a WITH clause named tlr_f;
    // parameters and base table are carried over.
    s.sql = "WITH tlr_f AS (" + m_source->sql + ") " + t.sql;
    return Open(m_db, std::move(s), type, options);
}

void Recordset::Requery() {
    CheckOpen();
    m_fields_ready = false;
    if (m_type == RecordsetType::Table) {
        // A table type drops its cached statements and goes back to its first row in index order.
        m_statements.clear();
        TableMove(0);
        return;
    }
    // The source stays as it is, so a key added at the first Load is kept and not added twice.
    ForgetRows();
    Load();
}

void Recordset::ForgetRows() {
    // Clears the rows, keys, position and statements, but keeps the source and the column list.
    m_keys.clear();
    m_rows.clear();
    m_row_count = 0;
    m_keys_complete = false;
    m_position = -1;
    m_current_valid = false;
    m_current_deleted = false;
    m_edit_mode = jet::EditMode::None;
    m_fetch.reset();
    m_fetch_table.reset();
    m_statements.clear();
    m_hole = false;
    m_accessed = 0;
}

RecordsetRef Recordset::Clone() {
    CheckOpen();
    auto rs = NewRecordset(m_db, m_source, m_type, m_options);
    // The clone shares the source and column list and copies the keys, held rows and index choice.
    rs->m_columns = m_columns;
    rs->m_keys = m_keys;
    rs->m_rows = m_rows;
    rs->m_row_count = m_row_count;
    rs->m_keys_complete = m_keys_complete;
    rs->m_index_name = m_index_name;
    rs->m_accessed = m_accessed;
    // Statements are not shared: the clone prepares its own row fetch.
    if (m_fetch) rs->PrepareFetch();
    // A clone starts without a current record, as DAO's does.
    rs->m_position = -1;
    // With neither position nor BOF and EOF flags current, the clone has no current record.
    rs->m_table_bof = rs->m_table_eof = true;
    m_db->Track(*rs);
    return rs;
}


vb::Variant Recordset::GetRows(std::int64_t rows) {
    CheckOpen();
    std::vector<std::vector<vb::Variant>> taken;
    // Deleted rows are skipped, and a gap or a BOF position is stepped over without counting; the
    // move past the last row taken leaves the recordset there.
    while (static_cast<std::int64_t>(taken.size()) < rows && !Eof()) {
        if (m_hole) {
            MoveNext();
            continue;
        }
        if (Bof()) {
            MoveNext();
            continue;
        }
        FetchCurrent();
        if (!m_current_deleted) {
            std::vector<vb::Variant> row;
            for (std::size_t i = 0; i < m_columns->size(); ++i) row.push_back(Shown(static_cast<int>(i), CurrentRow()[i]));
            taken.push_back(std::move(row));
        }
        MoveNext();
    }
    // No rows taken gives an Empty variant.
    if (taken.empty()) return vb::Variant();
    // The array is indexed by column first and then row: 3 columns and 2 rows give bounds 0 to 2
    // and 0 to 1.
    vb::VArray array({{0, static_cast<std::int32_t>(m_columns->size()) - 1},
                      {0, static_cast<std::int32_t>(taken.size()) - 1}});
    for (std::size_t r = 0; r < taken.size(); ++r) {
        for (std::size_t c = 0; c < m_columns->size(); ++c) {
            array.At({static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)}) = taken[r][c];
        }
    }
    return vb::Variant(std::move(array));
}

void Recordset::Close() {
    // A second Close does nothing.
    if (!m_db) return;
    m_fetch.reset();
    m_fetch_table.reset();
    m_statements.clear();
    m_rows.clear();
    m_row_count = 0;
    m_keys.clear();
    m_fields.m_items.clear();
    m_fields_ready = false;
    // m_db is emptied before Untrack, so the destructor will not untrack this recordset again.
    auto db = std::move(m_db);
    m_db = nullptr;
    db->Untrack(*this);
}

}  // namespace jet
