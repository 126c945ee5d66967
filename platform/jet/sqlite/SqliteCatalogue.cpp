// The catalogue over SQLite: hidden MSysTlr* tables hold the Jet description and the
// engine's schema is written from it. Changes SQLite cannot make in place (a new default
// that is not a constant, Required, AllowZeroLength, a type, an autonumber added later)
// rebuild the table: a copy under the new declaration, the rows, the indexes, a rename.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/jet/Catalogue.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Values.h"
#include "platform/vb/VbError.h"

namespace jet {
namespace {

// The five hidden tables that hold the Jet description. IF NOT EXISTS makes a second run harmless,
// and NOCASE on the names lets look-ups by a differently cased name find the stored row. Columns
// and indexes are keyed by (TableName, Name), so a table may not hold two columns, or two indexes,
// whose names differ only in case.
constexpr std::string_view kCatalogueDdl =
    "CREATE TABLE IF NOT EXISTS MSysTlrTables (Name TEXT PRIMARY KEY COLLATE NOCASE, Attributes INTEGER NOT NULL "
    "DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS MSysTlrColumns (TableName TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE, Type "
    "INTEGER, Size INTEGER, Attributes INTEGER, DefaultValue TEXT, AllowZeroLength INTEGER, Required INTEGER, "
    "Ordinal INTEGER, PRIMARY KEY (TableName, Name));"
    "CREATE TABLE IF NOT EXISTS MSysTlrIndexes (TableName TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE, Fields "
    "TEXT, IsPrimary INTEGER, IsUnique INTEGER, IgnoreNulls INTEGER, StorageName TEXT, Required INTEGER NOT NULL "
    "DEFAULT 0, PRIMARY KEY (TableName, Name));"
    "CREATE TABLE IF NOT EXISTS MSysTlrQueries (Name TEXT PRIMARY KEY COLLATE NOCASE, SqlText TEXT);"
    "CREATE TABLE IF NOT EXISTS MSysTlrLinks (Name TEXT PRIMARY KEY COLLATE NOCASE, Connect TEXT, SourceTable "
    "TEXT);";

// Byte-wise upper case. The cast to unsigned char keeps bytes above 127 from reaching toupper as
// negative values. The result has the same length as the input, which DatabasePathOf relies on. It
// serves as the cache key and for matching declared types.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Plain substring test, used by TypeFromDeclaration to find a type word anywhere in a declaration.
bool Contains(const std::string& haystack, std::string_view needle) { return haystack.find(needle) != std::string::npos; }

// One change, whole or not at all, nested safely inside a caller's transaction.
class Savepoint {
public:
    // A named savepoint nests inside a transaction the caller already holds, where a plain BEGIN
    // would fail. Each schema change below opens one before its first write.
    explicit Savepoint(Connection& c) : m_c(c) { m_c.Exec("SAVEPOINT tlr_catalogue"); }
    // When Commit was not reached, usually because an exception is unwinding, everything since the
    // savepoint is undone. ROLLBACK TO leaves the savepoint on the stack, so RELEASE follows to
    // pop it. Errors are swallowed because a destructor that throws during unwinding ends the
    // program.
    ~Savepoint() {
        if (!m_done) {
            try {
                m_c.Exec("ROLLBACK TO tlr_catalogue; RELEASE tlr_catalogue");
            } catch (...) {
            }
        }
    }
    // m_done is set only after RELEASE succeeds, so a failing RELEASE still leaves the destructor
    // to roll back.
    void Commit() {
        m_c.Exec("RELEASE tlr_catalogue");
        m_done = true;
    }

private:
    Connection& m_c;
    bool m_done = false;
};

// Each field is written as '+' (ascending) or '-' (descending) and then its name, with 0x1F
// between fields. For example {("A",false),("B",true)} becomes "+A", 0x1F, "-B". An empty list
// gives an empty string.
std::string EncodeFields(const std::vector<std::pair<std::string, bool>>& fields) {
    std::string out;
    for (const auto& [name, desc] : fields) {
        if (!out.empty()) out += '\x1F';
        out += desc ? '-' : '+';
        out += name;
    }
    return out;
}

// The inverse of EncodeFields. The first byte of each piece is the direction and the rest is the
// name. With "+A", 0x1F, "-B": the first piece ends at 2 and gives ("A", false), and the next
// starts at 3 and gives ("B", true). Empty pieces are skipped by the end > start test. A piece of
// a marker alone yields an empty name.
std::vector<std::pair<std::string, bool>> DecodeFields(const std::string& text) {
    std::vector<std::pair<std::string, bool>> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\x1F', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.emplace_back(text.substr(start + 1, end - start - 1), text[start] == '-');
        start = end + 1;
    }
    return out;
}

// Turns a parsed constant default into SQL text. Null and Empty become NULL and strings are
// quoted. Integers print in decimal. Reals use %.17g, enough digits for the double to read back
// unchanged, so 0.1 prints as 0.10000000000000001.
std::string SqlLiteral(const vb::Variant& stored) {
    if (stored.IsNull() || stored.IsEmpty()) return "NULL";
    if (stored.IsString()) return QuoteLiteral(stored.AsString());
    const StoredNumber n = StoredNumberOf(stored);
    if (n.is_integer) return std::to_string(n.integer);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", n.real);
    return buf;
}

// Guesses a Jet type for a column the catalogue does not describe, testing words in this order.
// "BIGINT" and "POINT" both contain INT and give Long. "VARCHAR(20)" gives Memo. An empty
// declaration gives Memo and BLOB gives LongBinary. REAL, FLOA or DOUB give Double, DATE or TIME
// give Date, and BOOL gives Boolean. Anything else falls back to Double.
JetType TypeFromDeclaration(const std::string& declared) {
    const std::string d = Upper(declared);
    if (Contains(d, "INT")) return JetType::Long;
    if (Contains(d, "CHAR") || Contains(d, "CLOB") || Contains(d, "TEXT")) return JetType::Memo;
    // d.empty() is tested again inside because this single branch serves both the empty
    // declaration (Memo) and BLOB (LongBinary).
    if (Contains(d, "BLOB") || d.empty()) return d.empty() ? JetType::Memo : JetType::LongBinary;
    if (Contains(d, "REAL") || Contains(d, "FLOA") || Contains(d, "DOUB")) return JetType::Double;
    if (Contains(d, "DATE") || Contains(d, "TIME")) return JetType::Date;
    if (Contains(d, "BOOL")) return JetType::Boolean;
    return JetType::Double;
}

}  // namespace

