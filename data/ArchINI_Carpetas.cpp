// Data folders of a new company, hotel exchange settings, rental listing templates and
// the mail account.
#include <cstdio>

#include "app/config/ArchivoINI.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/RutasEmpresa.h"
#include "data/ArchINI_Bases.h"
#include "platform/vb/Convert.h"
#include "util/modGFArchFunciones.h"

namespace ArchINI {

namespace {

// The folder the hotel exchange program works in, under the program folder.
constexpr std::string_view kCarpetaIntercambio = "intercambio_hotel";

// Reads one key of the given INI object with a text default and returns it as text, without
// storing it anywhere.
std::string Texto(ArchivoINI& ini, std::string_view clave, std::string_view seccion, const std::string& defecto) {
    vb::Variant v;
    bool b = false;
    ini.Cargar_Valor(v, vb::Variant(defecto), clave, seccion, false, b, false);
    return vb::NzStr(v);
}

}  // namespace

// Each of the six folders is attempted on its own. If creating one throws, the others are still
// tried.
void Crear_Carpetas_Datos() {
    const std::string tpv = Mod_Global_Ferolt::Ruta_TPV(false);
    const std::string servidor = Mod_Global_Ferolt::Ruta_Servidor(false);
    for (const std::string& carpeta : {tpv, tpv + "/Destino", tpv + "/Destinop", servidor, servidor + "/tpv1",
                                       servidor + "/tpv1/copia"}) {
        try {
            modGFArchFunciones::gfArch_CrearCarpetas(carpeta, false);
        } catch (...) {
        }
    }
}

// The hotel exchange file and program paths are read from section HOTELES. Their defaults sit
// under the exchange folder inside the program folder.
void Cargar_Parametros_Hotel() {
    auto& ini = Mod_Global_Ferolt::INI_Principal();
    char numero[16];
    // The terminal number is padded to two digits. IDTPV 3 gives "03" and the file default
    // ".../file/doas03", while IDTPV 123 stays "123".
    std::snprintf(numero, sizeof numero, "%02d", static_cast<int>(g_Opc.IDTPV));
    const std::string carpeta = Mod_Global_Ferolt::Ruta_App(true) + std::string(kCarpetaIntercambio);
    g_Archivo_Intercambio = Texto(ini, "Archivo_Intercambio ", "HOTELES", carpeta + "/file/doas" + numero);
    g_Aplicacion_Intercambio = Texto(ini, "Aplicacion_Intercambio", "HOTELES", carpeta + "/file/tpv.bat");
}

void Cargar_Cadenas_Alquiler() {
    auto& ini = Mod_Global_Ferolt::INI_Principal();
    // One default serves both the return list and the last-movements list.
    const std::string devolver = "$ENTER$$LETRAP$$VALOR1$ $VALOR2$ $VALOR3$ $VALOR4$ $VALOR5$ $VALOR6$ $VALOR7$ ____________";
    g_Cadena_Lst_Devolver = Texto(ini, "Cadena_Lst_Devolver", "CADENAS", devolver);
    g_Cadena_Lst_Ult_Mov = Texto(ini, "Cadena_Lst_Ult_Mov", "CADENAS", devolver);
    g_Cadena_Lst_Deuda_Cli = Texto(ini, "Cadena_Lst_Deuda_Cli", "CADENAS",
                                   "$ENTER$$LETRAP$$VALOR1$$ENTER$A:$VALOR2$ D?:$VALOR3$ DEVUELTO:$VALOR4$ Deuda:$VALOR5$ "
                                   "$ENTER$____________");
}

// The screen-saver flag is read in boolean form from section Admin. The account fields come from
// section Opciones with empty defaults.
void Cargar_Grabar_Cuenta_Correo(ArchivoINI& ini) {
    auto& c = g_CuentaCorreo;
    vb::Variant v;
    ini.Cargar_Valor(v, vb::Variant(), "STDScreenSaverJPG", "Admin", true, c.STDScreenSaverJPG, false);
    c.SMTP = Texto(ini, "STDemailSMTP", "Opciones", "");
    c.POP3 = Texto(ini, "STDemailPOP3", "Opciones", "");
    c.Direccion = Texto(ini, "STDemailDireccionEmail", "Opciones", "");
    c.Usuario = Texto(ini, "STDemailUSR", "Opciones", "");
    // The password is read through CargarSecreto rather than Texto, so it never passes through the
    // plain key read used above.
    c.Clave = ini.CargarSecreto("Opciones", "STDemailPWD", "");
}

}  // namespace ArchINI
