/*
 * Loads the terminal's start-up options into g_Opc from the main INI file.
 * Cargar_Opciones_Terminal first runs several settings groups, then five local steps in a fixed
 * order, each reading its keys through one LectorOpciones bound to INI_Principal(). Later steps
 * read values that earlier ones set, so the order of steps and of keys within a step is part of
 * the result. For example, the start-up printing flag decides the printer-cancel flag, and
 * OptMultiImpresion gives OptSuperAgrupar its default. Optional hooks in g_Vecinos, when
 * installed, replace the local kitchen-profile test and the currency formatter.
 */
#include "app/config/OpcionesTerminal.h"

#include <initializer_list>

#include "app/config/ArchivoINI.h"
#include "app/config/LectorOpciones.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace Mod_Global_Ferolt {
namespace {

// One row of a boolean table: the key to read, its default, and the member that receives the
// result. Every row here points into the global g_Opc, so the pointer outlives the call.
struct ClaveBool {
    const char* seccion;
    const char* clave;
    bool defecto;
    bool* opcion;
};

// Reads the rows in list order through LectorOpciones::Bool, so a row may rely on a member set by
// an earlier row.
void Booleanos(LectorOpciones& l, std::initializer_list<ClaveBool> claves) {
    for (const ClaveBool& c : claves) l.Bool(c.seccion, c.clave, c.defecto, *c.opcion);
}

// The section name used by most keys below.
constexpr const char* O = "OPCIONES";

// Copies of a ticket or an invoice: 1 to 5.
std::int32_t Copias1a5(std::int32_t n) { return n < 1 ? 1 : (n > 5 ? 5 : n); }
// Copies of a delivery or pick-up order: 0 to 5.
std::int32_t Copias0a5(std::int32_t n) { return n < 1 ? 0 : (n > 5 ? 5 : n); }

// Fallback currency formatting when g_Vecinos has no Formato_Moneda hook. Codes 0 and 1 share one
// style with a comma decimal, and 2 to 4 use a point. Any other code leaves the symbols and
// separator read from the file untouched.
void FormatoMonedaPorDefecto(std::int32_t codigo) {
    OpcionesTPV& o = g_Opc;
    switch (codigo) {
        case 0:
        case 1: o.Moneda_Trabajo_Simbolo = "Eur"; o.Moneda_Trabajo_Simbolo_Visual = "Eur";
                o.Moneda_Trabajo_Simbolo_Decimal_Imprimir = ","; break;
        case 2: o.Moneda_Trabajo_Simbolo = "\xC2\xB7" "36\xC2\xB7"; o.Moneda_Trabajo_Simbolo_Visual = "USD";
                o.Moneda_Trabajo_Simbolo_Decimal_Imprimir = "."; break;
        case 3: o.Moneda_Trabajo_Simbolo = "\xC2\xB7" "36\xC2\xB7"; o.Moneda_Trabajo_Simbolo_Visual = "PESO";
                o.Moneda_Trabajo_Simbolo_Decimal_Imprimir = "."; break;
        case 4: o.Moneda_Trabajo_Simbolo = "S"; o.Moneda_Trabajo_Simbolo_Visual = "SOL";
                o.Moneda_Trabajo_Simbolo_Decimal_Imprimir = "."; break;
        default: break;
    }
}

// First step: error handling, the terminal-name group, the local ID and general flags. It must run
// before Impresion, which reads OptActivarImpresionAlInicio.
void PrimerasOpciones(LectorOpciones& l) {
    OpcionesTPV& o = g_Opc;
    // Read raw. Empty, non-numeric or outside 0..3 gives "3", so "7" and "-1" both become "3",
    // while "2" is kept as typed.
    std::string h = l.Plano("ADMIN", "ERRORHAND");
    if (h.empty() || !vb::IsNumeric(vb::Variant(h)) || vb::CDbl(vb::Variant(h)) < 0 || vb::CDbl(vb::Variant(h)) > 3)
        h = "3";
    o.ERRORHAND = h;
    Booleanos(l, {{"OPCIONESAVANZADAS", "Opt_Modo_Proceso_IDD", false, &o.Opt_Modo_Proceso_IDD},
                  {"OPCIONESAVANZADAS", "g_AlwaysOnTop", true, &o.g_AlwaysOnTop},
                  {"OPCIONESAVANZADAS", "Opt_Compactar_Bases", true, &o.Opt_Compactar_Bases},
                  {O, "opt_PRG_Fam_PLU", false, &o.opt_PRG_Fam_PLU},
                  {O, "opt_PRG_Art_PLU", false, &o.opt_PRG_Art_PLU}});
    // Loads the terminal-name group; false here means load.
    Modulo_Configuracion::Cargar_Grabar_Nombre_TPV(false);
    std::string id;
    l.Texto("GENERAL", "IDLocal", "0001", id);
    // A numeric ID is formatted to four digits, so "12" gives "0012". A non-numeric one falls back
    // to "1".
    o.IDLocal = vb::IsNumeric(vb::Variant(id)) ? vb::Format(vb::Variant(vb::CDbl(vb::Variant(id))), "0000") : "1";
    Booleanos(l, {{O, "opt_Conversion_EAN13", false, &o.opt_Conversion_EAN13},
                  {O, "Opt_Cierre_Solo_TPV", false, &o.Opt_Cierre_Solo_TPV},
                  {O, "Opt_Cierre_Local_TPV", false, &o.Opt_Cierre_Local_TPV},
                  {O, "OptTecladoPRG", false, &o.OptTecladoPRG},
                  {O, "OptActivarSonidos", false, &o.OptActivarSonidos},
                  {O, "OptApareceFecha", true, &o.OptApareceFecha},
                  {O, "OptApareceHora", true, &o.OptApareceHora},
                  {O, "Opt_Modo_TYC", false, &o.Opt_Modo_TYC},
                  {O, "Opt_TYC_Vale", true, &o.Opt_TYC_Vale}});
    // Preset so that the template text is passed as the key's default.
    o.Cadena_Vale = "$LETRAGHW$ VALE$ENTER$$ENTER$$LETRAP$IMPORTE=$VENTATTOT$ $ENTER$$ENTER$";
    l.Texto(O, "Cadena_Vale", o.Cadena_Vale, o.Cadena_Vale);
    Booleanos(l, {{O, "Opt_Modo_Alquileres", false, &o.Opt_Modo_Alquileres},
                  {O, "Opt_Permitir_Control_Ultimos_Movimientos", false, &o.Opt_Permitir_Control_Ultimos_Movimientos},
                  {O, "OptActivarImpresionAlInicio", true, &o.OptActivarImpresionAlInicio},
                  {O, "OptPermitirCancelarImpresionMesa", false, &o.OptPermitirCancelarImpresionMesa},
                  {O, "OptDesactivar900500Ticket", false, &o.OptDesactivar900500Ticket},
                  {O, "OptDesactivar900500Factura", false, &o.OptDesactivar900500Factura},
                  {O, "OptEnviarSoloPedidosZORARARIR", false, &o.OptEnviarSoloPedidosZORARARIR},
                  {O, "OptPuntimaxActivo", false, &o.OptPuntimaxActivo}});
}

void Impresion(LectorOpciones& l) {
    OpcionesTPV& o = g_Opc;
    Booleanos(l, {{O, "OptCancelarImpresora", true, &o.OptCancelarImpresora},
                  {O, "OptCancelarPedidosImpresora", false, &o.OptCancelarPedidosImpresora}});
    // Printing at start-up overrides the stored cancel-printer flag, which is why PrimerasOpciones
    // must have run first.
    if (o.OptActivarImpresionAlInicio) o.OptCancelarImpresora = false;
    Booleanos(l, {{O, "OptObligarAperturaDeCajonImpRout", false, &o.OptObligarAperturaDeCajonImpRout},
                  {O, "OptNoImprimirArticulosConPrecioCero", false, &o.OptNoImprimirArticulosConPrecioCero}});
    l.Texto(O, "OptNoImprimirArticulosDeEsatasFamilias", "", o.OptNoImprimirArticulosDeEsatasFamilias);
    Booleanos(l, {{O, "OptNoEnviarArticulosBorrandolosSiTienenPrecio", false, &o.OptNoEnviarArticulosBorrandolosSiTienenPrecio},
                  {O, "OptNoImprimirTicketsDeVentasACero", false, &o.OptNoImprimirTicketsDeVentasACero},
                  {O, "OptNoImprimirPrecioDeAditivos", false, &o.OptNoImprimirPrecioDeAditivos}});
    l.Numero(O, "OptComunicacion", "0", o.OptComunicacion);
    l.Numero(O, "OptModoArranque", "0", o.OptModoArranque);
    Booleanos(l, {{O, "Opt_No_Imprime_Add", false, &o.Opt_No_Imprime_Add},
                  {O, "OptCortarPapelAntesCabecera", true, &o.OptCortarPapelAntesCabecera},
                  {O, "OptNoCortarTicket", false, &o.OptNoCortarTicket},
                  {O, "Opt_No_Separar_Cuerpo", true, &o.Opt_No_Separar_Cuerpo},
                  {O, "Opt_Numerar_Lineas", false, &o.Opt_Numerar_Lineas},
                  {O, "Opt_Modo_Visor_Parpadeante", false, &o.Opt_Modo_Visor_Parpadeante},
                  {O, "OptImprimeCabezaAntes", true, &o.OptImprimeCabezaAntes},
                  {O, "OptImprimeAlFinal", true, &o.OptImprimeAlFinal}});
    // Without a ticket printer the ticket is printed at the end, whatever the key holds.
    if (!o.OptImpresoraDeTickets) o.OptImprimeAlFinal = true;
    Booleanos(l, {{O, "OptCamarero", false, &o.OptCamarero},
                  {O, "OptCierraCajon", false, &o.OptCierraCajon},
                  {O, "OptCierraCajonNOR", false, &o.OptCierraCajonNOR}});
    // The sales screen's drawer flag starts as the loaded option.
    o.g_Cerrar_Cajon = o.OptCierraCajon;
    Booleanos(l, {{O, "OptCopiaCoNtrol", false, &o.OptCopiaCoNtrol},
                  {O, "OptFacturarSlip", false, &o.OptFacturarSlip},
                  {O, "optModoIngresoCajonInteligente", false, &o.optModoIngresoCajonInteligente},
                  {O, "Opt_Mesa_Desde_Macro", false, &o.Opt_Mesa_Desde_Macro},
                  {O, "OptFinalTicket", false, &o.OptFinalTicket},
                  {O, "OptUsarTactilEspecial", false, &o.OptUsarTactilEspecial},
                  {O, "OptLog", false, &o.OptLog}});
    // Read with default 1 through the reader that skips the numeric test.
    o.OptProgramaInicial = l.NumeroTextoSinPrueba(O, "OptProgramaInicial", "1", 1);
    o.OptNumeroDeEspaciosDespuesFunciones =
        static_cast<std::int16_t>(l.NumeroTextoSinPrueba(O, "OptNumeroDeEspaciosDespuesFunciones", "6", 6, true));
    o.Cadena_Espacios_Funciones.clear();
    // Builds one space-CR-LF line per unit: 6 gives 18 characters. Zero or a negative count leaves
    // the string empty, since it was cleared just before.
    for (int i = 1; i <= o.OptNumeroDeEspaciosDespuesFunciones; ++i) o.Cadena_Espacios_Funciones += " \r\n";
    std::string columnas, filas;
    l.Texto(O, "Opt_Aditivos_Columnas", "4", columnas);
    l.Texto(O, "Opt_Aditivos_Filas", "4", filas);
    // The raw re-reads decide the values. Empty text gives 4, and anything else goes through CLng.
    // The same number then fills both the option and the grid size.
    columnas = l.Plano(O, "Opt_Aditivos_Columnas");
    filas = l.Plano(O, "Opt_Aditivos_Filas");
    o.Opt_Aditivos_Columnas = o.Grid_Aditivos_Columnas = columnas.empty() ? 4 : vb::CLng(vb::Variant(columnas));
    o.Opt_Aditivos_Filas = o.Grid_Aditivos_Filas = filas.empty() ? 4 : vb::CLng(vb::Variant(filas));
    o.Opt_Decimales_Adicionales = l.NumeroTexto(O, "Opt_Decimales_Adicionales", "0", 0);
    // Ticket and invoice copies are clamped to 1..5: a stored 0 gives 1 and 9 gives 5.
    o.Opt_Numero_Copias_Ticket = Copias1a5(l.NumeroTexto(O, "Opt_Numero_Copias_Ticket", "1", 1));
    o.Opt_Numero_Copias_Factura = Copias1a5(l.NumeroTexto(O, "Opt_Numero_Copias_Factura", "1", 1));
    // Order copies are clamped to 0..5, so 0 is kept and 9 gives 5. The pick-up counts below use
    // the same rule.
    o.Opt_Numero_Copias_Ticket_Pedido = Copias0a5(l.NumeroTexto(O, "Opt_Numero_Copias_Ticket_Pedido", "2", 1));
    o.Opt_Numero_Copias_Ticket_Salida = Copias0a5(l.NumeroTexto(O, "Opt_Numero_Copias_Ticket_Salida", "2", 1));
    o.Opt_Numero_Copias_Ticket_Cerrar = Copias0a5(l.NumeroTexto(O, "Opt_Numero_Copias_Ticket_Cerrar", "2", 1));
    l.Texto(O, "Opt_PLU_add_Domicilio", "", o.Opt_PLU_add_Domicilio);
    o.Opt_Numero_Copias_Ticket_Recoge_Pedido = Copias0a5(l.NumeroTexto(O, "Opt_Numero_Copias_Ticket_Recoge_Pedido", "2", 1));
    o.Opt_Numero_Copias_Ticket_Recoge_Salida = Copias0a5(l.NumeroTexto(O, "Opt_Numero_Copias_Ticket_Recoge_Salida", "2", 1));
    o.Opt_Numero_Copias_Ticket_Recoge_Cerrar = Copias0a5(l.NumeroTexto(O, "Opt_Numero_Copias_Ticket_Recoge_Cerrar", "2", 1));
    // The default is whatever g_Direccion_Gestion holds when this runs.
    l.Texto("Rutas", "RutaGestionInOut", g_Direccion_Gestion, o.RutaGestionInOut);
}

// Sale-screen step: multi-printing, quantities, tables, and display and price flags.
void PantallaVenta(LectorOpciones& l) {
    OpcionesTPV& o = g_Opc;
    l.Bool(O, "Opt_Modo_Hoteles", false, o.Opt_Modo_Hoteles);
    // Uses the neighbour's profile test when one is installed. Otherwise a reconfigure profile of
    // 2, or a multi-printing flag already true before this load, counts as kitchen.
    const bool cocina = g_Vecinos.Es_Perfil_Cocina ? g_Vecinos.Es_Perfil_Cocina()
                                                   : (o.RECONFIGURAR_PERFIL == 2 || o.OptMultiImpresion);
    if (cocina)
        o.OptMultiImpresion = true;
    else
        l.Bool(O, "OptMultiImpresion", false, o.OptMultiImpresion);
    // Its default follows the settled multi-printing value, so this read must come after it.
    l.Bool(O, "OptSuperAgrupar", o.OptMultiImpresion, o.OptSuperAgrupar);
    // Without the boolean flag, so that a forced value reaches the file.
    l.Ini().EscribeValor(O, "OptMultiImpresion", vb::Variant(o.OptMultiImpresion));
    // The default is the server path from Ruta_Servidor(false).
    l.Texto("Bases", "LugarMultiimpresion", Ruta_Servidor(false), o.LugarMultiimpresion);
    bool no_preguntar = false;
    l.Bool(O, "No_Preguntar", false, no_preguntar);
    l.Bool(O, "OptVuriOn", false, o.OptVuriOn);
    o.OptMaxDigCant = l.NumeroTexto(O, "OptMaxDigCant", "3", 3);
    // Zero or a negative value left by earlier loads becomes 999.
    if (o.OptMaxMesa < 1) o.OptMaxMesa = 999;
    // A digit count below 2 becomes 3, for example a stored 1 gives 3.
    if (o.OptMaxDigCant < 2) o.OptMaxDigCant = 3;
    Booleanos(l, {{O, "Opt_Pulsado_Aditivo_Introducir_Articulo", true, &o.Opt_Pulsado_Aditivo_Introducir_Articulo},
                  {O, "OptPLUCodPluMasUno", false, &o.OptPLUCodPluMasUno},
                  {O, "OptTeclaNumericaArticuloNuevo", false, &o.OptTeclaNumericaArticuloNuevo},
                  {O, "OptPermitirDazazi", false, &o.OptPermitirDazazi},
                  {O, "OptPersonasEnMesa", false, &o.OptPersonasEnMesa}});
    // The default mirrors OptPersonasEnMesa, read just above.
    l.Bool(O, "OptPersonasEnMesaFinalVenta", o.OptPersonasEnMesa, o.OptPersonasEnMesaFinalVenta);
    Booleanos(l, {{O, "OptClienteRapidoEnMesa", false, &o.OptClienteRapidoEnMesa},
                  {O, "OptUsarSoloMesas", false, &o.OptUsarSoloMesas},
                  {O, "OPTPreguntaCamareroEnMesas", false, &o.OptPreguntaCamareroEnMesas},
                  {O, "OPTMesasAbrirPorCliente", false, &o.OPTMesasAbrirPorCliente}});
    // The default mirrors OPTMesasAbrirPorCliente, read just above.
    l.Bool(O, "OPTFrmCampoNombreDatoExtraSalon", o.OPTMesasAbrirPorCliente, o.OPTFrmCampoNombreDatoExtraSalon);
    Booleanos(l, {{O, "OPTVolverAPreguntaCamareroEnMesas", false, &o.OPTVolverAPreguntaCamareroEnMesas},
                  {O, "OptPrecioVisor", true, &o.OptPrecioVisor},
                  {O, "OptPrecioVisor1", true, &o.OptPrecioVisor1},
                  {O, "OptPreguntaPagado", true, &o.OptPreguntaPagado},
                  {O, "OptPreguntaPagado_Siempre_Cantidad", false, &o.OptPreguntaPagado_Siempre_Cantidad},
                  {O, "OptOrdenarFamiliasPorPLU", false, &o.OptOrdenarFamiliasPorPLU},
                  {O, "OptProductoProducto", true, &o.OptProductoProducto},
                  {O, "OptProductoProductoMasUno", true, &o.OptProductoProductoMasUno},
                  {O, "OptQuitaTotalFV", true, &o.OptQuitaTotalFV},
                  {O, "OptUsarPlurales", false, &o.OptUsarPlurales}});
    o.g_Articulos_Defectuosos = true;
    Booleanos(l, {{O, "OptREVUCad_Descontado", true, &o.OptREVUCad_Descontado},
                  {O, "OptREVUCad_Cambio", true, &o.OptREVUCad_Cambio},
                  {O, "OptREVUCad_Pagos", true, &o.OptREVUCad_Pagos},
                  {O, "OptSIXYTCambio", true, &o.OptSIXYTCambio}});
}

// Currency, customer display, dispenser, format copies and closing functions.
void MonedaVisorFormatos(LectorOpciones& l) {
    OpcionesTPV& o = g_Opc;
    o.Moneda_Espacios_Quitar = l.NumeroTexto(O, "Moneda_Espacios_Quitar", "0", 0);
    o.MonedaTrabajo = l.NumeroTexto(O, "MonedaTrabajo", "0", 0);
    // The symbols are read raw here and may be overwritten by the formatter call below for known
    // codes.
    o.Moneda_Trabajo_Simbolo = l.Plano(O, "Moneda_Trabajo_Simbolo");
    o.Moneda_Trabajo_Simbolo_Visual = l.Plano(O, "Moneda_Trabajo_Simbolo_Visual");
    std::string d = l.Plano(O, "Moneda_Trabajo_Decimales");
    // Empty text gives 2 decimals. The purchase decimals follow the same rule.
    o.Moneda_Trabajo_Decimales = d.empty() ? 2 : vb::CLng(vb::Variant(d));
    d = l.Plano(O, "Moneda_Trabajo_Decimales_compras");
    o.Moneda_Trabajo_Decimales_compras = d.empty() ? 2 : vb::CLng(vb::Variant(d));
    d = l.Plano(O, "Idioma_Ver_Banderitas");
    // Starts false, so empty text or text that CBool rejects with VbError leaves the flags hidden.
    o.Idioma_Ver_Banderitas = false;
    if (!d.empty()) {
        try {
            o.Idioma_Ver_Banderitas = vb::CBool(vb::Variant(d));
        } catch (const vb::VbError&) {
        }
    }
    o.Moneda_Trabajo_Simbolo_Decimal_Imprimir = l.Plano(O, "Moneda_Trabajo_Simbolo_Decimal_Imprimir");
    if (o.Moneda_Trabajo_Simbolo_Decimal_Imprimir.empty()) o.Moneda_Trabajo_Simbolo_Decimal_Imprimir = ",";
    // Formatting must come after the raw reads above, since it may replace the symbols and the
    // separator.
    if (g_Vecinos.Formato_Moneda)
        g_Vecinos.Formato_Moneda(o.MonedaTrabajo);
    else
        FormatoMonedaPorDefecto(o.MonedaTrabajo);
    Booleanos(l, {{O, "OptVisorEncendido", false, &o.OptVisorEncendido},
                  {O, "OptPTR_S_JOURNAL", false, &o.OptPTR_S_JOURNAL},
                  {O, "OptUsarCajonEnVisor", false, &o.OptUsarCajonEnVisor}});
    std::string visor;
    l.Texto("APARATOS", "CaracteresVisor", "20", visor);
    // Set only when the text is numeric and converts to an Int. Otherwise the field keeps its
    // previous value.
    if (vb::IsNumeric(vb::Variant(visor))) {
        try {
            o.CaracteresVisor = vb::CInt(vb::Variant(visor));
        } catch (const vb::VbError&) {
        }
    }
    o.DispensadorInicial = l.NumeroTexto(O, "DispensadorInicial", "1", 1);
    o.Dispensador = l.NumeroTexto(O, "Dispensador", "1", 1);
    // A positive dispenser value is replaced by minus the initial number: Dispensador 1 with
    // DispensadorInicial 5 gives -5. Zero or a negative value stays as read.
    if (o.Dispensador > 0) o.Dispensador = -o.DispensadorInicial;
    // Only formats 1 to 5 are loaded. Index 0 and indexes 6 to 10 keep their previous values.
    for (int n = 1; n <= 5; ++n) {
        o.Numero_de_Copias_Formato[n] = l.NumeroTexto(O, "Numero_de_Copias_Formato" + std::to_string(n), "1", 1);
        o.Numero_de_Lineas_Por_Pagina_Formato[n] =
            l.NumeroTexto(O, "Numero_de_Lineas_Por_Pagina_Formato" + std::to_string(n), "20", 20);
    }
    // Key, default text and target for each closing setting of section FUNCIONES, read as text in
    // table order.
    const std::pair<const char*, std::pair<const char*, std::string*>> cierres[] = {
        {"Numero_Copias_Z", {"1", &o.Numero_Copias_Z}},       {"Numero_Copias_X", {"1", &o.Numero_Copias_X}},
        {"Funcion_Antes_Z_1", {"", &o.Funcion_Antes_Z_1}},    {"Funcion_Antes_Z_2", {"", &o.Funcion_Antes_Z_2}},
        {"Funcion_Antes_Z_3", {"200345", &o.Funcion_Antes_Z_3}}, {"Funcion_Antes_Z_4", {"", &o.Funcion_Antes_Z_4}},
        {"Funcion_Copias_1", {"0", &o.Funcion_Copias_1}},     {"Funcion_Copias_2", {"0", &o.Funcion_Copias_2}},
        {"Funcion_Copias_3", {"1", &o.Funcion_Copias_3}},     {"Funcion_Copias_4", {"0", &o.Funcion_Copias_4}},
        {"Funcion_Copias_1X", {"0", &o.Funcion_Copias_1X}},   {"Funcion_Copias_2X", {"0", &o.Funcion_Copias_2X}},
        {"Funcion_Copias_3X", {"0", &o.Funcion_Copias_3X}},   {"Funcion_Copias_4X", {"0", &o.Funcion_Copias_4X}},
    };
    for (const auto& [clave, par] : cierres) l.Texto("FUNCIONES", clave, par.first, *par.second);
}

// Delivery, self-service, service charge, stock and table-view options, then four settings groups.
void PedidosAutoventaMesas(LectorOpciones& l) {
    OpcionesTPV& o = g_Opc;
    Booleanos(l, {{O, "OptPedidos_No_Preguta_Telefono", true, &o.OptPedidos_No_Preguta_Telefono},
                  {O, "OptPADAgenteAlSalir", true, &o.OptPADAgenteAlSalir},
                  {O, "OptPADAgenteAlCerrar", false, &o.OptPADAgenteAlCerrar},
                  {O, "OptPADAgenteAlImprimir", false, &o.OptPADAgenteAlImprimir},
                  {O, "OptImprimirAlCerrar", true, &o.OptImprimirAlCerrar},
                  {O, "OptCerrarElTicketAlEnviarPedidos", true, &o.OptCerrarElTicketAlEnviarPedidos},
                  {O, "OptObligarCamareroPedido", false, &o.OptObligarCamareroPedido}});
    l.Texto(O, "Domicilio_Grupos_Agente_Toma", "", o.Domicilio_Grupos_Agente_Toma);
    l.Texto(O, "Domicilio_Grupos_Agente_Envio", "", o.Domicilio_Grupos_Agente_Envio);
    Booleanos(l, {{O, "OptAutoBarras", false, &o.OptAutoBarras}, {O, "OptAutoTallaColor", true, &o.OptAutoTallaColor}});
    // The lock screen only compares the code: the file holds its hash.
    o.ClaveBloqueo = l.Ini().CargarClaveProtegida("ClaveBloqueo", "ClaveBloqueo", g_ClavesPorDefecto.ClaveBloqueo);
    // Table-grid rows and columns default to 4.
    o.Num_Filas_DBLC = l.NumeroTexto(O, "Num_Filas_DBLC", "4", 4);
    o.Num_Colum_DBLC = l.NumeroTexto(O, "Num_Colum_DBLC", "4", 4);
    l.Numero(O, "optAutoventaTipo", "0", o.optAutoventaTipo);
    Booleanos(l, {{O, "optAutoventaPedirEfectivo", false, &o.optAutoventaPedirEfectivo},
                  {O, "optAutoventaPedirTarjeta", false, &o.optAutoventaPedirTarjeta},
                  {O, "optAutoventaPedirTarjetaMostrador", false, &o.optAutoventaPedirTarjetaMostrador},
                  {O, "optAutoventaBloqSiCambio", false, &o.optAutoventaBloqSiCambio},
                  {O, "optAutoventaBloqSiError", false, &o.optAutoventaBloqSiError}});
    l.Numero(O, "optAutoventaPorcentParaFamilias", "20", o.optAutoventaPorcentParaFamilias);
    l.Numero(O, "optAutoventaFamColumnas", "2", o.optAutoventaFamColumnas);
    l.Numero(O, "optAutoventaFamFilas", "3", o.optAutoventaFamFilas);
    l.Numero(O, "optAutoventaArtColumnas", "2", o.optAutoventaArtColumnas);
    l.Numero(O, "optAutoventaArtFilas", "8", o.optAutoventaArtFilas);
    // The self-service minimum goes through the same reader into a Currency field, with default
    // "0".
    l.Numero(O, "optAutoventaMinimo", "0", o.optAutoventaMinimo);
    Booleanos(l, {{O, "opt_Aditivos_Inicio_Con", true, &o.opt_Aditivos_Inicio_Con},
                  {O, "OptCancelarCambiosANULALinea", false, &o.OptCancelarCambiosANULALinea},
                  {O, "OptActivaOfertas", false, &o.OptActivaOfertas},
                  {O, "OptActivaServicio", false, &o.OptActivaServicio},
                  {O, "OptServicioSobreSubtotal", true, &o.OptServicioSobreSubtotal}});
    l.Numero(O, "OptServicioDefecto", "10", o.OptServicioDefecto);
    Booleanos(l, {{O, "Opt_Control_de_Stock", false, &o.Opt_Control_de_Stock},
                  {O, "Opt_Control_de_Stock_Ver", false, &o.Opt_Control_de_Stock_Ver},
                  {O, "Opt_Ver_Almacenes", true, &o.Opt_Ver_Almacenes},
                  {O, "OptVerPVPOriginalGridDatos", false, &o.OptVerPVPOriginalGridDatos},
                  {O, "OptVentaGuiada", false, &o.OptVentaGuiada},
                  {O, "Opt_varios_easy", true, &o.Opt_varios_easy},
                  {O, "opt_ver_Mesas_Grande", false, &o.opt_ver_Mesas_Grande},
                  {O, "opt_ver_Mesas_Rapido", false, &o.opt_ver_Mesas_Rapido},
                  {O, "Opt_Apaga_Visual_Mesas", true, &o.Opt_Apaga_Visual_Mesas},
                  {O, "Opt_Volver_a_Vista_Mesas_con_Esc", false, &o.Opt_Volver_a_Vista_Mesas_con_Esc},
                  {O, "Opt_Salones", false, &o.Opt_Salones}});
    // Salon mode forces return-to-tables on Escape. The fast-view rule below runs afterwards and
    // wins.
    if (o.Opt_Salones) o.Opt_Volver_a_Vista_Mesas_con_Esc = true;
    // The fast table view turns off the large view, return on Escape and the visual shutoff, even
    // when their keys are true.
    if (o.opt_ver_Mesas_Rapido) {
        o.opt_ver_Mesas_Grande = false;
        o.Opt_Volver_a_Vista_Mesas_con_Esc = false;
        o.Opt_Apaga_Visual_Mesas = false;
    }
    Booleanos(l, {{O, "OptVolver_A_Mesa_Despues_de_Proforma", true, &o.OptVolver_A_Mesa_Despues_de_Proforma},
                  {O, "Opt_Preguntar_Para_llevar", false, &o.Opt_Preguntar_Para_llevar}});
    // Loads, in this order and after the table options, the admission-ticket, voucher,
    // loyalty-account and internal-money groups; false means load.
    Modulo_Configuracion::Cargar_Grabar_Entradas(false);
    Modulo_Configuracion::Cargar_Grabar_Vales_Dinero(false);
    Modulo_Configuracion::Cargar_Grabar_Puntimax(false);
    Modulo_Configuracion::Cargar_Grabar_Cashless(false);
}

// Cards, loyalty sync, PLU separation, access codes and the QR-payment text, then the SMS group.
void TarjetasCodigos(LectorOpciones& l) {
    OpcionesTPV& o = g_Opc;
    // The section of the loyalty flags read below.
    constexpr const char* P = "OPCIONES_PUNTIMAX";
    o.Opt_Tarjeta_Dinero_Validez_Dias = l.NumeroTexto(O, "Opt_Tarjeta_Dinero_Validez_Dias", "0", 0);
    l.Texto(O, "OPT_Tarjeta_Dinero_Impresora", "", o.OPT_Tarjeta_Dinero_Impresora);
    l.Texto(O, "OPT_Tarjeta_Dinero_Formato", "", o.OPT_Tarjeta_Dinero_Formato);
    Booleanos(l, {{P, "opt_fidelizacion_descuento_rango_auto", false, &o.opt_fidelizacion_descuento_rango_auto},
                  {P, "Opt_Sincronizar_Clientes", true, &o.Opt_Sincronizar_Clientes},
                  {P, "Opt_Sincronizar_Clientes_Obtener", true, &o.Opt_Sincronizar_Clientes_Obtener},
                  {P, "Opt_Crear_Numero_Tarjeta_Puntos", true, &o.Opt_Crear_Numero_Tarjeta_Puntos},
                  {P, "Opt_Asignar_Tarjeta_Puntos", true, &o.Opt_Asignar_Tarjeta_Puntos},
                  {P, "Opt_Imprimir_Carne", true, &o.Opt_Imprimir_Carne},
                  {P, "Opt_Añadir_Puntos_A_Cliente_De_Venta", true, &o.Opt_Añadir_Puntos_A_Cliente_De_Venta},
                  {P, "Opt_Sincronizar_Clientes_Tarjeta", true, &o.Opt_Sincronizar_Clientes_Tarjeta},
                  {P, "Opt_Asignar_Cliente_al_recargar_tarjeta", true, &o.Opt_Asignar_Cliente_al_recargar_tarjeta},
                  {O, "SeparacionPLU", false, &o.SeparacionPLU}});
    l.Texto(O, "SeparacionPLUValor", "999", o.SeparacionPLUValor);
    // Semicolons become commas and the result is written back, so "999;998" is stored as "999,998"
    // from then on.
    o.SeparacionPLUValor = vb::Replace(o.SeparacionPLUValor, ";", ",");
    l.Ini().EscribeValor(O, "SeparacionPLUValor", vb::Variant(o.SeparacionPLUValor));
    Booleanos(l, {{O, "Opt_Preguntar_Para_Recoger", true, &o.Opt_Preguntar_Para_Recoger},
                  {O, "OptProtectorDePantalla", false, &o.OptProtectorDePantalla},
                  {O, "Opt_Siempre_DTO", false, &o.Opt_Siempre_DTO},
                  {O, "OptActivarClave900500", false, &o.OptActivarClave900500}});
    // Loaded through the protected-key reader with a built-in default. Activar_Gestion_Clave below
    // has an empty default instead.
    o.OptActivarClave900500Clv =
        l.Ini().CargarClaveProtegida(O, "OptActivarClave900500Clv", g_ClavesPorDefecto.OptActivarClave900500Clv);
    l.Bool(O, "Activar_Gestion", true, o.Activar_Gestion);
    o.Activar_Gestion_Clave = l.Ini().CargarClaveProtegida(O, "Activar_Gestion_Clave", "");
    Booleanos(l, {{O, "Opt_No_Preguntar_Reprogramacion", false, &o.Opt_No_Preguntar_Reprogramacion},
                  {O, "Opt_Introduce_Articulo_Automaticos_CCant", false, &o.Opt_Introduce_Articulo_Automaticos_CCant},
                  {O, "Opt_Introduce_Articulo_Automaticos", false, &o.Opt_Introduce_Articulo_Automaticos},
                  {O, "Opt_Introduce_Articulos_Preprogramados_auto", true, &o.Opt_Introduce_Articulos_Preprogramados_auto},
                  {O, "Opt_Enviar_Almacenes_Pedidos_A_Central", false, &o.Opt_Enviar_Almacenes_Pedidos_A_Central},
                  {O, "OptBloqueoCajones", false, &o.OptBloqueoCajones},
                  {O, "Opt_Salir_Automatico_de_Familias", true, &o.Opt_Salir_Automatico_de_Familias},
                  {O, "Opt_No_Agrupar", false, &o.Opt_No_Agrupar}});
    std::string cliguid;
    l.Texto(O, "g_Id_Cliguid_Defecto", "", cliguid);
    Booleanos(l, {{O, "Opt_Ver_Precios_Traspasos", true, &o.Opt_Ver_Precios_Traspasos},
                  {O, "Opt_Ver_Precios_Compras", true, &o.Opt_Ver_Precios_Compras},
                  {O, "Opt_Ver_Precios_Inventarios", true, &o.Opt_Ver_Precios_Inventarios},
                  {O, "OPT_Marbeno_Conectar ", true, &o.OPT_Marbeno_Conectar},
                  {O, "OPT_Marbeno_Imprimir_Texto_Final_Ticket ", false, &o.OPT_Marbeno_Imprimir_Texto_Final_Ticket}});
    o.OPT_Marbeno_Pago_QR_Texto.clear();
    l.Texto(O, "OPT_Marbeno_Pago_QR_Texto", "$ENTER$$LETRAG$$ENTER$Pago en:$ENTER$", o.OPT_Marbeno_Pago_QR_Texto);
    // Loads the SMS group last; false means load.
    Modulo_Configuracion::Cargar_Grabar_SMS(false);
}

}  // namespace

