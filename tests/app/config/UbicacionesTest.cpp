// Database and file locations, the configuration holder, and the stores kept outside
// the company's INI files (machine profile, registry key, per-user settings).
#include <algorithm>

#include "EntornoPrueba.h"
#include "app/config/Almacenes.h"
#include "app/config/Mod_Registro.h"
#include "app/config/PerfilINI.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "app/config/clsPizzaCfg.h"
#include "platform/vb/OleDate.h"

namespace {

// Fixture on the shared test environment. Its helpers read back what the configuration wrote to
// the main INI file, so the checks cover what was stored and not only what the objects return.
class UbicacionesTest : public EntornoPrueba {
protected:
    // Resets the two globals these tests change, the local-tables flag and the test clock (back to
    // a default OleDate), so a setting made in one test cannot carry over into the next.
    void TearDown() override {
        g_AbrirMesasLocal = false;
        vb::SetClockForTests(vb::OleDate());
        EntornoPrueba::TearDown();
    }
    // Reads the key straight from the file, without the configuration holder; "<falta>" marks an
    // absent key and keeps it apart from a key stored with an empty value.
    std::string Clave(const char* seccion, const char* clave) const {
        return PerfilINI::Leer(RovorIni(), seccion, clave).value_or("<falta>");
    }
    // The company folder with a trailing slash, so expected paths can be built by plain
    // concatenation.
    std::string Empresa() const { return (m_raiz / "empresa").string() + "/"; }
};

// With an empty file, every location comes from the company folder, and the defaults are written
// back to the file.
TEST_F(UbicacionesTest, AnEmptyFileGetsEveryLocationWithItsDefault) {
    clsPizzaCfg cfg;
    cfg.Inicializar("", "");
    const clsPizzaCfgPaths& p = *cfg.DatosBases;
    // One server folder for the databases and the server files alike.
    const std::string raiz = Empresa() + "servidor/";
    EXPECT_EQ(p.Raiz(), raiz);
    EXPECT_EQ(p.PathVentas(), raiz + "Ventas.mdb");
    EXPECT_EQ(p.PathClientes(), raiz + "Clientes.mdb");
    EXPECT_EQ(p.PathZorArarir(), raiz + "ImpRout.mdb");
    EXPECT_EQ(p.PathTPV(), Empresa() + "tpv/tpv.mdb");
    EXPECT_EQ(p.PathLugarDestino(), Empresa() + "tpv/Destino");
    EXPECT_EQ(p.PathTotales(), Empresa() + "servidor/Totales/");
    EXPECT_EQ(Clave("Bases", "Base_Informes_TPV"), raiz + "InformesTPV.mdb");
    EXPECT_EQ(Clave("Archivos", "ArchivoZZZZ"), raiz + "zzz.TxT");
    EXPECT_EQ(Clave("Sonidos", "Error_Barras"), Empresa() + "tpv/Chord.Wav");
    // Only presence is checked, since this value is not built from the company folder.
    EXPECT_NE(Clave("HOTELES", "Archivo_Intercambio"), "<falta>");
    // RaizUltimoArranque records the company folder of this start; the moved-folder test depends
    // on this key.
    EXPECT_EQ(Clave("Bases", "RaizUltimoArranque"), Empresa());
    EXPECT_EQ(Clave("OPCIONES", "OptTecladoPRG"), "FALSO") << "the boolean word, which a boolean read accepts";
}

// Each stored value is unusable in its own way: a folder where a file belongs, "_", spaces before
// a separator, a destination naming a database file, and a tables file elsewhere.
TEST_F(UbicacionesTest, UnusableStoredPathsFallBack) {
    EscribirArchivo(RovorIni(), "[Bases]\nRaizUltimoArranque=" + Empresa() +
                                    "\nBase_Ventas=/otro/sitio\nBase_Clientes=_\nLugarDestino=_\n"
                                    "Base_Salones=/datos/salon    /Salones.mdb\nLugarDestinoD=/x/VENTAS.MDB\n"
                                    "Base_Mesas=/lejos/Mesas.mdb\n");
    // An upper-case server folder already exists, so the expected root takes that spelling instead
    // of the default one.
    std::filesystem::create_directories(m_raiz / "empresa" / "SERVIDOR");
    clsPizzaCfgPaths p;
    p.Inicializar("", false);
    const std::string raiz = Empresa() + "SERVIDOR/";  // the folder that exists, in its own spelling
    EXPECT_EQ(p.PathVentas(), raiz + "Ventas.mdb") << "a folder where a file belongs";
    EXPECT_EQ(Clave("Bases", "Base_Ventas"), raiz + "Ventas.mdb");
    EXPECT_EQ(p.PathClientes(), raiz + "Clientes.mdb");
    EXPECT_EQ(p.PathLugarDestino(), "") << "\"_\" is the empty path where no file is expected";
    // The padding before the slash is dropped from the path in use, while the next check shows the
    // file keeps it.
    EXPECT_EQ(p.PathSalones(), "/datos/salon/Salones.mdb");
    EXPECT_EQ(Clave("Bases", "Base_Salones"), "/datos/salon    /Salones.mdb") << "the stored text stays";
    // LugarDestinoD naming a .MDB file is replaced by the default destination folder under the TPV
    // folder.
    EXPECT_EQ(Clave("Bases", "LugarDestinoD"), Empresa() + "tpv/DestinoD");
    // While the local-tables flag is off, a tables path elsewhere is used as stored.
    EXPECT_EQ(p.PathMesas(), "/lejos/Mesas.mdb");
    // Turning the flag on changes the answer of the same object without another Inicializar, so
    // the flag is read when the path is asked for.
    g_AbrirMesasLocal = true;
    EXPECT_EQ(p.PathMesas(), raiz + "Mesas.mdb");
}

// The stored root differs from the current company folder. The file is rewritten for the next
// start, while this start keeps the old values.
TEST_F(UbicacionesTest, PathsFollowAMovedDataFolderFromTheNextStart) {
    const std::string vieja = "/antes/empresa/";
    EscribirArchivo(RovorIni(), "[Bases]\nRaizUltimoArranque=" + vieja + "\nBase_Ventas=" + vieja +
                                    "Servidor/Ventas.mdb\nBase_Tpv=/fuera/tpv.mdb\n");
    clsPizzaCfgPaths p;
    p.Inicializar("", false);
    EXPECT_EQ(p.PathVentas(), vieja + "Servidor/Ventas.mdb") << "this start still uses the old value";
    // A path under the old root is moved onto the new one: old root + "Servidor/Ventas.mdb"
    // becomes company folder + "Servidor/Ventas.mdb".
    EXPECT_EQ(Clave("Bases", "Base_Ventas"), Empresa() + "Servidor/Ventas.mdb");
    // A path outside the old root is left as it was.
    EXPECT_EQ(Clave("Bases", "Base_Tpv"), "/fuera/tpv.mdb");
    EXPECT_EQ(Clave("Bases", "RaizUltimoArranque"), Empresa());
}

// A true second argument makes this the router instance, which writes to the given file only the
// keys checked below.
TEST_F(UbicacionesTest, TheRouterInstanceWritesOnlyItsOwnKeys) {
    const auto router = Ruta("router/improut.ini");
    clsPizzaCfgPaths p;
    p.Inicializar(router.string(), true);
    const auto claves = PerfilINI::Claves(router, "Bases");
    for (const char* propia : {"Base_Salones", "Base_Mesas", "Base_Impresoras", "Base_Tpv", "RaizGestion"})
        EXPECT_NE(std::find(claves.begin(), claves.end(), propia), claves.end()) << propia;
    for (const char* ajena : {"Base_Clientes", "LugarDestino", "Base_Gestion", "Base_Informes"})
        EXPECT_EQ(std::find(claves.begin(), claves.end(), ajena), claves.end()) << ajena;
    // No Archivos section either, since file locations are written only by the main instance.
    EXPECT_FALSE(PerfilINI::ExisteSeccion(router, "Archivos"));
}

TEST_F(UbicacionesTest, ApplicationValuesAndRegistryKeys) {
    EXPECT_TRUE(Mod_Registro::Grabar_Valor_App("FEROLTTPV", "Empresa", vb::Variant("Bar Paco")));
    // The application and key are read in a different letter case from the one written, and the
    // value is still found.
    EXPECT_EQ(vb::CStr(Mod_Registro::Leer_Valor_App("ferolttpv", "EMPRESA", vb::Variant(""), 8)), "Bar Paco");
    EXPECT_EQ(PerfilINI::Leer(Almacenes::PerfilMaquina(), "FEROLTTPV", "Empresa").value_or(""), "Bar Paco");
    // Reading a missing value with an empty default leaves the key in the machine profile with an
    // empty value, not absent.
    Mod_Registro::Leer_Valor_App("HttpSrv", "Bloquea", vb::Variant(""), 8);
    EXPECT_EQ(PerfilINI::Leer(Almacenes::PerfilMaquina(), "HttpSrv", "Bloquea").value_or("<falta>"), "");

    using Mod_Registro::ClaveRaiz;
    const auto hklm = ClaveRaiz::HKEY_LOCAL_MACHINE;
    // A key that does not exist yields the default passed in.
    EXPECT_EQ(vb::CStr(Mod_Registro::Leer_Valor_Registro(hklm, "Software\\Nada", "x", vb::Variant("def"))), "def");
    Mod_Registro::Grabar_Valor_Registro(hklm, "Software\\FEROLT\\App\\Prueba", "Numero", vb::Variant("77"));
    Mod_Registro::Grabar_Valor_Registro(hklm, "Software\\FEROLT\\App\\Prueba", "Texto", vb::Variant("  hola  "));
    // A string of digits written as a value comes back typed as Long.
    const vb::Variant n = Mod_Registro::Leer_Valor_Registro(hklm, "Software\\FEROLT\\App\\Prueba", "Numero", {});
    EXPECT_EQ(n.Type(), vb::VarType::Long);
    EXPECT_EQ(vb::CLng(n), 77);
    // Leer_Registro_App takes only the last part of the key path, and the text comes back without
    // its surrounding spaces.
    EXPECT_EQ(Mod_Registro::Leer_Registro_App("Prueba", "Texto"), "hola");
    EXPECT_TRUE(Mod_Registro::Existe_Clave_Registro(hklm, "Software\\FEROLT\\App\\Prueba"));
    Mod_Registro::Borrar_Valor_Registro(hklm, "Software\\FEROLT\\App\\Prueba", "Texto");
    // Once deleted, the value reads as empty text.
    EXPECT_EQ(Mod_Registro::Leer_Registro_App("Prueba", "Texto"), "");
}

TEST_F(UbicacionesTest, UsageCountersOfThePerUserStore) {
    const char* app = "TPV_FEROLT";
    std::string ruta;
    // With nothing stored, an empty path argument returns empty, and the per-user settings file is
    // not created.
    EXPECT_EQ(Mod_Registro::Ruta_Instalacion_App(app, ruta), "");
    EXPECT_FALSE(std::filesystem::exists(Almacenes::ConfiguracionUsuario("FEROLT\\TPV_FEROLT")));

    // Each call counts one use. The first nine report nothing due, and the tenth does, leaving the
    // counter at "10".
    for (int i = 1; i <= 9; ++i) EXPECT_FALSE(Mod_Registro::Toca_Compactar(app)) << i;
    EXPECT_TRUE(Mod_Registro::Toca_Compactar(app));
    EXPECT_EQ(Mod_Registro::Leer_Ajuste(app, "UTILIZACION", "COMPACTA"), "10");
    // The reset starts the count again, so the next call is not due.
    Mod_Registro::Reiniciar_Compactacion(app);
    EXPECT_FALSE(Mod_Registro::Toca_Compactar(app));

    std::vector<std::int32_t> copias;
    // Backup slots run from 0 to 10, eleven in all, so the twelfth call wraps to 0 and the
    // thirteenth gives 1.
    for (int i = 0; i < 13; ++i) copias.push_back(Mod_Registro::Siguiente_Copia(app));
    EXPECT_EQ(copias, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));
    // Copia_Actual reports the last slot handed out and does not advance it.
    EXPECT_EQ(Mod_Registro::Copia_Actual(app), 1);

