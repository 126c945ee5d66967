// Touch-keyboard tables, the key data table of the touch-keyboard files and their logo
// version, sizes, colours and assortments with their grid queries.
#include <filesystem>

#include "GeneradoresFixture.h"
#include "data/schema/TablasTactil.h"
#include "data/schema/TablasTallasColores.h"
#include "platform/jet/Database.h"

using namespace Mod_Generar_Bases_Tablas;

// A fresh touch-key table must come out with 23 columns, Id_Padre first and visible_en_ventas
// last, plus a companion table named by appending Arbol whose only index is the one marked P over
// Id_Familia and Id_Actual.
TEST_F(Generadores, TablaDeTeclasConSuArbolEIndices) {
    EXPECT_TRUE(Generar_Tabla_Tactil(*db, "ConfigTactil"));
    const auto c = Columnas("ConfigTactil");
    ASSERT_EQ(c.size(), 23u);
    EXPECT_EQ(c.front().nombre, "Id_Padre");
    EXPECT_EQ(c[14].nombre, "Verticales");
    EXPECT_EQ(c.back().nombre, "visible_en_ventas");
    auto ix = Indices("ConfigTactil");
    // Sorting makes the comparison independent of the order in which Indices lists the two
    // indexes.
    std::sort(ix.begin(), ix.end());
    EXPECT_EQ(ix, (std::vector<std::string>{"IxIdAc:Id_Actual", "IxIdPaPoIdAc:Id_Padre,Posicion,Id_Actual P"}));
    EXPECT_EQ(Nombres("ConfigTactilArbol"), (std::vector<std::string>{"Id_Actual", "Id_Familia"}));
    EXPECT_EQ(Indices("ConfigTactilArbol"), (std::vector<std::string>{"IXFaAc:Id_Familia,Id_Actual P"}));

    // A new key shows in every view; a family is linked to a key once.
    Ejecutar("INSERT INTO ConfigTactil (Id_Padre, Id_Actual, Posicion, Nombre) VALUES (0, 1, 1, 'BEBIDAS')");
    // Filas joins each row's values with '|' and shows booleans as VERDADERO, so this checks that
    // every visibility flag defaults to true and Color to 0.
    EXPECT_EQ(Filas("SELECT Nombre, visible1, visible7, visible_en_ventas, Color FROM ConfigTactil"),
              (std::vector<std::string>{"BEBIDAS|VERDADERO|VERDADERO|VERDADERO|0"}));
    Ejecutar("INSERT INTO ConfigTactilArbol (Id_Actual, Id_Familia) VALUES (1, 4)");
    // The second identical pair would break the P index over Id_Familia,Id_Actual; the helper's
    // Execute drops the offending row instead of failing, so the count stays at 1.
    Ejecutar("INSERT INTO ConfigTactilArbol (Id_Actual, Id_Familia) VALUES (1, 4)");
    EXPECT_EQ(Filas("SELECT Count(*) FROM ConfigTactilArbol"), (std::vector<std::string>{"1"}));

    // Running the generator again on a table that is already current must leave the database
    // snapshot byte for byte the same.
    const std::string antes = Instantanea();
    EXPECT_TRUE(Generar_Tabla_Tactil(*db, "ConfigTactil"));
    EXPECT_EQ(Instantanea(), antes);
}

// The older layout has SHORT identifiers plus Datos and id_icono, and the generator is pointed at
// it by passing the table name.
TEST_F(Generadores, TablaDeTeclasAntiguaPierdeSusColumnasObsoletasYConservaSusFilas) {
    Ejecutar("CREATE TABLE PRGTactil1 (Id_Padre SHORT, Id_Actual SHORT, Posicion SHORT, Nombre TEXT(30), "
             "Datos LONGBINARY, id_icono LONG)");
    Ejecutar("INSERT INTO PRGTactil1 (Id_Padre, Id_Actual, Posicion, Nombre) VALUES (0, 7, 2, 'CAFES')");
    // The re-typed identifiers report the conversion; the next run finds them done.
    Generar_Tabla_Tactil(*db, "PRGTactil1");
    // Only the second run's result is asserted: with nothing left to convert it must return true.
    EXPECT_TRUE(Generar_Tabla_Tactil(*db, "PRGTactil1"));
    std::map<std::string, int> tipo;
    for (const auto& c : Columnas("PRGTactil1")) tipo[c.nombre] = c.tipo;
    // Summing the two counts checks that both obsolete columns are gone in a single comparison.
    EXPECT_EQ(tipo.count("Datos") + tipo.count("id_icono"), 0u);
    // Id_Padre and Id_Actual must now carry type code 4, while Posicion keeps the 3 it got from
    // SHORT.
    EXPECT_EQ(tipo["Id_Padre"], 4);
    EXPECT_EQ(tipo["Id_Actual"], 4);
    EXPECT_EQ(tipo["Posicion"], 3);  // not re-typed: keeps Integer
    // The pre-existing row survives the rebuild, and the added visible3 column shows its true
    // default on that old row.
    EXPECT_EQ(Filas("SELECT Id_Actual, Posicion, Nombre, visible3 FROM PRGTactil1"),
              (std::vector<std::string>{"7|2|CAFES|VERDADERO"}));
}

