// Ticket template strings, prompt words, exchange and sound files, the sector profile
// and the printer slots.
#include "app/config/ArchivoINI.h"
#include "app/config/LectorOpciones.h"
#include "app/config/Mod_Idiomas.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace Modulo_Configuracion {
namespace {

using Mod_Global_Ferolt::INI_Principal;
using Mod_Idiomas::Traducir;

// Fiscal marker that each loaded or saved header is made to start with exactly once.
constexpr std::string_view kMarcaFiscal = "$TICKETVERIFACTU$";

void MarcaFiscalDelante(Cadenas_Ticket& c) {
    // Every occurrence is removed before one copy is put in front. With "$M$" as the marker,
    // "A$M$B" becomes "$M$AB", and running it again changes nothing.
    c.Cad_Cabecera = std::string(kMarcaFiscal) + vb::Replace(c.Cad_Cabecera, kMarcaFiscal, "");
}

// A stored "-" stands for a deliberately empty template. Only an exact "-" is cleared, so "- x"
// stays.
void GuionAVacio(std::initializer_list<std::string*> campos) {
    for (std::string* c : campos)
        if (*c == "-") c->clear();
}

// A column mark of the template language (centre-aligned kind "C").
std::string Col(std::string_view valor, int ancho) {
    // For example, Col("$VALOR$", 6) gives "$GUARDA$$VALOR$$C#6$", and a width of -14 is written
    // as "$C#-14$".
    return "$GUARDA$" + std::string(valor) + "$C#" + std::to_string(ancho) + "$";
}

std::string Linea(std::initializer_list<std::string> columnas) {
    // Columns are joined by single spaces between them; an empty list gives just
    // "$LETRAP$$ENTER$".
    std::string s = "$LETRAP$";
    bool primera = true;
    for (const std::string& c : columnas) {
        if (!primera) s += ' ';
        s += c;
        primera = false;
    }
    return s + "$ENTER$";
}

}  // namespace

