// The database object's linked tables and apostrophe repair, as the generators use them:
// what an existing table of the link's name becomes, and that rows are never lost.
#include "tests/data/schema/EsquemaPrueba.h"
#include "data/VinculosTablas.h"

namespace {

// Fixture with three databases. origen and otro both get Articulos and Familias, each with a Long
// Id. destino starts empty, so every table in it is one a test made.
class Vinculos : public EsquemaPrueba {
protected:
    void SetUp() override {
        EsquemaPrueba::SetUp();
        m_origen = Abrir("origen.mdb");
        m_otro = Abrir("otro.mdb");
        for (auto* db : {m_origen.get(), m_otro.get()}) {
            db->Generar("Articulos", "Id", Esquema::kLong, vb::Variant::Long(0));
            db->Generar("Familias", "Id", Esquema::kLong, vb::Variant::Long(0));
        }
        // origen's Articulos holds Id 1 and otro's holds Id 2, so a row read through a link shows
        // which file the link follows.
        m_origen->ExecuteSQL("INSERT INTO Articulos (Id) VALUES (1)");
        m_otro->ExecuteSQL("INSERT INTO Articulos (Id) VALUES (2)");
        m_destino = Abrir("destino.mdb");
    }
    // "LINK <name> -> <source table> IN <file>", "TABLE <name>" or "" as the catalogue
    // dump shows the table.
    std::string Forma(const std::string& tabla) {
        // A dump with no newline is returned whole, because find gives npos. A table that is
        // absent gives an empty dump, so the result is "" as well.
        const std::string t = CatalogoTabla("destino.mdb", tabla);
        return t.substr(0, t.find('\n'));
    }
    std::shared_ptr<cls_Db_Control> m_origen, m_otro, m_destino;
};

TEST_F(Vinculos, LoQueQuedaDeUnaTablaDelMismoNombre) {
    // What already stands under the link's name in destino before the link under test is made.
    enum Antes { Nada, Local, LocalConFilas, MismoVinculo, OtraTablaMismoArchivo, OtroArchivo };
    struct Caso {
        const char* nombre;
        Antes antes;
        bool reemplazar;
        const char* queda;        // first line of the table's dump afterwards
        const char* apartada;     // the first row kept aside, or nullptr
    };
    // Expected outcomes. Without reemplazar, a local table or a link to another file stays as it
    // was. With reemplazar, the name always ends up linked to origen's Articulos. Only a local
    // table that held rows leaves a copy, <name>_Antigua, holding its row 7. An empty local table
    // or an old link leaves nothing aside.
    const Caso casos[] = {
        {"nueva", Nada, false, "LINK nueva -> Articulos IN origen.mdb", nullptr},
        {"local_sin_reemplazo", LocalConFilas, false, "TABLE local_sin_reemplazo", nullptr},
        {"vinculo_sin_reemplazo", OtroArchivo, false, "LINK vinculo_sin_reemplazo -> Articulos IN otro.mdb", nullptr},
        {"local_vacia", Local, true, "LINK local_vacia -> Articulos IN origen.mdb", nullptr},
        {"local_con_filas", LocalConFilas, true, "LINK local_con_filas -> Articulos IN origen.mdb", "7"},
        {"mismo_vinculo", MismoVinculo, true, "LINK mismo_vinculo -> Articulos IN origen.mdb", nullptr},
        {"otra_tabla", OtraTablaMismoArchivo, true, "LINK otra_tabla -> Articulos IN origen.mdb", nullptr},
        {"otro_archivo", OtroArchivo, true, "LINK otro_archivo -> Articulos IN origen.mdb", nullptr},
    };
    // Every case uses its own name in the one destino database, so earlier cases do not disturb
    // later ones.
    for (const auto& c : casos) {
        const std::string n = c.nombre;
        switch (c.antes) {
            case Nada: break;
            case Local:
            case LocalConFilas:
                m_destino->Generar(n, "Id", Esquema::kLong, vb::Variant::Long(0));
                if (c.antes == LocalConFilas) m_destino->ExecuteSQL("INSERT INTO " + n + " (Id) VALUES (7)");
                break;
            // These earlier links use the four-argument form. OtraTablaMismoArchivo points the
            // name at origen's Familias: the same file but another table.
            case MismoVinculo: ASSERT_TRUE(m_destino->VincularTablaExterna(*m_origen, *m_destino, "Articulos", n)); break;
            case OtraTablaMismoArchivo:
                ASSERT_TRUE(m_destino->VincularTablaExterna(*m_origen, *m_destino, "Familias", n));
                break;
            case OtroArchivo: ASSERT_TRUE(m_destino->VincularTablaExterna(*m_otro, *m_destino, "Articulos", n)); break;
        }
        // The last argument false asks for a link to be made. BorrarQuitaSoloElVinculo passes true
        // to remove one.
        EXPECT_TRUE(m_destino->VincularTablaExterna(*m_origen, *m_destino, "Articulos", n, c.reemplazar, false)) << n;
        EXPECT_EQ(Forma(n), c.queda) << n;
        // When nothing should be kept aside, the check is that no _Antigua table was created at
        // all.
        if (c.apartada)
            EXPECT_EQ(Valores("destino.mdb", "SELECT Id FROM " + n + "_Antigua"), std::vector<std::string>{c.apartada}) << n;
        else
            EXPECT_EQ(Forma(n + "_Antigua"), "") << n;
    }
    // The link reads the rows of the source.
    EXPECT_EQ(Valores("destino.mdb", "SELECT Id FROM nueva"), std::vector<std::string>{"1"});
}

// Each link appends a line to Vinculos_Registrados. The line names the source table (Familias),
// not the link's own name OtrasFamilias, followed by two commas and the source file.
TEST_F(Vinculos, CadaVinculoQuedaEnLaTrazaDeArranque) {
    ASSERT_TRUE(m_destino->VincularTablaExterna(*m_origen, *m_destino, "Familias", "OtrasFamilias", true, false));
    const auto lineas = Vinculos_Registrados();
    ASSERT_FALSE(lineas.empty());
    EXPECT_EQ(lineas.back(), "Vincular Dst:" + m_destino->DBActual()->File().string() + "->Familias,," +
                                 m_origen->DBActual()->File().string());
}

// Each round puts a row into a fresh local Clientes and then replaces it with a link. The second
// round's copy is named Clientes_Antigua2 because Clientes_Antigua already exists, so row 10 is
// not overwritten by row 11.
TEST_F(Vinculos, DosTablasConFilasApartadasNoSePisan) {
    for (int vez = 0; vez < 2; ++vez) {
        m_destino->Generar("Clientes", "Id", Esquema::kLong, vb::Variant::Long(0));
        m_destino->ExecuteSQL("INSERT INTO Clientes (Id) VALUES (" + std::to_string(10 + vez) + ")");
        ASSERT_TRUE(m_destino->VincularTablaExterna(*m_origen, *m_destino, "Articulos", "Clientes", true, false));
        // The link goes again so the next round finds a local table.
        ASSERT_TRUE(m_destino->VincularTablaExterna(*m_destino, *m_destino, "Clientes", "Clientes", false, true));
    }
    EXPECT_EQ(Valores("destino.mdb", "SELECT Id FROM Clientes_Antigua"), std::vector<std::string>{"10"});
    EXPECT_EQ(Valores("destino.mdb", "SELECT Id FROM Clientes_Antigua2"), std::vector<std::string>{"11"});
}

// With the last argument true, the call drops a linked table and leaves a local table of that
// name. A name that does not exist still returns true.
TEST_F(Vinculos, BorrarQuitaSoloElVinculo) {
    ASSERT_TRUE(m_destino->VincularTablaExterna(*m_origen, *m_destino, "Articulos", "Enlazada"));
    m_destino->Generar("Propia", "Id", Esquema::kLong, vb::Variant::Long(0));
    for (const char* t : {"Enlazada", "Propia", "NoExiste"})
        EXPECT_TRUE(m_destino->VincularTablaExterna(*m_destino, *m_destino, t, t, false, true)) << t;
    EXPECT_EQ(Forma("Enlazada"), "");
    EXPECT_EQ(Forma("Propia"), "TABLE Propia");
    // The source keeps its table.
    EXPECT_EQ(Valores("origen.mdb", "SELECT Id FROM Articulos"), std::vector<std::string>{"1"});
}

// A default-constructed cls_Db_Control, used as either source or destination, makes the call
// return false.
TEST_F(Vinculos, SinBaseOSinVinculoPosibleEsFalso) {
    cls_Db_Control sin_base;
    EXPECT_FALSE(m_destino->VincularTablaExterna(sin_base, *m_destino, "Articulos"));
    EXPECT_FALSE(m_destino->VincularTablaExterna(*m_origen, sin_base, "Articulos"));
    // An empty dump shows that no partial Articulos was left in destino.
    EXPECT_EQ(Forma("Articulos"), "");
}

// ArreglarComitaEnTabla replaces each apostrophe in the column with ´ and turns Null into an empty
// string, as the checks below expect.
TEST_F(Vinculos, ComitasEnLotesYNulosVacios) {
    // More rows than one batch, so the repair commits on the way.
    m_origen->Generar("Nombres", "Id", Esquema::kLong, vb::Variant::Long(0));
    // Generar on the existing Nombres table adds the text column Nombre next to Id.
    m_origen->Generar("Nombres", "Nombre", Esquema::kText, vb::Variant(std::string()));
    // The doubled '' in an SQL literal stores one apostrophe, so the value is O'Neill's.
    m_origen->ExecuteSQL("INSERT INTO Nombres (Id, Nombre) VALUES (1, 'O''Neill''s')");
    m_origen->ExecuteSQL("INSERT INTO Nombres (Id, Nombre) VALUES (2, Null)");
    m_origen->ExecuteSQL("INSERT INTO Nombres (Id, Nombre) VALUES (3, 'Bar Pepe')");
    // Ids 4 to 603 are added, making 603 rows in all, which is the size checked below.
    for (int i = 4; i < 604; ++i)
        m_origen->ExecuteSQL("INSERT INTO Nombres (Id, Nombre) VALUES (" + std::to_string(i) + ", 'D''Ors')");
    EXPECT_TRUE(m_origen->ArreglarComitaEnTabla("Nombres", "Nombre"));
    const auto v = Valores("origen.mdb", "SELECT Nombre FROM Nombres ORDER BY Id");
    ASSERT_EQ(v.size(), 603u);
    EXPECT_EQ(v[0], "O´Neill´s");
    EXPECT_EQ(v[1], "");
    EXPECT_EQ(v[2], "Bar Pepe");
    EXPECT_EQ(v[3], "D´Ors");
    EXPECT_EQ(v[602], "D´Ors");
    // Counting every row that still holds an apostrophe catches any row the repair skipped,
    // wherever it lies.
    EXPECT_EQ(Valores("origen.mdb", "SELECT Count(*) FROM Nombres WHERE InStr(Nombre, \"'\") > 0"),
              std::vector<std::string>{"0"});
    // A table that is not there is an error for the caller.
    EXPECT_THROW(m_origen->ArreglarComitaEnTabla("NoEsta", "Nombre"), vb::VbError);
}

}  // namespace
