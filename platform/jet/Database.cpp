#include "platform/jet/Database.h"

#include <algorithm>
#include <cctype>

#include "platform/jet/DBEngine.h"
#include "platform/jet/ExternalFiles.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Values.h"
#include "platform/vb/VbError.h"

namespace jet {
namespace {

// The C locale's white space, without a library call per character.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == ';')) s.remove_suffix(1);
    return s;
}

bool StartsWithWord(std::string_view text, std::string_view word) {
    text = TrimView(text);
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return text.size() == word.size() || !std::isalnum(static_cast<unsigned char>(text[word.size()]));
}

// Jet passes over the rows of an action query that would break a key or a field rule
// unless dbFailOnError is given; SQLite's OR IGNORE does the same per row.
std::string PassOverFailingRows(const std::string& sql) {
    const std::size_t start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return sql;
    std::string_view rest(sql);
    rest.remove_prefix(start);
    for (std::string_view verb : {"INSERT", "UPDATE"}) {
        if (StartsWithWord(rest, verb) && !StartsWithWord(TrimView(rest.substr(verb.size())), "OR")) {
            return sql.substr(0, start + verb.size()) + " OR IGNORE" + sql.substr(start + verb.size());
        }
    }
    return sql;
}

// "[Name]" or "Name": a table or query name rather than a statement.
std::optional<std::string> BareName(std::string_view source) {
    source = TrimView(source);
    if (source.size() >= 2 && source.front() == '[' && source.back() == ']' &&
        source.find(']') == source.size() - 1) {
        return std::string(source.substr(1, source.size() - 2));
    }
    for (char c : source) {
        if (IsBlank(c) || c == '(' || c == '\'' || c == '"') return std::nullopt;
    }
    if (source.empty()) return std::nullopt;
    return std::string(source);
}

// Reads a double-quoted identifier at text[at]; false when there is none.
bool ReadQuoted(const std::string& text, std::size_t& at, std::string& out) {
    if (at >= text.size() || text[at] != '"') return false;
    out.clear();
    for (++at; at < text.size(); ++at) {
        if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
                out += '"';
                ++at;
                continue;
            }
            ++at;
            return true;
        }
        out += text[at];
    }
    return false;
}

// The table a SELECT INTO makes, as its engine text names it ("CREATE TABLE <target> AS
// <source_sql>"), split into the attached file's alias (empty: this file) and the name.
// Empty when the text is not of that shape.
std::string IntoTarget(const sql::Translation& t, std::string& schema, std::string& table) {
    const std::string prefix = "CREATE TABLE ";
    const std::string suffix = " AS " + t.source_sql;
    if (t.source_sql.empty() || t.sql.size() <= prefix.size() + suffix.size() ||
        t.sql.compare(0, prefix.size(), prefix) != 0 || !t.sql.ends_with(suffix)) {
        return {};
    }
    const std::string target = t.sql.substr(prefix.size(), t.sql.size() - prefix.size() - suffix.size());
    std::size_t at = 0;
    std::string first, second;
    if (!ReadQuoted(target, at, first)) return {};
    if (at == target.size()) {
        schema.clear();
        table = first;
        return target;
    }
    if (target[at] != '.' || !ReadQuoted(target, ++at, second) || at != target.size()) return {};
    schema = first;
    table = second;
    return target;
}

ColumnInfo ColumnFromDdl(const sql::ColumnDef& def) {
    ColumnInfo c;
    c.name = def.name;
    c.type = def.autonumber ? JetType::Long : def.type;
    c.size = def.size;
    c.attributes = def.autonumber ? (attr::kAutoIncrField | attr::kFixedField) : 0;
    c.default_text = def.default_text;
    c.allow_zero_length = true;  // statements may write empty texts
    c.required = def.not_null;
    return c;
}

IndexInfo IndexFromDdl(const sql::IndexDef& def) {
    IndexInfo i;
    i.name = def.name;
    i.fields = def.columns;
    i.primary = def.primary;
    i.unique = def.unique || def.primary;
    i.ignore_nulls = def.ignore_nulls;
    i.required = def.disallow_null;
    return i;
}

}  // namespace

