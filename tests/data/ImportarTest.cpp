// Delimited text import, linked tables, apostrophe repair and quick tables.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "platform/vb/Convert.h"
#include "util/CollEx.h"

using Importar = BasePrueba;

namespace {
// Same rule as the CopiaTabla helper: -1 for a failed query or no rows, so it is never confused
// with a real 0.
std::int32_t Cuenta(cls_Db_Control& db, const std::string& sql) {
    auto rs = db.OpenRSDAO(sql);
    return rs && !rs->Eof() ? vb::CLng(rs->Value(0)) : -1;
}
}  // namespace

TEST_F(Importar, TextoDelimitadoConCabeceraYMarcaDeOrden) {
    auto db = Abrir("i.mdb");
    {
        std::ofstream f(R("arts.txt"), std::ios::binary);
        // The file starts with the UTF-8 byte-order mark, then a header line. Each of the 1000
        // rows has UTF-8 text and a comma-decimal price.
        f << "\xEF\xBB\xBF" << "Codigo;Nombre;Precio\r\n";
        for (int i = 0; i < 1000; ++i) f << i << ";Ca\xC3\xB1" "a " << i << ";1,5\r\n";  // UTF-8 after its mark
    }
    db->ImportarTextoDelimitado(R("arts.txt"), "Importados");
    EXPECT_TRUE(db->ExisteCampo("Importados", "Codigo"));
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM Importados"), 1000);
    // Codigo is compared as the text '7', as the import creates it.
    auto rs = db->OpenRSDAO("SELECT Nombre FROM Importados WHERE Codigo = '7'");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(vb::NzStr(rs->Value(0)), "Caña 7");
    // Unchanged file: nothing happens (rows added meanwhile stay).
    db->ExecuteSQL("Insert Into Importados (Codigo) Values ('x')");
    // The same unchanged file is skipped, so the added 'x' row stays. With false the import runs
    // anyway and replaces the table, back to 1000 rows.
    db->ImportarTextoDelimitado(R("arts.txt"), "Importados");
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM Importados"), 1001);
    db->ImportarTextoDelimitado(R("arts.txt"), "Importados", false);
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM Importados"), 1000);
}

TEST_F(Importar, SinCabeceraUnaLineaDeMasPiezasTerminaLaCarga) {
    auto db = Abrir("i.mdb");
    {
        std::ofstream f(R("t.txt"), std::ios::binary);
        // No byte-order mark, so the single byte after "a;" is read as CP1252. An empty line
        // follows, then a line of 41 pieces, then "nunca".
        f << "a;\xF1\r\n\r\n";  // CP1252 without a mark
        for (int i = 0; i < 41; ++i) f << "p" << i << (i < 40 ? ";" : "\r\n");
        f << "nunca\r\n";
    }
    // Without a header the columns are named F1, F2 and so on. The long line creates column F40,
    // and "nunca", which comes after it, is never loaded.
    db->ImportarTextoDelimitado(R("t.txt"), "T", true, ";", false);
    EXPECT_TRUE(db->ExisteCampo("T", "F40"));
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM T"), 3);
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM T WHERE F1 = 'nunca'"), 0);
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM T WHERE F2 = 'ñ'"), 1);
}

