// Repair of a damaged database: rebuilt from its tables, damaged copies kept, refused
// while someone holds the file.
#include <filesystem>
#include <fstream>

#include "tests/data/schema/EsquemaPrueba.h"

using namespace mod_Generar_Bases;

namespace {

// Adds to the shared schema fixture one helper that prepares the open-tables file used by most of
// the repair cases below.
class Reparacion : public EsquemaPrueba {
protected:
    // An open-tables file with lines (one with a Null text), an order and a table the
    // schema does not declare.
    void PrepararMesas() {
        Generar_Base(kMesas, R("Mesas.mdb"), true);
        Ejecutar("Mesas.mdb", "INSERT INTO Mesas (Numero, ArtNombre, Cantidad) VALUES ('5', 'Caña', 2)");
        Ejecutar("Mesas.mdb", "INSERT INTO Mesas (Numero, ArtNombre, Cantidad) VALUES ('6', NULL, 1)");
        // Writes Null into the second row's text again after the insert, so the file surely holds
        // a Null text that the repair must carry across; it reads back as <null>.
        Ejecutar("Mesas.mdb", "UPDATE Mesas SET ArtNombre = NULL WHERE Numero = '6'");
        Ejecutar("Mesas.mdb", "CREATE TABLE Notas_Viejas (Id LONG, Texto TEXT(50))");
        Ejecutar("Mesas.mdb", "INSERT INTO Notas_Viejas (Id, Texto) VALUES (1, 'no borrar')");
        // An undeclared table with no rows: after a repair it is found neither under its own name
        // nor with the _Antigua suffix, unlike Notas_Viejas.
        Ejecutar("Mesas.mdb", "CREATE TABLE Vacia_Vieja (Id LONG)");
    }
};

TEST_F(Reparacion, ReconstruyeConservandoFilasYLaCopiaDanada) {
    PrepararMesas();
    m_cierres_info = 0;
    EXPECT_TRUE(Reparar_Base(kMesas, R("Mesas.mdb"), true));
    EXPECT_EQ(m_cierres_info, 1);
    // The damaged file is kept as Mesas_Corrupta_.mdb beside the rebuilt one, and the working copy
    // Mesasreparada.mdb does not stay on disk.
    EXPECT_TRUE(Existe("Mesas_Corrupta_.mdb"));
    EXPECT_FALSE(Existe("Mesasreparada.mdb"));
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT ArtNombre FROM Mesas ORDER BY Numero"),
              (std::vector<std::string>{"Caña", "<null>"}));
    // The autonumber keys of the lines survive (modifiers refer to them).
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT IDD FROM Mesas ORDER BY Numero"),
              Valores("Mesas_Corrupta_.mdb", "SELECT IDD FROM Mesas ORDER BY Numero"));
    // An undeclared table holding rows comes back renamed with the _Antigua suffix, its rows
    // intact, and that name is entered in the registry.
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT Texto FROM Notas_Viejas_Antigua"), std::vector<std::string>{"no borrar"});
    EXPECT_EQ(CatalogoTabla("Mesas.mdb", "Vacia_Vieja"), "");
    EXPECT_EQ(CatalogoTabla("Mesas.mdb", "Vacia_Vieja_Antigua"), "");
    EXPECT_TRUE(EnRegistro("Notas_Viejas_Antigua"));

    // A second repair moves the first kept copy on instead of overwriting it.
    EXPECT_TRUE(Reparar_Base(kMesas, R("Mesas.mdb"), true));
    // The second kept copy takes the numbered name Mesas_Corrupta_1.mdb, and the rebuilt file
    // still holds the same two rows.
    EXPECT_TRUE(Existe("Mesas_Corrupta_.mdb"));
    EXPECT_TRUE(Existe("Mesas_Corrupta_1.mdb"));
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT Count(*) FROM Mesas"), std::vector<std::string>{"2"});
}