Database::Database(std::shared_ptr<Workspace> workspace, std::string name, std::shared_ptr<Connection> connection)
    : m_workspace(workspace), m_name(std::move(name)), m_connection(std::move(connection)) {
    m_catalogue = std::make_unique<Catalogue>(*m_connection);
    m_catalogue->Ensure();
    m_catalogue->ConnectLinks();
    m_context.identity = this;
    m_context.stored_query = [this](std::string_view query) { return m_catalogue->QueryText(query); };
    m_context.column_type = [this](std::string_view table, std::string_view column) {
        return m_catalogue->ColumnType(table, column);
    };
    m_context.attach = [this](std::string_view file) {
        m_translation_unrepeatable = true;
        return m_connection->Attach(LocalDatabasePath(file));
    };
    // Statements on a linked table read and write its source table in its own file.
    m_context.linked_table = [this](std::string_view name) -> std::optional<sql::LinkedTable> {
        auto table = m_catalogue->Table(name);
        if (!table || table->connect.empty()) return std::nullopt;
        const std::string file = DatabasePathOf(table->connect);
        if (file.empty()) return std::nullopt;
        return sql::LinkedTable{m_connection->Attach(LocalDatabasePath(file)), table->source_table};
    };
    m_context.column_names = [this](std::string_view name) -> std::optional<std::vector<std::string>> {
        auto table = m_catalogue->Table(name);
        if (!table) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& c : table->columns) names.push_back(c.name);
        return names;
    };
    m_context.first_column = [this](const std::string& sqlite_sql) {
        std::vector<std::string> out;
        auto st = m_connection->Prepare(sqlite_sql);
        while (st->Step()) {
            const vb::Variant v = st->Value(0);
            if (v.IsNull()) {
                out.emplace_back();
            } else if (v.IsString()) {
                out.push_back(v.AsString());
            } else {
                const StoredNumber n = StoredNumberOf(v);
                out.push_back(n.is_integer ? std::to_string(n.integer) : std::to_string(n.real));
            }
        }
        return out;
    };
}

Database::~Database() {
    // Another database born at this address must not be answered from these translations.
    sql::ForgetTranslations(this);
    if (auto ws = m_workspace.lock()) ws->Unregister(this);
}

const std::filesystem::path& Database::File() const { return Conn().File(); }
bool Database::Updatable() const { return !Conn().ReadOnly(); }
bool Database::OnNetworkFileSystem() const { return Conn().OnNetworkFileSystem(); }

Connection& Database::Conn() const {
    if (!m_connection) Raise(err::kObjectInvalidOrNotSet, m_name);
    return *m_connection;
}

Catalogue& Database::Cat() {
    Conn();
    return *m_catalogue;
}

sql::Translation Database::Translate(std::string_view jet_sql) {
    Conn();
    return sql::Translate(jet_sql, m_context);
}

// What a text this database ran translates to, kept here by text until the schema
// changes. The translator keeps its own cache, shared by every database and answered by
// copy; this one hands out the same object again, with the text that passes over
// failing rows made once. A translation the translator would not keep is not kept here
// either: a crosstab, one that read crosstab headings from the data (reads_data), one
// that attached a file (the attach callback above says so).
struct Database::Translated {
    sql::Translation t;
    std::string pass_over_sql;  // actions: t.sql with OR IGNORE
    std::shared_ptr<const RecordsetSource> source;  // SELECTs without parameters: what a recordset reads
};

std::shared_ptr<const Database::Translated> Database::TranslateKept(std::string_view jet_sql) {
    Conn();
    if (m_translated_generation != m_context.generation || m_translated.size() >= 256) {
        m_translated.clear();
        m_translated_last = nullptr;
        m_translated_generation = m_context.generation;
    }
    if (m_translated_last && m_translated_last->first == jet_sql) return m_translated_last->second;
    if (auto it = m_translated.find(jet_sql); it != m_translated.end()) {
        m_translated_last = &*it;
        return it->second;
    }
    m_translation_unrepeatable = false;
    auto kept = std::make_shared<Translated>();
    kept->t = sql::Translate(jet_sql, m_context);
    const sql::StatementKind kind = kept->t.kind;
    if (kind == sql::StatementKind::Insert || kind == sql::StatementKind::InsertSelect ||
        kind == sql::StatementKind::Update) {
        kept->pass_over_sql = PassOverFailingRows(kept->t.sql);
    }
    if ((kind == sql::StatementKind::Select || kind == sql::StatementKind::Crosstab) && kept->t.parameters.empty()) {
        auto source = std::make_shared<RecordsetSource>();
        source->name = std::string(jet_sql);
        source->sql = kept->t.sql;
        source->column_types = kept->t.column_types;
        kept->source = std::move(source);
    }
    if (!m_translation_unrepeatable && !kept->t.reads_data && kind != sql::StatementKind::Crosstab &&
        m_translated_generation == m_context.generation) {
        m_translated_last = &*m_translated.emplace(std::string(jet_sql), kept).first;
    }
    return kept;
}

