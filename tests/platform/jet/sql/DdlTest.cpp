// Jet DDL: the tables it makes hold and refuse what Jet's would.
#include <gmock/gmock.h>

#include "SqlFixture.h"
#include "platform/vb/VbError.h"

namespace jet::sql::test {
namespace {

using ::testing::ElementsAre;

// Adds nothing to SqlFixture; each test below works only through its Translate, Exec, ExecScript,
// Query and Raw helpers.
class DdlTest : public SqlFixture {};

// Each part checks the translation first, then runs the same statement and inserts rows to see the
// resulting table behave.
TEST_F(DdlTest, CreateTableWithJetTypesAndAutonumber) {
    const std::string create =
        "CREATE TABLE Clientes (Id COUNTER, Nombre TEXT(40) NOT NULL, Notas MEMO, Saldo CURRENCY DEFAULT 0, "
        "Alta DATETIME DEFAULT Date(), Activo YESNO DEFAULT True, Guid GUID, Puntos INTEGER, Edad BYTE, "
        "Peso SINGLE, Foto LONGBINARY, CONSTRAINT PrimaryKey PRIMARY KEY (Id))";
    Translation t = Translate(create);
    // ASSERT rather than EXPECT, because every check after it dereferences t.ddl.
    ASSERT_TRUE(t.ddl);
    EXPECT_EQ(t.kind, StatementKind::CreateTable);
    struct Expected {
        const char* name;
        JetType type;
        int size;
    };
    // COUNTER comes out as a Long and is marked apart by the autonumber flag; YESNO becomes
    // Boolean and INTEGER becomes Long; only TEXT(40) carries a size, every other column keeps 0.
    const Expected columns[] = {{"Id", JetType::Long, 0},       {"Nombre", JetType::Text, 40},
                                {"Notas", JetType::Memo, 0},    {"Saldo", JetType::Currency, 0},
                                {"Alta", JetType::Date, 0},     {"Activo", JetType::Boolean, 0},
                                {"Guid", JetType::Guid, 0},     {"Puntos", JetType::Long, 0},
                                {"Edad", JetType::Byte, 0},     {"Peso", JetType::Single, 0},
                                {"Foto", JetType::LongBinary, 0}};
    // Checked first so the loop below never indexes past the translated columns.
    ASSERT_EQ(t.ddl->add_columns.size(), std::size(columns));
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        EXPECT_EQ(t.ddl->add_columns[i].name, columns[i].name);
        EXPECT_EQ(t.ddl->add_columns[i].type, columns[i].type) << columns[i].name;
        EXPECT_EQ(t.ddl->add_columns[i].size, columns[i].size) << columns[i].name;
    }
    EXPECT_TRUE(t.ddl->add_columns[0].autonumber);
    // Id is not marked as a key in its own column text: the flag comes from the table-level
    // CONSTRAINT PrimaryKey clause, which also yields t.ddl->index.
    EXPECT_TRUE(t.ddl->add_columns[0].primary_key);
    EXPECT_TRUE(t.ddl->add_columns[1].not_null);
    // The Date() default is kept as its text, not evaluated when the statement is translated.
    EXPECT_EQ(t.ddl->add_columns[4].default_text, "Date()");
    ASSERT_TRUE(t.ddl->index);
    EXPECT_TRUE(t.ddl->index->primary);