// Case-insensitive name equality. Names of different lengths are never equal, and differing bytes
// are compared after toupper.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Names are mostly written as they were declared: equal bytes need no case folding.
        if (a[i] == b[i]) continue;
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Linear search that returns the first column matching by SameName. The pointer stays valid only
// while this TableInfo lives and its vector is not changed.
const ColumnInfo* TableInfo::Column(std::string_view column) const {
    for (const auto& c : columns) {
        if (SameName(c.name, column)) return &c;
    }
    return nullptr;
}

// Same search over the indexes. DropIndex turns the returned pointer back into a position by
// subtracting data().
const IndexInfo* TableInfo::Index(std::string_view index) const {
    for (const auto& i : indexes) {
        if (SameName(i.name, index)) return &i;
    }
    return nullptr;
}

// Finds the value of DATABASE= in a connect string. The key is searched in an upper-cased copy, so
// any case matches, but the value is cut from the original to keep the path's spelling. This works
// because Upper keeps the length. The 9 is the length of "DATABASE=". For ";DATABASE=d.db;PWD=x"
// the result is "d.db". With no key the result is empty.
std::string DatabasePathOf(std::string_view connect) {
    const std::string u = Upper(connect);
    const std::size_t at = u.find("DATABASE=");
    if (at == std::string::npos) return {};
    const std::size_t start = at + 9;
    std::size_t end = connect.find(';', start);
    if (end == std::string_view::npos) end = connect.size();
    return std::string(connect.substr(start, end - start));
}

Catalogue::Catalogue(Connection& connection, std::string schema)
    : m_connection(connection), m_schema(std::move(schema)) {}

// Qualifies a name with this catalogue's schema, so the same code works on main and on an attached
// file.
std::string Catalogue::Q(std::string_view table) const { return QuoteIdentifier(m_schema) + "." + QuoteIdentifier(table); }

// Runs its work only once per object, and only for a writable main schema; attached files are
// never given a catalogue. MSysTlrLinks marks a file that already has one. A missing marker runs
// the whole DDL. An existing catalogue lacking the index Required column gets it added. Both paths
// leave that column present, so m_keeps_required is set to 1 without asking again.
void Catalogue::Ensure() {
    if (m_ensured || m_connection.ReadOnly() || m_schema != "main") return;
    auto probe = m_connection.Prepare("SELECT count(*) FROM sqlite_master WHERE name='MSysTlrLinks'");
    probe->Step();
    const bool present = probe->Int64(0) > 0;
    probe.reset();
    if (!present) m_connection.Exec(kCatalogueDdl);
    if (present && !KeepsIndexRequired()) {
        m_connection.Exec("ALTER TABLE main.MSysTlrIndexes ADD COLUMN Required INTEGER NOT NULL DEFAULT 0");
    }
    m_keeps_required = 1;
    m_ensured = true;
}

bool Catalogue::KeepsIndexRequired() {
    if (m_keeps_required < 0) {
        auto st = m_connection.Prepare("PRAGMA " + QuoteIdentifier(m_schema) + ".table_info(MSysTlrIndexes)");
        m_keeps_required = 0;
        while (st->Step()) {
            if (SameName(st->Value(1).AsString(), "Required")) m_keeps_required = 1;
        }
    }
    return m_keeps_required == 1;
}

// schema_version changes whenever the schema of that file is changed, so a different value means
// any cached TableInfo may be stale. An empty result counts as 0.
void Catalogue::CheckCache() {
    // Asked before every look-up, so the statement is kept prepared.
    if (!m_version_statement) {
        m_version_statement = m_connection.Prepare("PRAGMA " + QuoteIdentifier(m_schema) + ".schema_version");
    }
    Statement& st = *m_version_statement;
    std::int64_t version = 0;
    try {
        // The statement is reset on both the failing and the normal path, so a prepared statement
        // kept for later does not stay in the middle of a step.
        version = st.Step() ? st.Int64(0) : 0;
    } catch (...) {
        st.Reset();
        throw;
    }
    st.Reset();
    // The cache is cleared only when the version moves. After Invalidate, the stored -1 matches no
    // real version, so the next check adopts the fresh one.
    if (version != m_schema_version) {
        m_cache.clear();
        m_schema_version = version;
    }
}

// Called after every change made through this object, so a look-up made before the change cannot
// return the old description.
void Catalogue::Invalidate() {
    m_cache.clear();
    m_schema_version = -1;
}

// Engine tables are listed by name, leaving out SQLite's own tables and the catalogue's tables.
// Both prefixes are seven characters, hence substr(name, 1, 7). Views are not listed.
std::vector<std::string> Catalogue::TableNames() {
    std::vector<std::string> names;
    auto st = m_connection.Prepare("SELECT name FROM " + QuoteIdentifier(m_schema) +
                                   ".sqlite_master WHERE type='table' AND substr(name, 1, 7) <> 'sqlite_' "
                                   "AND substr(name, 1, 7) <> 'MSysTlr' ORDER BY name");
    while (st->Step()) names.push_back(st->Value(0).AsString());
    // Linked names are appended after the sorted engine names, so the whole list is sorted only
    // within each part.
    st.reset();
    // Links are kept only in main's catalogue. In a file without one, Prepare raises VbError,
    // which here means no links.
    if (m_schema == "main") {
        try {
            auto links = m_connection.Prepare("SELECT Name FROM main.MSysTlrLinks ORDER BY Name");
            while (links->Step()) names.push_back(links->Value(0).AsString());
        } catch (const vb::VbError&) {
            // a file without a catalogue has no linked tables
        }
    }
    return names;
}

// The cache is checked before the look-up so stale entries are dropped first. The key is
// upper-cased, so "Orders" and "ORDERS" share an entry. A missing table yields nullptr, which is
// not cached and is looked up again on each call.
std::shared_ptr<const TableInfo> Catalogue::Table(std::string_view name) {
    CheckCache();
    const std::string key = Upper(name);
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    auto info = Load(name);
    if (info) m_cache.emplace(key, info);
    return info;
}