void Database::Execute(std::string_view jet_sql, int options) {
    const auto kept = TranslateKept(jet_sql);
    ExecuteTranslated(kept->t, options, {}, &kept->pass_over_sql);
}

void Database::ExecuteTranslated(const sql::Translation& t, int options, const std::vector<vb::Variant>& parameters,
                                 const std::string* pass_over_sql) {
    m_records_affected = 0;
    if (t.external) return WriteExternalRows(t, parameters);
    switch (t.kind) {
    case sql::StatementKind::Select:
    case sql::StatementKind::Crosstab:
        Raise(err::kCannotExecuteSelect);
    case sql::StatementKind::CreateTable:
    case sql::StatementKind::AlterTable:
    case sql::StatementKind::DropTable:
    case sql::StatementKind::CreateIndex:
    case sql::StatementKind::DropIndex:
        RunDdl(t);
        return;
    default:
        RunAction(t, options, parameters, pass_over_sql);
        return;
    }
}

void Database::RunAction(const sql::Translation& t, int options, const std::vector<vb::Variant>& parameters,
                         const std::string* pass_over_sql) {
    if (parameters.size() < t.parameters.size()) {
        Raise(err::kTooFewParameters, "se esperaba " + std::to_string(t.parameters.size()));
    }
    if (!Updatable()) Raise(err::kCannotUpdateReadOnly, m_name);
    if (t.kind == sql::StatementKind::SelectInto) return RunSelectInto(t, parameters);
    const bool pass_over = (options & option::kFailOnError) == 0 &&
                           (t.kind == sql::StatementKind::Insert || t.kind == sql::StatementKind::InsertSelect ||
                            t.kind == sql::StatementKind::Update);
    std::unique_ptr<Statement> st;
    if (!pass_over) {
        st = Conn().Prepare(t.sql);
    } else if (pass_over_sql && !pass_over_sql->empty()) {
        st = Conn().Prepare(*pass_over_sql);
    } else {
        st = Conn().Prepare(PassOverFailingRows(t.sql));
    }
    for (std::size_t i = 0; i < t.parameters.size(); ++i) st->Bind(static_cast<int>(i + 1), parameters[i]);
    while (st->Step()) {
    }
    m_records_affected = Conn().Changes();
}