TEST_F(Importar, VinculosYComitas) {
    auto origen = Abrir("origen.mdb");
    auto destino = Abrir("destino.mdb");
    origen->Generar("Articulos", "Nombre", 10, vb::Variant(""));
    origen->Generar("Articulos", "Id", 4, vb::Variant(0));
    origen->ExecuteSQL("Insert Into Articulos (Nombre, Id) Values ('O''Neill', 1)");
    origen->ExecuteSQL("Insert Into Articulos (Id) Values (2)");
    // The link lets destino read both source rows. A linked table has a non-empty Connect text.
    EXPECT_TRUE(destino->VincularTablaExterna(*origen, *destino, "Articulos", "ArtOrigen"));
    EXPECT_EQ(Cuenta(*destino, "SELECT count(*) FROM ArtOrigen"), 2);
    EXPECT_FALSE(destino->TAbla("ArtOrigen")->Connect().empty());
    // Unlinking removes only a linked table.
    destino->Generar("Local", "a", 4, vb::Variant(0));
    // The last true unlinks. A local table with that name is left in place, while the linked one
    // is removed.
    EXPECT_TRUE(destino->VincularTablaExterna(*destino, *destino, "Local", "Local", false, true));
    EXPECT_TRUE(destino->ExisteTabla("Local"));
    EXPECT_TRUE(destino->VincularTablaExterna(*destino, *destino, "ArtOrigen", "ArtOrigen", false, true));
    EXPECT_FALSE(destino->ExisteTabla("ArtOrigen"));
    cls_Db_Control sin_base;
    // A control with no open database cannot be a link source, so the call returns false.
    EXPECT_FALSE(destino->VincularTablaExterna(sin_base, *destino, "Articulos"));

    // The apostrophe is replaced by "´". The Null row comes back as empty text.
    EXPECT_TRUE(origen->ArreglarComitaEnTabla("Articulos", "Nombre"));
    auto rs = origen->OpenRSDAO("SELECT Nombre FROM Articulos ORDER BY Id");
    EXPECT_EQ(vb::NzStr(rs->Value(0)), "O´Neill");
    rs->MoveNext();
    EXPECT_EQ(vb::NzStr(rs->Value(0)), "");
}

TEST_F(Importar, TablasRapidas) {
    auto db = Abrir("scratch.mdb");
    using V = vb::Variant;
    std::vector<V> valores;
    // The list alternates value and id, giving 1001 pairs whose text values contain apostrophes
    // that must be escaped.
    for (int i = 0; i < 1001; ++i) {
        valores.push_back(V("it's " + std::to_string(i)));
        valores.push_back(V(i));
    }
    db->InsertarTablaRapida("data_types", {"info"}, "id", valores);
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM data_types"), 1001);
    EXPECT_EQ(Cuenta(*db, "SELECT id FROM data_types WHERE info = 'it''s 7'"), 7);
    // A second fill replaces the first; an incomplete last row is dropped; an id named
    // among the columns is no separate column.
    db->InsertarTablaRapida("data_types", {"info"}, "id", {V("a"), V(1), V("b")});
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM data_types"), 1);
    // "A" matches column "a" regardless of case, so no separate id column is made. True is stored
    // as '-1' and 1.5 as '1.5', both as text. The braced table name must be bracketed in queries.
    db->InsertarTablaRapida("{8E3C}", {"a", "b"}, "A", {V(true), V(1.5), V("x"), V("y")});
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM [{8E3C}] WHERE a = '-1' AND b = '1.5'"), 1);
}

TEST_F(Importar, TablaRapidaDesdeColecciones) {
    auto db = Abrir("scratch.mdb");
    // Each row is a CollEx keyed by column name. The table is built from those keys, and its id
    // column comes out as Text.
    CollEx filas;
    for (int i = 1; i <= 3; ++i) {
        auto fila = std::make_shared<CollEx>();
        fila->Add(vb::Variant(std::to_string(i)), vb::Variant("id"));
        fila->Add(vb::Variant("pedido " + std::to_string(i)), vb::Variant("name"));
        fila->Add(vb::Variant(i == 2 ? "-1" : "0"), vb::Variant("cancel"));
        filas.Add(vb::Variant(vb::ObjectRef(fila)));
    }
    db->GenerarTablaRapidaFromCol("ordavista_sell", "id", filas);
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM ordavista_sell"), 3);
    EXPECT_EQ(db->CAmpo(db->TAbla("ordavista_sell"), "id")->Type(), jet::JetType::Text);
    EXPECT_EQ(Cuenta(*db, "SELECT count(*) FROM ordavista_sell WHERE cancel = '-1' AND name = 'pedido 2'"), 1);
    CollEx vacia;
    // An empty collection makes no table and raises nothing.
    db->GenerarTablaRapidaFromCol("otra", "id", vacia);  // ends silently
    EXPECT_FALSE(db->ExisteTabla("otra"));
}