// Empty when the table or the column does not exist, so callers need not tell the two cases apart.
std::optional<JetType> Catalogue::ColumnType(std::string_view table, std::string_view column) {
    auto t = Table(table);
    if (!t) return std::nullopt;
    const ColumnInfo* c = t->Column(column);
    if (!c) return std::nullopt;
    return c->type;
}

// Builds a TableInfo from the hidden rows and the engine's own schema. A link is returned early
// with its source's columns. Otherwise described columns are merged with table_info, catalogued
// indexes are read, and indexes that only the engine knows are appended.
std::shared_ptr<TableInfo> Catalogue::Load(std::string_view name) {
    auto info = std::make_shared<TableInfo>();
    bool has_catalogue = false;
    {
        // Finds the stored spelling of the name among tables and views, matching
        // case-insensitively. The block ends before later statements are prepared, so these two
        // are finalized first.
        auto st = m_connection.Prepare("SELECT name, type FROM " + QuoteIdentifier(m_schema) +
                                       ".sqlite_master WHERE type IN ('table','view') AND name=?1 COLLATE NOCASE");
        st->Bind(1, vb::Variant(std::string(name)));
        if (st->Step()) info->name = st->Value(0).AsString();
        auto probe = m_connection.Prepare("SELECT count(*) FROM " + QuoteIdentifier(m_schema) +
                                          ".sqlite_master WHERE name='MSysTlrColumns'");
        probe->Step();
        has_catalogue = probe->Int64(0) > 0;
    }
    // Links are checked after the engine look-up and return early. A linked name therefore
    // replaces an engine table of the same name.
    if (has_catalogue && m_schema == "main") {
        auto link = m_connection.Prepare("SELECT Name, Connect, SourceTable FROM main.MSysTlrLinks WHERE Name=?1");
        link->Bind(1, vb::Variant(std::string(name)));
        if (link->Step()) {
            info->name = link->Value(0).AsString();
            info->connect = link->Value(1).AsString();
            info->source_table = link->Value(2).AsString();
            // A link's own attributes come only from this constant. No MSysTlrTables row is read
            // for it.
            info->attributes = table_attr::kAttachedTable;
            link.reset();
            // The columns are those of the source table in its own file.
            try {
                // The source file is attached and read through a second catalogue on its alias.
                // Its schema is not main, so that catalogue never follows links in turn. The
                // columns are copied with the updatable flag removed, which makes a linked table
                // read-only through this description.
                const std::string alias = m_connection.Attach(DatabasePathOf(info->connect));
                Catalogue other(m_connection, alias);
                if (auto source = other.Table(info->source_table)) {
                    info->columns = source->columns;
                    for (auto& c : info->columns) c.attributes &= ~attr::kUpdatableField;
                }
            } catch (const vb::VbError&) {
                // the linked file is missing: the table is known, its columns are not
            }
            // Returned even when the attach failed, so the name still resolves but has no columns.
            return info;
        }
    }
    // Neither a table, a view nor a link: the caller sees nullptr.
    if (info->name.empty()) return nullptr;

    // Stored descriptions keyed by upper-cased name. The later table_info pass takes a column from
    // here when present, so stored types and flags win over guesses from the declaration.
    std::map<std::string, ColumnInfo> described;
    if (has_catalogue) {
        auto st = m_connection.Prepare("SELECT Name, Type, Size, Attributes, DefaultValue, AllowZeroLength, Required "
                                       "FROM " + Q("MSysTlrColumns") + " WHERE TableName=?1");
        st->Bind(1, vb::Variant(info->name));
        while (st->Step()) {
            ColumnInfo c;
            c.name = st->Value(0).AsString();
            c.type = static_cast<JetType>(st->Int64(1));
            c.size = static_cast<int>(st->Int64(2));
            c.attributes = static_cast<int>(st->Int64(3));
            // A Null default becomes an empty text, which is read as no default.
            c.default_text = st->IsNull(4) ? std::string() : st->Value(4).AsString();
            c.allow_zero_length = st->Int64(5) != 0;
            c.required = st->Int64(6) != 0;
            described.emplace(Upper(c.name), std::move(c));
        }
        // Tables without a MSysTlrTables row keep the attributes TableInfo starts with.
        auto t = m_connection.Prepare("SELECT Attributes FROM " + Q("MSysTlrTables") + " WHERE Name=?1");
        t->Bind(1, vb::Variant(info->name));
        if (t->Step()) info->attributes = static_cast<std::int32_t>(t->Int64(0));
    }
    {
        // table_info returns one row per column in declaration order. Column 1 is the name, 2 the
        // declared type, 3 notnull, 4 the default text and 5 the position in the primary key (0
        // when not in it).
        auto st = m_connection.Prepare("PRAGMA " + QuoteIdentifier(m_schema) + ".table_info(" +
                                       QuoteIdentifier(info->name) + ")");
        int pk_count = 0;
        std::string pk_name, pk_decl;
        while (st->Step()) {
            const std::string col = st->Value(1).AsString();
            const std::string decl = st->IsNull(2) ? std::string() : st->Value(2).AsString();
            // The last primary-key column seen is remembered, but it is used only when the key has
            // exactly one column.
            if (st->Int64(5) > 0) {
                ++pk_count;
                pk_name = col;
                pk_decl = decl;
            }
            ColumnInfo c;
            if (auto it = described.find(Upper(col)); it != described.end()) {
                c = it->second;
            } else {
                c.name = col;
                c.type = TypeFromDeclaration(decl);
                c.size = c.type == JetType::Memo ? 0 : DefaultSize(c.type);
                c.allow_zero_length = true;
                c.required = st->Int64(3) != 0;
                if (!st->IsNull(4)) c.default_text = st->Value(4).AsString();
            }
            // Catches both guessed columns and stored rows that hold size 0.
            if (c.size == 0) c.size = DefaultSize(c.type);
            // The ordinal comes from engine order, not from the stored Ordinal, so a stored value
            // that disagrees is ignored.
            c.ordinal = static_cast<int>(info->columns.size());
            // Every engine column is marked updatable here, and WriteTableRows strips the flag
            // before storing, so it never reaches the hidden rows.
            c.attributes |= attr::kUpdatableField;
            info->columns.push_back(std::move(c));
        }
        // Only a single-column key declared exactly INTEGER is an alias of the row id, so "INT
        // PRIMARY KEY" does not qualify. For "CREATE TABLE t(id INTEGER PRIMARY KEY, x)" with no
        // description, id becomes the row-id column and is marked autonumber. A described column
        // keeps its stored flags instead.
        if (pk_count == 1 && Upper(pk_decl) == "INTEGER") {
            info->rowid_column = pk_name;
            for (auto& c : info->columns) {
                if (SameName(c.name, pk_name) && !described.count(Upper(pk_name))) c.attributes |= attr::kAutoIncrField;
            }
        }
    }
    // Indexes are read in insert order. On an old catalogue without Required, the literal 0 takes
    // its place, so column 6 exists either way.
    if (has_catalogue) {
        auto st =
            m_connection.Prepare(std::string("SELECT Name, Fields, IsPrimary, IsUnique, IgnoreNulls, StorageName, ") +
                                 (KeepsIndexRequired() ? "Required" : "0") + " FROM " + Q("MSysTlrIndexes") +
                                 " WHERE TableName=?1 ORDER BY rowid");
        st->Bind(1, vb::Variant(info->name));
        while (st->Step()) {
            IndexInfo i;
            i.name = st->Value(0).AsString();
            i.fields = DecodeFields(st->Value(1).AsString());
            i.primary = st->Int64(2) != 0;
            i.unique = st->Int64(3) != 0;
            i.ignore_nulls = st->Int64(4) != 0;
            i.storage_name = st->IsNull(5) ? std::string() : st->Value(5).AsString();
            i.required = st->Int64(6) != 0;
            info->indexes.push_back(std::move(i));
        }
    }
    // Indexes another program made: shown under their engine names.
    {
        // Indexes are gathered into foreign first and the list statement is released before each
        // index_xinfo is prepared. index_list gives the name in column 1 and the unique flag in
        // column 2. The sqlite_autoindex ones back UNIQUE or PRIMARY KEY constraints and are
        // skipped. An index whose storage name a catalogued index already uses is not shown twice.
        std::vector<std::pair<std::string, bool>> foreign;
        auto st = m_connection.Prepare("PRAGMA " + QuoteIdentifier(m_schema) + ".index_list(" +
                                       QuoteIdentifier(info->name) + ")");
        while (st->Step()) {
            const std::string storage = st->Value(1).AsString();
            if (storage.rfind("sqlite_autoindex", 0) == 0) continue;
            const bool known = std::any_of(info->indexes.begin(), info->indexes.end(),
                                           [&](const IndexInfo& i) { return i.storage_name == storage; });
            if (!known) foreign.emplace_back(storage, st->Int64(2) != 0);
        }
        st.reset();
        for (const auto& [storage, unique] : foreign) {
            IndexInfo i;
            i.name = storage;
            i.storage_name = storage;
            i.unique = unique;
            auto cols = m_connection.Prepare("PRAGMA " + QuoteIdentifier(m_schema) + ".index_xinfo(" +
                                             QuoteIdentifier(storage) + ")");
            while (cols->Step()) {
                // In index_xinfo, column 5 is 0 for the row id trailing each entry, and a Null
                // name in column 2 marks an expression. Neither becomes a field. Column 3 gives
                // the descending flag.
                if (cols->Int64(5) == 0 || cols->IsNull(2)) continue;  // not a key column
                i.fields.emplace_back(cols->Value(2).AsString(), cols->Int64(3) != 0);
            }
            info->indexes.push_back(std::move(i));
        }
    }
    return info;
}

