#include "platform/jet/DBEngine.h"

#include <algorithm>
#include <system_error>

#include "platform/jet/Connection.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Values.h"
#include "platform/os/Paths.h"
#include "platform/vb/VbError.h"

namespace jet {

std::string LocalDatabasePath(std::string_view path) {
    return os::ResolveExisting(os::MapPath(path)).string();
}

// ---------------------------------------------------------------- Workspace

Workspace::Workspace(DBEngine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}

Workspace::~Workspace() = default;

DatabaseRef Workspace::OpenDatabase(std::string_view path, bool exclusive, bool read_only, std::string_view connect) {
    return OpenDatabase(path, exclusive ? option::kDenyWrite : 0, read_only, connect);
}

DatabaseRef Workspace::OpenDatabase(std::string_view path, int options, bool read_only, std::string_view connect) {
    (void)connect;  // user and password texts: the file carries no accounts
    if (path.empty()) Raise(err::kNotValidFileName);
    ConnectionOptions o;
    o.read_only = read_only;
    o.exclusive = (options & ~option::kSeeChanges) != 0;
    o.busy_timeout_ms = m_engine.BusyTimeoutMs();
    const std::string local = LocalDatabasePath(path);
    // A file already open in this workspace shares its connection: both objects then see
    // each other's uncommitted work and take part in one transaction, as Jet's session
    // does, instead of locking each other out.
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(local, ec);
    for (const auto& open : Databases()) {
        if (open->Conn().ReadOnly() != read_only) continue;
        std::error_code ec2;
        if (!ec && std::filesystem::weakly_canonical(open->File(), ec2) == canonical && !ec2) {
            auto db = std::make_shared<Database>(shared_from_this(), std::string(path), open->SharedConn());
            Register(db);
            return db;
        }
    }
    auto db = std::make_shared<Database>(shared_from_this(), std::string(path), OpenSqliteConnection(local, o));
    Register(db);
    return db;
}

DatabaseRef Workspace::CreateDatabase(std::string_view path, std::string_view locale, int options) {
    (void)locale;    // every file sorts in Spanish: the collation is the engine's
    (void)options;   // file format versions mean nothing here
    if (path.empty()) Raise(err::kNotValidFileName);
    ConnectionOptions o;
    o.create = true;
    o.busy_timeout_ms = m_engine.BusyTimeoutMs();
    const std::string local = LocalDatabasePath(path);
    auto db = std::make_shared<Database>(shared_from_this(), std::string(path), OpenSqliteConnection(local, o));
    db->Cat().Ensure();
    Register(db);
    return db;
}

std::vector<DatabaseRef> Workspace::Databases() const {
    std::vector<DatabaseRef> out;
    for (const auto& w : m_databases) {
        if (auto db = w.lock(); db && db->IsOpen()) out.push_back(std::move(db));
    }
    return out;
}

// One database per connection: transactions are the connection's, not the object's.
std::vector<DatabaseRef> Workspace::Sessions() const {
    std::vector<DatabaseRef> out;
    for (auto& db : Databases()) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const DatabaseRef& o) {
            return &o->Conn() == &db->Conn();
        });
        if (!seen) out.push_back(std::move(db));
    }
    return out;
}

void Workspace::Register(const DatabaseRef& db) {
    std::erase_if(m_databases, [](const std::weak_ptr<Database>& w) { return w.expired(); });
    const auto sessions = Sessions();
    const bool shared = std::any_of(sessions.begin(), sessions.end(),
                                    [&](const DatabaseRef& o) { return &o->Conn() == &db->Conn(); });
    m_databases.push_back(db);
    if (m_level > 0 && !shared) db->JoinTransaction(m_level);
}

void Workspace::Unregister(const Database* db) {
    std::erase_if(m_databases, [db](const std::weak_ptr<Database>& w) {
        auto p = w.lock();
        return !p || p.get() == db;
    });
}