// SELECT INTO makes its table as Jet does: with the Jet types of the columns it copies
// (dates, currency, Yes/No, Spanish text), in the catalogue of the file it goes to, and
// then fills it. Only when a column's type cannot be known does the engine make the
// table from the rows alone.
void Database::RunSelectInto(const sql::Translation& t, const std::vector<vb::Variant>& parameters) {
    std::string schema, table;
    const std::string target = IntoTarget(t, schema, table);
    auto bind = [&](Statement& st) {
        for (std::size_t i = 0; i < t.parameters.size(); ++i) st.Bind(static_cast<int>(i + 1), parameters[i]);
    };
    bool typed = t.ddl && !t.ddl->add_columns.empty() && !target.empty();
    if (typed && !schema.empty()) {
        auto probe = Conn().Prepare("SELECT count(*) FROM " + QuoteIdentifier(schema) +
                                    ".sqlite_master WHERE name = 'MSysTlrTables'");
        typed = probe->Step() && probe->Int64(0) > 0;  // a file this layer made
    }
    Conn().Exec("SAVEPOINT tlr_into");
    try {
        if (typed) {
            TableInfo info;
            info.name = table;
            std::string columns;
            for (const auto& def : t.ddl->add_columns) {
                info.columns.push_back(ColumnFromDdl(def));
                columns += (columns.empty() ? "" : ", ") + QuoteIdentifier(def.name);
            }
            if (schema.empty()) {
                m_catalogue->CreateTable(info);
            } else {
                Catalogue(Conn(), schema).CreateTable(info);
            }
            auto st = Conn().Prepare("INSERT INTO " + target + " (" + columns + ") " + t.source_sql);
            bind(*st);
            while (st->Step()) {
            }
            m_records_affected = Conn().Changes();
        } else {
            auto st = Conn().Prepare(t.sql);
            bind(*st);
            while (st->Step()) {
            }
            // The engine's count does not include the rows of a CREATE TABLE AS.
            m_records_affected = 0;
            if (!target.empty()) {
                auto count = Conn().Prepare("SELECT count(*) FROM " + target);
                if (count->Step()) m_records_affected = count->Int64(0);
            }
        }
        Conn().Exec("RELEASE tlr_into");
    } catch (...) {
        try {
            Conn().Exec("ROLLBACK TO tlr_into; RELEASE tlr_into");
        } catch (...) {
        }
        m_catalogue->Invalidate();
        throw;
    }
    m_catalogue->Invalidate();
    SchemaChanged();
    if (m_tabledefs && schema.empty()) m_tabledefs->Refresh();  // as after CREATE TABLE
}

// SELECT INTO / INSERT INTO a workbook or dBase table: the rows of the statement's
// SELECT, with their fields' Jet types, go to the writer of that kind of file.
void Database::WriteExternalRows(const sql::Translation& t, const std::vector<vb::Variant>& parameters) {
    if (parameters.size() < t.parameters.size()) {
        Raise(err::kTooFewParameters, "se esperaba " + std::to_string(t.parameters.size()));
    }
    RecordsetSource source;
    source.name = t.target_table;
    source.sql = t.sql;
    source.parameters = parameters;
    auto rs = Recordset::Open(shared_from_this(), std::move(source), RecordsetType::Snapshot, option::kReadOnly);
    ExternalRows rows;
    auto& fields = rs->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        rows.names.push_back(fields.Item(i)->Name());
        rows.types.push_back(fields.Item(i)->Type());
    }
    const auto& columns = t.external->columns;
    if (!columns.empty()) {
        if (columns.size() != rows.names.size()) Raise(err::kInvalidSqlStatement, t.target_table);
        rows.names = columns;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<vb::Variant> row;
        for (int i = 0; i < fields.Count(); ++i) row.push_back(rs->Value(i));
        rows.rows.push_back(std::move(row));
    }
    rs->Close();
    m_records_affected = WriteExternal(*t.external, t.kind == sql::StatementKind::SelectInto, rows);
}

void Database::RunDdl(const sql::Translation& t) {
    if (!t.ddl) Raise(err::kInvalidSqlStatement);
    const sql::DdlInfo& ddl = *t.ddl;
    Catalogue& cat = Cat();
    switch (t.kind) {
    case sql::StatementKind::CreateTable: {
        TableInfo table;
        table.name = ddl.table;
        for (const auto& def : ddl.add_columns) table.columns.push_back(ColumnFromDdl(def));
        // The key comes as the statement's index when it names one (CONSTRAINT or a
        // column's PRIMARY KEY); otherwise from the columns marked as key.
        std::vector<std::pair<std::string, bool>> key;
        for (const auto& def : ddl.add_columns) {
            if (def.primary_key) key.emplace_back(def.name, false);
        }
        if (!key.empty() && !(ddl.index && ddl.index->primary)) {
            IndexInfo pk;
            pk.name = "PrimaryKey";
            pk.fields = key;
            pk.primary = pk.unique = true;
            table.indexes.push_back(pk);
        }
        if (ddl.index) table.indexes.push_back(IndexFromDdl(*ddl.index));
        // Autonumber keys become the row id; their primary index lives in the catalogue.
        cat.CreateTable(table);
        break;
    }
    case sql::StatementKind::AlterTable: {
        for (const auto& def : ddl.add_columns) cat.AddColumn(ddl.table, ColumnFromDdl(def));
        for (const auto& name : ddl.drop_columns) cat.DropColumn(ddl.table, name);
        for (const auto& [name, def] : ddl.alter_columns) {
            ColumnInfo c = ColumnFromDdl(def);
            c.name = name;
            cat.AlterColumn(ddl.table, c);
        }
        if (ddl.index) cat.CreateIndex(ddl.table, IndexFromDdl(*ddl.index));
        if (!ddl.drop_index.empty()) cat.DropIndex(ddl.table, ddl.drop_index);
        break;
    }
    case sql::StatementKind::DropTable:
        if (!cat.Table(ddl.table)) Raise(err::kTableDoesNotExist, ddl.table);
        cat.DropTable(ddl.table);
        break;
    case sql::StatementKind::CreateIndex:
        if (!ddl.index) Raise(err::kInvalidSqlStatement);
        cat.CreateIndex(ddl.index->table.empty() ? ddl.table : ddl.index->table, IndexFromDdl(*ddl.index));
        break;
    case sql::StatementKind::DropIndex:
        cat.DropIndex(ddl.table, ddl.drop_index);
        break;
    default:
        break;
    }
    SchemaChanged();
    if (m_tabledefs) m_tabledefs->Refresh();
}

