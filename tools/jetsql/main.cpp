// jetsql: opens one or more database files through the Jet layer, runs the Jet SQL
// statements read from standard input, and prints what they give:
//
//   a query (or a bare table or stored query name): a header line with the field names,
//   one line per row, fields separated by tabs, then "(N rows)";
//   any other statement: "N rows affected".
//
// A statement ends at a line ending with ';' (a PARAMETERS clause alone on its line
// does not end it) or at a line holding only ';'. Lines starting with "--" are comments.
// "@n <statement>" runs the statement on the n-th file given (1 is the first, the
// default). BEGIN, COMMIT and ROLLBACK drive the workspace's transaction, which spans
// every file given. Values print in the invariant form: Null as "Null", numbers with a
// dot, dates as yyyy/mm/dd hh:nn:ss (the time left out at midnight).
//
// Errors go to standard error as "error <Jet number>: <text>"; the run goes on, and the
// exit status is 1 when any statement failed (2 for a bad command line or a file that
// cannot be opened).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/VbError.h"

namespace {

void Usage() {
    std::cerr << "uso: jetsql [--create] [--fail-on-error] [--busy-timeout ms] [--read-only] [--exclusive]"
                 " archivo.mdb [otro.mdb...] < sentencias.sql\n";
}

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool StartsWithWord(const std::string& text, const char* word) {
    const std::size_t n = std::strlen(word);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return text.size() == n || !std::isalnum(static_cast<unsigned char>(text[n]));
}

std::string Cell(const vb::Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return "Null";
    std::string text = vb::CStr(v, vb::Locale::Invariant());
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// True when the text names a table or query rather than being a statement.
bool IsBareName(const std::string& s) {
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') return true;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == '\'' || c == '"') return false;
    }
    return !s.empty();
}

class Runner {
public:
    Runner(jet::DBEngine& engine, std::vector<jet::DatabaseRef> dbs, bool fail_on_error)
        : m_engine(engine), m_dbs(std::move(dbs)), m_fail_on_error(fail_on_error) {}

    void Run(std::string statement) {
        statement = Trim(statement);
        while (!statement.empty() && statement.back() == ';') statement = Trim(statement.substr(0, statement.size() - 1));
        if (statement.empty()) return;
        std::size_t target = 0;
        if (statement[0] == '@') {
            std::size_t used = 1;
            while (used < statement.size() && std::isdigit(static_cast<unsigned char>(statement[used]))) ++used;
            target = static_cast<std::size_t>(std::atoi(statement.substr(1, used - 1).c_str()));
            if (target == 0 || target > m_dbs.size()) {
                std::cerr << "error: no hay archivo " << statement.substr(0, used) << "\n";
                m_failed = true;
                return;
            }
            --target;
            statement = Trim(statement.substr(used));
        }
        try {
            auto ws = m_engine.Workspaces(0);
            const std::string upper = [&] {
                std::string u = statement;
                for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                return u;
            }();
            if (upper == "BEGIN" || upper == "BEGINTRANS") return ws->BeginTrans();
            if (upper == "COMMIT" || upper == "COMMITTRANS") return ws->CommitTrans();
            if (upper == "ROLLBACK") return ws->Rollback();
            auto& db = m_dbs[target];
            bool rows = IsBareName(statement);
            if (!rows) {
                const auto kind = db->Translate(statement).kind;
                rows = kind == jet::sql::StatementKind::Select || kind == jet::sql::StatementKind::Crosstab;
            }
            if (rows) {
                Print(db->OpenRecordset(statement, jet::RecordsetType::Snapshot));
            } else {
                db->Execute(statement, m_fail_on_error ? jet::option::kFailOnError : 0);
                std::cout << db->RecordsAffected() << " rows affected\n";
            }
        } catch (const vb::VbError& e) {
            std::cout.flush();
            std::cerr << "error " << e.Number() << ": " << e.Description() << "\n";
            m_failed = true;
        }
    }

    bool Failed() const { return m_failed; }

private:
    void Print(const jet::RecordsetRef& rs) {
        auto& fields = rs->Fields();
        std::string line;
        for (int i = 0; i < fields.Count(); ++i) {
            if (i) line += '\t';
            line += fields.Item(i)->Name();
        }
        std::cout << line << "\n";
        std::int64_t n = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            line.clear();
            // Appended piece by piece: GCC 12 warns falsely about "\t" + ...
            for (int i = 0; i < fields.Count(); ++i) {
                if (i) line += '\t';
                line += Cell(rs->Value(i));
            }
            std::cout << line << "\n";
        }
        std::cout << "(" << n << " rows)\n";
        rs->Close();
    }

    jet::DBEngine& m_engine;
    std::vector<jet::DatabaseRef> m_dbs;
    bool m_fail_on_error = false;
    bool m_failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    bool create = false, fail_on_error = false, read_only = false, exclusive = false;
    int busy = -1;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--create") {
            create = true;
        } else if (a == "--fail-on-error") {
            fail_on_error = true;
        } else if (a == "--read-only") {
            read_only = true;
        } else if (a == "--exclusive") {
            exclusive = true;
        } else if (a == "--busy-timeout" && i + 1 < argc) {
            busy = std::atoi(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            Usage();
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        Usage();
        return 2;
    }
    jet::DBEngine engine;
    if (busy >= 0) engine.BusyTimeoutMs(busy);
    std::vector<jet::DatabaseRef> dbs;
    for (const auto& f : files) {
        try {
            std::error_code ec;
            if (create && !std::filesystem::exists(jet::LocalDatabasePath(f), ec)) {
                engine.CreateDatabase(f, ";LANGID=0x040A;CP=1252;COUNTRY=0")->Close();
            }
            dbs.push_back(engine.OpenDatabase(f, exclusive, read_only));
        } catch (const vb::VbError& e) {
            std::cerr << "error " << e.Number() << ": " << e.Description() << "\n";
            return 2;
        }
    }
    Runner runner(engine, dbs, fail_on_error);
    std::string statement, line;
    while (std::getline(std::cin, line)) {
        const std::string t = Trim(line);
        if (t.rfind("--", 0) == 0) continue;
        if (t == ";") {
            runner.Run(statement);
            statement.clear();
            continue;
        }
        statement += (statement.empty() ? "" : "\n") + line;
        if (!t.empty() && t.back() == ';') {
            // "PARAMETERS a Long;" on its own line opens the statement that follows.
            const std::string s = Trim(statement);
            if (StartsWithWord(s, "PARAMETERS") && s.find(';') == s.size() - 1) continue;
            runner.Run(statement);
            statement.clear();
        }
    }
    runner.Run(statement);
    return runner.Failed() ? 1 : 0;
}
