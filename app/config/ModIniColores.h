#pragma once
// The colour and font scheme of the touch screens: one process-wide record whose
// fields are named by their keys in "rovor.ini" (sections ConfigColores and
// ConfigALTFuentes), its load and save, and the derivations that build a whole scheme
// from a few base colours (key colours, window colours, the base scheme and the
// preset schemes).
//
// Colours are 32-bit whole numbers red + 256 x green + 65536 x blue. Painted controls
// read g_Colores whenever they paint; nothing notifies them of a change.
//
// The colour mixing and contrast rules belong to the graphics layer, which sits above
// this one: it installs them in g_Vecinos (ServiciosVecinos.h), as it installs access
// to its wizard and window colours. Everything here runs on the user-interface thread.
#include <cstdint>

struct ColoresTPV {
    // ConfigALTFuentes: alternative font sizes (0: not set).
    std::int32_t ALT_FonSizeBotones = 0;
    std::int32_t ALT_FontSizeFunciones = 0;
    std::int32_t ALT_FontSizeGrid = 0;

    // ConfigColores: every face colour with its text colour ("FC").
    std::int32_t BTNMesa = 0, BTNMesaFC = 0;
    std::int32_t btnFlechas = 0, BtnFlechasFC = 0;
    std::int32_t BTNESC = 0, BTNESCFC = 0;
    std::int32_t BtnFun = 0, BtnFunFC = 0;
    std::int32_t BTNBOrra = 0, BtnBorraFC = 0;
    std::int32_t BTNMultiMenu = 0, BtnMultiMenuFC = 0;
    std::int32_t btnNumeros = 0, BtnNumerosFC = 0;
    std::int32_t BTNSubtotal = 0, BtnSubtotalFC = 0;
    std::int32_t BTNTotal = 0, BtnTotalFC = 0;
    std::int32_t MFCabeceraMF = 0, MFCabeceraMFFC = 0;
    std::int32_t MFCabeceraAR = 0, MFCabeceraARFC = 0;
    std::int32_t GenGrupos = 0, GenGruposFC = 0;
    std::int32_t GenGruposcontraseña = 0, GenGruposcontraseñaFC = 0;
    std::int32_t GenArticulos = 0, GenArticulosFC = 0;
    std::int32_t GenArticulosFamilias = 0, GenArticulosFamiliasFC = 0;
    std::int32_t GenAgentes = 0, GenAgentesFC = 0;
    std::int32_t GenFormasDepago = 0, GenFormasDepagoFC = 0;
    std::int32_t GenFunciones = 0, GenFuncionesFC = 0;
    std::int32_t GenAditivos = 0, GenAditivosFC = 0;
    std::int32_t GenAditivosFamilias = 0, GenAditivosFamiliasFC = 0;
    std::int32_t VisorFosforo = 0, VisorFosforoFC = 0;
    std::int32_t GrdCabecera = 0, GrdCabeceraFC = 0;
    std::int32_t GrdLateral = 0, GrdLateralFC = 0;
    std::int32_t GrdInterior = 0, GrdInteriorFC = 0;
    std::int32_t GrdInteriorAlter = 0, GrdInteriorAlterFC = 0;
    std::int32_t GrdInteriorPruebas = 0, GrdInteriorPruebasFC = 0;
    std::int32_t GrdInteriorPruebasAlter = 0, GrdInteriorPruebasAlterFC = 0;
    std::int32_t GRdSeleccion = 0, GRdSeleccionFC = 0;
    std::int32_t GrdCabeceraMesa = 0, GrdCabeceraMesaFC = 0;
    std::int32_t GrdLateralMesa = 0, GrdLateralMesaFC = 0;
    std::int32_t GrdInteriorMesas = 0, GrdInteriorMesasFC = 0;
    std::int32_t GrdInteriorMesasAlter = 0, GrdInteriorMesasAlterFC = 0;
    std::int32_t GrdInteriorMesasPruebas = 0, GrdInteriorMesasPruebasFC = 0;
    std::int32_t GrdInteriorMesasPruebasAlter = 0, GrdInteriorMesasPruebasAlterFC = 0;
    // 0: the sales grid uses the header and side colours of a sale instead.
    std::int32_t GrdCabecerapedidos = 0, GrdCabecerapedidosFC = 0;
    std::int32_t GrdLateralPedidos = 0, GrdLateralPedidosFC = 0;
    std::int32_t GrdInteriorpedidos = 0, GrdInteriorpedidosFC = 0;
    std::int32_t GrdInteriorpedidosAlter = 0, GrdInteriorpedidosAlterFC = 0;
    // Stored and edited only; no screen paints with them.
    std::int32_t GrdCabeceraReservas = 0, GrdCabeceraReservasFC = 0;
    std::int32_t GrdLateralReservas = 0, GrdLateralReservasFC = 0;
    std::int32_t GrdInteriorReservas = 0, GrdInteriorReservasFC = 0;
    std::int32_t GrdInteriorReservasAlter = 0, GrdInteriorReservasAlterFC = 0;