RecordsetRef Database::OpenRecordset(std::string_view source, RecordsetType type, int options) {
    auto self = shared_from_this();
    Conn();
    if (auto name = BareName(source)) {
        if (auto table = m_catalogue->Table(*name); table && table->connect.empty()) {
            if (type == RecordsetType::Default || type == RecordsetType::Table) {
                return Recordset::OpenTable(self, *table, options);
            }
            RecordsetSource s;
            s.name = table->name;
            s.sql = "SELECT rowid AS tlr_rowid_, * FROM " + QuoteIdentifier(table->name);
            s.base_table = table->name;
            s.keyed = true;
            return Recordset::Open(std::move(self), std::move(s), type, options);
        }
        if (auto text = m_catalogue->QueryText(*name)) {
            if (type == RecordsetType::Table) Raise(err::kInvalidOperation, *name);
            auto qd = std::make_shared<QueryDef>(self, *name, *text);
            return qd->OpenRecordset(type == RecordsetType::Default ? RecordsetType::Dynaset : type, options);
        }
        if (!m_catalogue->Table(*name)) Raise(err::kNoSuchTableOrQuery, *name);
        if (type == RecordsetType::Table) Raise(err::kInvalidOperation, *name);
        const sql::Translation t = Translate("SELECT * FROM [" + *name + "]");
        RecordsetSource s;
        s.name = *name;
        s.sql = t.sql;
        s.column_types = t.column_types;
        return Recordset::Open(std::move(self), std::move(s),
                               type == RecordsetType::Default ? RecordsetType::Dynaset : type,
                               options);
    }
    if (type == RecordsetType::Table) Raise(err::kInvalidOperation, std::string(source));
    const auto kept = TranslateKept(source);
    const sql::Translation& t = kept->t;
    if (t.kind != sql::StatementKind::Select && t.kind != sql::StatementKind::Crosstab) {
        Raise(err::kInvalidOperation, std::string(source));
    }
    if (!t.parameters.empty()) Raise(err::kTooFewParameters, "se esperaba " + std::to_string(t.parameters.size()));
    return Recordset::Open(std::move(self), kept->source,
                           type == RecordsetType::Default ? RecordsetType::Dynaset : type, options);
}

jet::TableDefs& Database::TableDefs() {
    Conn();
    if (!m_tabledefs) {
        m_tabledefs = std::make_unique<jet::TableDefs>(*this);
        m_tabledefs->Refresh();
    }
    return *m_tabledefs;
}

jet::QueryDefs& Database::QueryDefs() {
    Conn();
    if (!m_querydefs) {
        m_querydefs = std::make_unique<jet::QueryDefs>(*this);
        m_querydefs->Refresh();
    }
    return *m_querydefs;
}

TableDefRef Database::CreateTableDef(std::string_view name, std::int32_t attributes, std::string_view source_table,
                                     std::string_view connect) {
    auto td = std::make_shared<TableDef>(name);
    td->Attributes(attributes);
    td->SourceTableName(source_table);
    td->Connect(connect);
    return td;
}