// ticket picks section CADENAS or CADENAS_COMANDEROS, and cargar picks the direction. Both
// directions end with MarcaFiscalDelante, so after a call the in-memory header starts with the
// fiscal marker.
void Cargar_Grabar_Cadenas_Ticket(Cadenas_Ticket& c, bool ticket, bool cargar) {
    ArchivoINI& ini = INI_Principal();
    LectorOpciones l(ini);
    const char* sec = ticket ? "CADENAS" : "CADENAS_COMANDEROS";
    if (cargar) {
        // The flag in section opciones is read first and serves as the default, so a section
        // without its own OptNoImprimirLineaTotal inherits it.
        bool anterior = false;
        l.Bool("opciones", "OptNoImprimirLineaTotal", false, anterior);
        l.Bool(sec, "OptFormatoTicketManual", false, c.OptFormatoTicketManual);
        l.Bool(sec, "OptNoImprimirLineaTotal", anterior, c.OptNoImprimirLineaTotal);
        // Texto_Final_Ticket goes into g_Texto_Info, which Poner_Texto_Info later substitutes into
        // the templates.
        l.Texto(sec, "Texto_Final_Ticket", "", g_Texto_Info);
        std::pair<const char*, std::string*> plantillas[] = {
            {"Cad_Cabecera", &c.Cad_Cabecera},
            {"Cad_Cuello", &c.Cad_Cuello},
            {"Cad_Ticket", &c.Cad_Ticket},
            {"Cad_Ticket_ADD", &c.Cad_Ticket_ADD},
            {"Cad_Ticket_PLL", &c.Cad_Ticket_PLL},
            {"Cad_Ticket_SBY", &c.Cad_Ticket_SBY},
            {"Cad_Ticket_PLL_SBY", &c.Cad_Ticket_PLL_SBY},
            {"Cad_Ticket_TYC", &c.Cad_Ticket_TYC},
            {"Cad_Cliente", &c.Cad_Cliente},
            {"Cad_FinalTicketAntes", &c.Cad_FinalTicketAntes},
            {"Cad_FinalTicket", &c.Cad_FinalTicket},
            {"Cad_FinalPreTicket", &c.Cad_FinalPreTicket},
            {"Cad_Impuestos_Cabecera", &c.Cad_Impuestos_Cabecera},
            {"Cad_Impuestos", &c.Cad_Impuestos},
        };
        // Each template defaults to its current content, so a missing key leaves the in-memory
        // text unchanged. Cad_Ticket_SBY and Cad_Ticket_PLL_SBY are read here but are not among
        // the keys written on save.
        for (auto [clave, campo] : plantillas) l.Texto(sec, clave, std::string(*campo), *campo);
        // Dashes are cleared in these fields before the pre-ticket default is applied.
        // Cad_FinalPreTicket is cleared only afterwards, so a stored "-" leaves it empty, while a
        // missing or empty value gets the built-in two-line default.
        GuionAVacio({&c.Cad_Cabecera, &c.Cad_Cliente, &c.Cad_Cuello, &c.Cad_Ticket, &c.Cad_Ticket_PLL,
                     &c.Cad_Ticket_TYC, &c.Cad_FinalTicket});
        if (c.Cad_FinalPreTicket.empty()) {
            c.Cad_FinalPreTicket = "$ENTER$$LETRAP$$GUARDA$" + Traducir("GRATIFICACION ESTIMADA") +
                                   " $VENTAESTTIP$$CENTRAR$" + "$ENTER$$LETRAP$$GUARDA$" + Traducir("GRAN TOTAL") +
                                   " $VENTAGRANTOTEST$$CENTRAR$";
        }
        GuionAVacio({&c.Cad_FinalPreTicket, &c.Cad_FinalTicketAntes, &c.Cad_Impuestos, &c.Cad_Impuestos_Cabecera});
    } else {
        // A dash keeps an empty template from being refilled by its default at the next load.
        for (std::string* campo : {&c.Cad_Cabecera, &c.Cad_Cliente, &c.Cad_Cuello, &c.Cad_Ticket, &c.Cad_Ticket_PLL,
                                   &c.Cad_Ticket_TYC, &c.Cad_FinalTicketAntes, &c.Cad_FinalPreTicket,
                                   &c.Cad_FinalTicket})
            if (campo->empty()) *campo = "-";
        std::pair<const char*, const std::string*> plantillas[] = {
            {"Cad_Cabecera", &c.Cad_Cabecera},
            {"Cad_Cliente", &c.Cad_Cliente},
            {"Cad_Cuello", &c.Cad_Cuello},
            {"Cad_Ticket", &c.Cad_Ticket},
            {"Cad_Ticket_ADD", &c.Cad_Ticket_ADD},
            {"Cad_Ticket_PLL", &c.Cad_Ticket_PLL},
            {"Cad_Ticket_TYC", &c.Cad_Ticket_TYC},
            {"Cad_FinalTicketAntes", &c.Cad_FinalTicketAntes},
            {"Cad_FinalPreTicket", &c.Cad_FinalPreTicket},
            {"Cad_FinalTicket", &c.Cad_FinalTicket},
            {"Cad_Impuestos", &c.Cad_Impuestos},
            {"Cad_Impuestos_Cabecera", &c.Cad_Impuestos_Cabecera},
        };
        // These writes store the dashed values set just above, and c itself keeps the dashes until
        // a later load clears them.
        for (auto [clave, campo] : plantillas) ini.EscribeValor(sec, clave, vb::Variant(*campo));
        ini.EscribeValor(sec, "OptFormatoTicketManual", vb::Variant(c.OptFormatoTicketManual), false, true);
        ini.EscribeValor(sec, "OptNoImprimirLineaTotal", vb::Variant(c.OptNoImprimirLineaTotal), false, true);
    }
    MarcaFiscalDelante(c);
}

// Replaces every $textoinfo$, in any letter case, in the header and the two closing templates.
// g_Texto_Info must already have been loaded by Cargar_Grabar_Cadenas_Ticket. Once replaced, the
// placeholder is gone, so a second call changes nothing; the second argument is ignored.
void Poner_Texto_Info(Cadenas_Ticket& c, bool) {
    for (std::string* campo : {&c.Cad_Cabecera, &c.Cad_FinalTicketAntes, &c.Cad_FinalTicket})
        *campo = vb::Replace(*campo, "$textoinfo$", g_Texto_Info, 1, -1, vb::CompareMethod::Text);
}

