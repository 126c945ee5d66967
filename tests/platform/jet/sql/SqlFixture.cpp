/*
 * Backs the SQL translator tests with a real SQLite file in a per-test temp folder, plus catalogue
 * maps that the translator reads through callbacks installed in SetUp. Translate wraps the
 * translator call and records the columns of each CREATE TABLE and ALTER TABLE result, so later
 * statements see them. Prepare, Query, Columns and Exec all go through Translate, while Raw sends
 * SQLite SQL as is. Function errors encoded in SQLite messages come back out as VbError through
 * DecodeFunctionError. SetUp must run first, because it opens m_db and wires m_ctx; TearDown
 * closes the file and deletes the folder.
 */
#include "SqlFixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/vb/VbError.h"

namespace jet::sql::test {

namespace {

// Every catalogue key passes through this, so lookups ignore ASCII case. The cast through unsigned
// char keeps bytes above 127 from reaching std::tolower as negative values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string CellText(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return "Null";
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: {
        double d = sqlite3_column_double(stmt, column);
        char buf[40];
        // %.10g keeps binary noise out of expectations: 0.1+0.2 prints as 0.3 rather than
        // 0.30000000000000004, and 1e16 prints as 1e+16.
        std::snprintf(buf, sizeof buf, "%.10g", d);
        return buf;
    }
    // Both text and blob columns end up here and are read through sqlite3_column_text.
    default: return reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    }
}

void SqlFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised test names contain characters that are not legal in folder names, so every
    // non-alphanumeric byte becomes '_'. For example, suite "Join" with test "Inner/2" gives
    // "Join_Inner_2".
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The process id keeps the same test run from two processes at once out of one folder;
    // remove_all clears anything a previous run with the same id left behind.
    m_folder = ::testing::TempDir() + "jetsql_" + name + "_" + std::to_string(getpid());
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_EQ(sqlite3_open((m_folder + "/main.db").c_str(), &m_db), SQLITE_OK);
    RegisterJetFunctions(m_db);
    m_ctx.identity = this;
    // Answers from m_columns. It returns nullopt when either the table or the column is unknown,
    // and the match ignores case.
    m_ctx.column_type = [this](std::string_view table, std::string_view column) -> std::optional<JetType> {
        auto t = m_columns.find(Lower(std::string(table)));
        if (t == m_columns.end()) return std::nullopt;
        auto c = t->second.find(Lower(std::string(column)));
        if (c == t->second.end()) return std::nullopt;
        return c->second;
    };
    m_ctx.stored_query = [this](std::string_view name) -> std::optional<std::string> {
        auto q = m_queries.find(Lower(std::string(name)));
        if (q == m_queries.end()) return std::nullopt;
        return q->second;
    };
    m_ctx.attach = [this](std::string_view path) -> std::string {
        // The alias depends only on the path, so attaching the same file twice returns the same
        // name. For example, a hash remainder of 4217 gives "aux4217". The second ATTACH fails,
        // and its error is ignored on purpose.
        std::string alias = "aux" + std::to_string(std::hash<std::string_view>{}(path) % 100000);
        std::string sql = "ATTACH DATABASE '" + std::string(path) + "' AS " + alias;
        sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);  // already attached is fine
        return alias;
    };
    m_ctx.linked_table = [this](std::string_view name) -> std::optional<LinkedTable> {
        auto l = m_links.find(Lower(std::string(name)));
        if (l == m_links.end()) return std::nullopt;
        return l->second;
    };
    // Returns the names with their original case, in the order Translate recorded them.
    m_ctx.column_names = [this](std::string_view table) -> std::optional<std::vector<std::string>> {
        auto t = m_order.find(Lower(std::string(table)));
        if (t == m_order.end()) return std::nullopt;
        return t->second;
    };
    // Runs through Raw, so the text must be SQLite SQL, not Jet SQL. A prepare failure records a
    // non-fatal failure and yields an empty list.
    m_ctx.first_column = [this](const std::string& sql) {
        std::vector<std::string> out;
        for (const auto& row : Raw(sql)) out.push_back(row.at(0));
        return out;
    };
}

void SqlFixture::TearDown() {
    // The database is closed before its folder is removed. sqlite3_close accepts a null handle if
    // the open never produced one.
    sqlite3_close(m_db);
    std::filesystem::remove_all(m_folder);
}

Translation SqlFixture::Translate(const std::string& jet_sql) {
    // The catalogue is updated on translation alone, whether or not the SQL is ever run.
    // m_generation changes only after a CREATE TABLE, and the translator is handed the value
    // current before this statement.
    m_ctx.generation = m_generation;
    Translation t = jet::sql::Translate(jet_sql, m_ctx);
    if (t.ddl && t.kind == StatementKind::CreateTable) {
        auto& cols = m_columns[Lower(t.ddl->table)];
        auto& order = m_order[Lower(t.ddl->table)];
        // Recreating a table rebuilds its column order from scratch. The type map only gains or
        // overwrites entries, so types of columns that were dropped stay in it.
        order.clear();
        for (const auto& c : t.ddl->add_columns) {
            cols[Lower(c.name)] = c.type;
            order.push_back(c.name);
        }
        ++m_generation;
    }
    // ALTER TABLE appends its new columns after the existing ones and leaves the generation
    // unchanged. operator[] creates the table entry if the table was never created through
    // Translate.
    if (t.ddl && t.kind == StatementKind::AlterTable)
        for (const auto& c : t.ddl->add_columns) {
            m_columns[Lower(t.ddl->table)][Lower(c.name)] = c.type;
            m_order[Lower(t.ddl->table)].push_back(c.name);
        }
    return t;
}

