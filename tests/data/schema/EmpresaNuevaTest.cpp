// A new company folder, loaded the way the program starts: after the starts the
// load needs (a role file made empty on the first start is declared on the next),
// every role database is at its kind's target version, and one more start changes
// nothing.
#include <map>

#include "EsquemaPrueba.h"
#include "app/config/OpcionesTPV.h"
#include "data/ArchINI_Bases.h"
#include "data/clsPizza.h"
#include "data/schema/Instalar.h"

namespace {

class EmpresaNueva : public EsquemaPrueba {
protected:
    void SetUp() override {
        EsquemaPrueba::SetUp();
        m_opciones = g_Opc;
        g_Opc.Opt_Control_de_Stock = true;
        Esquema::Instalar();
    }
    void TearDown() override {
        PizzaGlobal().reset();
        clsPizza::Esquema = {};
        ArchINI::g_PasosCarga = {};
        g_Opc = m_opciones;
        EsquemaPrueba::TearDown();
    }
    // One start of the program's load; the context is closed again afterwards.
    std::map<std::string, int> Arrancar() {
        namespace g = mod_Generar_Bases;
        std::map<std::string, int> r;
        EXPECT_TRUE(ArchINI::Carga_DBS());
        auto& p = *PizzaGlobal();
        auto anotar = [&](const std::shared_ptr<cls_Db_Control>& rol, int tipo) {
            ASSERT_TRUE(rol && rol->DBActual()) << tipo;
            r[rol->DBActual()->File().string()] = tipo;
        };
        anotar(p.DBTPV(), g::kTPV);
        anotar(p.DBVentas(), g::kVentas);
        anotar(p.DBVentasP(), g::kVentas);
        anotar(p.DBMesas(), g::kMesas);
        anotar(p.DBInformesTPV(), g::kInformesTPV);
        anotar(p.DBClientes(), g::kClientes);
        anotar(p.DBSalones(), g::kSalones);
        anotar(p.DBAlmacenes(), g::kAlmacenes);
        anotar(p.dbZorararir(), g::kImpresoras);
        PizzaGlobal().reset();
        return r;
    }
    OpcionesTPV m_opciones;
};

TEST_F(EmpresaNueva, CadaBaseDelContextoLlegaASuVersionYOtroArranqueNoCambiaNada) {
    Arrancar();
    // The first start may leave steps for the next one (a step that needs a table a
    // later step declares); from the second on, none may fail.
    Esquema::VaciarRegistro();
    const auto roles = Arrancar();
    ASSERT_EQ(roles.size(), 9u);
    std::map<std::string, std::string> catalogos;
    for (const auto& [ruta, tipo] : roles) {
        EXPECT_EQ(mod_Generar_Bases::Dime_Version_Base(ruta), mod_Generar_Bases::VersionObjetivo(tipo)) << ruta;
        catalogos[ruta] = CatalogoSinMomento(ruta);
        EXPECT_NE(catalogos[ruta].find("TABLE "), std::string::npos) << ruta << " has no tables";
    }
    // The master file carries its touch keyboard beside it.
    const auto tpv = std::find_if(roles.begin(), roles.end(), [](const auto& r) { return r.second == mod_Generar_Bases::kTPV; });
    ASSERT_NE(tpv, roles.end());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(tpv->first).replace_filename("PRGTactil1.mdb")));
    for (const auto& l : Esquema::LineasRegistro())
        EXPECT_EQ(l.find("Paso fallido"), std::string::npos) << l;

    for (const auto& [ruta, tipo] : Arrancar()) {
        ASSERT_TRUE(catalogos.count(ruta)) << ruta << " is new on the third start";
        EXPECT_TRUE(CatalogoSinMomento(ruta) == catalogos[ruta]) << ruta << " changed on the third start";
    }
    for (const auto& l : Esquema::LineasRegistro())
        EXPECT_EQ(l.find("Paso fallido"), std::string::npos) << l;
}

}  // namespace