    // Accent colour of form backgrounds, and the base it is derived from.
    std::int32_t ColorCortesias = 0;
    std::int32_t ColorCortesiasBase = 0;
};

// The wizard and window colours of the graphics style settings that the scheme sets,
// named by their keys there; AltoMinimoInfo is the minimum height of the description
// label of wizard windows.
struct ColoresVentana {
    std::int32_t WizButtonBackColor = 0;
    std::int32_t WizButtonBackColorFocus = 0;
    std::int32_t WizButtonBlackBackColor = 0;
    std::int32_t WizButtonBlackBackColorFocus = 0;
    std::int32_t WizButtonGreyBackColor = 0;
    std::int32_t WizButtonGreyBackColorFocus = 0;
    std::int32_t WizButtonFontColor = 0;
    std::int32_t WizCaptionBackColor = 0;
    std::int32_t WizCaptionFontColor = 0;
    std::int32_t WizBackColorBase = 0;
    std::int32_t WizBackColor = 0;
    std::int32_t gGDI_VentanaCaptionBaseColor = 0;
    std::int32_t VentanaCaptionFontColor = 0;
    std::int32_t AltoMinimoInfo = 0;
};

inline ColoresTPV g_Colores;
// Where the window colours live until the graphics layer takes them over (see
// ServiciosVecinos::Leer_Colores_Ventana).
inline ColoresVentana g_Colores_Ventana;

namespace ModIniColores {

// Loads the scheme from the main INI object: the key colours are first reset to the
// derived defaults, then every key is read with the field's current value as default
// (written back when missing or empty); a stored text that is not a whole number
// leaves its field as it was. Then ColorCortesias becomes a light tint of
// ColorCortesiasBase under graphics style 3 (the base itself otherwise), in memory
// only, and the graphics style settings are loaded again.
void Cargar_Colores();

// Writes every field, then (recalcular) derives the window colours and saves the
// graphics style settings. A refused write is not reported; the rest are still written.
void Grabar_Colores(bool recalcular);

// Derives the key, keyboard, grid, display and accent colours from a base, a function
// and an article colour; a negative funciones or articulos stands for the base.
void Calcular_Colores_Teclas(std::int32_t base, std::int32_t funciones, std::int32_t articulos);

// Derives the wizard and window colours from ColorCortesiasBase.
void Calcular_Colores_Ventana();

// The base scheme from a key colour K, a second colour S, a light L, a dark D and a
// display colour V.
void Aplicar_Esquema_Base(std::int32_t K, std::int32_t S, std::int32_t L, std::int32_t D, std::int32_t V);

// The preset schemes; Esquema_Por_Defecto ("Colorida") is also the start-up scheme.
void Esquema_Preconfigurado_1();
void Esquema_Preconfigurado_4();  // "Perla"
void Esquema_Preconfigurado_5();  // "Solvanter"
void Esquema_Por_Defecto();

}  // namespace ModIniColores
