#include "util/Control_Errores.h"

#include "util/Servicios.h"

namespace Control_Errores {

void Mensaje_Error_BaseDatos(const vb::VbError& error) { Mensaje_Error_BaseDatos(error.Number(), error.Description()); }

void Mensaje_Error_BaseDatos(int numero, const std::string& descripcion) {
    try {
        g_UltimoErrorDescripcion = descripcion;
        g_UltimoErrorNumero = std::to_string(numero);
    } catch (...) {
        return;
    }
    try {
        std::string consejo;
        if (g_UltimoErrorNumero == "3159")
            consejo = "Error interno en la base de datos, debe reparar y compactar la base.";
        else if (g_UltimoErrorNumero == "3021")
            consejo = "Existe un error en su base de datos !!!PONGASE EN CONTACTO CON SU DISTRIBUIDOR¡¡¡";
        Servicios::PeticionMsgBox m;
        m.texto = descripcion + "\r\n" + consejo;
        m.estilo = 0;
        m.titulo = g_UltimoErrorNumero;
        // The message box caps a self-answer at one minute, so this closes after 60 s.
        m.timeout_segundos = 1000;
        Servicios::MsgBox(m);
    } catch (...) {
        // A box that cannot be shown ends the report silently.
    }
}

}  // namespace Control_Errores