QueryDefRef Database::CreateQueryDef(std::string_view name, std::string_view jet_sql) {
    auto self = shared_from_this();
    if (!name.empty() && m_catalogue->QueryText(name)) Raise(err::kObjectExists, name);
    auto qd = std::make_shared<QueryDef>(self, std::string(name), std::string(jet_sql));
    if (!name.empty()) {
        if (!jet_sql.empty()) Translate(jet_sql);  // a bad text is refused before it is stored
        m_catalogue->SaveQuery(name, jet_sql);
        SchemaChanged();
        if (m_querydefs) m_querydefs->Refresh();
    }
    return qd;
}

int Database::RecordsetCount() const {
    int count = 0;
    for (const Recordset* rs = m_recordsets; rs; rs = rs->m_tracked_next) ++count;
    return count;
}

void Database::Track(Recordset& rs) {
    rs.m_tracked_prev = nullptr;
    rs.m_tracked_next = m_recordsets;
    if (m_recordsets) m_recordsets->m_tracked_prev = &rs;
    m_recordsets = &rs;
}

void Database::Untrack(Recordset& rs) {
    if (rs.m_tracked_prev) {
        rs.m_tracked_prev->m_tracked_next = rs.m_tracked_next;
    } else if (m_recordsets == &rs) {
        m_recordsets = rs.m_tracked_next;
    } else {
        return;  // not linked
    }
    if (rs.m_tracked_next) rs.m_tracked_next->m_tracked_prev = rs.m_tracked_prev;
    rs.m_tracked_prev = rs.m_tracked_next = nullptr;
}

void Database::Close() {
    if (!m_connection) return;
    // Each Close takes the recordset off the list.
    while (m_recordsets) m_recordsets->Close();
    m_tabledefs.reset();
    m_querydefs.reset();
    m_catalogue.reset();
    m_connection.reset();
    if (auto ws = m_workspace.lock()) ws->Unregister(this);
}

void Database::SchemaRolledBack() {
    if (!m_connection) return;
    m_catalogue->Invalidate();
    SchemaChanged();
    if (m_tabledefs) m_tabledefs->Refresh();
}

void Database::JoinTransaction(int level) {
    for (int i = 1; i <= level; ++i) BeginLevel(i);
}

void Database::BeginLevel(int level) {
    if (level == 1) {
        // The write lock on this file is taken now, waiting out other terminals, instead
        // of failing later when a read snapshot can no longer be upgraded. Only on this
        // file: BEGIN IMMEDIATE would lock every attached one too (the files of linked
        // tables, IN 'file'), keeping other terminals off files this transaction may
        // never write. An attached file is locked when a statement writes to it. A
        // delete that matches nothing is how SQLite is told to lock one file alone.
        Conn().Exec("BEGIN");
        m_writes_at_begin = Conn().WriteCount();
        if (Conn().ReadOnly()) return;
        try {
            Conn().Exec("DELETE FROM main.MSysTlrTables WHERE 0");
        } catch (...) {
            Conn().Exec("ROLLBACK");
            throw;
        }
        // What the transaction changes is noted, so that it can be undone here should
        // another of its files fail to commit after this one did.
        Conn().NoteChanges(true);
    } else {
        Conn().Exec("SAVEPOINT tlr_trans_" + std::to_string(level));
    }
}

bool Database::WroteInTransaction() const {
    return m_connection && m_connection->InTransaction() && m_connection->WriteCount() != m_writes_at_begin;
}

void Database::CommitLevel(int level) {
    if (level == 1) {
        Conn().Exec("COMMIT");
        Conn().NoteChanges(false);
    } else {
        Conn().Exec("RELEASE tlr_trans_" + std::to_string(level));
    }
}

void Database::RollbackLevel(int level) {
    if (!m_connection) return;
    if (level == 1) {
        if (m_connection->InTransaction()) m_connection->Exec("ROLLBACK");
        m_connection->NoteChanges(false);
    } else {
        const std::string name = "tlr_trans_" + std::to_string(level);
        m_connection->Exec("ROLLBACK TO " + name + "; RELEASE " + name);
    }
    m_catalogue->Invalidate();
    SchemaChanged();
}

}  // namespace jet