// Built entirely in code with no settings file read. Only the titles pass through Traducir; each
// line is a Linea of Col marks, and the long variants add a $VALOR4$ column or widen the name
// column.
void Cargar_Cadenas_Listado_Ventas() {
    CadenasListadoVentas& c = g_Cadenas_Listado_Ventas;
    c.Titulo_Precio = "$LETRAGHW$" + Traducir("INFORME PLU PRECIO") +
                      "$ENTER$$LETRAP$      PLU            PRODUCTO     PRECIO$ENTER$";
    c.Linea_Precio = Linea({Col("$VALOR$", 6), Col("$VALOR1$", -14), Col("$VALOR2$", 6)});
    c.Linea_Precio_Larga = Linea({Col("$VALOR$", 6), Col("$VALOR1$", -20), Col("$VALOR2$", 6), Col("$VALOR4$", 5)});
    c.Titulo_Cantidad = "$LETRAGHW$" + Traducir("INFORME CANTIDAD") + "$ENTER$";
    c.Linea_Cantidad = Linea({Col("$VALOR$", 6), Col("$VALOR1$", -14), Col("$VALOR3$", 6)});
    c.Linea_Cantidad_Larga = Linea({Col("$VALOR$", 6), Col("$VALOR1$", -18), Col("$VALOR3$", 3), Col("$VALOR4$", 6)});
    c.Titulo_Precio_Cantidad = "$LETRAGHW$" + Traducir("INFORME PRECIO CANTIDAD") + "$ENTER$";
    c.Linea_Precio_Cantidad =
        Linea({Col("$VALOR$", 6), Col("$VALOR1$", -18), Col("$VALOR2$", 3), Col("$VALOR3$", 6)});
    c.Linea_Precio_Cantidad_Larga = Linea(
        {Col("$VALOR$", 6), Col("$VALOR1$", -25), Col("$VALOR2$", 6), Col("$VALOR3$", 3), Col("$VALOR4$", 6)});
}

// Saving writes only PREReserva. Loading reads 21 stored prompts, each defaulting to its
// translated word plus "?", then rebuilds 14 more that are never stored.
void Cargar_Grabar_Preguntas(bool grabar) {
    ArchivoINI& ini = INI_Principal();
    PalabrasPregunta& p = g_Preguntas;
    if (grabar) {
        ini.EscribeValor("Preguntas", "PREReserva", vb::Variant(p.PREReserva));
        return;
    }
    LectorOpciones l(ini);
    auto pregunta = [](std::string_view palabra) { return Traducir(palabra) + "?"; };
    // The waiter and table prompts default to g_Opc.Texto_Camarero and g_Opc.Texto_Mesa plus "?",
    // so those texts must be loaded first for the configured words to appear.
    const std::pair<const char*, std::pair<std::string, std::string*>> guardadas[] = {
        {"PREAcuenta", {pregunta("A CUENTA"), &p.PREAcuenta}},
        {"PREAlbarán", {pregunta("ALBARÁN"), &p.PREAlbarán}},
        {"PREAño", {pregunta("AÑO"), &p.PREAño}},
        {"PRECamarero", {g_Opc.Texto_Camarero + "?", &p.PRECamarero}},
        {"PRECambio", {pregunta("CAMBIO"), &p.PRECambio}},
        {"PRECambioDe", {pregunta("CAMBIO DE"), &p.PRECambioDe}},
        {"PRECantidad", {pregunta("CANTIDAD"), &p.PRECantidad}},
        {"PRECodigo", {pregunta("CÓDIGO"), &p.PRECodigo}},
        {"PREColor", {pregunta("COLOR"), &p.PREColor}},
        {"PREDia", {pregunta("DÍA"), &p.PREDia}},
        {"PREDescuento", {pregunta("DESCUENTO"), &p.PREDescuento}},
        {"PREFactura", {pregunta("FACTURA"), &p.PREFactura}},
        {"PRENumero", {pregunta("NÚMERO"), &p.PRENumero}},
        {"PREFecha", {pregunta("FECHA"), &p.PREFecha}},
        {"PREHora", {pregunta("HORA"), &p.PREHora}},
        {"PREMes", {pregunta("MES"), &p.PREMes}},
        {"PREMinuto", {pregunta("MINUTO"), &p.PREMinuto}},
        {"PREPagado", {pregunta("PAGADO"), &p.PREPagado}},
        {"PREMesa", {g_Opc.Texto_Mesa + "?", &p.PREMesa}},
        {"PREHabitacion", {pregunta("HABITACIÓN"), &p.PREHabitacion}},
        {"PREReserva", {pregunta("RESERVA"), &p.PREReserva}},
    };
    for (const auto& [clave, par] : guardadas) l.Texto("Preguntas", clave, par.first, *par.second);
    const std::pair<const char*, std::string*> sin_guardar[] = {
        {"PRESUPUESTO", &p.PREPresupuesto}, {"SERVICIO", &p.PREServicio}, {"PEDIDO", &p.PREPedido},
        {"PLU", &p.PREPlu},                 {"PRECIO", &p.PREPrecio},     {"PRODUCTO", &p.PREProducto},
        {"PROVEEDOR", &p.PREProveedor},     {"TALLA", &p.PRETalla},       {"TELÉFONO", &p.PRETelefono},
        {"TICKET", &p.PRETicket},           {"TURNO", &p.PRETurno},       {"TARIFA", &p.PRETarifa},
        {"UNIDAD", &p.PREUnidad},           {"VARIOS", &p.PREVarios},
    };
    // These are rebuilt through Traducir on every load, so they follow the current language and
    // nothing in the file can change them.
    for (auto [palabra, campo] : sin_guardar) *campo = pregunta(palabra);
}

