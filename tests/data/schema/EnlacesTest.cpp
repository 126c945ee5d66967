// Linked tables of the open-tables, stock and reports databases, and the keyboard image
// databases beside a master database.
#include <filesystem>

#include "data/schema/Generadores.h"
#include "util/MUncName.h"
#include "tests/data/schema/EsquemaPrueba.h"

using namespace mod_Generar_Bases;

namespace {

// Fixture for the link tests: it sets the role paths the generators read and reads back the
// variables they note in a file.
class Enlaces : public EsquemaPrueba {
protected:
    void Ajuste(const char* clave, const std::string& valor) {
        // Writes the key under "Bases" in the main INI file. The tests below set the master, sales
        // and customers paths this way before a file is generated.
        Servicios::IniActual().Grabar(Servicios::Ruta_INI_Principal(), "Bases", clave, valor);
    }
    std::string Variable(const std::string& nombre, const char* variable) {
        // Opens the named file on its own object, so the file is read the same way after every
        // run. In these tests an unset variable comes back as "".
        auto db = Abrir(nombre);
        return Esquema::TextoVariable(*db, variable);
    }
};

TEST_F(Enlaces, MesasSinAjustesNoEnlazaNadaYCreaLaConsulta) {
    // No master, sales or sales-p paths are configured, so the open-tables file gets only its own
    // objects.
    Generar_Base(kMesas, R("Mesas.mdb"), true);
    const std::string c = Catalogo("Mesas.mdb");
    EXPECT_EQ(c.find("LINK "), std::string::npos);
    EXPECT_NE(c.find("QUERY Pedidos_Domicilio_sent:"), std::string::npos);
    // None of the four link variables is noted when nothing was linked.
    for (const char* v : {"Vinculos_Articulos", "Vinculos_venta", "Vinculos_ventap", "Vinculos_Articulos_TPV"})
        EXPECT_EQ(Variable("Mesas.mdb", v), "") << v;
}

TEST_F(Enlaces, MesasEnlazaMaestroYVentasYAnotaLosGrupos) {
    {
        // These tables give each expected link a target. The block closes both files before the
        // driver runs.
        auto tpv = Abrir("tpv.mdb");
        for (const char* t : {"articulos", "Articulos_Familias", "articulos_tipos", "Menus", "TCamarero"})
            tpv->Generar(t, "Id", Esquema::kLong, vb::Variant::Long(0));
        auto ventas = Abrir("Ventas.mdb");
        for (const char* t : {"Ordavista", "ventadia"}) ventas->Generar(t, "qvx_id", Esquema::kLong, vb::Variant::Long(0));
    }
    Ajuste("Base_Tpv", R("tpv.mdb"));
    Ajuste("Base_Ventas", R("Ventas.mdb"));
    // Points the sales-p role at a file that doesn't exist. That role must give no link and must
    // not create the file (see the two checks below).
    Ajuste("Base_Ventap", R("NoEsta.mdb"));
    Generar_Base(kMesas, R("Mesas.mdb"), true);
    // The momentless catalogue lets the second run be compared to this first one.
    const std::string c = CatalogoSinMomento("Mesas.mdb");
    for (const char* l : {"LINK kolmet_arti -> articulos IN tpv.mdb", "LINK TPV_TCamarero -> TCamarero IN tpv.mdb",
                          "LINK venta_venta -> ventadia IN Ventas.mdb", "LINK venta_ordavista -> Ordavista IN Ventas.mdb"})
        EXPECT_NE(c.find(l), std::string::npos) << l;
    EXPECT_EQ(c.find("ventap_"), std::string::npos);
    EXPECT_FALSE(Existe("NoEsta.mdb"));
    EXPECT_EQ(Variable("Mesas.mdb", "Vinculos_Articulos"), "SI");
    EXPECT_EQ(Variable("Mesas.mdb", "Vinculos_venta"), "SI");
    EXPECT_EQ(Variable("Mesas.mdb", "Vinculos_ventap"), "");
    EXPECT_EQ(Variable("Mesas.mdb", "Vinculos_Articulos_TPV"), "SI");
    // A second run keeps the links as they are.
    Generar_Base(kMesas, R("Mesas.mdb"), true);
    EXPECT_EQ(CatalogoSinMomento("Mesas.mdb"), c);
}

TEST_F(Enlaces, VentasInalcanzablePorSuNombreDeRedAvisaUnaVezYEnlazaPorLaRutaConfigurada) {
    {
        auto ventas = Abrir("Ventas.mdb");
        for (const char* t : {"Ordavista", "ventadia"}) ventas->Generar(t, "qvx_id", Esquema::kLong, vb::Variant::Long(0));
    }
    // The folder of the sales file is known as a share of a server that is not there.
    MUncName::TablaUNC tabla;
    // Maps the test root to a share of a server that isn't there. The sales path then has a
    // network name the driver can't reach.
    tabla.unidades.push_back({m_raiz.string(), "\\\\tlr-sin-servidor\\datos"});
    MUncName::ConfigurarTablaUNC(tabla);
    Ajuste("Base_Ventas", R("Ventas.mdb"));
    Generar_Base(kMesas, R("Mesas.mdb"), true);
    // Clears the UNC table straight away so no later test inherits it.
    MUncName::ConfigurarTablaUNC({});
    // The failed network path is reported exactly once. The link is still made through the
    // configured local path.
    ASSERT_EQ(m_preguntas.size(), 1u);
    EXPECT_EQ(m_preguntas[0], "No se puede enlazar ruta a DB via UNC \\\\tlr-sin-servidor\\datos\\Ventas.mdb");
    const std::string c = Catalogo("Mesas.mdb");
    EXPECT_NE(c.find("LINK venta_venta -> ventadia IN Ventas.mdb"), std::string::npos);
    EXPECT_NE(c.find("LINK venta_ordavista -> Ordavista IN Ventas.mdb"), std::string::npos);
    EXPECT_EQ(Variable("Mesas.mdb", "Vinculos_venta"), "SI");
}

TEST_F(Enlaces, AlmacenesLeeLasExistenciasDelMaestro) {
    {
        auto tpv = Abrir("tpv.mdb");
        // Declares the master's stock table, then adds the warehouse and terminal tables it reads.
        // The inserted row (article 9, warehouse 1) is later read through the link.
        ASSERT_TRUE(Generar_Almacenes(*tpv));
        tpv->Generar("T_Almacenes", "Id_Almacen", Esquema::kLong, vb::Variant::Long(0));
        tpv->Generar("T_TPV", "Id_TPV", Esquema::kLong, vb::Variant::Long(0));
        tpv->ExecuteSQL("INSERT INTO Almacenes (Id_Articulo, Id_Almacen) VALUES (9, 1)");
    }
    auto tpv = Abrir("tpv.mdb");
    // The context hands the driver this open master database, so the stock file links to it.
    SetContexto({{}, [&] { return tpv; }, {}});
    Generar_Base(kAlmacenes, R("Almacenes.mdb"), true);
    // Resets the context to a provider that returns nothing, so the master isn't held past the
    // test.
    SetContexto({{}, [] { return std::shared_ptr<cls_Db_Control>(); }, {}});
    EXPECT_NE(Catalogo("Almacenes.mdb").find("LINK Almacenes -> Almacenes IN tpv.mdb"), std::string::npos);
    // The row written in the master is seen through the link from the stock file.
    EXPECT_EQ(Valores("Almacenes.mdb", "SELECT Id_Articulo FROM Almacenes"), std::vector<std::string>{"9"});
}

TEST_F(Enlaces, InformesEnlazaLosClientesCompartidosSinPerderTablasConDatos) {
    {
        auto clientes = Abrir("ClientesG.mdb");
        clientes->Generar("Clientes", "Id_Cliente", Esquema::kLong, vb::Variant::Long(0));
        clientes->ExecuteSQL("INSERT INTO Clientes (Id_Cliente) VALUES (3)");
        auto informes = Abrir("Informes.mdb");
        // Direcciones holds a row and Grupos is empty. The check below shows the first is kept
        // under the name Direcciones_Antigua and the second is removed, so the shared link can
        // take its place.
        informes->Generar("Direcciones", "Id", Esquema::kLong, vb::Variant::Long(0));
        informes->ExecuteSQL("INSERT INTO Direcciones (Id) VALUES (1)");
        informes->Generar("Grupos", "Id", Esquema::kLong, vb::Variant::Long(0));
        // Not shared: nothing is touched.
        Ajuste("Base_Clientes", R("Clientes.mdb"));
        // With the path at Clientes.mdb the call still succeeds but notes nothing. With
        // ClientesG.mdb it notes SI.
        EXPECT_TRUE(Vincular_Clientes(*informes));
        EXPECT_EQ(Esquema::TextoVariable(*informes, "Vinculos_Clientes"), "");
        Ajuste("Base_Clientes", R("ClientesG.mdb"));
        EXPECT_TRUE(Vincular_Clientes(*informes));
        EXPECT_EQ(Esquema::TextoVariable(*informes, "Vinculos_Clientes"), "SI");
    }
    const std::string c = Catalogo("Informes.mdb");
    EXPECT_NE(c.find("LINK Clientes -> Clientes IN ClientesG.mdb"), std::string::npos);
    EXPECT_NE(c.find("TABLE Direcciones_Antigua"), std::string::npos);
    EXPECT_EQ(c.find("TABLE Grupos"), std::string::npos);
    // Customer 3, written in the shared file, is read through the link.
    EXPECT_EQ(Valores("Informes.mdb", "SELECT Id_Cliente FROM Clientes"), std::vector<std::string>{"3"});
}

TEST_F(Enlaces, InformesTieneElArchivoAbiertoEnUnaSegundaBaseDuranteSuPaso) {
    const std::string ruta = R("Informes.mdb");
    // The driver works in a workspace of its own; the step's second object opens the
    // file in the default one.
    auto abierta_aparte = [&] {
        // Passing an error_code to equivalent makes a file that can't be compared count as not
        // open, instead of throwing.
        std::error_code ec;
        for (const auto& d : jet::DBEngine::Default().Workspaces(0)->Databases())
            if (std::filesystem::equivalent(d->File(), ruta, ec)) return true;
        return false;
    };
    std::vector<bool> vistas;
    // Both generators become recorders. Each records whether the file is also open in the default
    // workspace at that moment.
    for (const char* g : {"Generar_Alquileres", "Crear_QRY_Movimientos"})
        Sustituir(g, [&](cls_Db_Control&, std::span<const vb::Variant>) {
            vistas.push_back(abierta_aparte());
            return true;
        });
    Generar_Base(kInformes, ruta, true);
    // Both generators run again later in the steps the kind shares with the sales
    // database, after the step: the file is open on the driver's object alone then.
    EXPECT_EQ(vistas, (std::vector<bool>{true, true, false, false}));
    // After the run no second object is left open on the file.
    EXPECT_FALSE(abierta_aparte());
    EXPECT_NE(CatalogoTabla("Informes.mdb", "VentaDiaEx"), "");
}

TEST_F(Enlaces, BasesDeImagenesDelTecladoJuntoAlMaestro) {
    std::vector<std::string> rutas;
    // Records the first argument of each call: the path of each keyboard image database.
    Sustituir("Actualizar_Base_Logos", [&](cls_Db_Control&, std::span<const vb::Variant> a) {
        rutas.push_back(vb::CStr(a[0]));
        return true;
    });
    std::filesystem::create_directories(m_raiz / "tpv");
    auto db = Abrir("tpv/tpv.mdb");
    EXPECT_TRUE(Generar_Bases_Tactil(*db));
    // Eleven image databases are made beside the master, in its own folder, from ConfigTactil.mdb
    // to PRGTactil_Familias5.mdb.
    ASSERT_EQ(rutas.size(), 11u);
    EXPECT_EQ(std::filesystem::path(rutas.front()), m_raiz / "tpv" / "ConfigTactil.mdb");
    EXPECT_EQ(std::filesystem::path(rutas.back()), m_raiz / "tpv" / "PRGTactil_Familias5.mdb");
    // With the skip flag the driver leaves them alone.
    rutas.clear();
    // Passing true here is the skip flag, so the full master run calls the image generator no
    // times.
    Generar_Base(kTPV, R("tpv/tpv.mdb"), true);
    EXPECT_TRUE(rutas.empty());
}

TEST_F(Enlaces, MesasConUnGeneradorFallidoNoSeDaPorBuenaAunqueEnlaceBien) {
    {
        auto tpv = Abrir("tpv.mdb");
        for (const char* t : {"articulos", "Articulos_Familias", "articulos_tipos", "Menus", "TCamarero"})
            tpv->Generar(t, "Id", Esquema::kLong, vb::Variant::Long(0));
    }
    Ajuste("Base_Tpv", R("tpv.mdb"));
    // Every other step of the kind succeeds; only the lines' generator fails.
    for (const char* g : {"Generar_Idiomas", "Generar_Monitor_Cocina", "Generar_Alquileres", "Generar_Anulaciones",
                          "Generar_Tabla_Ventas", "Crear_QRY_TotalesPorMesas"})
        Sustituir(g, [](cls_Db_Control&, std::span<const vb::Variant>) { return true; });
    Sustituir("Generar_Mesas", [](cls_Db_Control&, std::span<const vb::Variant>) { return false; });
    // The failed step makes the whole run fail even though the link variable was noted.
    EXPECT_FALSE(Generar_Base(kMesas, R("Mesas.mdb"), true));
    EXPECT_EQ(Variable("Mesas.mdb", "Vinculos_Articulos_TPV"), "SI");
    Sustituir("Generar_Mesas", [](cls_Db_Control&, std::span<const vb::Variant>) { return true; });
    // Once the generator succeeds, a rerun of the same file passes. The earlier failure was not
    // kept as a finished run.
    EXPECT_TRUE(Generar_Base(kMesas, R("Mesas.mdb"), true));
}

}  // namespace