void Workspace::BeginTrans() {
    if (m_level >= 5) Raise(err::kTooManyTransactions);
    const int level = m_level + 1;
    std::vector<DatabaseRef> begun;
    try {
        for (auto& db : Sessions()) {
            db->BeginLevel(level);
            begun.push_back(db);
        }
    } catch (...) {
        for (auto& db : begun) {
            try {
                db->RollbackLevel(level);
            } catch (...) {
            }
        }
        throw;
    }
    m_level = level;
}

// Committing a transaction over several files. SQLite commits each file on its own; what
// makes the set all or nothing is an undo journal (see Connection.h):
//  1. the transaction is written, uncommitted, into the commit record of the first written
//     file's folder, whose write lock is then held to the end;
//  2. every written file gets, inside the transaction, the rows that undo it;
//  3. every written file's changes go to disk, uncommitted, so a full or failing disk shows
//     while all can still be rolled back;
//  4. the files commit one by one: those the transaction did not write, then the others;
//  5. the record commits: from here on the transaction stands;
//  6. the undo rows go, and then the record's line.
// A file failing at step 4 rolls back the rest and undoes the files committed before it.
// A process dying anywhere before step 5 leaves undo rows that the next open of each file
// applies, as the record does not hold the transaction; after step 5 they are dropped.
// Files whose schema the transaction changed cannot be undone: they commit with the files
// the transaction did not write (their part of such a transaction stays).
void Workspace::CommitTrans() {
    if (m_level == 0) Raise(err::kCommitWithoutBegin);
    const int level = m_level;
    auto dbs = Sessions();
    std::size_t undoable_files = 0;
    bool undoable = level == 1;
    if (level == 1) {
        // Undoable writers last; the files written without undo rows commit first.
        std::stable_partition(dbs.begin(), dbs.end(), [](const DatabaseRef& db) {
            return !db->WroteInTransaction() || db->Conn().NotedFiles() == 0;
        });
        for (const auto& db : dbs) {
            if (!db->WroteInTransaction()) continue;
            const int files = db->Conn().NotedFiles();
            if (files < 0) undoable = false;
            undoable_files += static_cast<std::size_t>(std::max(files, 0));
        }
    }
    const auto first_writer = std::find_if(dbs.begin(), dbs.end(), [](const DatabaseRef& db) {
        return db->WroteInTransaction() && db->Conn().NotedFiles() != 0;
    });
    const std::size_t first_undoable = static_cast<std::size_t>(first_writer - dbs.begin());
    const bool journaled = undoable && undoable_files > 1;

    std::unique_ptr<CommitRecord> record;
    std::string txid;
    std::size_t done = 0;
    try {
        if (journaled) {
            txid = NewGuidText();
            record = OpenCommitRecord((*first_writer)->Conn().File().parent_path(), m_engine.BusyTimeoutMs());
            record->Begin(txid);
            for (auto it = first_writer; it != dbs.end(); ++it) (*it)->Conn().WriteUndo(txid, record->File());
        }
        if (level == 1 && dbs.end() - first_writer > 1) {
            for (auto it = first_writer; it != dbs.end(); ++it) (*it)->Conn().FlushWrites();
        }
        for (; done < dbs.size(); ++done) dbs[done]->CommitLevel(level);
        if (record) record->Commit();
    } catch (...) {
        if (record) record->Rollback();
        for (std::size_t i = done; i < dbs.size(); ++i) {
            try {
                dbs[i]->RollbackLevel(level);
            } catch (...) {
            }
        }
        // The files that committed before the failure are put back. Should that fail
        // too, their undo rows stay, and the next open of each file puts it back.
        for (std::size_t i = first_undoable; journaled && i < done; ++i) {
            try {
                dbs[i]->Conn().Undo(txid);
            } catch (...) {
            }
        }
        m_level = level - 1;
        throw;
    }
    m_level = level - 1;
    if (journaled) {
        // The transaction stands; what is left is housekeeping, and what fails of it is
        // finished by the next open of the file.
        bool forgotten = true;
        for (auto it = first_writer; it != dbs.end(); ++it) {
            try {
                (*it)->Conn().ForgetUndo(txid);
            } catch (const vb::VbError&) {
                forgotten = false;
            }
        }
        if (forgotten) {
            try {
                record->Forget(txid);
            } catch (const vb::VbError&) {
            }
        }
    }
}

