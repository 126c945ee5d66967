// The data context opening its role databases from the main settings file.
#include <gtest/gtest.h>

#include <map>

#include "BasePrueba.h"
#include "app/config/RutasEmpresa.h"
#include "data/clsPizza.h"
#include "platform/vb/Convert.h"
#include "util/modGFArch.h"

// Fixture writing a settings file that places the sales database under otra/ and recording each
// schema upgrade by database type; the map keeps the last path per type.
class Pizza : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        // The static hooks and the local-tables flag are reset in SetUp and TearDown so no test
        // inherits another's.
        g_AbrirMesasLocal = false;
        clsPizza::Esquema = {};
        clsPizza::Esquema.Actualizar = [this](int tipo, const std::string& ruta) { m_actualizadas[tipo] = ruta; };
        // The settings file names the sales database in a folder of its own.
        std::filesystem::create_directories(m_raiz / "FEROLT");
        std::ofstream(Mod_Global_Ferolt::Ruta_INI_Principal())
            << "[Bases]\r\nBase_Ventas=" << R("otra/Ventas.mdb") << "\r\n";
    }
    void TearDown() override {
        clsPizza::Esquema = {};
        g_AbrirMesasLocal = false;
        BasePrueba::TearDown();
    }
    std::map<int, std::string> m_actualizadas;
};

TEST_F(Pizza, AbreLasBasesDelConjuntoDeCarga) {
    clsPizza pizza;
    std::int32_t carga = 0x4063;
    // The load set is written back with one more bit set, 0x4063 becoming 0x4163.
    EXPECT_FALSE(pizza.Inicializar({}, false, &carga));
    EXPECT_EQ(carga, 0x4163);
    // Eight roles, each of which must hold an open database; on failure the opening error is
    // printed.
    for (const auto* rol : {&pizza.DBTPV(), &pizza.DBClientes(), &pizza.DBMesas(), &pizza.DBInformesTPV(),
                            &pizza.DBVentas(), &pizza.DBVentasP(), &pizza.DBSalones(), &pizza.dbZorararir()}) {
        ASSERT_TRUE(*rol);
        EXPECT_TRUE((*rol)->DBActual()) << (*rol)->ErrAperturaDescripcion();
    }
    // The stores and cashless roles stay unset with this load set.
    EXPECT_FALSE(pizza.DBAlmacenes());
    EXPECT_FALSE(pizza.DBCashless());
    // The sales database is created at the path the settings name, in native form.
    EXPECT_TRUE(Existe("otra/Ventas.mdb"));
    EXPECT_EQ(pizza.DBVentas()->DBActual()->File(), modGFArch::RutaNativa(R("otra/Ventas.mdb")));
    // Each role went through its schema upgrade.
    EXPECT_EQ(m_actualizadas[TipoBase::kVentas], pizza.Cfg()->DatosBases->PathVentasP());
    EXPECT_TRUE(m_actualizadas.count(TipoBase::kTPV));
    EXPECT_TRUE(m_actualizadas.count(TipoBase::kMesas));
    // Test mode switches the sales database writers use.
    EXPECT_EQ(pizza.DBVentasModo(), pizza.DBVentas());
    pizza.ModoPruebasActivo(true);
    EXPECT_EQ(pizza.DBVentasModo(), pizza.DBVentasP());
}

TEST_F(Pizza, ConjuntoVacioAbreSoloElEnrutador) {
    clsPizza pizza;
    std::int32_t carga = 0;
    pizza.Inicializar({}, false, &carga);
    ASSERT_TRUE(pizza.dbZorararir());
    EXPECT_TRUE(pizza.dbZorararir()->DBActual());
    EXPECT_FALSE(pizza.DBTPV());
    EXPECT_FALSE(pizza.DBVentas());
}

TEST_F(Pizza, ClientesCompartidosGanan) {
    clsPizza pizza;
    std::int32_t carga = 0x2 | 0x1000;
    pizza.Inicializar({}, false, &carga);
    ASSERT_TRUE(pizza.DBClientes() && pizza.DBClientes()->DBActual());
    // This load set makes the clients role open ClientesG.MDB.
    EXPECT_EQ(pizza.DBClientes()->DBActual()->File().filename(), "ClientesG.MDB");
}

