// A ticket template set made from the ticket layout generator's texts.
#include <memory>

#include "app/config/ArchivoINI.h"
#include "app/config/Mod_Idiomas.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/RutasEmpresa.h"
#include "data/ArchINI_Bases.h"
#include "data/DisenoTicket.h"
#include "data/GrupoINI.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace ArchINI {

namespace {

constexpr int kErrorAccesoArchivo = 75;

// Trailing blanks off, then one trailing "$ENTER$" (any letter case).
void QuitarSaltoFinal(std::string& texto) {
    texto = vb::RTrim(texto);
    constexpr std::string_view salto = "$ENTER$";
    if (texto.size() >= salto.size() && vb::UCase(texto.substr(texto.size() - salto.size())) == salto)
        texto.erase(texto.size() - salto.size());
}

void Escribir(ArchivoINI& ini, std::string_view seccion, std::string_view clave, const vb::Variant& valor,
              bool booleano = false) {
    if (!ini.EscribeValor(seccion, clave, valor, false, booleano))
        throw vb::VbError(kErrorAccesoArchivo, "no se pudo escribir " + std::string(clave));
}

}  // namespace

void Cargar_Cadenas_Documento(Cadenas_Ticket& cadenas, DisenoTicket& d, bool ticket) {
    const char* seccion = ticket ? "CADENAS" : "CADENAS_COMANDEROS";
    const std::size_t hueco = ticket ? 1 : 9;

    // Everything is asked of the layout before anything changes.
    Cadenas_Ticket c = cadenas;
    c.Cad_Cabecera = d.TextoTitulo() + d.TextoDireccionLocal(false);
    c.Cad_Cuello = d.TextoCuello();
    c.Cad_Ticket = d.TextoCuerpoArticulos();
    c.Cad_Ticket_ADD = d.TextoCuerpoAditivos();
    c.Cad_Ticket_TYC = d.TextoCuerpoTyC();
    const std::int32_t caracteres = d.DatosImpresora_Letrap();
    c.Cad_Ticket_PLL = d.TextoCuerpoArticulos();
    c.Cad_Ticket_PLL_SBY = c.Cad_Ticket_PLL;
    c.Cad_Ticket_SBY = c.Cad_Ticket_PLL;
    const std::string factura = d.TextoTituloFactura();
    const std::string final_factura = d.TextoFinalFactura();
    // The estimated-tip and grand-total lines, once: a set loaded from an empty text
    // already ends with them, and a set generated again must not print them twice.
    const std::string propina = "$ENTER$$LETRAP$$GUARDA$" + Mod_Idiomas::Traducir("GRATIFICACION ESTIMADA") +
                                " $VENTAESTTIP$$CENTRAR$" + "$ENTER$$LETRAP$$GUARDA$" +
                                Mod_Idiomas::Traducir("GRAN TOTAL") + " $VENTAGRANTOTEST$$CENTRAR$";
    const auto& pre = c.Cad_FinalPreTicket;
    if (pre.size() < propina.size() || pre.compare(pre.size() - propina.size(), propina.size(), propina) != 0)
        c.Cad_FinalPreTicket += propina;
    c.Cad_FinalTicketAntes = d.TextoCuerpoCierre() + d.TextoTotal();
    c.Cad_Impuestos_Cabecera = d.TextoCabeceraImpuestos();
    c.Cad_Impuestos = d.TextoCuerpoImpuestos();
    const std::string empresa = d.TextoDireccionEmpresa();
    c.Cad_FinalTicket = empresa.empty() ? d.TextoFinal() : empresa + d.TextoFinal();
    if (!c.Cad_Cabecera.empty()) {
        QuitarSaltoFinal(c.Cad_Cabecera);
        QuitarSaltoFinal(c.Cad_Cuello);
    }
    c.OptNoImprimirLineaTotal = true;

    // A printer definition made for an empty slot is kept only when the set is stored.
    auto& impresoras = Modulo_Configuracion::g_Impresoras;
    std::shared_ptr<DefinicionImpresora> impresora = impresoras[hueco];
    if (!impresora && Modulo_Configuracion::g_NuevaImpresora) impresora = Modulo_Configuracion::g_NuevaImpresora();

    // The file: all of it or nothing.
    {
        ArchivoINI& ini = Mod_Global_Ferolt::INI_Principal();
        GrupoINI grupo(ini);
        Escribir(ini, seccion, "Cad_FinalFactura", vb::Variant(final_factura));
        Escribir(ini, seccion, "Cad_Factura", vb::Variant(factura));
        Escribir(ini, "OPCIONES", "Opt_No_Separar_Cuerpo", vb::Variant(true), true);
        Modulo_Configuracion::Cargar_Grabar_Cadenas_Ticket(c, ticket, false);
        grupo.Confirmar();
    }

    // Memory follows the file.
    Modulo_Configuracion::Poner_Texto_Info(c);
    cadenas = std::move(c);
    g_Cadenas["Cad_Factura"] = factura;
    g_Cadenas["Cad_FinalFactura"] = final_factura;
    g_Opc.Opt_No_Separar_Cuerpo = true;
    if (impresora) {
        impresoras[hueco] = impresora;
        if (PonerCaracteresCarro) PonerCaracteresCarro(*impresora, caracteres);
    }
}

}  // namespace ArchINI