// Exchange files default into the server folder and sound files into the terminal folder, except
// the bar-code error sound, whose default is a fixed path. The current closing number is then
// taken from the counter and stored as text.
void Cargar_Archivos_Sonidos() {
    LectorOpciones l(INI_Principal());
    OpcionesTPV& o = g_Opc;
    const std::string s = Mod_Global_Ferolt::Ruta_Servidor(true);
    const std::string t = Mod_Global_Ferolt::Ruta_TPV(true);
    l.Texto("ARCHIVOS", "ArchivoZZZZ", s + "zzz.TxT", o.ArchivoZZZZ);
    l.Texto("ARCHIVOS", "ArchivoFactura", s + "Factura.TxT", o.ArchivoFactura);
    l.Texto("ARCHIVOS", "ArchivoTicket", s + "Ticket.TxT", o.ArchivoTicket);
    l.Texto("ARCHIVOS", "ArchivoAlbaran", s + "Albaran.TxT", o.ArchivoAlbaran);
    l.Texto("ARCHIVOS", "ArchivoTurno", s + "TURNO.TxT", o.ArchivoTurno);
    l.Texto("ARCHIVOS", "ArchivoEntradas", s + "Entradas.TxT", o.ArchivoEntradas);
    l.Texto("ARCHIVOS", "ArchivoDinero", s + "Dinero.TxT", o.ArchivoDinero);
    l.Texto("ARCHIVOS", "ArchivoLineas", s + "Lineas.TxT", o.ArchivoLineas);
    l.Texto("ARCHIVOS", "ArchivoSonido", t + "SONIDO.Wav", o.ArchivoSonido);
    l.Texto("Sonidos", "Aviso_Funcion", t + "Aviso.Wav", o.Sonido_Aviso_Funcion);
    l.Texto("Sonidos", "Error", t + "serror.Wav", o.Sonido_Error);
    l.Texto("Sonidos", "Final_Ticket", t + "sfinal.Wav", o.Sonido_Final_Ticket);
    l.Texto("Sonidos", "Error_Barras", "C:\\windows\\media\\Chord.Wav", o.Sonido_Error_Barras);
    l.Bool("Sonidos", "OPT_Error_Barras", false, o.OPT_Error_Barras);
    l.Texto("Sonidos", "Impresora", t + "Sonido.Wav", o.Sonido_Impresora);
    o.Numero_Cierre_Actual = std::to_string(g_Vecinos.Contador_Archivo_ZzzC(g_Vecinos.ModoPruebasActivo(), 1));
}

void Cargar_Grabar_Reconfigurar_Perfil(bool cargar) {
    // This option lives in the ticket settings file, not the main one, and is saved as text.
    ArchivoINI& ini = Mod_Global_Ferolt::INI_Ticket();
    if (cargar)
        LectorOpciones(ini).Numero("ADMIN", "RECONFIGURAR_PERFIL", "0", g_Opc.RECONFIGURAR_PERFIL);
    else
        ini.EscribeValor("ADMIN", "RECONFIGURAR_PERFIL", vb::Variant(std::to_string(g_Opc.RECONFIGURAR_PERFIL)));
}

// Slots 1 to 9 are visited, so g_Impresoras must hold at least 10 entries. An empty slot gets a
// new printer from g_NuevaImpresora when that factory is set. The second argument is ignored, and
// each printer is called with false as its own second argument.
void Cargar_Grabar_Impresoras(bool grabar, bool) {
    // A throw from any slot ends the whole loop, so later slots are neither loaded nor saved.
    // Errors other than 449 are swallowed without a message.
    try {
        for (std::size_t slot = 1; slot <= 9; ++slot) {
            if (!g_Impresoras[slot] && g_NuevaImpresora) g_Impresoras[slot] = g_NuevaImpresora();
            if (g_Impresoras[slot]) g_Impresoras[slot]->Cargar_Grabar_Configuracion(grabar, false);
        }
    } catch (const vb::VbError& e) {
        // 449 (argument not optional) means the installation is broken: say so and stop.
        if (e.Number() == 449 && g_Error_Fatal) g_Error_Fatal("Error interno, vuelva a instalar la aplicación");
    } catch (const std::exception&) {
    }
}

}  // namespace Modulo_Configuracion