TEST_F(Pizza, ElAlmacenRecibeLosArticulosUnaSolaVez) {
    {
        auto tpv = std::make_shared<cls_Db_Control>();
        clsPizza primera;
        std::int32_t carga = 0x1;
        primera.Inicializar({}, false, &carga);
        primera.DBTPV()->Generar("Articulos", "Id", 4, vb::Variant(0));
        primera.DBTPV()->ExecuteSQL("Insert Into Articulos (Id) Values (7)");
    }
    clsPizza pizza;
    std::int32_t carga = 0x1 | 0x800;
    // The second opening also opens the stores database, copies that row into it and stamps
    // VersionEnvioAlmacenes "0".
    pizza.Inicializar({}, false, &carga);
    ASSERT_TRUE(pizza.DBAlmacenes() && pizza.DBAlmacenes()->DBActual());
    EXPECT_EQ(vb::NzStr(pizza.DBAlmacenes()->ValorVariable("VersionEnvioAlmacenes")), "0");
    auto rs = pizza.DBAlmacenes()->OpenRSDAO("SELECT Id FROM Articulos");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(vb::CLng(rs->Value(0)), 7);
}

TEST_F(Pizza, MesasInalcanzablesPreguntaHastaAbrirLaLocal) {
    // The tables database points at a share on another machine that cannot be reached; the hook
    // answers 1 and then 3, and after the second answer the local Mesas.mdb is opened, so only two
    // questions are asked.
    std::ofstream(Mod_Global_Ferolt::Ruta_INI_Principal(), std::ios::app) << "Base_Mesas=//otro-puesto/comparte/Mes*as.mdb\r\n";
    std::vector<int> elecciones = {1, 3, 1};
    int preguntas = 0;
    clsPizza::SeleccionarEntre3 = [&](const std::string&, const std::string& p) {
        EXPECT_NE(p.find("mesas"), std::string::npos);
        return elecciones[static_cast<std::size_t>(preguntas++)];
    };
    clsPizza pizza;
    std::int32_t carga = 0x20;
    pizza.Inicializar({}, false, &carga);
    // Cleared at once so the hook does not outlive the locals it captures.
    clsPizza::SeleccionarEntre3 = nullptr;
    EXPECT_EQ(preguntas, 2);
    ASSERT_TRUE(pizza.DBMesas());
    EXPECT_TRUE(pizza.DBMesas()->DBActual());
    EXPECT_EQ(pizza.DBMesas()->DBActual()->File().filename(), "Mesas.mdb");
}

TEST_F(Pizza, CarpetasRaizDesdeLaRutaDelINI) {
    std::vector<std::pair<std::string, std::string>> llamadas;
    clsPizza::Establecer_Rutas = [&](const std::string& base, const std::string& carpeta) {
        llamadas.emplace_back(base, carpeta);
    };
    struct Caso {
        std::string ini;
        std::string base;  // empty: the folders are left alone
    };
    std::filesystem::create_directories(m_raiz / "raiz/Data/Empresa 2");
    // Slash or backslash and any case of "Data" give the same root; a folder outside
    // Data/<company> or one that does not exist leaves the folders alone.
    const Caso casos[] = {
        {R("raiz/Data/Empresa 2/rovor.ini"), R("raiz")},
        {R("raiz\\DATA\\Empresa 2\\rovor.ini"), R("raiz")},
        {R("otra/rovor.ini"), ""},
        {R("noexiste/data/E/rovor.ini"), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ini);
        llamadas.clear();
        clsPizza pizza;
        std::int32_t carga = 0;
        pizza.Inicializar(c.ini, false, &carga);
        if (c.base.empty()) {
            EXPECT_TRUE(llamadas.empty());
        } else {
            ASSERT_EQ(llamadas.size(), 1u);
            EXPECT_EQ(llamadas[0].first, c.base);
            // The company folder is passed with its trailing slash.
            EXPECT_EQ(llamadas[0].second, R("raiz/Data/Empresa 2/"));
        }
    }
    // Without the shell's own setting, the company folder becomes the INI file's folder.
    clsPizza::Establecer_Rutas = nullptr;
    // Kept so the company folder and the settings state can be restored at the end.
    const std::string empresa = Mod_Global_Ferolt::Ruta_Empresa(false);
    {
        clsPizza pizza;
        std::int32_t carga = 0;
        pizza.Inicializar(R("raiz/Data/Empresa 2/rovor.ini"), false, &carga);
    }
    EXPECT_EQ(Mod_Global_Ferolt::Ruta_Empresa(false), R("raiz/Data/Empresa 2"));
    Mod_Global_Ferolt::Establecer_Carpeta_Empresa(empresa);
    Mod_Global_Ferolt::Reiniciar_INI();
}
