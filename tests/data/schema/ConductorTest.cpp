// The schema driver: kinds, versions, entry points, failed and interrupted runs.
#include <filesystem>

#include "tests/data/schema/EsquemaPrueba.h"

using namespace mod_Generar_Bases;

namespace {

class Conductor : public EsquemaPrueba {};

constexpr const char* kEmpresasEsperado =
    "TABLE EMPRESAS\n"
    "  COLUMN Id_Empresa Long 4 auto default=0\n"
    "  COLUMN Nombre Text 50 default=\"\"\n"
    "  COLUMN Ruta Text 50 default=\"\"\n"
    "TABLE Infomes\n"
    "  COLUMN Id Long 4 auto default=0\n"
    "  COLUMN Nombre Text 50 default=\"\"\n"
    "  COLUMN APP Text 50 default=\"\"\n"
    "  COLUMN Ruta_Base Text 50 default=\"\"\n"
    "  COLUMN Paquete Memo 0 default=\"\"\n"
    "TABLE Infomes_Rutas\n"
    "  COLUMN Id Long 4 default=0\n"
    "  COLUMN Rutas Text 50 default=\"\"\n"
    "TABLE TERMINALES\n"
    "  COLUMN Id_Empresa Long 4 default=1\n"
    "  COLUMN Id_Terminal Long 4 default=1\n"
    "  COLUMN Nombre Text 50 default=\"\"\n"
    "  COLUMN Ruta Text 50 default=\"\"\n"
    "  COLUMN Ruta_Datos Text 50 default=\"\"\n";

TEST_F(Conductor, EmpresasNuevaRepetidaYSellada) {
        ASSERT_TRUE(Actualizar_Base_Empresas(R("Empresas.mdb")));  // a missing file is left alone
    EXPECT_FALSE(Existe("Empresas.mdb"));

    ASSERT_TRUE(Generar_Base(kEmpresas, R("Empresas.mdb")));
    VolcadoEsquema::Opciones sin_sistema{false, true};
    EXPECT_EQ(VolcadoEsquema::Volcar(R("Empresas.mdb"), sin_sistema), kEmpresasEsperado);
    const std::string antes = Catalogo("Empresas.mdb");
    ASSERT_TRUE(Generar_Base(kEmpresas, R("Empresas.mdb")));
    EXPECT_EQ(Catalogo("Empresas.mdb"), antes);

    // Generated but not stamped yet: the entry point runs the driver and stamps 5.
    EXPECT_TRUE(Actualizar_Base_Empresas(R("Empresas.mdb")));
    EXPECT_EQ(Dime_Version_Base(R("Empresas.mdb")), 5);
    // Above the target: left alone and not lowered.
    Grabar_Version_Base(R("Empresas.mdb"), 9);
    EXPECT_TRUE(Actualizar_Base_Empresas(R("Empresas.mdb")));
    EXPECT_EQ(Dime_Version_Base(R("Empresas.mdb")), 9);
    // Stamping directly may lower it.
    Grabar_Version_Base(R("Empresas.mdb"), 3);
    EXPECT_EQ(Dime_Version_Base(R("Empresas.mdb")), 3);
}

TEST_F(Conductor, ColumnaAnadidaAFilasAntiguasQuedaVaciaNoNula) {
    Abrir("Empresas.mdb");
    Ejecutar("Empresas.mdb", "CREATE TABLE EMPRESAS (Id_Empresa LONG, Nombre TEXT(255))");
    Ejecutar("Empresas.mdb", "INSERT INTO EMPRESAS (Id_Empresa, Nombre) VALUES (1, 'Bar Pepe')");
    Generar_Base(kEmpresas, R("Empresas.mdb"));
    EXPECT_EQ(Valores("Empresas.mdb", "SELECT Ruta FROM EMPRESAS"), std::vector<std::string>{""});
    EXPECT_EQ(Valores("Empresas.mdb", "SELECT Nombre FROM EMPRESAS"), std::vector<std::string>{"Bar Pepe"});
}

TEST_F(Conductor, GeneradorQueFaltaSeRegistraYNoSella) {
    // A step whose generator is missing is logged, the steps that exist still run, and
    // the file is not stamped.
    Sustituir("Generar_VentaGuiada", Esquema::Generador());
    EXPECT_TRUE(Actualizar_Base_TPV(R("tpv.mdb")));  // a missing file is left alone
    EXPECT_FALSE(Existe("tpv.mdb"));
    EXPECT_FALSE(Generar_Base(kTPV, R("tpv.mdb"), true));
    EXPECT_TRUE(EnRegistro("Falta el generador Generar_VentaGuiada"));
    EXPECT_NE(CatalogoTabla("tpv.mdb", "Articulos"), "");
    EXPECT_FALSE(Actualizar_Base_TPV(R("tpv.mdb")));
    EXPECT_EQ(Dime_Version_Base(R("tpv.mdb")), 0);
}

TEST_F(Conductor, IndiceDeCierresQueFaltaSeGeneraYSella) {
    Actualizar_Base_InformesTPV(R("InformesTPV.mdb"));
    EXPECT_EQ(Dime_Version_Base(R("InformesTPV.mdb")), 6);
    EXPECT_EQ(Columnas("InformesTPV.mdb", "Info_Cierres").size(), 20u);
}

TEST_F(Conductor, TipoSinPasosAbreYCreaElArchivo) {
    for (int tipo : {0, 2, 23}) {
        const std::string nombre = "k" + std::to_string(tipo) + ".mdb";
        EXPECT_TRUE(Generar_Base(tipo, R(nombre))) << tipo;
        EXPECT_TRUE(Existe(nombre));
        EXPECT_EQ(Valores(nombre, "SELECT Valor FROM TLRSysVariables WHERE Nombre='TPVVERSION'"),
                  std::vector<std::string>{"17.0"});
    }
}

TEST_F(Conductor, TextoDeVersionSoloCuandoEstaVacio) {
    struct Caso {
        const char* pesetas;
        const char* tpvversion;
        const char* esperado;
    };
    const Caso casos[] = {{"SI", nullptr, "16.0"}, {"NO", nullptr, "16.0"}, {nullptr, nullptr, "17.0"},
                          {"SI", "15.2", "15.2"}, {nullptr, "18.1", "18.1"}};
    int n = 0;
    for (const auto& c : casos) {
        const std::string nombre = "v" + std::to_string(n++) + ".mdb";
        {
            auto db = Abrir(nombre);
            if (c.pesetas) db->ValorVariable("PESETAS", vb::Variant(std::string(c.pesetas)));
            if (c.tpvversion) db->ValorVariable("TPVVERSION", vb::Variant(std::string(c.tpvversion)));
        }
        Generar_Base(0, R(nombre));
        auto db = Abrir(nombre);
        EXPECT_EQ(Esquema::TextoVariable(*db, "TPVVERSION"), c.esperado) << nombre;
    }
}

TEST_F(Conductor, VersionDeArchivoMovidoEsCeroUnaVez) {
        ASSERT_TRUE(Generar_Base(kEmpresas, R("Empresas.mdb")));
    ASSERT_TRUE(Actualizar_Base_Empresas(R("Empresas.mdb")));
    EXPECT_EQ(Dime_Version_Base(R("Empresas.mdb")), 5);
    std::filesystem::create_directories(m_raiz / "otra");
    std::filesystem::copy_file(m_raiz / "Empresas.mdb", m_raiz / "otra" / "Empresas.mdb");
    EXPECT_EQ(Dime_Version_Base(R("otra/Empresas.mdb")), 0);
    EXPECT_EQ(Dime_Version_Base(R("otra/Empresas.mdb")), 5);
    EXPECT_EQ(Dime_Version_Base(R("falta.mdb")), 99999);
}

TEST_F(Conductor, VersionDeArchivoAbiertoEnOtroEquipoNoSeLee) {
    ASSERT_TRUE(Generar_Base(kEmpresas, R("Empresas.mdb")));
    Grabar_Version_Base(R("Empresas.mdb"), 5);
    // The same file through a network name ("//" + its path reaches it here too).
    const std::string red = "/" + R("Empresas.mdb");
    auto otro = Abrir("Empresas.mdb");
    ASSERT_TRUE(otro->DBActual());
    EXPECT_EQ(Dime_Version_Base(red), 99999);
    // On a local path the lock is not looked at.
    EXPECT_EQ(Dime_Version_Base(R("Empresas.mdb")), 5);
    // Nobody holds it any more: the network path is read (as a moved file, once).
    otro.reset();
    EXPECT_EQ(Dime_Version_Base(red), 0);
    EXPECT_EQ(Dime_Version_Base(red), 5);
}

TEST_F(Conductor, PasoQueFallaOLanzaDejaLaVersionAnterior) {
    int llamadas = 0;
    Sustituir("Generar_Cashless", [&](cls_Db_Control& db, std::span<const vb::Variant>) {
        ++llamadas;
        db.Generar("Cashless", "Id_card", Esquema::kLong, vb::Variant::Long(0));
        if (llamadas == 1) throw vb::VbError(3260, "bloqueada");
        return llamadas >= 3;
    });
    Grabar_Version_Base(R("Cashless.mdb"), 0);
    EXPECT_FALSE(Actualizar_Base_Cashless(R("Cashless.mdb")));  // raised
    EXPECT_EQ(Dime_Version_Base(R("Cashless.mdb")), 0);
    EXPECT_FALSE(Actualizar_Base_Cashless(R("Cashless.mdb")));  // returned false
    EXPECT_EQ(Dime_Version_Base(R("Cashless.mdb")), 0);
    EXPECT_TRUE(Actualizar_Base_Cashless(R("Cashless.mdb")));
    EXPECT_EQ(Dime_Version_Base(R("Cashless.mdb")), 1);
    EXPECT_TRUE(EnRegistro("Generar_Cashless"));
}

TEST_F(Conductor, EjecucionInterrumpidaNoDejaTablasAMedias) {
    // A run cut off in the middle of its steps (the process dies) leaves the file as it
    // was before the run: the table its first step declared is not there.
    const std::string ruta = R("Cashless.mdb");
    Grabar_Version_Base(ruta, 0);
    pid_t hijo = EnHijo([&] {
        Sustituir("Generar_Cashless", [](cls_Db_Control& db, std::span<const vb::Variant>) {
            db.Generar("Cashless", "Id_card", Esquema::kLong, vb::Variant::Long(0));
            db.Generar("Cashless", "card_name", Esquema::kText, vb::Variant(std::string()));
            ::_exit(0);
            return true;
        });
        Generar_Base(kCashless, ruta);
        return 1;
    });
    ASSERT_EQ(Esperar(hijo), 0);
    EXPECT_EQ(CatalogoTabla("Cashless.mdb", "Cashless"), "");
    EXPECT_EQ(Dime_Version_Base(ruta), 0);
}

}  // namespace
