#pragma once
// The engine object and its workspaces, shaped as DAO's.
//
// DBEngine::Default() is the one engine of the program (its Workspaces(0) is the
// default workspace every database object shares); tests may make their own engines.
// Databases are shared objects: one closes when the last reference to it and the last
// recordset opened on it are gone (or when Close is called).
//
// Errors are vb::VbError with Jet's numbers: 3024 file not found, 3204 database exists,
// 3050 held exclusively by another process, 3343 not a database, 3034 commit/rollback
// without BeginTrans, 3260 locked past the busy time-out.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/Forward.h"

namespace jet {

class Workspace : public std::enable_shared_from_this<Workspace> {
public:
    explicit Workspace(DBEngine& engine, std::string name);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();

    const std::string& Name() const { return m_name; }

    // options: true/`option::kDenyRead`... DAO passes True (-1) for exclusive use; any
    // non-zero value other than kSeeChanges asks for it. connect may carry ";PWD=" (ignored).
    DatabaseRef OpenDatabase(std::string_view path, int options = 0, bool read_only = false,
                             std::string_view connect = {});
    DatabaseRef OpenDatabase(std::string_view path, bool exclusive, bool read_only = false,
                             std::string_view connect = {});
    // locale is Jet's text (";LANGID=0x040A;CP=1252;COUNTRY=0"); every file sorts in Spanish.
    DatabaseRef CreateDatabase(std::string_view path, std::string_view locale = {}, int options = 0);

    // The databases open in this workspace (those still referenced somewhere). A file
    // opened twice in one workspace gives two objects over one connection.
    std::vector<DatabaseRef> Databases() const;

    // A transaction that spans every database open in the workspace; nested up to five
    // levels. CommitTrans commits every database or, when one refuses, rolls back the
    // ones not yet committed and raises. Over several written files, everything written
    // goes to disk before the first file commits, so a full or failing disk (3026, 3043)
    // leaves every file as it was; only a failure among the final commits themselves
    // (or the process ending there) can leave the files that committed before it with
    // their part.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionLevel() const { return m_level; }

    void Close();

private:
    friend class Database;
    void Register(const DatabaseRef& db);
    std::vector<DatabaseRef> Sessions() const;
    void Unregister(const Database* db);

    DBEngine& m_engine;
    std::string m_name;
    std::vector<std::weak_ptr<Database>> m_databases;
    int m_level = 0;
};

class DBEngine {
public:
    DBEngine();
    DBEngine(const DBEngine&) = delete;
    DBEngine& operator=(const DBEngine&) = delete;
    ~DBEngine();

    // The program's engine.
    static DBEngine& Default();

    // Workspaces(0) is "#Default Workspace#".
    std::shared_ptr<Workspace> Workspaces(int index) const;
    std::shared_ptr<Workspace> CreateWorkspace(std::string_view name);

    DatabaseRef OpenDatabase(std::string_view path, int options = 0, bool read_only = false,
                             std::string_view connect = {});
    DatabaseRef OpenDatabase(std::string_view path, bool exclusive, bool read_only = false,
                             std::string_view connect = {});
    DatabaseRef CreateDatabase(std::string_view path, std::string_view locale = {}, int options = 0);

    // Writes a compacted copy of source to target (which must not exist: 3204); source
    // must not be held by another process (3050). The copy is written to a temporary
    // file beside target and renamed, so target is never half-written.
    void CompactDatabase(std::string_view source, std::string_view target, std::string_view locale = {},
                         int options = 0);
    // Writes a compacted copy of source as one consistent read sees it, while other
    // terminals keep it open and may write to it: what they commit after the read began
    // is not in the copy. target must not exist (3204); 3024 when source is missing.
    // The source is never changed; whether the copy may take its place is the caller's
    // decision (no other terminal may have written since).
    void CopyDatabase(std::string_view source, std::string_view target);

    // Other terminals' committed writes are always visible to the next read: nothing
    // to refresh. Kept so callers can say what they mean.
    void Idle(int flags = 0) { (void)flags; }

    // How long a writer waits out another before 3260 (3050 at open). 10 s by default.
    int BusyTimeoutMs() const { return m_busy_timeout_ms; }
    void BusyTimeoutMs(int milliseconds) { m_busy_timeout_ms = milliseconds; }

    const std::string& Version() const { return m_version; }

private:
    void WriteCompactCopy(std::string_view source, std::string_view target, bool exclusive);

    std::vector<std::shared_ptr<Workspace>> m_workspaces;
    int m_busy_timeout_ms = 10000;
    std::string m_version = "3.6";
};

// A Windows-style or native path as the local file to open ('\' accepted; drive roots of
// the original mapped under the data root; existing files found case-insensitively).
std::string LocalDatabasePath(std::string_view path);

}  // namespace jet
