/*
 * Builds the colour scheme in g_Colores and the window colours held by g_Vecinos, and stores
 * g_Colores in the main INI file. A colour is an int with one byte per channel at shifts 0, 8 and
 * 16. Mix blends two colours in steps and Txt picks a contrasting text colour, both through
 * g_Vecinos. Calcular_Colores_Teclas derives the key and grid colours from up to three bases. The
 * presets and Aplicar_Esquema_Base call it and then override single pairs, while
 * Esquema_Por_Defecto sets every pair directly. Cargar_Colores derives defaults and reads stored
 * colours over them through key tables, and Grabar_Colores writes the fields back from its own
 * table.
 */
#include "app/config/ModIniColores.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/config/LectorOpciones.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/ServiciosVecinos.h"
#include "platform/vb/Variant.h"

namespace {

using Campo = std::int32_t ColoresTPV::*;

// Pairs an INI key with a pointer to the ColoresTPV field it fills, so a single loop can load or
// save a whole table of colours.
struct ClaveColor {
    const char* clave;
    Campo campo;
};

constexpr std::int32_t kBlanco = 16777215;
constexpr std::int32_t kNegro = 0;
constexpr std::int32_t kRojo = 255;
constexpr std::int32_t kAzul = 16711680;
constexpr std::int32_t kAmarillo = 65535;
constexpr std::int32_t kMagenta = 16711935;
constexpr std::int32_t kPlata = 12632256;
constexpr std::int32_t kGranate = 128;
constexpr std::int32_t kAmbar = 757193;
constexpr std::int32_t kPizarra = 9266523;

// Both helpers forward to g_Vecinos, so every scheme in this file follows the blend and contrast
// rules it applies.
std::int32_t Mix(std::int32_t a, std::int32_t b, std::int32_t n, std::int32_t k) {
    return g_Vecinos.Color_Intermedio(a, b, n, k);
}
std::int32_t Txt(std::int32_t c) { return g_Vecinos.Color_Texto_Contraste(c); }

// A face with its contrasting text colour, or with the text colour given.
void Cara(std::int32_t& cara, std::int32_t& texto, std::int32_t color) {
    cara = color;
    texto = Txt(color);
}
void Cara(std::int32_t& cara, std::int32_t& texto, std::int32_t color, std::int32_t color_texto) {
    cara = color;
    texto = color_texto;
}

// Turns the member name into the key string, so each key matches its field's spelling exactly.
// Where the stored key is spelled differently, the pair is written out by hand.
#define C(k) ClaveColor{#k, &ColoresTPV::k}

// The load reads the colours in this order.
constexpr ClaveColor kOrdenCarga[] = {
    C(BTNMesaFC), C(BTNESC), C(BTNMesa), C(BTNESCFC), C(BTNBOrra), C(BtnBorraFC), C(btnFlechas), C(BtnFlechasFC),
    C(BtnFun), C(BtnFunFC), C(BTNMultiMenu), C(BtnMultiMenuFC), C(btnNumeros), C(BtnNumerosFC), C(BTNSubtotal),
    C(BtnSubtotalFC), C(BTNTotal), C(BtnTotalFC), C(MFCabeceraMF), C(MFCabeceraMFFC), C(MFCabeceraAR),
    C(MFCabeceraARFC), C(GenArticulosFamilias), C(GenArticulosFamiliasFC), C(GenArticulos), C(GenArticulosFC),
    C(GenGrupos), C(GenGruposFC), C(GenFunciones), C(GenFuncionesFC), C(GenAditivos), C(GenAditivosFC),
    C(GenAditivosFamilias), C(GenAditivosFamiliasFC), C(GenGruposcontraseña), C(GenGruposcontraseñaFC),
    C(GenAgentes), C(GenAgentesFC), C(GenFormasDepago), C(GenFormasDepagoFC), C(GrdCabecera), C(GrdCabeceraFC),
    C(GrdLateral), C(GrdLateralFC), C(GrdInterior), C(GrdInteriorFC), C(GRdSeleccion), C(GRdSeleccionFC),
    C(GrdInteriorAlter), C(GrdInteriorAlterFC), C(GrdInteriorPruebas), C(GrdInteriorPruebasFC),
    C(GrdInteriorPruebasAlter), C(GrdInteriorPruebasAlterFC), C(GrdCabeceraMesa), C(GrdCabeceraMesaFC),
    C(GrdLateralMesa), C(GrdLateralMesaFC), C(GrdInteriorMesas), C(GrdInteriorMesasFC), C(GrdInteriorMesasAlter),
    C(GrdInteriorMesasAlterFC), C(GrdCabecerapedidos), C(GrdCabecerapedidosFC), C(GrdLateralPedidos),
    C(GrdLateralPedidosFC), C(GrdInteriorpedidos), C(GrdInteriorpedidosFC), C(GrdInteriorpedidosAlter),
    C(GrdInteriorpedidosAlterFC), C(GrdCabeceraReservas), C(GrdCabeceraReservasFC), C(GrdLateralReservas),
    C(GrdLateralReservasFC), C(GrdInteriorReservas), C(GrdInteriorReservasFC), C(GrdInteriorReservasAlter),
    C(GrdInteriorReservasAlterFC), C(GrdInteriorMesasPruebas), C(GrdInteriorMesasPruebasFC),
    C(GrdInteriorMesasPruebasAlter), C(GrdInteriorMesasPruebasAlterFC), C(ColorCortesias),
    // ColorCortesiasBase is read on its own, between these two lists.
};
// This table is read after ColorCortesiasBase, so the base keeps its place between the accent
// colour and the display colours.
constexpr ClaveColor kOrdenCargaVisor[] = {C(VisorFosforoFC), C(VisorFosforo)};

// The save writes them in this order; the order header pair is spelled with a capital
// P here, which names the same keys.
constexpr ClaveColor kOrdenGrabado[] = {
    C(BTNMesa), C(BTNMesaFC), C(BTNESC), C(BTNESCFC), C(BTNBOrra), C(BtnBorraFC), C(btnFlechas), C(BtnFlechasFC),
    C(BtnFun), C(BtnFunFC), C(BTNMultiMenu), C(BtnMultiMenuFC), C(btnNumeros), C(BtnNumerosFC), C(BTNSubtotal),
    C(BtnSubtotalFC), C(BTNTotal), C(BtnTotalFC), C(MFCabeceraMF), C(MFCabeceraMFFC), C(MFCabeceraAR),
    C(MFCabeceraARFC), C(GenArticulosFamilias), C(GenArticulosFamiliasFC), C(GenArticulos), C(GenArticulosFC),
    C(GenGrupos), C(GenGruposFC), C(GenFunciones), C(GenFuncionesFC), C(GenAditivos), C(GenAditivosFC),
    C(GenAditivosFamilias), C(GenAditivosFamiliasFC), C(GenGruposcontraseña), C(GenGruposcontraseñaFC),
    C(GenAgentes), C(GenAgentesFC), C(GenFormasDepago), C(GenFormasDepagoFC), C(GrdCabecera), C(GrdCabeceraFC),
    C(GrdLateral), C(GrdLateralFC), C(GrdInterior), C(GrdInteriorFC), C(GrdInteriorAlter), C(GrdInteriorAlterFC),
    C(GrdInteriorPruebas), C(GrdInteriorPruebasFC), C(GrdInteriorPruebasAlter), C(GrdInteriorPruebasAlterFC),
    C(GRdSeleccion), C(GRdSeleccionFC), C(GrdCabeceraMesa), C(GrdCabeceraMesaFC), C(GrdLateralMesa),
    C(GrdLateralMesaFC), C(GrdInteriorMesas), C(GrdInteriorMesasFC), C(GrdInteriorMesasAlter),
    C(GrdInteriorMesasAlterFC), C(GrdInteriorMesasPruebas), C(GrdInteriorMesasPruebasFC),
    C(GrdInteriorMesasPruebasAlter), C(GrdInteriorMesasPruebasAlterFC),
    ClaveColor{"GrdCabeceraPedidos", &ColoresTPV::GrdCabecerapedidos},
    ClaveColor{"GrdCabeceraPedidosFC", &ColoresTPV::GrdCabecerapedidosFC}, C(GrdLateralPedidos),
    C(GrdLateralPedidosFC), C(GrdInteriorpedidos), C(GrdInteriorpedidosFC), C(GrdInteriorpedidosAlter),
    C(GrdInteriorpedidosAlterFC), C(GrdCabeceraReservas), C(GrdCabeceraReservasFC), C(GrdLateralReservas),
    C(GrdLateralReservasFC), C(GrdInteriorReservas), C(GrdInteriorReservasFC), C(GrdInteriorReservasAlter),
    C(GrdInteriorReservasAlterFC), C(ColorCortesias), C(ColorCortesiasBase), C(VisorFosforoFC), C(VisorFosforo),
};
#undef C

void Leer(LectorOpciones& l, const char* seccion, const char* clave, std::int32_t& campo, std::int32_t defecto) {
    // The default is the field's own value as decimal text. Numeric reads leave the field
    // unchanged when nothing is loaded or CLng rejects the text, so any missing key keeps the
    // colour derived before the read.
    l.Numero(seccion, clave, std::to_string(defecto), campo);
}

void Escribir(ArchivoINI& ini, const char* seccion, const char* clave, std::int32_t valor) {
    // Saves the colour as decimal text, the same form Leer reads back.
    ini.EscribeValor(seccion, clave, vb::Variant(std::to_string(valor)));
}

// The grid colours of a sale on a table, shared by the base scheme and the presets.
void ColoresMesaAmbar(ColoresTPV& c) {
    // The table grid faces blend kAmbar toward kAmarillo: step 6 of 8 for plain and test rows, and
    // step 5 of 8 for alternate rows.
    const std::int32_t interior = Mix(kAmbar, kAmarillo, 8, 6);
    Cara(c.GrdInteriorMesas, c.GrdInteriorMesasFC, interior);
    Cara(c.GrdInteriorMesasPruebas, c.GrdInteriorMesasPruebasFC, interior);
    Cara(c.GrdInteriorMesasPruebasAlter, c.GrdInteriorMesasPruebasAlterFC, interior);
    Cara(c.GrdInteriorMesasAlter, c.GrdInteriorMesasAlterFC, Mix(kAmbar, kAmarillo, 8, 5));
    // The header and side colour is derived from GrdInteriorMesas, so it must stay after the
    // assignment that sets that field.
    const std::int32_t cabecera = Mix(c.GrdInteriorMesas, kNegro, 8, 6);
    Cara(c.GrdCabeceraMesa, c.GrdCabeceraMesaFC, cabecera);
    Cara(c.GrdLateralMesa, c.GrdLateralMesaFC, cabecera);
}

// What presets 4 and 5 lay over their derived key colours: base B, display colour V.
void RetoquesPreset(std::int32_t B, std::int32_t V) {
    ColoresTPV& c = g_Colores;
    // These lines overwrite the key faces that Calcular_Colores_Teclas has just derived. After
    // them, only B still shapes the arrow, function and menu keys.
    Cara(c.BTNMesa, c.BTNMesaFC, kAmarillo);
    Cara(c.BTNESC, c.BTNESCFC, kBlanco, kNegro);
    Cara(c.BTNBOrra, c.BtnBorraFC, kGranate, kBlanco);
    Cara(c.btnFlechas, c.BtnFlechasFC, Mix(B, kBlanco, 4, 2), kNegro);
    Cara(c.BtnFun, c.BtnFunFC, Mix(B, kNegro, 4, 2), kBlanco);
    Cara(c.BTNMultiMenu, c.BtnMultiMenuFC, B, kBlanco);
    Cara(c.btnNumeros, c.BtnNumerosFC, kBlanco, kNegro);
    Cara(c.BTNSubtotal, c.BtnSubtotalFC, kAmbar, kBlanco);
    Cara(c.BTNTotal, c.BtnTotalFC, Mix(kRojo, kNegro, 4, 2), kBlanco);
    // GenArticulos gets a fixed face with contrast text, replacing the one derived from the
    // articles colour.
    Cara(c.GenArticulos, c.GenArticulosFC, 9929603);
    Cara(c.VisorFosforo, c.VisorFosforoFC, V, kBlanco);
    ColoresMesaAmbar(c);
}

// Forwards to g_Vecinos. Calcular_Colores_Ventana and Aplicar_Esquema_Base call this before they
// read the window colours.
void Descargar_Formularios_Wiz() { g_Vecinos.Descargar_Formularios_Wiz(); }

}  // namespace

