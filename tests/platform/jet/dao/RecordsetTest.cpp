// Dynasets and snapshots on one connection: values in their Jet types, editing and its
// rules, moves, bookmarks, counts, finds, filters, clones and GetRows.
#include "tests/platform/jet/dao/DaoFixture.h"

#include <set>

namespace jet::testing {
namespace {

class RecordsetTest : public DaoTest {
protected:
    // Calls MoveFirst only when the recordset is not both at BOF and EOF, because MoveFirst on an
    // empty recordset raises kNoCurrentRecord. The walk leaves the recordset at EOF.
    std::vector<std::string> Names(const RecordsetRef& rs) {
        std::vector<std::string> out;
        if (!rs->Bof() || !rs->Eof()) rs->MoveFirst();
        while (!rs->Eof()) {
            out.push_back(rs->Value("Nombre").AsString());
            rs->MoveNext();
        }
        return out;
    }
};

TEST_F(RecordsetTest, FieldsReadBackInTheirJetTypes) {
    auto db = MakeArticulos("a.mdb", {});
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    rs->AddNew();
    rs->SetValue("Nombre", vb::Variant("Caña"));
    // 2.00005 lies halfway between 2.0000 and 2.0001, and half-even rounding takes the even
    // 2.0000. That is raw 20000 at Currency's four decimals, as checked below.
    rs->SetValue("Precio", vb::Variant(2.00005));  // rounds half-even at the fourth decimal
    rs->SetValue("Alta", vb::Variant(vb::DateSerial(2024, 1, 5)));
    rs->SetValue("Activo", vb::Variant(true));
    rs->Update();
    rs->AddNew();
    rs->Update();  // every field left to its default
    // Requery reads both new rows back from the table and puts the recordset on the first one, ID
    // 1.
    rs->Requery();
    EXPECT_EQ(std::get<std::int32_t>(rs->Value("ID").Raw()), 1);
    EXPECT_EQ(rs->Value("Nombre").AsString(), "Caña");
    // GetChunk(2, 2) starts at the third character and counts characters, not bytes, so the
    // two-byte ñ is taken whole.
    EXPECT_EQ(rs->Fields("Nombre")->GetChunk(2, 2).AsString(), "ña");  // characters of a text
    EXPECT_EQ(rs->Fields(1)->Value().AsString(), "Caña");
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Precio").Raw()), vb::Currency::FromRaw(20000));
    EXPECT_EQ(std::get<vb::OleDate>(rs->Value("Alta").Raw()), vb::DateSerial(2024, 1, 5));
    EXPECT_EQ(rs->Value("Activo").Type(), vb::VarType::Boolean);
    EXPECT_TRUE(std::get<vb::Variant::Bool>(rs->Value("Activo").Raw()).value);
    rs->MoveNext();
    EXPECT_EQ(std::get<std::int32_t>(rs->Value("ID").Raw()), 2);
    EXPECT_EQ(rs->Value("Nombre").AsString(), "");
    EXPECT_TRUE(rs->Value("Precio").IsNull());
    EXPECT_TRUE(rs->Value("Alta").IsNull());
    EXPECT_FALSE(std::get<vb::Variant::Bool>(rs->Value("Activo").Raw()).value);  // Yes/No is never Null
    // Yes/No is stored as -1, so SQL written for Jet finds it.
    auto yes = db->OpenRecordset("SELECT Nombre FROM Articulos WHERE Activo = -1", RecordsetType::Snapshot);
    // Only the first row was set true, so the row left to its defaults does not match -1.
    EXPECT_EQ(Names(yes), std::vector<std::string>{"Caña"});
}

// Sum over a Currency column stays Currency, so 0.1 + 0.2 is exactly 0.3. A date plus 1 stays a
// date one day later.
TEST_F(RecordsetTest, ComputedFieldsShowTheirJetTypes) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 0.1}, {"Te", 0.2}});
    db->Execute("UPDATE Articulos SET Alta = #2024/01/05#");
    auto rs = db->OpenRecordset("SELECT Sum(Precio) AS Total, Max(Alta) + 1 AS Manana FROM Articulos",
                                RecordsetType::Snapshot);
    EXPECT_EQ(std::get<vb::Currency>(rs->Value("Total").Raw()), vb::Currency::FromDouble(0.3));
    EXPECT_EQ(std::get<vb::OleDate>(rs->Value("Manana").Raw()), vb::DateSerial(2024, 1, 6));
    EXPECT_EQ(rs->Fields("Total")->Type(), JetType::Currency);
}

