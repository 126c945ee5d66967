// The default templates of the small printed documents, loaded once at start.
#include <map>

#include "app/config/ArchivoINI.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/OpcionesTPV.h"
#include "app/config/RutasEmpresa.h"
#include "data/ArchINI_Bases.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "util/Servicios.h"

namespace ArchINI {

namespace {

// The default with each listed word in the language active now.
std::string Traducidas(std::string defecto, std::initializer_list<const char*> palabras) {
    // For each listed word, Servicios::Traducir gives the active language's text. Only when that
    // text differs is every occurrence of the word replaced in the default. Words with no
    // translation therefore leave the default untouched, and an empty list returns it as given.
    for (const char* p : palabras) {
        const std::string t = Servicios::Traducir(p);
        if (t != p) defecto = vb::Replace(defecto, p, t);
    }
    return defecto;
}

// Reads one key through Cargar_Valor on the main INI object, with the given text as the default.
// It then files the result in g_Cadenas under the key exactly as passed, so later readers find it
// there by that same key. The section is CADENAS unless a caller names another one.
void Cargar(std::string_view clave, const std::string& defecto, std::string_view seccion = "CADENAS") {
    vb::Variant v;
    bool b = false;
    Mod_Global_Ferolt::INI_Principal().Cargar_Valor(v, vb::Variant(defecto), clave, seccion, false, b, false);
    // NzStr turns the loaded Variant into text. A second load of the same key replaces the earlier
    // entry.
    g_Cadenas[std::string(clave)] = vb::NzStr(v);
}

}  // namespace

// The order of steps matters. Cad_Factura and Cad_FinalFactura are read only after both ticket
// sets are loaded, and each uses whatever g_Cadenas already holds under that key as its default.
// The main INI object must be usable before the first call.
void Cargar_Cadenas_Impresora() {
    // The configured names for a table and a waiter are copied once and spliced into several
    // defaults below. They are not translated by Traducidas.
    const std::string mesa = g_Opc.Texto_Mesa;
    const std::string camarero = g_Opc.Texto_Camarero;
    // The common closing that most document defaults end with: a line break followed by the
    // $LINEAN$ and $SEPARACION$ markers.
    const std::string fin = "$ENTER$$LINEAN$$SEPARACION$";

    // The slip header's default joins the edition brand and the sample business data. No word list
    // is passed, so none of it is translated.
    Cargar("Cab_Slip", "$LETRAGHW$ " + MarcaEdicion + " TPV$ENTER$$ENTER$$LETRAGH$" + DatosEjemploSlip + " ");
    Cargar("Cuerpo_Slip", "");
    Cargar("Fin_Slip", "");

    Cargar("Cad_Cambio ", Traducidas("$ENTER$$LETRAGHW$CAMBIO EN CAJA$ENTER$$LETRAP$Realizado por [$CODCAMARERO$] $CAMARERO$$ENTER$"
                                     "Valor efectivo =$LETRAG$$VALOR$$TXTM1$$ENTER$$LETRAP$Fecha:$FECHA$ Hora:$HORA$ Cierre$ZNUM$" + fin,
                                     {"CAMBIO EN CAJA", "Realizado por", "Valor efectivo", "Fecha", "Hora", "Cierre"}));
    Cargar("Cad_Ingresos",
           Traducidas("$ENTER$$LETRAGHW$INGRESO EN CAJA$ENTER$$LETRAP$Realizado por [$CODCAMARERO$] $CAMARERO$$ENTER$Ingreso de "
                      "=$LETRAG$$PROVEEDOR$$TXTM1$$ENTER$Valor efectivo =$LETRAG$$VALOR$$TXTM1$$ENTER$$LETRAP$Fecha:$FECHA$ "
                      "Hora:$HORA$ Cierre$ZNUM$" + fin,
                      {"INGRESO EN CAJA", "Realizado por", "Ingreso de", "Valor efectivo", "Fecha", "Hora", "Cierre"}));
    Cargar("Cad_RetiradoDeCaja",
           Traducidas("$ENTER$$LETRAGHW$RETIRADO DE CAJA$ENTER$$LETRAP$Realizado por [$CODCAMARERO$] $CAMARERO$$ENTER$Valor "
                      "efectivo =$LETRAG$$VALOR$$TXTM1$$ENTER$Informacón $VALOR3$$ENTER$$LETRAP$Fecha:$FECHA$ Hora:$HORA$ "
                      "Cierre$ZNUM$" + fin,
                      {"RETIRADO DE CAJA", "Realizado por", "Valor efectivo", "Informacón", "Fecha", "Hora", "Cierre"}));

    // The shared tail of Cad_FinalEntradaM. Its labels (FACTURA, FORMA DE PAGO, PAGADO, PROVEEDOR)
    // are translated because that call's word list names them.
    const std::string cola_m = "$ENTER$$LETRAG$FACTURA: $MERCANCIA_FACTURA$$ENTER$$LETRAG$FORMA DE PAGO:$MERCANCIA_FORMA_DE_PAGO$"
                               "$ENTER$$LETRAG$PAGADO:$MERCANCIA_PAGADA$$ENTER$$LETRAG$PROVEEDOR: $PROVEEDOR$ *$ENTER$* "
                               "ALBARÁN:$TICKET$ * $ENTER$$FECHA$ $HORA$" + fin;
    Cargar("Cad_FinalEntradaM",
           Traducidas("$ENTER$$LETRAGHW$ENTRADA:$MESANUM$$ENTER$$LETRAP$$GUARDA$*PEDIDO DE MERCANCIA CERRADO*$CENTRAR$$ENTER$"
                      "$LETRAG$ALBARÁN: $MERCANCIA_ALBARAN$" + cola_m,
                      {"PEDIDO DE MERCANCIA CERRADO", "ENTRADA", "ALBARÁN", "FACTURA", "FORMA DE PAGO", "PAGADO", "PROVEEDOR"}));
    // This default repeats the tail's text inline instead of using cola_m, because a signature
    // block sits between the delivery-note line and the invoice lines.
    Cargar("Cad_FinalEntradaM_Cliente",
           Traducidas("$ENTER$$LETRAGHW$ENTRADA:$MESANUM$$ENTER$$LETRAP$$GUARDA$*EL VENDEDOR DECLARA QUE LOS ARTICULOS "
                      "DESCRITOS SON DE SU PROPIEDAD Y HAN SIDO ADQUIRIDOS DE FORMA LICITA.*$CENTRAR$$ENTER$$LETRAG$ALBARÁN: "
                      "$MERCANCIA_ALBARAN$$ENTER$$LETRAG$FIRMADO$ENTER$$ENTER$$ENTER$$ENTER$$LETRAG$FACTURA: $MERCANCIA_FACTURA$"
                      "$ENTER$$LETRAG$FORMA DE PAGO:$MERCANCIA_FORMA_DE_PAGO$$ENTER$$LETRAG$PAGADO:$MERCANCIA_PAGADA$$ENTER$"
                      "$LETRAG$PROVEEDOR: $PROVEEDOR$ *$ENTER$* ALBARÁN:$TICKET$ * $ENTER$$FECHA$ $HORA$" + fin,
                      {"EL VENDEDOR DECLARA QUE LOS ARTICULOS DESCRITOS SON DE SU PROPIEDAD Y HAN SIDO ADQUIRIDOS DE FORMA LICITA.",
                       "ENTRADA", "ALBARÁN", "FIRMADO", "FACTURA", "FORMA DE PAGO", "PAGADO", "PROVEEDOR"}));
    Cargar("Cad_FinalEntradaC",
           Traducidas("$ENTER$$LETRAGHW$ENTRADA:$MESANUM$$ENTER$$LETRAP$$GUARDA$*PEDIDO DE MERCANCIA*$CENTRAR$$ENTER$* "
                      "ALBARÁN:$TICKET$ * $ENTER$$FECHA$ $HORA$" + fin,
                      {"PEDIDO DE MERCANCIA", "ENTRADA", "ALBARÁN"}));
    // Builds an inventory default around a title. The longer closed title comes first in the list.
    // When it has its own translation, it is replaced whole before the shorter phrase is looked
    // for.
    auto inventario = [&](const std::string& titulo) {
        return Traducidas("$ENTER$$LETRAGHW$INVENTARIO:$MESANUM$$ENTER$$LETRAP$$GUARDA$*" + titulo +
                              "*$CENTRAR$$ENTER$* NÚMERO:$TICKET$ * $ENTER$$FECHA$ $HORA$" + fin,
                          {"INVENTARIO DE MERCANCIA CERRADO", "INVENTARIO DE MERCANCIA", "NÚMERO"});
    };
    // The M key holds the closed-document variant and the C key the open one. They differ only in
    // the title passed.
    Cargar("Cad_FinalEntradaMI", inventario("INVENTARIO DE MERCANCIA CERRADO"));
    Cargar("Cad_FinalEntradaCI", inventario("INVENTARIO DE MERCANCIA"));
    // The same shape as the inventory lambda, for transfers. It also shows the origin and
    // destination warehouses.
    auto traspaso = [&](const std::string& titulo) {
        return Traducidas("$ENTER$$LETRAGHW$TRASPASO:$MESANUM$$ENTER$$LETRAP$$GUARDA$*" + titulo +
                              "*$CENTRAR$$ENTER$ ORIGEN=$ALMACENORIGEN$$ENTER$ DESTINO=$ALMACENDESTINO$$ENTER$* "
                              "NÚMERO:$TICKET$ * $ENTER$$FECHA$ $HORA$" + fin,
                          {"TRASPASO DE MERCANCIA CERRADO", "TRASPASO DE MERCANCIA", "ORIGEN", "DESTINO", "NÚMERO"});
    };
    Cargar("Cad_FinalEntradaMT", traspaso("TRASPASO DE MERCANCIA CERRADO"));
    Cargar("Cad_FinalEntradaCT", traspaso("TRASPASO DE MERCANCIA"));

    // The second argument picks the main ticket set (true) or the handheld set (false), matching
    // the flag Cargar_Cadenas_Documento uses to choose CADENAS or CADENAS_COMANDEROS. The third
    // argument is true here, at load. Cargar_Cadenas_Documento passes false when it stores a set.
    Modulo_Configuracion::Cargar_Grabar_Cadenas_Ticket(g_Cadenas_Ticket, true, true);
    Modulo_Configuracion::Cargar_Grabar_Cadenas_Ticket(g_Cadenas_Comanderos, false, true);
    Modulo_Configuracion::Poner_Texto_Info(g_Cadenas_Ticket);
    Modulo_Configuracion::Poner_Texto_Info(g_Cadenas_Comanderos);

    // On a first load nothing has filled these keys, so g_Cadenas[] inserts an empty entry and the
    // default is empty text.
    Cargar("Cad_Factura", g_Cadenas["Cad_Factura"]);
    Cargar("Cad_FinalFactura", g_Cadenas["Cad_FinalFactura"]);
    // These two read from section FormatoImpuestos. The default is the translated document name
    // alone.
    Cargar("TextoAlbaran", Servicios::Traducir("Albarán"), "FormatoImpuestos");
    Cargar("TextoFactura", Servicios::Traducir("Factura"), "FormatoImpuestos");

    Cargar("Cad_Fun_cabecera", Traducidas("$LETRAPHW$$ENTER$LISTADO DE FUNCIONES$LETRAP$", {"LISTADO DE FUNCIONES"}));
    Cargar("Cad_FunCentro", "$LETRAP$$VALOR$ $VALOR1$");
    Cargar("Cad_Fun_Final", fin);
    Cargar("Cad_Journal", "$LETRAP$$GUARDA$$CANTIDAD$$C#4$ $GUARDA$$ULTplu$$C#10$ $GUARDA$$ULTPTSCANT$$C#9$ "
                          "$GUARDA$$PRECIO_CANT$$C#7$$ENTER$");
    Cargar("TxT_Inv", Servicios::Traducir("INVITA"));

    // Set in code on every call and never read from the INI file.
    g_Cabecera_Info_Precio = "$LETRAGHW$ INFO PRECIO $ENTER$$LETRAP$      PLU         PRODUCTO   Cantidad$ENTER$";

    // These are loaded in Cargar_Valor's boolean form, straight into the globals, which start as
    // true.
    vb::Variant v;
    Mod_Global_Ferolt::INI_Principal().Cargar_Valor(v, vb::Variant(), "Opt_Preguntar_Real_Caja", "OPCIONES", true,
                                                    g_Opt_Preguntar_Real_Caja, true);
    Mod_Global_Ferolt::INI_Principal().Cargar_Valor(v, vb::Variant(), "Opt_Preguntar_Fecha_Cierre", "OPCIONES", true,
                                                    g_Opt_Preguntar_Fecha_Cierre, true);

    // lista is shared by the three listing defaults. totales (subtotal, VAT, total) is appended
    // only to tickets and invoices, not to delivery notes.
    const std::string lista = "$LETRAP$ Fecha:$VALOR2$ $Valor3$  $valor7$$ENTER$";
    const std::string totales = "$LETRAP$Sb$GUARDA$$valor4$$C#10$ IVA $GUARDA$$valor5$$C#10$ =T$GUARDA$$valor6$$C#10$$ENTER$$ENTER$";
    Cargar("Cad_Lista_Tickets", "$LETRAPH$Tickets $GUARDA$$valor1$$C#10$" + lista + totales);
    Cargar("Cad_Lista_Albaranes", "$LETRAPH$Albaranes $GUARDA$$valor1$$C#10$" + lista);
    Cargar("Cad_Lista_Facturas", "$LETRAPH$Factura $GUARDA$$valor1$$C#10$" + lista + totales);
    Cargar("Cad_Lista_Tickets_FDP", "$LETRAP$$GUARDA$$valor$$C#10$ $GUARDA$$valor2$$C#10$ ");

    // The open-table summary header uses the configured table name.
    Cargar("Cad_Cabeza_Vuri", "$LETRAGH$" + mesa + " $VALOR1$ Personas $VALOR2$$LETRAP$");
    Cargar("Cad_Centro_Vuri", "$LETRAP$$GUARDA$$VALOR9$$C#4$$GUARDA$ $VALOR6$$C#15$");
    Cargar("Cad_Centro_Aditivo_Vuri", "$LETRAP$  $GUARDA$$VALOR1$$C#10$$GUARDA$ $VALOR2$$C#10$");

    // TOTAL is translated once here. The same text then serves as the default of all four Final
    // keys below.
    const std::string total = "$ENTER$$LETRAP$" + Servicios::Traducir("TOTAL") + " $VALOR1$ = $VALOR2$$TXTM1$";
    // Each key is paired with its default and loaded in table order by the loop below. The
    // open-tables headings splice in the configured table name.
    const std::pair<const char*, std::string> mesas[] = {
        {"CadenaMesasAbiertasAbiertas", "$LETRAPH$" + mesa + "(s) abiertas:$LETRAP$"},
        {"CadenaMesasAbiertasCuerpo", "$LETRAGH$MESA $VALOR1$:$VALOR2$$TXTM1$ $VALOR5$$ENTER$"},
        {"CadenaMesasAbiertasCuerpoResumen", "$LETRAP$M($VALOR1$):$VALOR2$$TXTM1$$VALOR5$,"},
        {"CadenaMesasEntradasCuerpo", "$LETRAGH$ENTRADA $VALOR1$:$VALOR2$$TXTM1$ $VALOR5$$ENTER$"},
        {"CadenaMesasEntradasCuerpoResumen", "$LETRAP$E($VALOR1$):$VALOR2$$TXTM1$$VALOR5$,"},
        {"CadenaMesasInventarioCuerpo", "$LETRAGH$INVENTARIO $VALOR1$:$VALOR2$$TXTM1$ $VALOR5$$ENTER$"},
        {"CadenaMesasInventarioCuerpoResumen", "$LETRAP$I($VALOR1$):$VALOR2$$TXTM1$$VALOR5$,"},
        {"CadenaMesasTraspasoCuerpo", "$LETRAGH$TRASPASOP $VALOR1$:$VALOR2$$TXTM1$ $VALOR5$$ENTER$"},
        {"CadenaMesasTraspasoCuerpoResumen", "$LETRAP$T($VALOR1$):$VALOR2$$TXTM1$$VALOR5$,"},
        {"CadenaMesasAbiertasCerradas", "$LETRAPH$TODAS LAS " + mesa + "  ESTAN CERRADAS$LETRAP$"},
        {"CadenaMesasEntradasCerradas", "$LETRAPH$NO HAY ENTRADAS DE MERCANCIA$LETRAP$"},
        {"CadenaMesasInventariosCerradas", "$LETRAPH$NO HAY INVENTARIOS$LETRAP$"},
        {"CadenaMesasTraspasosCerradas", "$LETRAPH$NO HAY TRASPASOS$LETRAP$"},
        {"CadenaMesasEFinal", total},
        {"CadenaMesasIFinal", total},
        {"CadenaMesasTFinal", total},
        {"CadenaMesasFinal", total},
    };
    // Each pair goes through Cargar, so each key lands in section CADENAS and in g_Cadenas.
    for (const auto& [clave, defecto] : mesas) Cargar(clave, defecto);
    Cargar("CadenaAnulaciones", "$LETRAPH$Anulaciones:");
    Cargar("CadenaAnulacionesDatos", " ");

    // These defaults are for the table-information report: header, summary, per-table lines and
    // separator.
    Cargar("CadenaInfoMesasCabecera", "$LETRAGHW$INFO MESA$ENTER$$LETRAP$ $FECHA4$ $HORA$$ENTER$");
    Cargar("CadenaInfoMesasCabeceraResumen2",
           "$LETRAGHW$RESUMEN MESAS$ENTER$$LETRAP$IMPORTES DE MESAS$ENTER$$LETRAP$TOTAL VENTA=$GUARDA$$VALOR2$$C#7$ $TXTM1$$ENTER$$LETRAP$MEDIO/MESA=$GUARDA$$VALOR8$$C#7$ $TXTM1$$ENTER$$LETRAP$MEDIO/COMENSAL=$GUARDA$$VALOR5$$C#7$ $TXTM1$$ENTER$$LETRAP$MEDIO/ARTICULO=$GUARDA$$VALOR6$$C#7$ $TXTM1$$ENTER$$LETRAP$MESA MAXIMO/MINIMO=$GUARDA$$VALOR9$$C#7$/$GUARDA$$VALOR10$$C#7$ $TXTM1$$ENTER$$LETRAP$CANTIDADES EN MESAS$ENTER$$LETRAP$MESAS ABIERTAS=$GUARDA$$VALOR1$$C#7$ MESAS$ENTER$$LETRAP$TOTAL COMENSALES=$GUARDA$$VALOR3$$C#7$ COMENSALES$ENTER$$LETRAP$MEDIA COMENSALES/MESA=$GUARDA$$VALOR15$$C#7$ COMENSALES$ENTER$$LETRAP$TOTAL ARTICULOS=$GUARDA$$VALOR4$$C#7$ UDS$ENTER$$LETRAP$MEDIA ARTICULOS/MESA=$GUARDA$$VALOR16$$C#7$ UDS$ENTER$$LETRAP$COMENSALES MAXIMOS=$GUARDA$$VALOR11$$C#7$ PAX$ENTER$$LETRAP$COMENSALES MINIMOS=$GUARDA$$VALOR12$$C#7$ PAX$ENTER$$LETRAP$IMPORTE ARTICULO MAXIMO=$GUARDA$$VALOR13$$C#7$ $TXTM1$$ENTER$$LETRAP$IMPORTE ARTICULO MINIMO=$GUARDA$$VALOR14$$C#7$ $TXTM1$$ENTER$");
    Cargar("CadenaInfoMesasMesas", "$LETRAPH$Mesa:$GUARDA$$VALOR1$$C#10$$LETRAP$  Total      $GUARDA$$VALOR2$$C#10$ "
                                   "$GUARDA$$VALOR7$$C#10$ Veces $GUARDA$$VALOR8$$C#10$$TXTM1$ de Media$ENTER$");
    Cargar("CadenaInfoMesasComensales", "  Comensales $GUARDA$$VALOR3$$C#10$ $GUARDA$$VALOR5$$C#10$$ENTER$");
    Cargar("CadenaInfoMesasArticulos", "  Articulos  $GUARDA$$VALOR4$$C#10$ $GUARDA$$VALOR6$$C#10$$ENTER$");
    Cargar("CadenaInfoMesasSeparador", "$GUARDA$_________$CENTRAR$$ENTER$");

    // The drawer-openings header puts the configured waiter name above its column.
    Cargar("AperturaCajonCabecera", "$LETRAP$APERTURAS DE CAJON$ENTER$ FECHA      HORA  " + camarero + "$ENTER$");
    Cargar("AperturaCajonCuerpo", "$ENTER$$VALOR1$ $VALOR2$ $CAMARERO$");

    bool sin_uso = false;
    // The current value of the global is the default, 0 unless set before. The bool argument is
    // not used afterwards.
    Mod_Global_Ferolt::INI_Principal().Cargar_Valor(v, vb::Variant(g_Opt_Modo_Fecha_Defecto), "Opt_Modo_Fecha_Defecto",
                                                    "Opciones", false, sin_uso, false);
    // If CLng throws on text that is not numeric, the global keeps its previous value. For
    // example, "2" gives 2, while "abc" leaves it at 0 on a first load.
    try {
        g_Opt_Modo_Fecha_Defecto = vb::CLng(v);
    } catch (...) {
    }
}

}  // namespace ArchINI