// Turns a description into CREATE TABLE text. AddColumn, AlterColumn, CreateIndex and DropIndex
// compare this text for the old and new description to decide whether the table must be rebuilt.
// Only the type, Required, the default, AllowZeroLength, the row-id column and Null-refusing
// indexes reach it; size and other attributes do not.
std::string Catalogue::CreateSql(const TableInfo& table, std::string_view storage_name) const {
    std::string sql = "CREATE TABLE " + Q(storage_name) + " (";
    bool first = true;
    for (const auto& c : table.columns) {
        if (!first) sql += ", ";
        first = false;
        const std::string name = QuoteIdentifier(c.name);
        // The row-id column is declared INTEGER PRIMARY KEY AUTOINCREMENT and nothing more: no NOT
        // NULL, default or check.
        if (!table.rowid_column.empty() && SameName(c.name, table.rowid_column)) {
            sql += name + " INTEGER PRIMARY KEY AUTOINCREMENT";
            continue;
        }
        sql += name + " " + StorageDeclaration(c.type);
        if (c.required) sql += " NOT NULL";
        const DefaultSpec spec = ParseDefault(c.type, c.default_text);
        if (spec.kind == DefaultSpec::Kind::Constant) {
            sql += " DEFAULT " + SqlLiteral(spec.value);
        } else if (spec.kind != DefaultSpec::Kind::None) {
            // A default that is not a constant is written in parentheses, the form SQLite requires
            // for an expression default.
            sql += " DEFAULT (" + DefaultExpression(spec) + ")";
        } else if (c.type == JetType::Boolean) {
            sql += " DEFAULT 0";  // a Yes/No field is never Null
        }
        // Applies only when zero-length text is refused. A Null still passes the check, because a
        // Null length makes it unknown rather than false.
        if (IsTextType(c.type) && !c.allow_zero_length) sql += " CHECK (length(" + name + ") > 0)";
    }
    // An index that refuses Nulls is a rule on the rows: a CHECK, so that an action query
    // that passes over failing rows passes over these too. Its name carries Jet's number
    // and text, which the error reports. The row id is never Null and needs none.
    for (const auto& i : table.indexes) {
        if (!i.RefusesNull()) continue;
        std::string test;
        for (const auto& f : i.fields) {
            // An index whose only field is the row id leaves test empty and adds no constraint.
            if (!table.rowid_column.empty() && SameName(f.first, table.rowid_column)) continue;
            test += (test.empty() ? "" : " AND ") + QuoteIdentifier(f.first) + " IS NOT NULL";
        }
        if (test.empty()) continue;
        // For an index "PK" the constraint is named "vb:", the number, ":", the text and then "
        // (PK)".
        const std::string name = "vb:" + std::to_string(err::kNullInIndex) + ":" +
                                 std::string(ErrorText(err::kNullInIndex)) + " (" + i.name + ")";
        sql += ", CONSTRAINT " + QuoteIdentifier(name) + " CHECK (" + test + ")";
    }
    sql += ")";
    return sql;
}

