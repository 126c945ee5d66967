// The sale screen's shared recordsets, reopened on the data context's role databases.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "data/ModActualizaBase.h"
#include "data/clsPizza.h"
#include "platform/vb/Convert.h"

class Recarga : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        PizzaGlobal() = std::make_shared<clsPizza>();
        std::int32_t carga = 0x1 | 0x20;
        PizzaGlobal()->Inicializar({}, false, &carga);
    }
    void TearDown() override {
        ModActualizaBase::Recargar_Recordsets_TPV(true);
        ModActualizaBase::g_IdiomaArticulos = 0;
        PizzaGlobal().reset();
        BasePrueba::TearDown();
    }
};

TEST_F(Recarga, FaltanTablasYSeAvisaUnaVez) {
    ModActualizaBase::Recargar_Recordsets_TPV(false);
    ASSERT_EQ(m_preguntas.size(), 1u);
    EXPECT_NE(m_preguntas[0].find("DBMesas_1,DBTPV_1,DBTPV_2,DBVentas_5,DBFX_2,"), std::string::npos);
}

TEST_F(Recarga, AbreLosCompartidosConElIdiomaDeLosArticulos) {
    auto tpv = PizzaGlobal()->DBTPV();
    PizzaGlobal()->DBMesas()->Generar("Mesas", "Numero", 10, vb::Variant(""));
    tpv->Generar("TECLADO", "Tecla", 4, vb::Variant(0));
    tpv->Generar("Articulos_Codigos", "Codigo", 10, vb::Variant(""));
    tpv->Generar("Funciones", "Id", 4, vb::Variant(0));
    tpv->Generar("Idiomas_Articulos", "id_Idioma", 3, vb::Variant(0));
    for (const char* c : {"NombreUnicode", "Nombre2Letras", "Nombre3Letras"}) tpv->Generar("Idiomas_Articulos", c, 10, vb::Variant(""));
    tpv->Generar("Articulos", "Nombre", 10, vb::Variant(""));
    tpv->Generar("Articulos", "Nombre1", 10, vb::Variant(""));
    tpv->ExecuteSQL("Insert Into Articulos (Nombre, Nombre1) Values ('Caña', 'Beer')");
    ModActualizaBase::Recargar_Recordsets_TPV(false);
    EXPECT_TRUE(m_preguntas.empty());
    // The base-language row was added.
    auto rs = tpv->OpenRSDAO("SELECT Nombre2Letras FROM Idiomas_Articulos");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(vb::NzStr(rs->Value(0)), "ES");
    EXPECT_EQ(vb::NzStr(ModActualizaBase::DBTPV_2->Value("Nombre")), "Caña");
    tpv->ExecuteSQL("Insert Into Idiomas_Articulos (id_Idioma, Nombre2Letras) Values (1, 'EN')");
    ModActualizaBase::g_IdiomaArticulos = 1;
    ModActualizaBase::Recargar_Recordsets_TPV(true);
    EXPECT_FALSE(ModActualizaBase::DBTPV_2);
    ModActualizaBase::Recargar_Recordsets_TPV(false);
    ASSERT_TRUE(ModActualizaBase::DBTPV_2);
    EXPECT_EQ(vb::NzStr(ModActualizaBase::DBTPV_2->Value("nombre")), "Beer");
}