TEST_F(Reparacion, VersionYVariablesDeLaBaseDanadaSeConservan) {
    PrepararMesas();
    Grabar_Version_Base(R("Mesas.mdb"), 157);
    {
        // Opened in its own block so the handle is gone before the repair, which refuses while
        // another handle holds the file.
        auto db = Abrir("Mesas.mdb");
        db->ValorVariable("ACT_Prueba", vb::Variant(std::string("SI")));
    }
    EXPECT_TRUE(Reparar_Base(kMesas, R("Mesas.mdb"), true));
    auto db = Abrir("Mesas.mdb");
    EXPECT_EQ(Esquema::TextoVariable(*db, "ACT_Prueba"), "SI");
    // Version 157 and the ACT_ variable come from the damaged file, and its version table is not
    // left behind as an _Antigua table.
    EXPECT_EQ(db->DimeVersionActual(), 157);
    EXPECT_EQ(CatalogoTabla("Mesas.mdb", "TLRSysVersion_Antigua"), "");
}

TEST_F(Reparacion, ElConductorConReparacionSigueSobreElArchivoNuevo) {
    PrepararMesas();
    // The fourth argument asks the driver for a repair first; the damaged copy is kept and both
    // rows are in the rebuilt file.
    Generar_Base(kMesas, R("Mesas.mdb"), true, true);
    EXPECT_TRUE(Existe("Mesas_Corrupta_.mdb"));
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT Count(*) FROM Mesas"), std::vector<std::string>{"2"});
}

TEST_F(Reparacion, ArchivoIlegibleQuedaApartadoYSeGeneraVacio) {
    {
        // 4096 bytes of 'x' are not a readable database: the file is moved aside and a new sales
        // file is generated, Mesas_Estado included.
        std::ofstream f(R("Ventas.mdb"), std::ios::binary);
        f << std::string(4096, 'x');
    }
    EXPECT_TRUE(Reparar_Base(kVentas, R("Ventas.mdb"), true));
    EXPECT_TRUE(Existe("Ventas_Corrupta_.mdb"));
    EXPECT_NE(CatalogoTabla("Ventas.mdb", "Mesas_Estado"), "");
}

TEST_F(Reparacion, SeNiegaMientrasOtroTieneLaBaseAbierta) {
    PrepararMesas();
    auto otro = Abrir("Mesas.mdb");
    ASSERT_TRUE(otro->DBActual());
    m_cierres_info = 0;
    // Refused while otro is open: no copy or working file is made, the question names the file as
    // open, and releasing otro shows both rows still there.
    EXPECT_FALSE(Reparar_Base(kMesas, R("Mesas.mdb"), true));
    EXPECT_EQ(m_cierres_info, 1);  // the box opened for the repair does not stay up
    EXPECT_FALSE(Existe("Mesas_Corrupta_.mdb"));
    EXPECT_FALSE(Existe("Mesasreparada.mdb"));
    ASSERT_FALSE(m_preguntas.empty());
    EXPECT_NE(m_preguntas.back().find("abierta"), std::string::npos);
    otro.reset();
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT Count(*) FROM Mesas"), std::vector<std::string>{"2"});
}

TEST_F(Reparacion, RutaSinExtensionMdbSeRechazaSinTocarNada) {
    // The repair refuses a path ending in .dat with an internal-error question and leaves the file
    // in place, while TPV.MDB in capitals is repaired and its copy ends in lowercase .mdb.
    Abrir("Mesas.dat");
    EXPECT_FALSE(Reparar_Base(kMesas, R("Mesas.dat"), true));
    EXPECT_TRUE(Existe("Mesas.dat"));
    ASSERT_FALSE(m_preguntas.empty());
    EXPECT_NE(m_preguntas.back().find("Error interno al reparar"), std::string::npos);
    // The extension in capitals is a database all the same.
    Abrir("TPV.MDB");
    EXPECT_TRUE(Reparar_Base(kCashless, R("TPV.MDB"), true));
    EXPECT_TRUE(Existe("TPV_Corrupta_.mdb"));
}

}  // namespace