TEST_F(RecordsetTest, EditingRulesRaiseJetNumbers) {
    auto db = MakeArticulos("a.mdb", {{"Cafe", 1.2}});
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    auto snap = db->OpenRecordset("Articulos", RecordsetType::Snapshot);
    // Autonumbers start at 1, so ID = 0 matches nothing and this recordset has no current record.
    auto empty = db->OpenRecordset("SELECT * FROM Articulos WHERE ID = 0", RecordsetType::Dynaset);
    struct Case {
        const char* what;
        int number;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"write without Edit", err::kUpdateWithoutAddNewOrEdit, [&] { rs->SetValue("Nombre", vb::Variant("x")); }},
        {"Update without Edit", err::kUpdateWithoutAddNewOrEdit, [&] { rs->Update(); }},
        {"text longer than its size", err::kFieldTooSmall,
         [&] {
             rs->Edit();
             rs->SetValue("Nombre", vb::Variant(std::string(21, 'x')));
         }},
        {"autonumber written", err::kCantUpdateField,
         [&] {
             rs->Edit();
             rs->SetValue("ID", vb::Variant(7));
         }},
        {"not a number", err::kDataTypeConversion,
         [&] {
             rs->Edit();
             rs->SetValue("Precio", vb::Variant("mucho"));
         }},
        {"snapshot edit", err::kCannotUpdateReadOnly, [&] { snap->Edit(); }},
        {"no current record", err::kNoCurrentRecord, [&] { empty->Value("Nombre"); }},
        {"MoveFirst on nothing", err::kNoCurrentRecord, [&] { empty->MoveFirst(); }},
        {"no such field", err::kItemNotFound, [&] { rs->Value("Nada"); }},
        {"bad bookmark", err::kInvalidBookmark, [&] { rs->Bookmark(vb::Variant("99")); }},
        {"Seek on a dynaset", err::kOperationNotSupported, [&] { rs->Seek("=", 1); }},
    };
    // Each Edit case leaves rs in edit mode. CancelUpdate returns it to None so the next case
    // starts from the same state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JetErrorOf(c.body), c.number);
        if (rs->EditMode() != EditMode::None) rs->CancelUpdate();
    }
    // A 20-character name in UTF-8 takes more bytes but fits its size in characters.
    rs->Edit();
    // Twenty ñ take 40 bytes in UTF-8, yet the Text(20) field accepts them.
    rs->SetValue("Nombre", vb::Variant("ññññññññññññññññññññ"));
    rs->Update();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "ññññññññññññññññññññ");
}

TEST_F(RecordsetTest, MovesBookmarksAndPositions) {
    auto db = MakeArticulos("a.mdb", {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
    // The same script runs over a dynaset and a snapshot of one sorted query; SCOPED_TRACE shows
    // which type failed.
    for (auto type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto rs = db->OpenRecordset("SELECT * FROM Articulos ORDER BY Nombre DESC", type);
        EXPECT_EQ(rs->RecordCount(), 1);  // records reached so far, as Jet counts them
        EXPECT_EQ(rs->Value("Nombre").AsString(), "D");
        const vb::Variant mark = rs->Bookmark();
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), 4);
        // AbsolutePosition counts from 0, so the last of four rows is 3.
        EXPECT_EQ(rs->AbsolutePosition(), 3);
        // The order is D C B A; moving two back from A (position 3) lands on C (position 1).
        rs->Move(-2);  // D C B A: two back from A
        EXPECT_EQ(rs->Value("Nombre").AsString(), "C");
        // Move counts from the bookmark, D at position 0, so +2 lands on B, whatever the current
        // record is.
        rs->Move(2, mark);  // from the bookmark
        EXPECT_EQ(rs->Value("Nombre").AsString(), "B");
        rs->Bookmark(mark);
        EXPECT_EQ(rs->Value("Nombre").AsString(), "D");
        // MovePrevious from the first row leaves BOF with no current record. Any further move that
        // needs a current record then raises kNoCurrentRecord.
        rs->MovePrevious();
        EXPECT_TRUE(rs->Bof());
        EXPECT_EQ(JetErrorOf([&] { rs->MovePrevious(); }), err::kNoCurrentRecord);
        EXPECT_EQ(JetErrorOf([&] { rs->Move(1); }), err::kNoCurrentRecord);  // no record to move from
        rs->MoveFirst();
        // Moving past the end leaves the recordset at EOF rather than raising; only the next
        // MoveNext raises.
        rs->Move(10);
        EXPECT_TRUE(rs->Eof());
        EXPECT_EQ(JetErrorOf([&] { rs->MoveNext(); }), err::kNoCurrentRecord);
        // 50 percent of four rows is position 2, which is B in D C B A.
        rs->PercentPosition(50);
        EXPECT_EQ(rs->Value("Nombre").AsString(), "B");
        rs->AbsolutePosition(0);
        EXPECT_EQ(rs->Value("Nombre").AsString(), "D");
    }
}