// Blends a toward b one channel at a time. k equal to 1 returns a and k equal to n returns b.
// Otherwise each byte becomes x + (y - x) * k / n, rounded by std::nearbyint, with a negative
// result clamped to 0. Example: black to white with n 4 and k 2 gives 127.5 per channel, which
// rounds to the even value 128 in the default rounding mode, so the result is 8421504.
std::int32_t ServiciosVecinos::Color_Intermedio_Simple(std::int32_t a, std::int32_t b, std::int32_t n,
                                                       std::int32_t k) {
    if (k == 1) return a;
    if (k == n) return b;
    std::int32_t r = 0;
    for (int desplazamiento = 0; desplazamiento <= 16; desplazamiento += 8) {
        const std::int32_t x = (a >> desplazamiento) & 0xFF, y = (b >> desplazamiento) & 0xFF;
        const double v = std::nearbyint(x + static_cast<double>((y - x) * k) / n);
        r |= (v < 0 ? 0 : static_cast<std::int32_t>(v)) << desplazamiento;
    }
    return r;
}

// Sums the largest and smallest channel, as in HSL lightness. A sum below 255 gives white text,
// otherwise black. Example: 255 in the low byte with the other channels at 0 sums to 255, which is
// not below 255, so the text is black. Black itself sums to 0 and gets white text.
std::int32_t ServiciosVecinos::Color_Texto_Contraste_Simple(std::int32_t c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    const int mayor = std::max({r, g, b}), menor = std::min({r, g, b});
    return (mayor + menor) < 255 ? kBlanco : kNegro;
}

