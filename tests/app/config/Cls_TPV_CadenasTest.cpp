// Names, prefixes and question words of the kinds of sale.
#include "EntornoPrueba.h"
#include "app/config/Cls_TPV_Cadenas.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/PerfilINI.h"
#include "app/config/ServiciosVecinos.h"

namespace {

// Fixture for the string tests. SetUp saves the neighbour services table before any test replaces
// Es_Perfil_Hosteleria, and TearDown puts it back. SetUp also resets g_Opc and g_Preguntas, so
// question words set by one test never reach the next.
class Cls_TPV_CadenasTest : public EntornoPrueba {
protected:
    void SetUp() override {
        EntornoPrueba::SetUp();
        m_vecinos = g_Vecinos;
        g_Opc = OpcionesTPV{};
        g_Preguntas = PalabrasPregunta{};
    }
    void TearDown() override {
        g_Vecinos = m_vecinos;
        EntornoPrueba::TearDown();
    }
    ServiciosVecinos m_vecinos;
};

// The getter alone returns an empty name, but the first Dime_Nombre_Subtipo call loads the
// defaults and also writes them into the [Textos] section of rovor.ini.
TEST_F(Cls_TPV_CadenasTest, FirstQuestionLoadsTheDefaultsAndWritesThem) {
    Cls_TPV_Cadenas c;
    EXPECT_EQ(c.Nombre_Mesa(), "") << "a property alone never loads";
    EXPECT_EQ(c.Dime_Nombre_Subtipo(0, 3), "MESA");
    // There are 21 keys after one query, so the defaults are written to the file and not only kept
    // in memory.
    EXPECT_EQ(PerfilINI::Claves(RovorIni(), "Textos").size(), 21u);
    const struct {
        const char* clave;
        const char* valor;
    } claves[] = {{"Nombre_MesaPartes", "P. MESA"}, {"Nombre_Habitacion", "HABITACION"},
                  {"VENTA_TIPO_RESUMEN_MESA", "M:"}, {"VENTA_TIPO_RESUMEN_DOMICILIO", "P:"},
                  {"VENTA_TIPO_RESUMEN_ENTRADA", "E:"}, {"VENTA_TIPO_RESUMEN_PRESTO", "PRTO:"}};
    // value_or("") turns a missing key into an empty string, which fails against every non-empty
    // expected word.
    for (const auto& k : claves) EXPECT_EQ(PerfilINI::Leer(RovorIni(), "Textos", k.clave).value_or(""), k.valor);
}

// Subtype 0 changes with the number: 5 gives MESA/M:, 0 gives BARRA/B:. Subtype 10 always has the
// prefix Mp: and the bare "?". Subtypes 4 and 5 use the name itself as the question. 2, 9, -1 and
// 11 give empty words and "?".
TEST_F(Cls_TPV_CadenasTest, NamesPrefixesAndQuestionsBySubtype) {
    g_Preguntas.PREMesa = "MESA?";
    g_Preguntas.PREPedido = "PEDIDO?";
    g_Preguntas.PREProducto = "PRODUCTO?";
    g_Preguntas.PREReserva = "RESERVA?";
    g_Preguntas.PREHabitacion = "HABITACIÓN?";
    g_Preguntas.PREPresupuesto = "PRESUPUESTO?";
    bool hosteleria = true;
    // The lambda captures the local by reference, so setting it to false below changes the profile
    // seen by later calls without installing a new function.
    g_Vecinos.Es_Perfil_Hosteleria = [&hosteleria] { return hosteleria; };
    const struct {
        std::int32_t subtipo, numero;
        const char* nombre;
        const char* prefijo;
        const char* pregunta;
    } casos[] = {
        {0, 5, "MESA", "M:", "MESA?"},          {0, 0, "BARRA", "B:", "MESA?"},
        {10, 2, "P. MESA", "Mp:", "?"},         {10, 0, "BARRA", "Mp:", "?"},
        {1, 0, "PEDIDO", "P:", "PEDIDO?"},      {3, 1, "ENTRADA", "E:", "PRODUCTO?"},
        {4, 1, "INVENTARIO", "I:", "INVENTARIO"}, {5, 1, "TRASPASO", "T:", "TRASPASO"},
        {6, 1, "RESERVA", "R:", "RESERVA?"},    {7, 1, "HABITACION", "H:", "HABITACIÓN?"},
        {8, 1, "PRESUPUESTO", "PRTO:", "PRESUPUESTO?"},
        {2, 1, "", "", "?"},                    {9, 1, "", "", "?"},
        {-1, 1, "", "", "?"},                   {11, 1, "", "", "?"},
    };
    Cls_TPV_Cadenas c;
    for (const auto& k : casos) {
        EXPECT_EQ(c.Dime_Nombre_Subtipo(k.subtipo, k.numero), k.nombre) << k.subtipo << "/" << k.numero;
        EXPECT_EQ(c.Dime_Nombre_Subtipo_Caracter(k.subtipo, k.numero), k.prefijo) << k.subtipo << "/" << k.numero;
        EXPECT_EQ(c.Dime_Nombre_Subtipo_Pregunta(k.subtipo), k.pregunta) << k.subtipo;
    }
    hosteleria = false;
    // Outside the hospitality profile, subtype 0 with number 0 takes the prefix D: instead of B:.
    EXPECT_EQ(c.Dime_Nombre_Subtipo_Caracter(0, 0), "D:");
}

// A stored "_" reads as an empty word and is saved back as an empty value. A later load treats an
// empty stored value as missing and takes the default again. Saving keeps the leading comment line
// and the unrelated key Otra.
TEST_F(Cls_TPV_CadenasTest, StoredWordsAndTheEmptyMarkRoundTrip) {
    EscribirArchivo(RovorIni(), "; textos\n[Textos]\nNombre_Reserva=COMPOSTURA\nNombre_Barra=_\nOtra=1\n");
    Cls_TPV_Cadenas c;
    c.Cargar_Grabar_Textos_Varios(false);
    EXPECT_EQ(c.Nombre_Reserva(), "COMPOSTURA");
    EXPECT_EQ(c.Nombre_Barra(), "");
    c.Txt_Reserva("C:");
    c.Cargar_Grabar_Textos_Varios(true);
    // "<falta>" tells a missing key apart from an empty one. The key must exist with an empty
    // value.
    EXPECT_EQ(PerfilINI::Leer(RovorIni(), "Textos", "Nombre_Barra").value_or("<falta>"), "");
    Cls_TPV_Cadenas otra;
    otra.Cargar_Grabar_Textos_Varios(false);
    EXPECT_EQ(otra.Txt_Reserva(), "C:");
    EXPECT_EQ(otra.Nombre_Barra(), "BARRA") << "an empty stored value takes the default again";
    const std::string texto = LeerArchivo(RovorIni());
    // rfind with position 0 only matches at the start, so the file must still begin with its
    // comment line.
    EXPECT_EQ(texto.rfind("; textos\n", 0), 0u);
    EXPECT_NE(texto.find("Otra=1"), std::string::npos);
}

}  // namespace