// One row doubled eight times gives 256 rows, IDs 1 to 256. Move(200) from ID 1 lands on ID 201
// because the table-name dynaset walks in ID order.
TEST_F(RecordsetTest, LargeDynasetReadsKeysAsMovesNeedThem) {
    auto db = MakeArticulos("a.mdb", {});
    db->Execute("INSERT INTO Articulos (Nombre) VALUES ('x')");
    for (int i = 0; i < 8; ++i) db->Execute("INSERT INTO Articulos (Nombre) SELECT Nombre FROM Articulos");
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    rs->Move(200);  // beyond the first page of keys
    EXPECT_EQ(std::get<std::int32_t>(rs->Value("ID").Raw()), 201);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 256);
    std::set<std::int32_t> ids;
    rs->MoveFirst();
    while (!rs->Eof()) {
        ids.insert(std::get<std::int32_t>(rs->Value("ID").Raw()));
        rs->MoveNext();
    }
    EXPECT_EQ(ids.size(), 256u);  // no key read twice
}

TEST_F(RecordsetTest, AddNewEditDeleteOnADynaset) {
    auto db = MakeArticulos("a.mdb", {{"A", 1}, {"B", 2}, {"C", 3}});
    // The query keeps the table's fields updatable, but Doble is computed, so writing it raises
    // kCantUpdateField.
    auto rs = db->OpenRecordset("SELECT ID, Nombre, Precio * 2 AS Doble FROM Articulos WHERE Precio < 10",
                                RecordsetType::Dynaset);
    EXPECT_TRUE(rs->Updatable());
    EXPECT_EQ(JetErrorOf([&] {
                  rs->Edit();
                  rs->SetValue("Doble", vb::Variant(1));
              }),
              err::kCantUpdateField);
    // The failed write leaves rs in edit mode, so CancelUpdate is needed before the moves.
    rs->CancelUpdate();
    rs->MoveNext();  // B
    rs->Delete();
    // After Delete the deleted row stays current, and reading it raises kRecordDeleted until the
    // next move.
    EXPECT_EQ(JetErrorOf([&] { rs->Value("Nombre"); }), err::kRecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "C");
    rs->Edit();
    rs->SetValue("Nombre", vb::Variant("C2"));
    rs->Update();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "C2");
    rs->AddNew();
    rs->SetValue("Nombre", vb::Variant("N"));
    rs->Update();
    rs->Bookmark(rs->LastModified());
    EXPECT_EQ(rs->Value("Nombre").AsString(), "N");
    // The autonumber goes on to 4 after the last issued value, 3, even though 2 was deleted.
    EXPECT_EQ(std::get<std::int32_t>(rs->Value("ID").Raw()), 4);
    auto check = db->OpenRecordset("SELECT Nombre FROM Articulos ORDER BY ID", RecordsetType::Snapshot);
    EXPECT_EQ(Names(check), (std::vector<std::string>{"A", "C2", "N"}));
    // RecordCount counts what was reached, plus what was added, less what was deleted.
    auto counted = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    EXPECT_EQ(counted->RecordCount(), 1);
    counted->Delete();
    EXPECT_EQ(counted->RecordCount(), 0);
    counted->AddNew();
    counted->Update();
    EXPECT_EQ(counted->RecordCount(), 1);
    counted->MoveLast();
    EXPECT_EQ(counted->RecordCount(), 3);
}