// Replaces every hidden row for the table, so the rows always match exactly the description passed
// in. The caller's savepoint keeps the delete and the inserts together.
void Catalogue::WriteTableRows(const TableInfo& table) {
    DeleteTableRows(table.name);
    {
        auto st = m_connection.Prepare("INSERT INTO " + Q("MSysTlrTables") + " (Name, Attributes) VALUES (?1, ?2)");
        st->Bind(1, vb::Variant(table.name));
        // Attributes are bound through a double Variant. Integer attribute values are held exactly
        // at that width.
        st->Bind(2, vb::Variant(static_cast<double>(table.attributes)));
        st->Step();
    }
    auto col = m_connection.Prepare(
        "INSERT INTO " + Q("MSysTlrColumns") +
        " (TableName, Name, Type, Size, Attributes, DefaultValue, AllowZeroLength, Required, Ordinal) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    int ordinal = 0;
    for (const auto& c : table.columns) {
        col->Reset();
        col->Bind(1, vb::Variant(table.name));
        col->Bind(2, vb::Variant(c.name));
        col->Bind(3, vb::Variant(static_cast<int>(c.type)));
        // A size of 0 or less is stored as the type's default size.
        col->Bind(4, vb::Variant(c.size > 0 ? c.size : DefaultSize(c.type)));
        // The runtime updatable flag is never stored; Load sets it again on every read.
        col->Bind(5, vb::Variant(c.attributes & ~attr::kUpdatableField));
        col->Bind(6, vb::Variant(c.default_text));
        col->Bind(7, vb::Variant(c.allow_zero_length ? 1 : 0));
        col->Bind(8, vb::Variant(c.required ? 1 : 0));
        col->Bind(9, vb::Variant(ordinal++));
        col->Step();
    }
    const bool keeps_required = KeepsIndexRequired();
    auto idx = m_connection.Prepare("INSERT INTO " + Q("MSysTlrIndexes") +
                                    " (TableName, Name, Fields, IsPrimary, IsUnique, IgnoreNulls, StorageName" +
                                    (keeps_required ? ", Required) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
                                                    : ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    for (const auto& i : table.indexes) {
        idx->Reset();
        idx->Bind(1, vb::Variant(table.name));
        idx->Bind(2, vb::Variant(i.name));
        idx->Bind(3, vb::Variant(EncodeFields(i.fields)));
        idx->Bind(4, vb::Variant(i.primary ? 1 : 0));
        // A primary index is always stored as unique, whatever its own unique flag says.
        idx->Bind(5, vb::Variant(i.unique || i.primary ? 1 : 0));
        idx->Bind(6, vb::Variant(i.ignore_nulls ? 1 : 0));
        // An empty storage name is stored as Null. It marks an index served by the row id.
        idx->Bind(7, i.storage_name.empty() ? vb::Variant(vb::Null) : vb::Variant(i.storage_name));
        if (keeps_required) idx->Bind(8, vb::Variant(i.required ? 1 : 0));
        idx->Step();
    }
}

// MSysTlrTables is keyed by Name, while the other two are keyed by TableName. The NOCASE columns
// match any case of the name.
void Catalogue::DeleteTableRows(std::string_view name) {
    for (const char* t : {"MSysTlrTables", "MSysTlrColumns", "MSysTlrIndexes"}) {
        auto st = m_connection.Prepare("DELETE FROM " + Q(t) + (std::string_view(t) == "MSysTlrTables"
                                                                    ? " WHERE Name=?1"
                                                                    : " WHERE TableName=?1"));
        st->Bind(1, vb::Variant(std::string(name)));
        st->Step();
    }
}

// Builds the engine index for one catalogued index. The table name in ON is left unqualified
// because the schema comes from the qualified index name.
void Catalogue::CreateIndexStorage(const TableInfo& table, const IndexInfo& index) {
    if (index.storage_name.empty()) return;  // the row id itself
    std::string sql = std::string("CREATE ") + (index.unique || index.primary ? "UNIQUE " : "") + "INDEX " +
                      Q(index.storage_name) + " ON " + QuoteIdentifier(table.name) + " (";
    for (std::size_t i = 0; i < index.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += QuoteIdentifier(index.fields[i].first);
        if (index.fields[i].second) sql += " DESC";
    }
    sql += ")";
    // With IgnoreNulls, fields A and B give a partial index ending in WHERE NOT ("A" IS NULL AND
    // "B" IS NULL).
    if (index.ignore_nulls) {
        // Rows whose key is all Null have no entry; SQLite's unique indexes already let
        // Nulls repeat, as Jet's do, so uniqueness is the same either way.
        std::string all_null;
        for (const auto& f : index.fields)
            all_null += (all_null.empty() ? "" : " AND ") + QuoteIdentifier(f.first) + " IS NULL";
        sql += " WHERE NOT (" + all_null + ")";
    }
    m_connection.Exec(sql);
}

// Validates the description, fills in sizes and the row id, then, in one savepoint, creates the
// table, its index storage and its hidden rows. The cache is cleared after the commit.
void Catalogue::CreateTable(const TableInfo& table_in) {
    Ensure();
    if (table_in.columns.empty()) Raise(err::kNoFieldsInTable, table_in.name);
    if (Table(table_in.name)) Raise(err::kTableExists, table_in.name);
    TableInfo table = table_in;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // Pairwise check, so "Name" and "NAME" in one description raise kFieldExists.
            if (SameName(table.columns[i].name, table.columns[j].name)) Raise(err::kFieldExists, table.columns[i].name);
        }
        auto& c = table.columns[i];
        if (c.size <= 0) c.size = DefaultSize(c.type);
        // Only the first Long column marked autonumber becomes the row id. A second one is
        // declared as an ordinary column.
        if (table.rowid_column.empty() && (c.attributes & attr::kAutoIncrField) && c.type == JetType::Long) {
            table.rowid_column = c.name;
        }
    }
    Savepoint sp(m_connection);
    m_connection.Exec(CreateSql(table, table.name));
    for (auto& i : table.indexes) {
        // An index over the autonumber alone is the row id itself: no second tree to keep.
        const bool on_rowid = !table.rowid_column.empty() && i.fields.size() == 1 &&
                              SameName(i.fields[0].first, table.rowid_column) && !i.fields[0].second;
        // Only an ascending index on the row id alone needs no storage; a descending one still
        // gets its own. A storage name the caller supplied is kept.
        if (i.storage_name.empty() && !on_rowid) i.storage_name = "tlrix_" + table.name + "_" + i.name;
        CreateIndexStorage(table, i);
    }
    WriteTableRows(table);
    sp.Commit();
    Invalidate();
}

// A link has no engine table here, only its row and its temporary view. For a real table, DROP
// TABLE also removes its engine indexes.
void Catalogue::DropTable(std::string_view name) {
    Ensure();
    auto t = Table(name);
    if (!t) Raise(err::kItemNotFound, name);
    Savepoint sp(m_connection);
    if (!t->connect.empty()) {
        auto st = m_connection.Prepare("DELETE FROM main.MSysTlrLinks WHERE Name=?1");
        st->Bind(1, vb::Variant(t->name));
        st->Step();
        st.reset();
        m_connection.Exec("DROP VIEW IF EXISTS temp." + QuoteIdentifier(t->name));
    } else {
        m_connection.Exec("DROP TABLE " + Q(t->name));
        DeleteTableRows(t->name);
    }
    sp.Commit();
    Invalidate();
}

// A new name differing from the old only in case is allowed and is not reported as existing. Index
// storage names are copied from the old description and stay as they were.
void Catalogue::RenameTable(std::string_view name, std::string_view new_name) {
    Ensure();
    auto t = Table(name);
    if (!t) Raise(err::kItemNotFound, name);
    if (!SameName(name, new_name) && Table(new_name)) Raise(err::kTableExists, new_name);
    TableInfo renamed = *t;
    renamed.name = std::string(new_name);
    Savepoint sp(m_connection);
    m_connection.Exec("ALTER TABLE " + Q(t->name) + " RENAME TO " + QuoteIdentifier(new_name));
    DeleteTableRows(t->name);
    WriteTableRows(renamed);
    sp.Commit();
    Invalidate();
}

// Writes a single row without a savepoint. INSERT OR REPLACE also covers tables that had no
// MSysTlrTables row, such as ones made by another program. The name is stored in the spelling the
// engine holds.
void Catalogue::SetTableAttributes(std::string_view name, std::int32_t attributes) {
    Ensure();
    auto t = Table(name);
    if (!t) Raise(err::kItemNotFound, name);
    auto st = m_connection.Prepare("INSERT OR REPLACE INTO " + Q("MSysTlrTables") + " (Name, Attributes) VALUES (?1, ?2)");
    st->Bind(1, vb::Variant(t->name));
    st->Bind(2, vb::Variant(static_cast<double>(attributes)));
    st->Step();
    Invalidate();
}

// Copies the table under a new declaration. Columns present in both descriptions keep their
// values, and new columns take their declared defaults. A row that breaks a new NOT NULL or CHECK
// makes the INSERT raise. Callers run this inside a savepoint, so the partly built copy is rolled
// back with it.
void Catalogue::Rebuild(const TableInfo& old_table, const TableInfo& new_table) {
    const std::string temp = "tlr_rebuild_" + new_table.name;
    m_connection.Exec("DROP TABLE IF EXISTS " + Q(temp));
    m_connection.Exec(CreateSql(new_table, temp));
    std::string cols;
    for (const auto& c : new_table.columns) {
        // A column of the new description that the old one lacks is left out of the copy. A new
        // row-id column is then numbered afresh by AUTOINCREMENT for each copied row.
        if (!old_table.Column(c.name)) continue;
        if (!cols.empty()) cols += ", ";
        cols += QuoteIdentifier(c.name);
    }
    if (!cols.empty()) {
        m_connection.Exec("INSERT INTO " + Q(temp) + " (" + cols + ") SELECT " + cols + " FROM " + Q(old_table.name));
    }
    // Dropping the old table removes its indexes too, which is why every index of the new
    // description is created again afterwards.
    m_connection.Exec("DROP TABLE " + Q(old_table.name));
    m_connection.Exec("ALTER TABLE " + Q(temp) + " RENAME TO " + QuoteIdentifier(new_table.name));
    for (const auto& i : new_table.indexes) CreateIndexStorage(new_table, i);
    WriteTableRows(new_table);
}

// Links are refused as read-only and an existing name raises kFieldExists. The new column goes
// last.
void Catalogue::AddColumn(std::string_view table, const ColumnInfo& column_in) {
    Ensure();
    auto t = Table(table);
    if (!t || !t->connect.empty()) Raise(t ? err::kCannotUpdateReadOnly : err::kItemNotFound, table);
    if (t->Column(column_in.name)) Raise(err::kFieldExists, column_in.name);
    ColumnInfo column = column_in;
    if (column.size <= 0) column.size = DefaultSize(column.type);
    TableInfo changed = *t;
    changed.columns.push_back(column);
    const DefaultSpec spec = ParseDefault(column.type, column.default_text);
    const bool becomes_rowid =
        (column.attributes & attr::kAutoIncrField) && column.type == JetType::Long && t->rowid_column.empty();
    Savepoint sp(m_connection);
    // A Required column with no default makes the copy fail on a table that already has rows, and
    // the savepoint then undoes the rebuild.
    if (becomes_rowid || column.required || (spec.kind != DefaultSpec::Kind::None && spec.kind != DefaultSpec::Kind::Constant)) {
        // SQLite adds neither a row-id column, nor a NOT NULL one, nor one whose default
        // is computed: the table is rebuilt, and every existing row receives the default.
        if (becomes_rowid) changed.rowid_column = column.name;
        Rebuild(*t, changed);
        // Fills in any row the copy left Null in the new column, using the same expression as the
        // declared default.
        if (spec.kind != DefaultSpec::Kind::None && spec.kind != DefaultSpec::Kind::Constant) {
            m_connection.Exec("UPDATE " + Q(t->name) + " SET " + QuoteIdentifier(column.name) + " = " +
                              DefaultExpression(spec) + " WHERE " + QuoteIdentifier(column.name) + " IS NULL");
        }
    } else {
        TableInfo single;
        single.columns.push_back(column);
        // The column's clause is cut out of a one-column CREATE. For example, CREATE TABLE
        // "main"."x" ("N" TEXT) becomes "N" TEXT: everything after the first "(" with the closing
        // ")" removed. No index is in the description, so no constraint follows the column.
        std::string decl = CreateSql(single, "x");
        decl = decl.substr(decl.find('(') + 1);
        decl.pop_back();
        m_connection.Exec("ALTER TABLE " + Q(t->name) + " ADD COLUMN " + decl);
        WriteTableRows(changed);
    }
    sp.Commit();
    Invalidate();
}

// Refuses a column used by any index, and refuses removing the last column.
void Catalogue::DropColumn(std::string_view table, std::string_view column) {
    Ensure();
    auto t = Table(table);
    if (!t) Raise(err::kItemNotFound, table);
    const ColumnInfo* c = t->Column(column);
    if (!c) Raise(err::kItemNotFound, column);
    for (const auto& i : t->indexes) {
        for (const auto& f : i.fields) {
            if (SameName(f.first, column)) Raise(err::kFieldInIndex, i.name);
        }
    }
    TableInfo changed = *t;
    // c points into t->columns, and changed is a copy in the same order, so the pointer's offset
    // is also the position to erase.
    changed.columns.erase(changed.columns.begin() + (c - t->columns.data()));
    if (changed.columns.empty()) Raise(err::kNoFieldsInTable, table);
    if (SameName(changed.rowid_column, column)) changed.rowid_column.clear();
    Savepoint sp(m_connection);
    // SQLite cannot drop a primary-key column with DROP COLUMN, so removing the row-id column
    // rebuilds the table.
    if (SameName(t->rowid_column, column)) {
        Rebuild(*t, changed);
    } else {
        m_connection.Exec("ALTER TABLE " + Q(t->name) + " DROP COLUMN " + QuoteIdentifier(c->name));
        WriteTableRows(changed);
    }
    sp.Commit();
    Invalidate();
}

// The description's column, every index field and the row id are renamed to match, so the rows
// written afterwards agree with the engine. A case-only rename is allowed.
void Catalogue::RenameColumn(std::string_view table, std::string_view column, std::string_view new_name) {
    Ensure();
    auto t = Table(table);
    if (!t) Raise(err::kItemNotFound, table);
    if (!t->Column(column)) Raise(err::kItemNotFound, column);
    if (!SameName(column, new_name) && t->Column(new_name)) Raise(err::kFieldExists, new_name);
    TableInfo changed = *t;
    for (auto& c : changed.columns) {
        if (SameName(c.name, column)) c.name = std::string(new_name);
    }
    for (auto& i : changed.indexes) {
        for (auto& f : i.fields) {
            if (SameName(f.first, column)) f.first = std::string(new_name);
        }
    }
    if (SameName(changed.rowid_column, column)) changed.rowid_column = std::string(new_name);
    Savepoint sp(m_connection);
    m_connection.Exec("ALTER TABLE " + Q(t->name) + " RENAME COLUMN " + QuoteIdentifier(column) + " TO " +
                      QuoteIdentifier(new_name));
    WriteTableRows(changed);
    sp.Commit();
    Invalidate();
}

// The stored description is replaced whole by the one passed in, but the column keeps the name
// spelling already stored.
void Catalogue::AlterColumn(std::string_view table, const ColumnInfo& column) {
    Ensure();
    auto t = Table(table);
    if (!t) Raise(err::kItemNotFound, table);
    const ColumnInfo* old = t->Column(column.name);
    if (!old) Raise(err::kItemNotFound, column.name);
    TableInfo changed = *t;
    for (auto& c : changed.columns) {
        if (SameName(c.name, column.name)) {
            const std::string name = c.name;
            c = column;
            c.name = name;
            if (c.size <= 0) c.size = DefaultSize(c.type);
        }
    }
    // Removing autonumber from the row-id column clears the row id. A Long column gains it only
    // when the table has none.
    const bool was_rowid = SameName(t->rowid_column, column.name);
    const bool is_auto = (column.attributes & attr::kAutoIncrField) && column.type == JetType::Long;
    if (was_rowid && !is_auto) changed.rowid_column.clear();
    if (!was_rowid && is_auto && t->rowid_column.empty()) changed.rowid_column = column.name;
    Savepoint sp(m_connection);
    // Two CREATE texts for the same dummy name differ only when something the engine keeps has
    // changed. A change of size alone, for example, only rewrites the hidden rows.
    if (CreateSql(*t, "x") == CreateSql(changed, "x")) {
        WriteTableRows(changed);  // nothing the engine keeps has changed
    } else {
        Rebuild(*t, changed);
    }
    sp.Commit();
    Invalidate();
}

// Links are refused as read-only. An index with no fields, or a duplicate name, is refused.
void Catalogue::CreateIndex(std::string_view table, const IndexInfo& index_in) {
    Ensure();
    auto t = Table(table);
    if (!t || !t->connect.empty()) Raise(t ? err::kCannotUpdateReadOnly : err::kItemNotFound, table);
    if (t->Index(index_in.name)) Raise(err::kIndexExists, index_in.name);
    if (index_in.fields.empty()) Raise(err::kInvalidArgument, index_in.name);
    IndexInfo index = index_in;
    for (auto& f : index.fields) {
        const ColumnInfo* c = t->Column(f.first);
        if (!c) Raise(err::kItemNotFound, f.first);
        // Field names are replaced by the column's stored spelling, so later SameName and text
        // comparisons see one form.
        f.first = c->name;
    }
    // A second primary index is refused, and a primary index is always made unique.
    if (index.primary) {
        for (const auto& i : t->indexes) {
            if (i.primary) Raise(err::kPrimaryKeyExists, i.name);
        }
        index.unique = true;
    }
    // An unnamed row id is an empty string, and SameName fails on the length test for any
    // non-empty field, so the index gets storage.
    const bool on_rowid = index.fields.size() == 1 && SameName(index.fields[0].first, t->rowid_column);
    index.storage_name = on_rowid ? std::string() : "tlrix_" + t->name + "_" + index.name;
    TableInfo changed = *t;
    changed.indexes.push_back(index);
    Savepoint sp(m_connection);
    // The texts differ only when the new index adds a CHECK refusing Null. The rebuild then tests
    // the existing rows against it.
    if (CreateSql(*t, "x") != CreateSql(changed, "x")) {
        Rebuild(*t, changed);  // a rule against Nulls: the rows already there must keep it (3058)
    } else {
        CreateIndexStorage(changed, index);
        WriteTableRows(changed);
    }
    sp.Commit();
    Invalidate();
}

void Catalogue::DropIndex(std::string_view table, std::string_view index) {
    Ensure();
    auto t = Table(table);
    if (!t) Raise(err::kItemNotFound, table);
    const IndexInfo* i = t->Index(index);
    if (!i) Raise(err::kItemNotFound, index);
    TableInfo changed = *t;
    changed.indexes.erase(changed.indexes.begin() + (i - t->indexes.data()));
    Savepoint sp(m_connection);
    // When the dropped index carried a CHECK, the rebuild recreates only the remaining indexes, so
    // its storage goes with the old table.
    if (CreateSql(*t, "x") != CreateSql(changed, "x")) {
        Rebuild(*t, changed);  // its rule against Nulls goes with it
    } else {
        if (!i->storage_name.empty()) m_connection.Exec("DROP INDEX IF EXISTS " + Q(i->storage_name));
        WriteTableRows(changed);
    }
    sp.Commit();
    Invalidate();
}

// A file without MSysTlrQueries raises VbError on Prepare, which is read here as having no stored
// queries.
std::vector<std::string> Catalogue::QueryNames() {
    std::vector<std::string> names;
    try {
        auto st = m_connection.Prepare("SELECT Name FROM " + Q("MSysTlrQueries") + " ORDER BY Name");
        while (st->Step()) names.push_back(st->Value(0).AsString());
    } catch (const vb::VbError&) {
        // no catalogue: no stored queries
    }
    return names;
}

// A missing query and a missing catalogue both give an empty result.
std::optional<std::string> Catalogue::QueryText(std::string_view name) {
    try {
        auto st = m_connection.Prepare("SELECT SqlText FROM " + Q("MSysTlrQueries") + " WHERE Name=?1");
        st->Bind(1, vb::Variant(std::string(name)));
        if (st->Step()) return st->Value(0).AsString();
    } catch (const vb::VbError&) {
    }
    return std::nullopt;
}

// An existing query of the same name, in any case, is replaced.
void Catalogue::SaveQuery(std::string_view name, std::string_view jet_sql) {
    Ensure();
    auto st = m_connection.Prepare("INSERT OR REPLACE INTO " + Q("MSysTlrQueries") + " (Name, SqlText) VALUES (?1, ?2)");
    st->Bind(1, vb::Variant(std::string(name)));
    st->Bind(2, vb::Variant(std::string(jet_sql)));
    st->Step();
}

void Catalogue::DropQuery(std::string_view name) {
    Ensure();
    auto st = m_connection.Prepare("DELETE FROM " + Q("MSysTlrQueries") + " WHERE Name=?1");
    st->Bind(1, vb::Variant(std::string(name)));
    st->Step();
    // Changes() counts the rows the DELETE removed. Zero means no query by that name existed.
    if (m_connection.Changes() == 0) Raise(err::kItemNotFound, name);
}

// Checks that the name is free, the connect string has a path, the file attaches and the source
// table exists there. Only then are the link row and the view written.
void Catalogue::CreateLink(std::string_view name, std::string_view connect, std::string_view source_table) {
    Ensure();
    if (Table(name)) Raise(err::kTableExists, name);
    const std::string path = DatabasePathOf(connect);
    if (path.empty()) Raise(err::kInvalidArgument, connect);
    const std::string alias = m_connection.Attach(path);  // 3024 when the file is missing
    Catalogue other(m_connection, alias);
    if (!other.Table(source_table)) Raise(err::kNoSuchTableOrQuery, source_table);
    Savepoint sp(m_connection);
    auto st = m_connection.Prepare("INSERT INTO main.MSysTlrLinks (Name, Connect, SourceTable) VALUES (?1, ?2, ?3)");
    st->Bind(1, vb::Variant(std::string(name)));
    st->Bind(2, vb::Variant(std::string(connect)));
    st->Bind(3, vb::Variant(std::string(source_table)));
    st->Step();
    st.reset();
    // The view is TEMP, so it lasts only for this connection. ConnectLinks has to make it again on
    // each new connection.
    m_connection.Exec("CREATE TEMP VIEW IF NOT EXISTS " + QuoteIdentifier(name) + " AS SELECT * FROM " +
                      QuoteIdentifier(alias) + "." + QuoteIdentifier(source_table));
    sp.Commit();
    Invalidate();
}

// All rows are read before any attach, so the select has finished before other statements run. A
// file without MSysTlrLinks simply has nothing to connect.
void Catalogue::ConnectLinks() {
    std::vector<std::tuple<std::string, std::string, std::string>> links;
    try {
        auto st = m_connection.Prepare("SELECT Name, Connect, SourceTable FROM main.MSysTlrLinks");
        while (st->Step()) links.emplace_back(st->Value(0).AsString(), st->Value(1).AsString(), st->Value(2).AsString());
    } catch (const vb::VbError&) {
        return;
    }
    for (const auto& [name, connect, source] : links) {
        try {
            // A failed attach or view affects only that link; the others are still connected.
            const std::string alias = m_connection.Attach(DatabasePathOf(connect));
            m_connection.Exec("CREATE TEMP VIEW IF NOT EXISTS " + QuoteIdentifier(name) + " AS SELECT * FROM " +
                              QuoteIdentifier(alias) + "." + QuoteIdentifier(source));
        } catch (const vb::VbError&) {
            // a linked file that is missing now: the table stays listed, opening it fails
        }
    }
}

}  // namespace jet