// Runs the settings groups that the later steps depend on, then the five local steps. Each step
// can read what earlier ones left in g_Opc.
void Cargar_Opciones_Terminal() {
    using namespace Modulo_Configuracion;
    OpcionesTPV& o = g_Opc;
    // One reader over the main INI serves all five local steps.
    LectorOpciones l(INI_Principal());
    // The ticket-printer group runs first; Impresion later reads OptImpresoraDeTickets.
    Cargar_Grabar_Impresora_Tickets(false);
    Cargar_Grabar_Opciones_Venta(false);
    Cargar_Grabar_Opciones_Camarero(false);
    // Runs before the sale-screen step, which replaces any OptMaxMesa below 1 with 999.
    g_Vecinos.Wizard_Tarifas_Por_Ubicacion(0);
    // The debug flag forces keystroke logging on, after the sale-screen group has loaded its own
    // value.
    if (g_Vecinos.Leer_Flag_Debug()) o.OptLogPulsaciones = true;
    if (o.OptLogPulsaciones) g_Vecinos.Log_TPV("INICIO DEL TERMINAL");
    Cargar_Grabar_Alta_Automatica(false);
    Cargar_Grabar_Compras(false);
    PrimerasOpciones(l);
    // The scale group is passed true, which for this group means load.
    Cargar_Grabar_Balanza(true);
    // Both template sets load here. ticket set to true selects section CADENAS, and false selects
    // CADENAS_COMANDEROS.
    Cargar_Grabar_Cadenas_Ticket(g_Cadenas_Ticket, true, true);
    Cargar_Grabar_Cadenas_Ticket(g_Cadenas_Comanderos, false, true);
    // The information text is applied to each set only after both are loaded.
    Poner_Texto_Info(g_Cadenas_Ticket);
    Poner_Texto_Info(g_Cadenas_Comanderos);
    // Impresion must follow PrimerasOpciones, and each later step reads flags settled by the ones
    // before it.
    Impresion(l);
    PantallaVenta(l);
    MonedaVisorFormatos(l);
    PedidosAutoventaMesas(l);
    TarjetasCodigos(l);
}

}  // namespace Mod_Global_Ferolt