    // The test clock drives the backup interval; with no date stored, the first check is due.
    vb::SetClockForTests(vb::DateSerial(2026, 12, 1));
    EXPECT_TRUE(Mod_Registro::Toca_Copia_Seguridad(app));
    vb::SetClockForTests(vb::DateSerial(2026, 12, 11));
    // Ten days after the due check it is not due yet; at eleven days (the next check) it is.
    EXPECT_FALSE(Mod_Registro::Toca_Copia_Seguridad(app));
    vb::SetClockForTests(vb::DateSerial(2026, 12, 12));
    EXPECT_TRUE(Mod_Registro::Toca_Copia_Seguridad(app));
    // A stored date that cannot be read as a date makes the check report not due.
    Mod_Registro::Grabar_Ajuste(app, "COPIASSEGURIDAD", "ULTFECHACOPIA", "no es fecha");
    EXPECT_FALSE(Mod_Registro::Toca_Copia_Seguridad(app));

    // A non-empty path is stored and returned as given.
    ruta = "/opt/tillora/tillora";
    EXPECT_EQ(Mod_Registro::Ruta_Instalacion_App(app, ruta), "/opt/tillora/tillora");
    std::string vacia;
    // An empty argument is filled through the reference with the stored path.
    EXPECT_EQ(Mod_Registro::Ruta_Instalacion_App(app, vacia), "/opt/tillora/tillora");
    EXPECT_EQ(vacia, "/opt/tillora/tillora");
}

}  // namespace
