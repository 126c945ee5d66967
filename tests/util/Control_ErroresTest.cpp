/*
 * Checks that Mensaje_Error_BaseDatos builds the message text and title from an error number and
 * description, adds advice for some numbers, and keeps both in g_UltimoErrorNumero and
 * g_UltimoErrorDescripcion. SetUp replaces the message box service with a lambda that captures the
 * request and answers OK, and TearDown puts the defaults back so no test shows a real box. The
 * call works from a caught vb::VbError or from a number and text passed directly.
 */
#include "util/Control_Errores.h"

#include <gtest/gtest.h>

#include <optional>

#include "util/Servicios.h"

namespace {

class ErrorBaseDatos : public ::testing::Test {
protected:
    void SetUp() override {
        Servicios::RestaurarPorDefecto();
        Servicios::SetMsgBox([this](const Servicios::PeticionMsgBox& p) {
            m_caja = p;
            return Servicios::kRespuestaOK;
        });
    }
    void TearDown() override { Servicios::RestaurarPorDefecto(); }
    std::optional<Servicios::PeticionMsgBox> m_caja;
};

TEST_F(ErrorBaseDatos, TextTitleAndAdviceByNumber) {
    struct Caso {
        int numero;
        const char* descripcion;
        const char* texto;
        const char* titulo;
    };
    // 3021 and 3159 add advice after "\r\n"; any other number adds only "\r\n", and the title is
    // always the number as text.
    const Caso casos[] = {
        {3021, "No hay registro actual.",
         "No hay registro actual.\r\nExiste un error en su base de datos !!!PONGASE EN CONTACTO CON SU "
         "DISTRIBUIDOR¡¡¡",
         "3021"},
        {3159, "Marcador no válido.",
         "Marcador no válido.\r\nError interno en la base de datos, debe reparar y compactar la base.", "3159"},
        {3024, "No se encontró el archivo.", "No se encontró el archivo.\r\n", "3024"},
        {-2147217900, "Error del proveedor", "Error del proveedor\r\n", "-2147217900"},
        {0, "", "\r\n", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        m_caja.reset();
        if (c.numero == 0) {
            // With number 0 and empty text, the box still opens, with "\r\n" as its text and "0"
            // as its title.
            Control_Errores::Mensaje_Error_BaseDatos(0, "");  // called with no error pending
        } else {
            try {
                throw vb::VbError(c.numero, c.descripcion);
            } catch (const vb::VbError& e) {
                Control_Errores::Mensaje_Error_BaseDatos(e);
            }
        }
        ASSERT_TRUE(m_caja);
        EXPECT_EQ(m_caja->texto, c.texto);
        EXPECT_EQ(m_caja->titulo, c.titulo);
        EXPECT_EQ(m_caja->estilo, 0);
        // A positive timeout lets the box close without an answer.
        EXPECT_GT(m_caja->timeout_segundos, 0);  // answers by itself
        EXPECT_EQ(g_UltimoErrorNumero, c.titulo);
        EXPECT_EQ(g_UltimoErrorDescripcion, c.descripcion);
    }
}

TEST_F(ErrorBaseDatos, ABoxThatFailsEndsSilentlyKeepingTheTexts) {
    // A box that throws is swallowed, and the two globals are already set before it opens.
    Servicios::SetMsgBox([](const Servicios::PeticionMsgBox&) -> int { throw std::runtime_error("sin ventana"); });
    EXPECT_NO_THROW(Control_Errores::Mensaje_Error_BaseDatos(3021, "No hay registro actual."));
    EXPECT_EQ(g_UltimoErrorNumero, "3021");
    EXPECT_EQ(g_UltimoErrorDescripcion, "No hay registro actual.");
}

}  // namespace