// Two family-marker tables with a lone Id_Familia column and a plain index named Indice, and
// DatosExtra with six columns and one plain index per prefix column.
TEST_F(Generadores, MarcasDeFamiliasYFormatosDeTeclas) {
    EXPECT_TRUE(Generar_Familias_Reprogramar_Tactil(*db));
    EXPECT_TRUE(Generar_Familias_NO_Reprogramar_Tactil(*db));
    EXPECT_TRUE(Generar_DatosExtra(*db));
    for (const char* t : {"Articulos_Familias_Reprogramar_Tactil", "Articulos_Familias_NO_Reprogramar_Tactil"}) {
        EXPECT_EQ(Nombres(t), (std::vector<std::string>{"Id_Familia"})) << t;
        EXPECT_EQ(Indices(t), (std::vector<std::string>{"Indice:Id_Familia"})) << t;
    }
    EXPECT_EQ(Nombres("DatosExtra"),
              (std::vector<std::string>{"ForeColor", "BackColor", "Prefijo", "TamFuente", "Usuario", "Prefijo_EX"}));
    auto ix = Indices("DatosExtra");
    std::sort(ix.begin(), ix.end());
    EXPECT_EQ(ix, (std::vector<std::string>{"Indice:Prefijo", "Indice_EX:Prefijo_EX"}));
}

// An old key-data table keyed by a numeric Id_Actual, with an index named Indice on that column
// and one row with id 17.
TEST_F(Generadores, DatosDeTecladoPasanDeIdActualNumericoAPrefijoDeTexto) {
    Ejecutar("CREATE TABLE Datos (Id_Actual LONG, Datos LONGBINARY)");
    Ejecutar("CREATE INDEX Indice ON Datos (Id_Actual)");
    Ejecutar("INSERT INTO Datos (Id_Actual) VALUES (17)");
    Generar_Datos_Tactil(*db);
    EXPECT_TRUE(Generar_Datos_Tactil(*db));
    const auto c = Columnas("Datos");
    // Id_Actual does not survive: the four columns are Prefijo, Datos, Prefijo_EX and id_formato.
    ASSERT_EQ(c.size(), 4u);
    // (The conversion rebuilds the column, so it may now stand last.)
    std::map<std::string, int> tipo;
    for (const auto& x : c) tipo[x.nombre] = x.tipo;
    EXPECT_EQ(tipo, (std::map<std::string, int>{{"Prefijo", 10}, {"Datos", 11}, {"Prefijo_EX", 10}, {"id_formato", 4}}));
    // The old 17 reappears as the Prefijo text, Prefijo_EX is empty (nothing between the bars) and
    // id_formato defaults to 0.
    EXPECT_EQ(Filas("SELECT Prefijo, Prefijo_EX, id_formato FROM Datos"), (std::vector<std::string>{"17||0"}));
    auto ix = Indices("Datos");
    std::sort(ix.begin(), ix.end());
    // The index named Indice now covers Prefijo instead of the removed Id_Actual, and Indice_EX
    // covers Prefijo_EX.
    EXPECT_EQ(ix, (std::vector<std::string>{"Indice:Prefijo", "Indice_EX:Prefijo_EX"}));
    const std::string antes = Instantanea();
    EXPECT_TRUE(Generar_Datos_Tactil(*db));
    EXPECT_EQ(Instantanea(), antes);
}

