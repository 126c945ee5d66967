#pragma once
// A real SQLite file in a private temp folder, with the Jet functions registered and a
// small catalogue fed by the Jet DDL the tests run, so the translator's questions
// (column types, stored queries, attached files) get real answers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "platform/jet/JetSql.h"

namespace jet::sql::test {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Text of a value as the tests write expectations: "Null", integers as digits, reals
// with up to 10 significant digits, text as is.
std::string CellText(sqlite3_stmt* stmt, int column);

class SqlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Translates and runs; returns the rows (the first row is NOT a header).
    Rows Query(const std::string& jet_sql, const std::vector<std::string>& params = {});
    // Column names of the result.
    std::vector<std::string> Columns(const std::string& jet_sql);
    // Translates and runs a statement that changes data; returns the rows changed.
    int Exec(const std::string& jet_sql, const std::vector<std::string>& params = {});
    // Runs several Jet statements separated by lines holding only ';'.
    void ExecScript(const std::string& script);
    // Raw SQLite (for checks that must not go through the translator).
    Rows Raw(const std::string& sqlite_sql);
    Translation Translate(const std::string& jet_sql);
    std::string Folder() const { return m_folder; }

    sqlite3* m_db = nullptr;
    std::string m_folder;
    TranslateContext m_ctx;
    std::map<std::string, std::map<std::string, JetType>> m_columns;  // lower-case table → column → type
    std::map<std::string, std::vector<std::string>> m_order;          // lower-case table → columns in order
    std::map<std::string, std::string> m_queries;                     // lower-case name → Jet text
    std::map<std::string, LinkedTable> m_links;                       // lower-case name → attached source
    std::uint64_t m_generation = 0;

private:
    sqlite3_stmt* Prepare(const std::string& jet_sql, const std::vector<std::string>& params, Translation* t = nullptr);
};

}  // namespace jet::sql::test