TEST_F(RecordsetTest, JoinAndAggregateRecordsetsAreReadOnly) {
    auto db = MakeArticulos("a.mdb", {{"A", 1}, {"B", 2}});
    db->Execute("CREATE TABLE Familias (Id LONG, Nombre TEXT(20))");
    db->Execute("INSERT INTO Familias (Id, Nombre) VALUES (1, 'Bebidas')");
    // An aggregate, a join of two tables and a DISTINCT each give a read-only recordset, even when
    // opened as a Dynaset.
    for (const char* sql : {"SELECT Count(*) AS N FROM Articulos",
                            "SELECT Articulos.Nombre, Familias.Nombre AS F FROM Articulos, Familias",
                            "SELECT DISTINCT Nombre FROM Articulos"}) {
        SCOPED_TRACE(sql);
        auto rs = db->OpenRecordset(sql, RecordsetType::Dynaset);
        EXPECT_FALSE(rs->Updatable());
        EXPECT_EQ(JetErrorOf([&] { rs->AddNew(); }), err::kCannotUpdateReadOnly);
    }
}

TEST_F(RecordsetTest, FindsWalkFromTheCurrentRecord) {
    auto db = MakeArticulos("a.mdb", {{"Agua", 1}, {"Cafe", 1.2}, {"Caña", 2}, {"Zumo", 2.5}});
    for (auto type : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto rs = db->OpenRecordset("SELECT Nombre, Precio FROM Articulos ORDER BY Nombre", type);
        struct Step {
            void (Recordset::*find)(std::string_view);
            const char* criteria;
            const char* expected;  // nullptr: NoMatch, and the record stays
        };
        const Step steps[] = {
            {&Recordset::FindFirst, "Precio > 1.5", "Caña"},
            {&Recordset::FindNext, "Precio > 1.5", "Zumo"},
            {&Recordset::FindNext, "Precio > 1.5", nullptr},
            {&Recordset::FindPrevious, "Nombre Like 'ca*'", "Caña"},
            {&Recordset::FindLast, "Precio < 2", "Cafe"},
            {&Recordset::FindFirst, "Nombre = 'nada'", nullptr},
        };
        // The recordset opens on Agua. A step with nullptr expects NoMatch and the current record
        // to stay where the last match left it.
        std::string current = "Agua";
        for (const auto& s : steps) {
            SCOPED_TRACE(s.criteria);
            ((*rs).*s.find)(s.criteria);
            EXPECT_EQ(rs->NoMatch(), s.expected == nullptr);
            if (s.expected) current = s.expected;
            EXPECT_EQ(rs->Value("Nombre").AsString(), current);
        }
    }
}

// Filter and Sort on base shape only the recordsets opened from it. Precio < 2 keeps Agua 1, Cafe
// 1.2 and Te 1.1, and DESC puts them in the order Cafe, Te, Agua.
TEST_F(RecordsetTest, FilterAndSortApplyToTheNextOpen) {
    auto db = MakeArticulos("a.mdb", {{"Agua", 1}, {"Cafe", 1.2}, {"Te", 1.1}, {"Zumo", 2.5}});
    auto base = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    base->Filter("Precio < 2");
    base->Sort("Precio DESC");
    auto filtered = base->OpenRecordset();
    EXPECT_EQ(Names(filtered), (std::vector<std::string>{"Cafe", "Te", "Agua"}));
    EXPECT_EQ(Names(base).size(), 4u);  // the recordset itself is unchanged
    // The filtered recordset still updates its table.
    filtered->MoveFirst();
    filtered->Edit();
    filtered->SetValue("Nombre", vb::Variant("Cafe solo"));
    filtered->Update();
    // Rows were inserted in order, so Cafe has ID 2.
    auto check = db->OpenRecordset("SELECT Nombre FROM Articulos WHERE ID = 2", RecordsetType::Snapshot);
    EXPECT_EQ(check->Value("Nombre").AsString(), "Cafe solo");
    // A filter over a filtered recordset narrows it again; a name that is no field is refused.
    filtered->Filter("Nombre Like 'c*'");
    EXPECT_EQ(Names(filtered->OpenRecordset(RecordsetType::Snapshot)), std::vector<std::string>{"Cafe solo"});
    filtered->Filter("NoHay > 1");
    // An unknown name in a filter is refused only when the filter is used, by OpenRecordset or by
    // a Find with the same unknown name.
    EXPECT_EQ(JetErrorOf([&] { filtered->OpenRecordset(); }), err::kUnknownName);
    EXPECT_EQ(JetErrorOf([&] { filtered->FindFirst("NoHay = 1"); }), err::kUnknownName);
}

// The clone starts with no current record although rs is on its last row. Moving the clone leaves
// rs on B.
TEST_F(RecordsetTest, CloneSharesRowsButNotPosition) {
    auto db = MakeArticulos("a.mdb", {{"A", 1}, {"B", 2}});
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    rs->MoveLast();
    auto clone = rs->Clone();
    EXPECT_EQ(JetErrorOf([&] { clone->Value("Nombre"); }), err::kNoCurrentRecord);
    clone->Bookmark(rs->Bookmark());
    EXPECT_EQ(clone->Value("Nombre").AsString(), "B");
    clone->MoveFirst();
    EXPECT_EQ(rs->Value("Nombre").AsString(), "B");
}