sqlite3_stmt* SqlFixture::Prepare(const std::string& jet_sql, const std::vector<std::string>& params, Translation* out) {
    Translation t = Translate(jet_sql);
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement of t.sql is compiled, because the tail pointer is ignored.
    int rc = sqlite3_prepare_v2(m_db, t.sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        ADD_FAILURE() << "SQLite refused: " << sqlite3_errmsg(m_db) << "\n  Jet: " << jet_sql << "\n  SQLite: " << t.sql;
        return nullptr;
    }
    // Parameters are bound as text to placeholders 1..n in order. SQLITE_TRANSIENT makes SQLite
    // copy each value, so params need not outlive the statement. The caller owns the returned
    // statement and must finalize it.
    for (std::size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    if (out) *out = t;
    return stmt;
}

Rows SqlFixture::Query(const std::string& jet_sql, const std::vector<std::string>& params) {
    Rows rows;
    Translation t;
    sqlite3_stmt* stmt = Prepare(jet_sql, params, &t);
    if (!stmt) return rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) row.push_back(CellText(stmt, i));
        rows.push_back(row);
    }
    // After the loop, rc is either SQLITE_DONE or an error code. The message is read before
    // finalizing, so it is the step's own message.
    if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        int number = 0;
        std::string description;
        // A decoded function error is rethrown as VbError after the statement is finalized, and
        // the rows collected so far are dropped. Any other error is recorded as a non-fatal
        // failure, and the partial rows are returned.
        if (DecodeFunctionError(message, number, description)) throw vb::VbError(number, description);
        ADD_FAILURE() << "step failed: " << message << "\n  SQLite: " << t.sql;
        return rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

std::vector<std::string> SqlFixture::Columns(const std::string& jet_sql) {
    std::vector<std::string> names;
    // Names come from the compiled statement, so nothing is stepped and no parameters are bound.
    sqlite3_stmt* stmt = Prepare(jet_sql, {});
    if (!stmt) return names;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) names.push_back(sqlite3_column_name(stmt, i));
    sqlite3_finalize(stmt);
    return names;
}

int SqlFixture::Exec(const std::string& jet_sql, const std::vector<std::string>& params) {
    Translation t = Translate(jet_sql);
    // An empty translation returns 0 without touching the database.
    if (t.sql.empty()) return 0;
    // A translation containing "; " holds several statements, and only sqlite3_exec runs them all.
    // sqlite3_exec cannot bind values, so this path is taken only when there are no params. Its
    // failure records a gtest failure rather than throwing, and the count returned is from
    // SQLite's last change.
    if (params.empty() && t.sql.find("; ") != std::string::npos) {
        char* err = nullptr;
        if (sqlite3_exec(m_db, t.sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << "exec failed: " << (err ? err : "") << "\n  SQLite: " << t.sql;
            sqlite3_free(err);
        }
        return sqlite3_changes(m_db);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, t.sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(m_db);
        // Unlike Prepare, a refused statement here throws VbError 3129, carrying both the SQLite
        // message and the translated SQL.
        throw vb::VbError(3129, message + " — " + t.sql);
    }
    for (std::size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    // The message is captured before finalize, for the same reason as in Query.
    std::string message = sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        int number = 0;
        std::string description;
        // The checks run in order: an encoded function error first, then a constraint violation as
        // 3022, then everything else as 3129.
        if (DecodeFunctionError(message, number, description)) throw vb::VbError(number, description);
        if (rc == SQLITE_CONSTRAINT) throw vb::VbError(3022, message);
        throw vb::VbError(3129, message + " — " + t.sql);
    }
    return sqlite3_changes(m_db);
}

// A statement ends at a line that is exactly ";". Lines starting with "--" are dropped whole, and
// every other line keeps its newline. For example, "CREATE TABLE t (a INT)\n;\nINSERT INTO t
// VALUES (1)" gives two Exec calls. A VbError from Exec ends the script.
void SqlFixture::ExecScript(const std::string& script) {
    std::string statement;
    std::size_t start = 0;
    // The test of start <= size, together with the break below, lets a last line that has no
    // trailing newline be read exactly once.
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        if (line == ";") {
            // A statement made only of spaces and newlines is skipped, so blank gaps between ";"
            // lines are harmless.
            if (statement.find_first_not_of(" \n") != std::string::npos) Exec(statement);
            statement.clear();
        } else if (line.rfind("--", 0) != 0) {
            statement += line + "\n";
        }
        if (end == script.size()) break;
    }
    // Text after the last ";" still runs, so a closing ";" line is optional.
    if (statement.find_first_not_of(" \n") != std::string::npos) Exec(statement);
}

Rows SqlFixture::Raw(const std::string& sqlite_sql) {
    Rows rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sqlite_sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "raw prepare failed: " << sqlite3_errmsg(m_db) << "\n  " << sqlite_sql;
        return rows;
    }
    // Stepping stops at the first result that is not a row, whether that result is SQLITE_DONE or
    // an error.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) row.push_back(CellText(stmt, i));
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace jet::sql::test