    Exec(create);
    // Only Nombre is given, so Id, Saldo and Activo come from the autonumber and the constant
    // defaults; Raw shows Activo's True as -1.
    Exec("INSERT INTO Clientes (Nombre) VALUES ('Ana')");
    Exec("INSERT INTO Clientes (Nombre) VALUES ('Luis')");
    // Autonumbers count on; constant defaults are filled; Date() is left to the layer.
    EXPECT_THAT(Raw("SELECT Id, Saldo, Activo, Alta FROM Clientes ORDER BY Id"),
                ElementsAre(Row{"1", "0", "-1", "Null"}, Row{"2", "0", "-1", "Null"}));
    // Nombre is NOT NULL and this insert leaves it out, so the insert must fail with a VbError.
    EXPECT_THROW(Exec("INSERT INTO Clientes (Notas) VALUES ('sin nombre')"), vb::VbError);
    // Query goes through the Jet layer, so 'ANA' finds the stored 'Ana'.
    EXPECT_THAT(Query("SELECT Nombre FROM Clientes WHERE Nombre = 'ANA'"), ElementsAre(Row{"Ana"}));
}

TEST_F(DdlTest, KeysAndIndexesRefuseDuplicatesTheJetWay) {
    // Several statements in one script, each ended by a line holding only ';'.
    ExecScript(R"(CREATE TABLE Precios (Id_Articulo LONG, Turno LONG, Precio CURRENCY, CONSTRAINT PK PRIMARY KEY (Id_Articulo, Turno))
;
CREATE UNIQUE INDEX Nombre ON Precios (Precio DESC)
;
CREATE TABLE Familias (Nombre TEXT(20))
;
CREATE UNIQUE INDEX PorNombre ON Familias (Nombre))");
    Exec("INSERT INTO Precios VALUES (1, 1, 1.5)");
    // (1, 1) repeats the two-column key, so the insert is refused even though Precio differs.
    EXPECT_THROW(Exec("INSERT INTO Precios VALUES (1, 1, 2)"), vb::VbError);
    // The same Id_Articulo with another Turno is a new key.
    Exec("INSERT INTO Precios VALUES (1, 2, 2)");
    // The key (2, 2) is new, but Precio 2 already exists from the row before, so the unique index
    // on Precio refuses it.
    EXPECT_THROW(Exec("INSERT INTO Precios VALUES (2, 2, 2)"), vb::VbError);
    Exec("INSERT INTO Familias VALUES ('Bebidas')");
    // Unique as the Spanish sort sees it: case does not make a new name.
    EXPECT_THROW(Exec("INSERT INTO Familias VALUES ('BEBIDAS')"), vb::VbError);

    struct IndexCase {
        const char* sql;
        bool unique, primary, ignore_nulls, disallow_null;
    };
    // WITH PRIMARY implies unique and disallow_null as well, as row C expects; WITH IGNORE NULL
    // alone sets only ignore_nulls.
    const IndexCase indexes[] = {
        {"CREATE INDEX A ON Familias (Nombre) WITH IGNORE NULL", false, false, true, false},
        {"CREATE UNIQUE INDEX B ON Familias (Nombre ASC) WITH DISALLOW NULL", true, false, false, true},
        {"CREATE INDEX C ON Familias (Nombre) WITH PRIMARY", true, true, false, true},
    };
    for (const auto& c : indexes) {
        Translation t = Translate(c.sql);
        EXPECT_EQ(t.kind, StatementKind::CreateIndex);
        ASSERT_TRUE(t.ddl && t.ddl->index) << c.sql;
        const IndexDef& idx = *t.ddl->index;
        EXPECT_EQ(idx.table, "Familias");
        EXPECT_EQ(idx.unique, c.unique) << c.sql;
        EXPECT_EQ(idx.primary, c.primary) << c.sql;
        EXPECT_EQ(idx.ignore_nulls, c.ignore_nulls) << c.sql;
        EXPECT_EQ(idx.disallow_null, c.disallow_null) << c.sql;
    }

    // Two tables may have indexes of the same name, as in Jet.
    Exec("CREATE INDEX Nombre ON Familias (Nombre)");
    // Dropping Precios' index Nombre must leave Familias' index of the same name alone; with it
    // gone, Precio 2 may repeat.
    Exec("DROP INDEX Nombre ON Precios");
    Exec("INSERT INTO Precios VALUES (3, 3, 2)");
    // Three rows remain: (1, 1, 1.5), (1, 2, 2) and (3, 3, 2).
    EXPECT_THAT(Query("SELECT Count(*) FROM Precios"), ElementsAre(Row{"3"}));
}

TEST_F(DdlTest, AlterAndDrop) {
    ExecScript("CREATE TABLE T (A LONG)");
    Exec("INSERT INTO T VALUES (1)");
    // One ALTER may add several columns separated by commas; NOT NULL belongs to B only.
    Translation add = Translate("ALTER TABLE T ADD COLUMN B TEXT(5) NOT NULL, C DATETIME");
    EXPECT_EQ(add.kind, StatementKind::AlterTable);
    ASSERT_EQ(add.ddl->add_columns.size(), 2u);
    EXPECT_TRUE(add.ddl->add_columns[0].not_null);
    Exec("ALTER TABLE T ADD COLUMN B TEXT(5) NOT NULL, C DATETIME");
    Exec("UPDATE T SET B = 'x', C = #2024-01-01#");
    // Raw shows C as its OLE serial: 2024-01-01 is 45292.
    EXPECT_THAT(Raw("SELECT A, B, C FROM T"), ElementsAre(Row{"1", "x", "45292"}));
    // A key added afterwards refuses what it should, and goes again by its name.
    Translation key = Translate("ALTER TABLE T ADD CONSTRAINT Clave PRIMARY KEY (A, C)");
    ASSERT_TRUE(key.ddl && key.ddl->index);
    EXPECT_TRUE(key.ddl->index->primary);
    EXPECT_THAT(key.ddl->index->columns, ElementsAre(std::pair<std::string, bool>{"A", false},
                                                     std::pair<std::string, bool>{"C", false}));
    // The key on (A, C) accepts the existing row (1, 45292); the insert below repeats both values
    // and must fail.
    Exec("ALTER TABLE T ADD CONSTRAINT Clave PRIMARY KEY (A, C)");
    EXPECT_THROW(Exec("INSERT INTO T (A, B, C) VALUES (1, 'y', #2024-01-01#)"), vb::VbError);
    // Dropping the constraint by its name Clave lifts the check, so the same insert then succeeds.
    Exec("ALTER TABLE T DROP CONSTRAINT Clave");
    Exec("INSERT INTO T (A, B, C) VALUES (1, 'y', #2024-01-01#)");
    // Removing the duplicate brings T back to its single row before B is dropped.
    Exec("DELETE FROM T WHERE B = 'y'");
    Exec("ALTER TABLE T DROP COLUMN B");
    EXPECT_THAT(Raw("SELECT * FROM T"), ElementsAre(Row{"1", "45292"}));
    // Only translated, never run, so C keeps its date values for the DROP TABLE below; the new
    // definition is read from the pair's second member.
    Translation alter = Translate("ALTER TABLE T ALTER COLUMN C TEXT(10)");
    ASSERT_EQ(alter.ddl->alter_columns.size(), 1u);
    EXPECT_EQ(alter.ddl->alter_columns[0].second.type, JetType::Text);
    Exec("DROP TABLE T");
    // Raw reads sqlite_master directly to confirm SQLite itself no longer holds T.
    EXPECT_TRUE(Raw("SELECT name FROM sqlite_master WHERE name = 'T'").empty());
}

}  // namespace
}  // namespace jet::sql::test