// Starting from B, GetRows(5) returns only the two rows left. The array is indexed by field and
// then by row, so both upper bounds are 1, and At({1,1}) is C's Precio, 3.
TEST_F(RecordsetTest, GetRowsGivesFieldByRowAndMovesOn) {
    auto db = MakeArticulos("a.mdb", {{"A", 1}, {"B", 2}, {"C", 3}});
    auto rs = db->OpenRecordset("SELECT Nombre, Precio FROM Articulos ORDER BY ID", RecordsetType::Dynaset);
    rs->MoveNext();
    vb::Variant rows = rs->GetRows(5);
    ASSERT_TRUE(rows.IsArray());
    const vb::VArray& a = rows.AsArray();
    EXPECT_EQ(a.UBound(1), 1);
    EXPECT_EQ(a.UBound(2), 1);
    EXPECT_EQ(a.At({0, 0}).AsString(), "B");
    EXPECT_EQ(a.At({0, 1}).AsString(), "C");
    EXPECT_EQ(std::get<vb::Currency>(a.At({1, 1}).Raw()), vb::Currency(3));
    EXPECT_TRUE(rs->Eof());
    // At EOF there are no rows to return, so GetRows gives an Empty variant instead of an array.
    EXPECT_TRUE(rs->GetRows(5).IsEmpty());
}

// The recordset holds a reference to its database, so the database outlives the block where db
// went out of scope. Once rs is released, nothing keeps it alive and weak expires.
TEST_F(RecordsetTest, DatabaseStaysOpenWhileARecordsetHoldsIt) {
    RecordsetRef rs;
    std::weak_ptr<Database> weak;
    {
        auto db = MakeArticulos("a.mdb", {{"A", 1}});
        weak = db;
        rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    }
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(rs->Value("Nombre").AsString(), "A");
    weak.lock()->Close();  // closing the database closes its recordsets
    EXPECT_EQ(JetErrorOf([&] { rs->Value("Nombre"); }), err::kObjectInvalidOrNotSet);
    rs.reset();
    EXPECT_TRUE(weak.expired());
}

// Recordsets opened and let go in any order: the database counts those still open and
// closes every one of them when it closes, whichever were released before.
TEST_F(RecordsetTest, ADatabaseKnowsAndClosesTheRecordsetsStillOpen) {
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 1; i <= 40; ++i) rows.emplace_back("Art" + std::to_string(i), i);
    auto db = MakeArticulos("a.mdb", rows);
    auto first = db->OpenRecordset("SELECT Nombre FROM Articulos WHERE ID = 1", RecordsetType::Snapshot);
    auto middle = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    // Many rows of many fields: more than a recordset holds without going to the heap.
    auto all = db->OpenRecordset("SELECT * FROM Articulos ORDER BY ID", RecordsetType::Snapshot);
    auto clone = all->Clone();
    // The clone counts as an open recordset of its own: first, middle, all and clone make four.
    EXPECT_EQ(db->RecordsetCount(), 4);
    // Releasing the last reference to a recordset removes it from the count just as Close does.
    middle.reset();
    EXPECT_EQ(db->RecordsetCount(), 3);
    first->Close();
    EXPECT_EQ(db->RecordsetCount(), 2);
    all->MoveLast();
    EXPECT_EQ(all->Value("Nombre").AsString(), "Art40");
    clone->MoveFirst();
    // The clone moves on its own: nineteen rows on from Art1 is Art20, while all stays on Art40.
    clone->Move(19);
    EXPECT_EQ(clone->Value("Nombre").AsString(), "Art20");
    all->Requery();
    EXPECT_EQ(all->Value("Nombre").AsString(), "Art1");
    // Close closes every recordset still open. first, closed earlier, raises the same
    // kObjectInvalidOrNotSet as the two closed here.
    db->Close();
    EXPECT_EQ(db->RecordsetCount(), 0);
    for (const auto& rs : {all, clone, first}) {
        EXPECT_EQ(JetErrorOf([&] { rs->Value("Nombre"); }), err::kObjectInvalidOrNotSet);
    }
}

}  // namespace
}  // namespace jet::testing