void Workspace::Rollback() {
    if (m_level == 0) Raise(err::kCommitWithoutBegin);
    const int level = m_level;
    m_level = level - 1;
    for (auto& db : Sessions()) {
        try {
            db->RollbackLevel(level);
        } catch (const vb::VbError&) {
            // a database closed in the middle has nothing left to undo
        }
    }
    // Objects sharing a connection forget what they cached of the undone schema too.
    for (auto& db : Databases()) db->SchemaRolledBack();
}

void Workspace::Close() {
    while (m_level > 0) Rollback();
    for (auto& db : Databases()) db->Close();
    m_databases.clear();
}

// ---------------------------------------------------------------- DBEngine

DBEngine::DBEngine() { m_workspaces.push_back(std::make_shared<Workspace>(*this, "#Default Workspace#")); }

DBEngine::~DBEngine() = default;

DBEngine& DBEngine::Default() {
    static DBEngine engine;
    return engine;
}

std::shared_ptr<Workspace> DBEngine::Workspaces(int index) const {
    if (index < 0 || index >= static_cast<int>(m_workspaces.size())) Raise(err::kItemNotFound, std::to_string(index));
    return m_workspaces[static_cast<std::size_t>(index)];
}

std::shared_ptr<Workspace> DBEngine::CreateWorkspace(std::string_view name) {
    auto ws = std::make_shared<Workspace>(*this, std::string(name));
    m_workspaces.push_back(ws);
    return ws;
}

DatabaseRef DBEngine::OpenDatabase(std::string_view path, int options, bool read_only, std::string_view connect) {
    return Workspaces(0)->OpenDatabase(path, options, read_only, connect);
}

DatabaseRef DBEngine::OpenDatabase(std::string_view path, bool exclusive, bool read_only, std::string_view connect) {
    return Workspaces(0)->OpenDatabase(path, exclusive, read_only, connect);
}

DatabaseRef DBEngine::CreateDatabase(std::string_view path, std::string_view locale, int options) {
    return Workspaces(0)->CreateDatabase(path, locale, options);
}

void DBEngine::CompactDatabase(std::string_view source, std::string_view target, std::string_view locale,
                               int options) {
    (void)locale;
    (void)options;
    // Exclusive: a compaction must not race another terminal's writes.
    WriteCompactCopy(source, target, true);
}

void DBEngine::CopyDatabase(std::string_view source, std::string_view target) {
    WriteCompactCopy(source, target, false);
}

void DBEngine::WriteCompactCopy(std::string_view source, std::string_view target, bool exclusive) {
    const std::filesystem::path src = LocalDatabasePath(source);
    const std::filesystem::path dst = LocalDatabasePath(target);
    std::error_code ec;
    if (!std::filesystem::exists(src, ec)) Raise(err::kFileNotFound, std::string(source));
    if (std::filesystem::exists(dst, ec)) Raise(err::kDatabaseExists, std::string(target));
    std::filesystem::path temp = dst;
    temp += ".tlrcompact";
    std::filesystem::remove(temp, ec);
    {
        ConnectionOptions o;
        o.exclusive = exclusive;
        // The shared copy only reads: one read transaction gives it a consistent view
        // while other terminals go on writing (their later commits are not in it).
        o.read_only = !exclusive;
        o.busy_timeout_ms = m_busy_timeout_ms;
        auto connection = OpenSqliteConnection(src, o);
        if (exclusive) connection->Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        try {
            connection->CompactInto(temp);
        } catch (...) {
            std::filesystem::remove(temp, ec);
            throw;
        }
    }
    std::filesystem::rename(temp, dst, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Raise(err::kCouldNotSave, dst.string());
    }
}

}  // namespace jet