namespace ModIniColores {

// Derives the key, tile and grid pairs from a base p, a functions colour f and an articles colour
// a. A negative funciones or articulos falls back to the base, so Calcular_Colores_Teclas(x, -1,
// -1) builds everything from x alone. The reservation grids and the order header and side pairs
// are not set here and keep their earlier values.
void Calcular_Colores_Teclas(std::int32_t base, std::int32_t funciones, std::int32_t articulos) {
    ColoresTPV& c = g_Colores;
    const std::int32_t p = base;
    const std::int32_t f = funciones < 0 ? base : funciones;
    const std::int32_t a = articulos < 0 ? base : articulos;
    Cara(c.BTNMesa, c.BTNMesaFC, p);
    Cara(c.BTNESC, c.BTNESCFC, kBlanco, kNegro);
    Cara(c.BTNBOrra, c.BtnBorraFC, kGranate, kBlanco);
    Cara(c.btnFlechas, c.BtnFlechasFC, Mix(p, kBlanco, 4, 2), kNegro);
    Cara(c.BtnFun, c.BtnFunFC, Mix(p, kNegro, 4, 2), kBlanco);
    Cara(c.BTNMultiMenu, c.BtnMultiMenuFC, p, kBlanco);
    Cara(c.btnNumeros, c.BtnNumerosFC, kBlanco, kNegro);
    Cara(c.BTNSubtotal, c.BtnSubtotalFC, Mix(p, kNegro, 4, 2), kBlanco);
    Cara(c.BTNTotal, c.BtnTotalFC, Mix(p, kNegro, 4, 2), kBlanco);
    Cara(c.MFCabeceraMF, c.MFCabeceraMFFC, Mix(f, kNegro, 8, 4), kBlanco);
    Cara(c.MFCabeceraAR, c.MFCabeceraARFC, Mix(a, kNegro, 8, 4), kBlanco);
    Cara(c.GenArticulosFamilias, c.GenArticulosFamiliasFC, Mix(a, kNegro, 4, 3));
    Cara(c.GenArticulos, c.GenArticulosFC, Mix(a, kBlanco, 4, 3));
    Cara(c.GenGrupos, c.GenGruposFC, Mix(f, kNegro, 4, 3));
    Cara(c.GenFunciones, c.GenFuncionesFC, Mix(f, kBlanco, 4, 3));
    Cara(c.GenAditivos, c.GenAditivosFC, Mix(f, kAzul, 5, 3));
    Cara(c.GenAditivosFamilias, c.GenAditivosFamiliasFC, Mix(f, kAzul, 5, 3));
    Cara(c.GenGruposcontraseña, c.GenGruposcontraseñaFC, kNegro);
    Cara(c.GenAgentes, c.GenAgentesFC, Mix(f, kRojo, 5, 3));
    Cara(c.GenFormasDepago, c.GenFormasDepagoFC, Mix(f, kAzul, 5, 2));
    // The display colour follows the functions colour, not the base.
    Cara(c.VisorFosforo, c.VisorFosforoFC, Mix(f, kNegro, 3, 2), kBlanco);
    Cara(c.GrdCabecera, c.GrdCabeceraFC, p);
    Cara(c.GrdLateral, c.GrdLateralFC, p);
    Cara(c.GrdInterior, c.GrdInteriorFC, Mix(p, kBlanco, 8, 6));
    Cara(c.GrdInteriorAlter, c.GrdInteriorAlterFC, Mix(p, kBlanco, 8, 5));
    Cara(c.GRdSeleccion, c.GRdSeleccionFC, Mix(p, kNegro, 8, 6));
    Cara(c.GrdInteriorPruebas, c.GrdInteriorPruebasFC, Mix(p, kBlanco, 8, 6));
    Cara(c.GrdInteriorPruebasAlter, c.GrdInteriorPruebasAlterFC, Mix(p, kBlanco, 8, 6));
    // The table, order and test-table grids share one blend toward kAmarillo: step 6 of 8 for
    // plain rows and step 5 of 8 for alternate rows.
    const std::int32_t mesas = Mix(p, kAmarillo, 8, 6), mesas_alter = Mix(p, kAmarillo, 8, 5);
    Cara(c.GrdInteriorMesas, c.GrdInteriorMesasFC, mesas);
    Cara(c.GrdInteriorpedidos, c.GrdInteriorpedidosFC, mesas);
    Cara(c.GrdInteriorMesasPruebas, c.GrdInteriorMesasPruebasFC, mesas);
    Cara(c.GrdInteriorMesasPruebasAlter, c.GrdInteriorMesasPruebasAlterFC, mesas);
    Cara(c.GrdInteriorMesasAlter, c.GrdInteriorMesasAlterFC, mesas_alter);
    Cara(c.GrdInteriorpedidosAlter, c.GrdInteriorpedidosAlterFC, mesas_alter);
    // This reads GrdInteriorMesas back, so it must come after that field is assigned above.
    const std::int32_t cabecera = Mix(c.GrdInteriorMesas, kNegro, 8, 6);
    Cara(c.GrdCabeceraMesa, c.GrdCabeceraMesaFC, cabecera);
    Cara(c.GrdLateralMesa, c.GrdLateralMesaFC, cabecera);
    // Base and accent start out equal here. Cargar_Colores and Aplicar_Esquema_Base later change
    // only the accent, and Calcular_Colores_Ventana works from the base.
    c.ColorCortesiasBase = c.ColorCortesias = Mix(p, kNegro, 8, 3);
}

// Rebuilds the wizard and caption colours from ColorCortesiasBase. It first unloads the forms,
// then reads the current window colours from g_Vecinos, overwrites the derived ones and stores the
// set back, so any field not named here keeps its value.
void Calcular_Colores_Ventana() {
    Descargar_Formularios_Wiz();
    ColoresVentana v;
    g_Vecinos.Leer_Colores_Ventana(v);
    const std::int32_t B = g_Colores.ColorCortesiasBase;
    v.WizButtonBlackBackColor = Mix(B, kNegro, 3, 2);
    v.WizButtonBlackBackColorFocus = Mix(B, kBlanco, 3, 2);
    v.WizButtonGreyBackColor = Mix(B, kBlanco, 3, 2);
    v.WizButtonGreyBackColorFocus = Mix(B, kNegro, 3, 2);
    v.WizButtonBackColor = B;
    v.WizButtonBackColorFocus = Mix(B, kBlanco, 3, 2);
    v.WizButtonFontColor = Txt(B);
    v.WizBackColorBase = B;
    v.WizBackColor = Mix(B, kBlanco, 10, 9);
    v.WizCaptionBackColor = Mix(B, kBlanco, 8, 5);
    // Each font colour is chosen only after its background is set, because Txt reads that
    // background.
    v.WizCaptionFontColor = Txt(v.WizCaptionBackColor);
    v.gGDI_VentanaCaptionBaseColor = v.WizButtonBlackBackColor;
    v.VentanaCaptionFontColor = Txt(v.gGDI_VentanaCaptionBaseColor);
    g_Vecinos.Fijar_Colores_Ventana(v);
}

// Sets the window colours to fixed values built from K, S and D. It then derives the key scheme
// from K, with S as both the functions and articles colour, and overrides most pairs with K, S, L,
// D and V. Pairs left alone keep their derived or earlier values, including GenAgentes,
// GenFormasDepago and the order and reservation grids. ColorCortesiasBase also keeps the derived
// blend of K.
void Aplicar_Esquema_Base(std::int32_t K, std::int32_t S, std::int32_t L, std::int32_t D, std::int32_t V) {
    Descargar_Formularios_Wiz();
    ColoresVentana v;
    g_Vecinos.Leer_Colores_Ventana(v);
    v.WizButtonBackColor = K;
    v.WizButtonBackColorFocus = kPizarra;
    v.WizButtonBlackBackColor = D;
    v.WizButtonBlackBackColorFocus = kBlanco;
    v.WizButtonGreyBackColor = S;
    v.WizButtonGreyBackColorFocus = kBlanco;
    v.WizButtonFontColor = kBlanco;
    v.WizCaptionBackColor = kBlanco;
    v.WizCaptionFontColor = kNegro;
    v.AltoMinimoInfo = 92;
    v.WizBackColor = kBlanco;
    g_Vecinos.Fijar_Colores_Ventana(v);

    // This call fills every pair first, so the overrides below only need to name the pairs that
    // differ.
    Calcular_Colores_Teclas(K, S, S);
    ColoresTPV& c = g_Colores;
    Cara(c.BTNMesa, c.BTNMesaFC, K, kBlanco);
    Cara(c.BTNESC, c.BTNESCFC, K, kBlanco);
    Cara(c.btnFlechas, c.BtnFlechasFC, K, kBlanco);
    Cara(c.BTNBOrra, c.BtnBorraFC, D, kBlanco);
    Cara(c.BtnFun, c.BtnFunFC, D, kBlanco);
    Cara(c.BTNMultiMenu, c.BtnMultiMenuFC, S);
    Cara(c.BTNSubtotal, c.BtnSubtotalFC, S);
    Cara(c.btnNumeros, c.BtnNumerosFC, D);
    Cara(c.BTNTotal, c.BtnTotalFC, K);
    Cara(c.MFCabeceraMF, c.MFCabeceraMFFC, K, kBlanco);
    Cara(c.MFCabeceraAR, c.MFCabeceraARFC, K, kBlanco);
    Cara(c.GenArticulosFamilias, c.GenArticulosFamiliasFC, L, kNegro);
    Cara(c.GenArticulos, c.GenArticulosFC, L, kNegro);
    Cara(c.GenGrupos, c.GenGruposFC, S, kNegro);
    Cara(c.GenFunciones, c.GenFuncionesFC, S, kBlanco);
    Cara(c.GenAditivos, c.GenAditivosFC, kPizarra);
    Cara(c.GenAditivosFamilias, c.GenAditivosFamiliasFC, L, kBlanco);
    Cara(c.GenGruposcontraseña, c.GenGruposcontraseñaFC, kNegro, kBlanco);
    // The display uses D as its face and V as its text colour.
    Cara(c.VisorFosforo, c.VisorFosforoFC, D, V);
    Cara(c.GrdCabecera, c.GrdCabeceraFC, S, kNegro);
    Cara(c.GrdLateral, c.GrdLateralFC, S, kBlanco);
    Cara(c.GrdInterior, c.GrdInteriorFC, kBlanco, kNegro);
    Cara(c.GrdInteriorAlter, c.GrdInteriorAlterFC, Mix(kBlanco, S, 8, 2), kNegro);
    Cara(c.GRdSeleccion, c.GRdSeleccionFC, kNegro, kBlanco);
    Cara(c.GrdInteriorPruebas, c.GrdInteriorPruebasFC, 12566463, kNegro);
    Cara(c.GrdInteriorPruebasAlter, c.GrdInteriorPruebasAlterFC, 12566463, kNegro);
    ColoresMesaAmbar(c);
    // Only the accent changes here. The base keeps the value Calcular_Colores_Teclas gave it, and
    // Calcular_Colores_Ventana later builds on that base.
    c.ColorCortesias = kBlanco;
}

// Preset 1 is the base scheme with fixed K, S, L, D and V colours.
void Esquema_Preconfigurado_1() { Aplicar_Esquema_Base(kGranate, 10777722, 13684944, 2039583, 8438015); }

// Derives the key scheme from kPizarra, using one blend of kPizarra and kMagenta as both the
// functions and articles colour. It then applies the preset overrides with a blended display
// colour.
void Esquema_Preconfigurado_4() {
    const std::int32_t funciones = Mix(kPizarra, kMagenta, 4, 2);
    Calcular_Colores_Teclas(kPizarra, funciones, funciones);
    RetoquesPreset(kPizarra, Mix(16624248, kNegro, 6, 3));
}

// Uses kPlata as the base, blends toward kAzul for functions and toward kRojo for articles, then
// applies the same overrides as preset 4.
void Esquema_Preconfigurado_5() {
    Calcular_Colores_Teclas(kPlata, Mix(kPlata, kAzul, 4, 2), Mix(kPlata, kRojo, 4, 2));
    RetoquesPreset(kPlata, Mix(65280, kNegro, 6, 3));
}

// Sets each pair directly without calling Calcular_Colores_Teclas. Keys are built around kAmbar,
// and headers and grids around P darkened into G. This scheme does not set ColorCortesiasBase, the
// reservation grids, or the order header and side pairs.
void Esquema_Por_Defecto() {
    ColoresTPV& c = g_Colores;
    const std::int32_t A = kAmbar, P = 6619513, G = Mix(P, kNegro, 8, 4);
    Cara(c.BTNMesa, c.BTNMesaFC, A);
    Cara(c.BTNESC, c.BTNESCFC, kBlanco, kNegro);
    Cara(c.BTNBOrra, c.BtnBorraFC, kGranate, kBlanco);
    Cara(c.btnFlechas, c.BtnFlechasFC, Mix(A, kBlanco, 4, 2), kNegro);
    Cara(c.BtnFun, c.BtnFunFC, Mix(A, kNegro, 4, 2), kBlanco);
    Cara(c.BTNMultiMenu, c.BtnMultiMenuFC, A, kBlanco);
    Cara(c.btnNumeros, c.BtnNumerosFC, kBlanco, kNegro);
    // Subtotal and total share one colour: kAmbar blended toward kRojo, then blended again toward
    // black.
    const std::int32_t total = Mix(Mix(A, kRojo, 3, 2), kNegro, 4, 2);
    Cara(c.BTNSubtotal, c.BtnSubtotalFC, total, kBlanco);
    Cara(c.BTNTotal, c.BtnTotalFC, total, kBlanco);
    Cara(c.MFCabeceraMF, c.MFCabeceraMFFC, G, kBlanco);
    Cara(c.MFCabeceraAR, c.MFCabeceraARFC, G, kBlanco);
    Cara(c.GenArticulosFamilias, c.GenArticulosFamiliasFC, kRojo);
    Cara(c.GenArticulos, c.GenArticulosFC, 767413);
    Cara(c.GenGrupos, c.GenGruposFC, 741783);
    Cara(c.GenFunciones, c.GenFuncionesFC, 1376633);
    Cara(c.GenAditivos, c.GenAditivosFC, kPizarra);
    Cara(c.GenAditivosFamilias, c.GenAditivosFamiliasFC, Mix(kPizarra, kAzul, 5, 3));
    Cara(c.GenGruposcontraseña, c.GenGruposcontraseñaFC, kNegro);
    Cara(c.GenAgentes, c.GenAgentesFC, kAmarillo);
    Cara(c.GenFormasDepago, c.GenFormasDepagoFC, P);
    Cara(c.VisorFosforo, c.VisorFosforoFC, 65280, kBlanco);
    Cara(c.GrdCabecera, c.GrdCabeceraFC, G);
    Cara(c.GrdLateral, c.GrdLateralFC, G);
    const std::int32_t interior = Mix(G, kBlanco, 8, 6);
    Cara(c.GrdInterior, c.GrdInteriorFC, interior);
    Cara(c.GrdInteriorPruebas, c.GrdInteriorPruebasFC, interior);
    Cara(c.GrdInteriorPruebasAlter, c.GrdInteriorPruebasAlterFC, interior);
    Cara(c.GrdInteriorAlter, c.GrdInteriorAlterFC, Mix(G, kBlanco, 8, 5));
    Cara(c.GRdSeleccion, c.GRdSeleccionFC, Mix(G, kNegro, 8, 6));
    const std::int32_t mesas = Mix(G, kAmarillo, 8, 6), mesas_alter = Mix(G, kAmarillo, 8, 5);
    Cara(c.GrdInteriorMesas, c.GrdInteriorMesasFC, mesas);
    Cara(c.GrdInteriorpedidos, c.GrdInteriorpedidosFC, mesas);
    Cara(c.GrdInteriorMesasPruebas, c.GrdInteriorMesasPruebasFC, mesas);
    Cara(c.GrdInteriorMesasPruebasAlter, c.GrdInteriorMesasPruebasAlterFC, mesas);
    Cara(c.GrdInteriorMesasAlter, c.GrdInteriorMesasAlterFC, mesas_alter);
    Cara(c.GrdInteriorpedidosAlter, c.GrdInteriorpedidosAlterFC, mesas_alter);
    // Derived from GrdInteriorMesas, so it must follow the assignment of that field above.
    const std::int32_t cabecera = Mix(c.GrdInteriorMesas, kNegro, 8, 6);
    Cara(c.GrdCabeceraMesa, c.GrdCabeceraMesaFC, cabecera);
    Cara(c.GrdLateralMesa, c.GrdLateralMesaFC, cabecera);
    c.ColorCortesias = Mix(G, kNegro, 8, 5);
}

// Loads the colour scheme. It first derives defaults, then reads the font sizes and each colour
// from the main INI, using each field's current value as its default, so a missing or unreadable
// key keeps the derived value. Finally it recomputes the accent from the base and reloads the GDI
// styles with false.
void Cargar_Colores() {
    // The derived defaults of a first start: base, function and article colours.
    constexpr std::int32_t kBase = 16503753;
    Calcular_Colores_Teclas(kBase, Mix(kBase, 12632064, 4, 2), Mix(kBase, kAzul, 4, 2));

    ColoresTPV& c = g_Colores;
    LectorOpciones l(Mod_Global_Ferolt::INI_Principal());
    constexpr const char* F = "ConfigALTFuentes";
    // Each font size defaults to whatever its field holds before this call.
    Leer(l, F, "ALT_FonSizeBotones", c.ALT_FonSizeBotones, c.ALT_FonSizeBotones);
    Leer(l, F, "ALT_FontSizeFunciones", c.ALT_FontSizeFunciones, c.ALT_FontSizeFunciones);
    Leer(l, F, "ALT_FontSizeGrid", c.ALT_FontSizeGrid, c.ALT_FontSizeGrid);
    constexpr const char* S = "ConfigColores";
    // Colours are read in table order, each one over its derived value.
    for (const ClaveColor& k : kOrdenCarga) Leer(l, S, k.clave, c.*k.campo, c.*k.campo);
    // A file written before the base colour existed takes its accent colour as the base.
    Leer(l, S, "ColorCortesiasBase", c.ColorCortesiasBase, c.ColorCortesias);
    for (const ClaveColor& k : kOrdenCargaVisor) Leer(l, S, k.clave, c.*k.campo, c.*k.campo);

    // The accent read from the file is replaced here. With GDIVersion 3 it becomes Mix of kBlanco
    // and the base at step 2 of 8; otherwise it equals the base. So the stored accent only matters
    // as the fallback for a missing base.
    c.ColorCortesias = g_Vecinos.GDIVersion() == 3 ? Mix(kBlanco, c.ColorCortesiasBase, 8, 2) : c.ColorCortesiasBase;
    g_Vecinos.Cargar_Estilos_GDI(false);
}

// Writes the font sizes and every colour in kOrdenGrabado as decimal text. When recalcular is set,
// it rebuilds the window colours from ColorCortesiasBase before reloading the GDI styles with
// true.
void Grabar_Colores(bool recalcular) {
    const ColoresTPV& c = g_Colores;
    ArchivoINI& ini = Mod_Global_Ferolt::INI_Principal();
    constexpr const char* F = "ConfigALTFuentes";
    Escribir(ini, F, "ALT_FontSizeGrid", c.ALT_FontSizeGrid);
    Escribir(ini, F, "ALT_FonSizeBotones", c.ALT_FonSizeBotones);
    Escribir(ini, F, "ALT_FontSizeFunciones", c.ALT_FontSizeFunciones);
    // The accent is saved as it is held in memory, which after a load may be the blend computed by
    // Cargar_Colores. The next load replaces it from the base in either case.
    for (const ClaveColor& k : kOrdenGrabado) Escribir(ini, "Configcolores", k.clave, c.*k.campo);
    if (recalcular) Calcular_Colores_Ventana();
    g_Vecinos.Cargar_Estilos_GDI(true);
}

}  // namespace ModIniColores
