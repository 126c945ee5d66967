// Two terminals on one file: another connection of this process, and another process.
// A dynaset sees the other's committed changes and its deletions (3167); a table-type
// recordset sees its new rows; a writer waits out another's write lock, and gets 3260
// when the lock outlasts its busy time-out; an exclusive holder keeps every other open
// out with 3050.
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/vb/Convert.h"
#include "tests/platform/jet/dao/DaoFixture.h"

namespace jet::testing {
namespace {

std::int64_t Count(const DatabaseRef& db) {
    auto rs = db->OpenRecordset("SELECT Count(*) AS N FROM Articulos", RecordsetType::Snapshot);
    return vb::CLng(rs->Value("N"));
}

// A second process with a line to and from it. The child runs body with its own engine
// and ends with _exit, so nothing of the test runner runs twice.
class Peer {
public:
    explicit Peer(const std::function<void(Peer&)>& body) {
        if (pipe(m_to_child) != 0 || pipe(m_to_parent) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid < 0) throw std::runtime_error("fork");
        if (m_pid == 0) {
            close(m_to_child[1]);
            close(m_to_parent[0]);
            int status = 0;
            try {
                body(*this);
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
        close(m_to_child[0]);
        close(m_to_parent[1]);
    }
    ~Peer() {
        if (m_pid > 0) Wait();
    }
    // Parent side.
    void Tell(char c) { (void)!write(m_to_child[1], &c, 1); }
    char Hear() { return Read(m_to_parent[0]); }
    int Wait() {
        int status = 0;
        if (m_pid > 0) {
            close(m_to_child[1]);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Child side.
    void Say(char c) { (void)!write(m_to_parent[1], &c, 1); }
    char Listen() { return Read(m_to_child[0]); }

private:
    static char Read(int fd) {
        char c = 0;
        return read(fd, &c, 1) == 1 ? c : '\0';
    }
    pid_t m_pid = -1;
    int m_to_child[2]{};
    int m_to_parent[2]{};
};

class ConcurrencyTest : public DaoTest {};

TEST_F(ConcurrencyTest, DynasetSeesAnotherConnectionsUpdatesAndDeletes) {
    auto db = MakeArticulos("a.mdb", {{"A", 1}, {"B", 2}, {"C", 3}});
    DBEngine other_engine;
    auto other = other_engine.OpenDatabase(PathOf("a.mdb"));
    auto rs = db->OpenRecordset("SELECT * FROM Articulos ORDER BY ID", RecordsetType::Dynaset);
    auto snap = db->OpenRecordset("SELECT * FROM Articulos ORDER BY ID", RecordsetType::Snapshot);

    other->Execute("UPDATE Articulos SET Nombre = 'A2' WHERE Nombre = 'A'");
    rs->MoveNext();
    rs->MovePrevious();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "A2");  // read again as it becomes current
    EXPECT_EQ(snap->Value("Nombre").AsString(), "A");  // a snapshot keeps what it took

    other->Execute("DELETE * FROM Articulos WHERE Nombre = 'B'");
    rs->MoveNext();
    EXPECT_EQ(JetErrorOf([&] { rs->Value("Nombre"); }), err::kRecordDeleted);
    EXPECT_EQ(JetErrorOf([&] { rs->Edit(); }), err::kRecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "C");
    // A row deleted between Edit and Update is not written back as new.
    rs->Edit();
    other->Execute("DELETE * FROM Articulos WHERE Nombre = 'C'");
    rs->SetValue("Nombre", vb::Variant("C2"));
    EXPECT_EQ(JetErrorOf([&] { rs->Update(); }), err::kRecordDeleted);
    EXPECT_EQ(Count(other), 1);
    // Requery takes the rows as they are now.
    rs->Requery();
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(ConcurrencyTest, TableRecordsetSeesRowsAnotherConnectionAdds) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    auto td = db->TableDefs().Item("Articulos");
    auto ix = td->CreateIndex("IxNombre");
    ix->Fields().Append(ix->CreateField("Nombre"));
    td->Indexes().Append(ix);
    auto rs = db->OpenRecordset("Articulos");
    rs->Index("IxNombre");
    DBEngine other_engine;
    auto other = other_engine.OpenDatabase(PathOf("a.mdb"));
    other->Execute("INSERT INTO Articulos (Nombre, Precio) VALUES ('Zumo', 2.5)");
    rs->Seek("=", "zumo");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Precio").Raw()), vb::Currency::FromDouble(2.5));
    rs->MoveFirst();
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Zumo");
    EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_F(ConcurrencyTest, AnotherProcessHoldingTheFileExclusivelyKeepsOpensOut) {
    MakeArticulos("a.mdb", {{"Cafe", 1.2}})->Close();
    const std::string path = PathOf("a.mdb");
    Peer peer([&](Peer& self) {
        DBEngine engine;
        auto db = engine.OpenDatabase(path, true);
        self.Say('h');  // held
        self.Listen();  // until told to let go
        db->Close();
        self.Say('r');
    });
    ASSERT_EQ(peer.Hear(), 'h');
    m_engine.BusyTimeoutMs(100);
    EXPECT_EQ(JetErrorOf([&] { m_engine.OpenDatabase(path); }), err::kCouldNotLock);
    EXPECT_EQ(JetErrorOf([&] { m_engine.OpenDatabase(path, true); }), err::kCouldNotLock);
    peer.Tell('g');
    ASSERT_EQ(peer.Hear(), 'r');
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(Count(m_engine.OpenDatabase(path)), 1);
}

TEST_F(ConcurrencyTest, AWriterWaitsOutAnotherProcessesTransaction) {
    MakeArticulos("a.mdb", {})->Close();
    const std::string path = PathOf("a.mdb");
    Peer peer([&](Peer& self) {
        DBEngine engine;
        auto db = engine.OpenDatabase(path);
        auto ws = engine.Workspaces(0);
        ws->BeginTrans();
        db->Execute("INSERT INTO Articulos (Nombre) VALUES ('otro')");
        self.Say('w');  // writing, lock held
        // The parent is now (or soon) waiting on the lock; however long it takes to
        // get there, its busy time-out is far longer than this.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ws->CommitTrans();
    });
    ASSERT_EQ(peer.Hear(), 'w');
    m_engine.BusyTimeoutMs(60000);
    auto db = m_engine.OpenDatabase(path);
    // Readers are not blocked by the other's open write.
    EXPECT_EQ(Count(db), 0);
    db->Execute("INSERT INTO Articulos (Nombre) VALUES ('mio')", option::kFailOnError);
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(Count(db), 2);
}

TEST_F(ConcurrencyTest, ALockKeptPastTheBusyTimeOutRaises3260) {
    MakeArticulos("a.mdb", {{"Cafe", 1.2}})->Close();
    const std::string path = PathOf("a.mdb");
    Peer peer([&](Peer& self) {
        DBEngine engine;
        auto db = engine.OpenDatabase(path);
        auto ws = engine.Workspaces(0);
        ws->BeginTrans();
        db->Execute("UPDATE Articulos SET Precio = 9");
        self.Say('w');
        self.Listen();  // holds the lock until the parent has failed
        ws->CommitTrans();
        self.Say('c');
    });
    ASSERT_EQ(peer.Hear(), 'w');
    m_engine.BusyTimeoutMs(100);
    auto db = m_engine.OpenDatabase(path);
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    rs->Edit();
    rs->SetValue("Nombre", vb::Variant("Te"));
    EXPECT_EQ(JetErrorOf([&] { rs->Update(); }), err::kLockedByOtherUser);
    EXPECT_EQ(rs->EditMode(), EditMode::InProgress);  // the edit can be tried again
    auto ws = m_engine.Workspaces(0);
    EXPECT_EQ(JetErrorOf([&] { ws->BeginTrans(); }), err::kLockedByOtherUser);
    EXPECT_EQ(ws->TransactionLevel(), 0);
    peer.Tell('g');
    ASSERT_EQ(peer.Hear(), 'c');
    EXPECT_EQ(peer.Wait(), 0);
    rs->Update();
    auto check = db->OpenRecordset("SELECT Nombre, Precio FROM Articulos", RecordsetType::Snapshot);
    EXPECT_EQ(check->Value("Nombre").AsString(), "Te");
    EXPECT_EQ(std::get<vb::Currency>(check->Value("Precio").Raw()), vb::Currency(9));
}

TEST_F(ConcurrencyTest, ATransactionLocksALinkedFileOnlyOnceItWritesThere) {
    MakeArticulos("origen.mdb", {{"Cafe", 1.2}})->Close();
    auto db = MakeArticulos("local.mdb", {});
    auto link = db->CreateTableDef("ArtExt");
    link->Connect(";DATABASE=" + PathOf("origen.mdb"));
    link->SourceTableName("Articulos");
    db->TableDefs().Append(link);

    DBEngine other;
    other.BusyTimeoutMs(100);
    auto origen = other.OpenDatabase(PathOf("origen.mdb"));
    auto local = other.OpenDatabase(PathOf("local.mdb"));
    auto write = [](const DatabaseRef& d) {
        return JetErrorOf([&] { d->Execute("INSERT INTO Articulos (Nombre) VALUES ('otro')", option::kFailOnError); });
    };

    auto ws = m_engine.Workspaces(0);
    ws->BeginTrans();
    db->Execute("INSERT INTO Articulos (Nombre) VALUES ('local')", option::kFailOnError);
    // This file is the transaction's; the linked one is not, until written.
    EXPECT_EQ(write(local), err::kLockedByOtherUser);
    EXPECT_EQ(write(origen), 0);
    db->Execute("UPDATE ArtExt SET Precio = 2 WHERE Nombre = 'Cafe'", option::kFailOnError);
    EXPECT_EQ(write(origen), err::kLockedByOtherUser);
    ws->CommitTrans();
    EXPECT_EQ(write(origen), 0);
    EXPECT_EQ(write(local), 0);
    EXPECT_EQ(Count(local), 2);
}

}  // namespace
}  // namespace jet::testing
