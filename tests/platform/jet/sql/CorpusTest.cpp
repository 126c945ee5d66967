// The statements the till writes, run in order against a small fixture file; and the
// same statements mangled at random, which must give a VbError, never a crash.
#include <gmock/gmock.h>

#include <fstream>
#include <random>
#include <sstream>

#include "SqlFixture.h"
#include "platform/vb/VbError.h"

namespace jet::sql::test {
namespace {

struct Block {
    std::string statement;
    bool checked = false;
    std::vector<std::string> expected;  // "changed N" or rows as "a | b"
    int line = 0;
};

std::vector<Block> ReadCorpus(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<Block> blocks;
    Block current;
    bool in_expected = false;
    std::string line;
    int number = 0;
    auto flush = [&] {
        if (current.statement.find_first_not_of(" \n") != std::string::npos) blocks.push_back(current);
        current = Block{};
        in_expected = false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line == ";") {
            flush();
        } else if (line.rfind("--", 0) == 0) {
            continue;
        } else if (line == "==>") {
            current.checked = true;
            in_expected = true;
        } else if (in_expected) {
            current.expected.push_back(line);
        } else {
            if (current.statement.empty()) current.line = number;
            current.statement += line + "\n";
        }
    }
    flush();
    return blocks;
}

std::string Joined(const Row& row) {
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) out += (i ? " | " : "") + row[i];
    return out;
}

const std::string kCorpus = std::string(TILLORA_SOURCE_DIR) + "/tests/platform/jet/sql/corpus/tpv.sql";

class CorpusTest : public SqlFixture {};

TEST_F(CorpusTest, EveryStatementGivesTheRowsWrittenByHand) {
    const auto blocks = ReadCorpus(kCorpus);
    ASSERT_FALSE(blocks.empty());
    for (const auto& b : blocks) {
        SCOPED_TRACE("corpus line " + std::to_string(b.line) + ": " + b.statement);
        try {
            if (!b.checked) {
                Exec(b.statement);
            } else if (!b.expected.empty() && b.expected[0].rfind("changed ", 0) == 0) {
                EXPECT_EQ("changed " + std::to_string(Exec(b.statement)), b.expected[0]);
            } else {
                std::vector<std::string> got;
                for (const auto& row : Query(b.statement)) got.push_back(Joined(row));
                EXPECT_EQ(got, b.expected);
            }
        } catch (const vb::VbError& e) {
            ADD_FAILURE() << "error " << e.Number() << ": " << e.Description();
        }
    }
}

// Random damage to real statements: characters dropped, doubled, swapped or replaced
// by SQL punctuation. Each mangled text must translate or raise a VbError, and what it
// translates to must be harmless for SQLite to prepare.
TEST_F(CorpusTest, MangledStatementsFailCleanly) {
    const auto blocks = ReadCorpus(kCorpus);
    ExecScript("CREATE TABLE Mesas (IDD COUNTER PRIMARY KEY, Numero TEXT(10))");
    m_queries["consulta"] = "SELECT * FROM Mesas WHERE Numero = [x]";
    TranslateContext ctx = m_ctx;
    ctx.identity = nullptr;  // never cached: every text is new anyway
    ctx.first_column = [](const std::string&) { return std::vector<std::string>{"a", "b"}; };
    std::mt19937 rng(20240317);
    const std::string alphabet = "()[]#'\",.;*&!=<>-+/\\^ {}abcSELECTFROMWHEREINNERJOINONUNION0123456789";
    int translated = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string s = blocks[rng() % blocks.size()].statement;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !s.empty(); ++e) {
            std::size_t at = rng() % s.size();
            switch (rng() % 5) {
            case 0: s.erase(at, 1 + rng() % 8); break;
            case 1: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            case 2: s[at] = alphabet[rng() % alphabet.size()]; break;
            case 3: s.insert(at, s.substr(rng() % s.size(), rng() % 20)); break;
            case 4: s.insert(at, std::string(rng() % 300, "(["[rng() % 2])); break;
            }
        }
        try {
            Translation t = jet::sql::Translate(s, ctx);
            ++translated;
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(m_db, t.sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) sqlite3_finalize(stmt);
        } catch (const vb::VbError&) {
            ++refused;
        }
    }
    // Both outcomes must actually occur, or the mutations test nothing.
    EXPECT_GT(translated, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace jet::sql::test