// Actualizar_Version_Logos works on a file path rather than an open database, and must create the
// file when it does not exist.
TEST_F(Generadores, VersionDeLogosCreaElArchivoYNoVuelveATocarlo) {
    const std::string ruta = R("PRGTactil2.mdb");
    ASSERT_FALSE(Existe("PRGTactil2.mdb"));
    EXPECT_TRUE(Actualizar_Version_Logos(ruta));
    {
        // The block limits this connection's lifetime so it ends before the generator opens the
        // same file again.
        cls_Db_Control t;
        t.OpenDatabase(ruta);
        // The version is read back as the numeric variable VersionDBLogos and compared as a
        // Currency value of 3.
        EXPECT_EQ(t.ValorVariableNumerica("VersionDBLogos", false), vb::Currency(3));
        EXPECT_TRUE(t.ExisteTabla("Datos"));
        // Once at version 3 the file is not touched: a table dropped by hand stays gone.
        t.BorrarTabla("Datos");
    }
    // The call still reports success but must not recreate Datos, so it returns before touching a
    // file already at version 3.
    EXPECT_TRUE(Actualizar_Version_Logos(ruta));
    cls_Db_Control t;
    t.OpenDatabase(ruta);
    EXPECT_FALSE(t.ExisteTabla("Datos"));
}

TEST_F(Generadores, TallasColoresYSurtidosConSusConsultasDeRejilla) {
    EXPECT_TRUE(Generar_Tallas_Colores(*db));
    EXPECT_EQ(Nombres("Surtidos"), (std::vector<std::string>{"ID_Surtido", "Codigo", "Nombre", "Id_Persona",
                                                             "Id_AlmacenOrigen", "Id_AlmacenDestino", "ID_Tipo", "ID_ID"}));
    for (const char* t : {"Surtidos_Datos", "Tallas", "Colores", "Grupos_Tallas_Nombre", "Grupos_Colores_Nombre",
                          "Grupos_Tallas", "Grupos_Colores"})
        EXPECT_FALSE(Nombres(t).empty()) << t;
    // Inserting only a name or an article shows the defaults: Codigo 0 in Surtidos and Cantidad 1
    // in Surtidos_Datos.
    Ejecutar("INSERT INTO Surtidos (Nombre) VALUES ('VERANO')");
    Ejecutar("INSERT INTO Surtidos_Datos (ID_Articulo) VALUES (10)");
    EXPECT_EQ(Filas("SELECT Codigo, Nombre FROM Surtidos"), (std::vector<std::string>{"0|VERANO"}));
    EXPECT_EQ(Filas("SELECT Cantidad FROM Surtidos_Datos"), (std::vector<std::string>{"1"}));

    // An article of a size group of two and a colour group of two has four combinations,
    // in size code and colour code order.
    Ejecutar("CREATE TABLE Articulos (Id_Articulo LONG, Id_Grupo_Talla LONG, Id_Grupo_Color LONG)");
    // Article 10 points at size group 1 and colour group 2, and each group lists two members.
    for (const char* sql : {"INSERT INTO Articulos VALUES (10, 1, 2)", "INSERT INTO Tallas VALUES (1, 'M', 2)",
                            "INSERT INTO Tallas VALUES (2, 'S', 1)", "INSERT INTO Colores VALUES (5, 'ROJO', 1)",
                            "INSERT INTO Colores VALUES (6, 'AZUL', 2)", "INSERT INTO Grupos_Tallas VALUES (1, 1)",
                            "INSERT INTO Grupos_Tallas VALUES (1, 2)", "INSERT INTO Grupos_Colores VALUES (2, 5)",
                            "INSERT INTO Grupos_Colores VALUES (2, 6)"})
        Ejecutar(sql);
    auto q = db->DBActual()->QueryDefs().Find("TyCGeneralVacios");
    ASSERT_TRUE(q);
    // The saved query is driven by two named parameters; their names differ in letter case, as the
    // query stores them.
    q->Parameters().Find("tmpId_Grupo_Talla")->Value(vb::Variant(1));
    q->Parameters().Find("tmpid_Grupo_Color")->Value(vb::Variant(2));
    auto rs = q->OpenRecordset(jet::RecordsetType::Snapshot);
    int filas = 0;
    // Counting the snapshot's rows gives 2 sizes × 2 colours = 4 combinations.
    for (; !rs->Eof(); rs->MoveNext()) ++filas;
    EXPECT_EQ(filas, 4);

    // Each of the eight grid queries must exist exactly once, so generation must not add
    // duplicates.
    for (const char* n : {"TyCGeneral", "TyCGeneralPorArticulo", "TyCGeneralVacios", "TyCPreviaAlmacen",
                          "TyCPreviaBarras", "TyCPreviaVacios", "TyCParcialporSurtido", "TyCParcialPrecios"})
        EXPECT_EQ(CuantasConsultas(n), 1) << n;
    // A second generation must change nothing, saved queries included.
    const std::string antes = Instantanea();
    EXPECT_TRUE(Generar_Tallas_Colores(*db));
    EXPECT_EQ(Instantanea(), antes);
}
