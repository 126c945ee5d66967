// Visual style settings of the drawing module: the values read from the settings
// file and the sizes derived from the monitor.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/graphics/Redondeo.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {

// Read from the settings file by Cargar_Estilos_GDI; Inicializar_Estilos_GDI then forces it into
// the range 1 to 3.
std::int32_t gGDI_Version = 0;
std::int32_t gGDI_VersionIco = 0;
std::int32_t gGDI_EstiloVisor = 0;
std::int32_t gGDI_EstiloArticulos = 0;
std::int32_t gGDI_EstiloFamilias = 0;
std::int32_t gGDI_EstiloFunciones = 0;
std::string gGDI_FontName;
std::string gGDI_FontButonFixed;
ColorRef gGDI_WizButtonBlackBackColor = 0;
ColorRef gGDI_WizButtonBlackBackColorFocus = 0;
ColorRef gGDI_WizButtonGreyBackColor = 0;
ColorRef gGDI_WizButtonGreyBackColorFocus = 0;
ColorRef gGDI_WizButtonBackColor = 0;
ColorRef gGDI_WizButtonBackColorFocus = 0;
ColorRef gGDI_WizButtonFontColor = 0;
ColorRef gGDI_WizBackColorBase = 0;
ColorRef gGDI_WizBackColor = 0;
ColorRef gGDI_WizCaptionBackColor = 0;
ColorRef gGDI_WizCaptionFontColor = 0;
ColorRef gGDI_VentanaCaptionBaseColor = 0;
ColorRef gGDI_VentanaCaptionFontColor = 0;
std::int32_t gGDI_AltoMonitor = 0;
std::int32_t gGDI_AltoFilaPantalla = 0;
std::int32_t gGDI_Degrades = 0;
std::int32_t gGDI_DegradesBoton = 0;
std::int32_t gGDI_Cortesia = 0;
std::int32_t gGDI_BordeVentana = 0;
std::int32_t gGDI_FontSize1 = 0;
std::int32_t gGDI_FontSize2 = 0;
std::int32_t gGDI_FontSize3 = 0;
std::int32_t gGDI_FontSize4 = 0;
std::int32_t gGDI_FontSize5 = 0;
std::int32_t gGDI_AltoBotonWiz = 0;
std::int32_t gGDI_AnchoBotonWiz = 0;
std::int32_t gGDI_AltoMinimoInfo = 0;
std::int32_t gGDI_AltoCaption = 0;
std::int32_t gGDI_AltoBotonCaption = 0;
std::int32_t gGDI_AnchoBotonCaption = 0;
std::int32_t gGDI_TamanoMarca = 0;
// True once Inicializar_Estilos_GDI has run; while it holds, further calls return at once, and
// only Reiniciar_Estilos_GDI clears it.
bool gGDI_Inicializado = false;
std::int32_t gGDI_ModoRender = 0;
bool g_CerrandoAplicacion = false;

namespace {

// A function-local static, so the accessor exists on first use whatever the order of static
// initialisation; it stays empty until Fijar_Acceso_Ini installs one.
AccesoIni& Acceso() {
    static AccesoIni acceso;
    return acceso;
}

// One key through the accessor: a text that does not convert leaves the value.
void Valor(bool grabar, std::int32_t& v, std::int32_t defecto, std::string_view clave, std::string_view seccion) {
    // With no accessor installed, a read falls back to the default and a write does nothing.
    if (!Acceso()) {
        if (!grabar) v = defecto;
        return;
    }
    // For a read the buffer starts as the default, so an accessor that leaves it untouched yields
    // the default after parsing.
    std::string texto = std::to_string(grabar ? v : defecto);
    if (grabar) {
        Acceso()(true, texto, std::to_string(defecto), clave, seccion);
        return;
    }
    Acceso()(false, texto, std::to_string(defecto), clave, seccion);
    char* end = nullptr;
    // Only a full decimal conversion is taken: a stored text such as "12x", or an empty one,
    // leaves v as it was, which may differ from the default.
    const long parsed = std::strtol(texto.c_str(), &end, 10);
    if (end && *end == '\0' && !texto.empty()) v = static_cast<std::int32_t>(parsed);
}

void Texto(bool grabar, std::string& v, std::string_view defecto, std::string_view clave, std::string_view seccion) {
    if (!Acceso()) {
        if (!grabar) v = std::string(defecto);
        return;
    }
    Acceso()(grabar, v, defecto, clave, seccion);
}

}  // namespace

// Must run before Cargar_Estilos_GDI or Inicializar_Estilos_GDI for the settings file to be used;
// until then every read gives its default.
void Fijar_Acceso_Ini(AccesoIni acceso) { Acceso() = std::move(acceso); }

// Reads every style key into its global, or with grabar true writes the globals back. Integer and
// colour keys pass through Valor, the two text keys through Texto.
void Cargar_Estilos_GDI(bool grabar) {
    constexpr std::string_view kGeneral = "General", kColor = "GDIColor";
    // The icon switch is always read, so a write keeps what the file holds.
    Valor(false, gGDI_VersionIco, 1, "GDIVersionIco", kGeneral);
    Valor(grabar, gGDI_Version, 3, "GDIVersion", kGeneral);
    Valor(grabar, gGDI_VersionIco, 1, "GDIVersionIco", kGeneral);
    Valor(grabar, gGDI_EstiloVisor, 3, "GDIEstiloVisor", kGeneral);
    Valor(grabar, gGDI_EstiloArticulos, 1, "GDIEstiloArticulos", kGeneral);
    Valor(grabar, gGDI_EstiloFamilias, 3, "GDIEstiloFamilias", kGeneral);
    Valor(grabar, gGDI_EstiloFunciones, 1, "GDIEstiloFunciones", kGeneral);
    Texto(grabar, gGDI_FontName, "Arial", "GDIFontName", kGeneral);
    Texto(grabar, gGDI_FontButonFixed, "0", "GDIFontButonFixed", kGeneral);
    Valor(grabar, gGDI_WizButtonBlackBackColor, 0x800000, "WizButtonBlackBackColor", kColor);
    Valor(grabar, gGDI_WizButtonBlackBackColorFocus, 0xFFFFFF, "WizButtonBlackBackColorFocus", kColor);
    Valor(grabar, gGDI_WizButtonGreyBackColor, 0xC00000, "WizButtonGreyBackColor", kColor);
    Valor(grabar, gGDI_WizButtonGreyBackColorFocus, 0xFFFFFF, "WizButtonGreyBackColorFocus", kColor);
    Valor(grabar, gGDI_WizButtonBackColor, 0xE9C5A7, "WizButtonBackColor", kColor);
    Valor(grabar, gGDI_WizButtonBackColorFocus, 0x8D655B, "WizButtonBackColorFocus", kColor);
    Valor(grabar, gGDI_WizButtonFontColor, 0, "WizButtonFontColor ", kColor);
    Valor(grabar, gGDI_WizBackColorBase, 0xE0E0E0, "WizBackColorBase", kColor);
    Valor(grabar, gGDI_WizBackColor, 0xE0E0E0, "WizBackColor", kColor);
    Valor(grabar, gGDI_WizCaptionBackColor, 0xFFFFFF, "WizCaptionBackColor ", kColor);
    Valor(grabar, gGDI_WizCaptionFontColor, 0, "WizCaptionFontColor", kColor);
    Valor(grabar, gGDI_VentanaCaptionBaseColor, 0x8D655B, "gGDI_VentanaCaptionBaseColor ", kColor);
    Valor(grabar, gGDI_VentanaCaptionFontColor, 0xFFFFFF, "VentanaCaptionFontColor ", kColor);
}

// Computes the sizes from the monitor, then reads the file. Values set before the call to
// Cargar_Estilos_GDI are defaults the file may replace; those set after it (caption sizes, window
// caption colours, the version range) win over the file.
void Inicializar_Estilos_GDI() {
    if (gGDI_Inicializado) return;
    const gdi::MonitorInfo& mon = gdi::Monitors();
    std::int64_t W, H;
    // With two or more monitors the size comes from the monitor found at that fixed point, not
    // from the whole desktop.
    if (mon.MonitorCount() >= 2) {
        const Rect r = mon.MonitorAt(5000, 1);
        W = r.right - r.left;
        H = r.bottom - r.top;
    } else {
        // The desktop rectangle with right and bottom made inclusive: a 1024 x 768
        // screen measures 1023 x 767.
        const Rect r = mon.Desktop();
        W = r.right - 1 - r.left;
        H = r.bottom - 1 - r.top;
    }
    const std::int64_t M = std::min(W, H);
    // S grows by one for each 200 pixels of the shorter side beyond 600: a shorter side of 1000
    // gives (1000 - 600) / 200 = 2, and anything under 600 ends at 0.
    std::int32_t S = RedondearPar(static_cast<double>(M - 600) / 200.0);
    if (S < 0) S = 0;
    gGDI_AltoMonitor = static_cast<std::int32_t>(H);
    const bool portrait = W < H;
    // A screen row is a 14th of the height in landscape and a 24th in portrait; a landscape screen
    // 1080 high gives 1080 / 14 = 77.1, rounded to 77.
    gGDI_AltoFilaPantalla = RedondearPar(static_cast<double>(H) / (portrait ? 24.0 : 14.0));
    gGDI_Degrades = gGDI_Cortesia = gGDI_BordeVentana = S + 1;
    gGDI_DegradesBoton = 30;
    // Portrait screens get every font 4 points larger. With S = 2 in landscape the five sizes are
    // 10, 12, 14, 20 and 22, and a wizard button is 5 x 12 = 60 high by 9 x 12 = 108 wide.
    const std::int32_t base = portrait ? 4 : 0;
    gGDI_FontSize1 = S + 8 + base;
    gGDI_FontSize2 = S + 10 + base;
    gGDI_FontSize3 = S + 12 + base;
    gGDI_FontSize4 = 2 * S + 16 + base;
    gGDI_FontSize5 = 2 * S + 18 + base;
    gGDI_AltoBotonWiz = 5 * gGDI_FontSize2;
    gGDI_AnchoBotonWiz = 9 * gGDI_FontSize2;
    gGDI_AltoMinimoInfo = 92;
    gGDI_WizButtonBackColor = 0xE9C5A7;
    gGDI_WizButtonBackColorFocus = 0x8D655B;
    gGDI_WizButtonFontColor = 0;
    gGDI_WizCaptionFontColor = 0;
    gGDI_WizBackColor = 0xE0E0E0;
    // Set before the file is read, so a WizCaptionBackColor entry that converts replaces this
    // blend.
    gGDI_WizCaptionBackColor = Color_Intermedio(0xFFFFFF, gGDI_WizBackColor, 5, 2);
    Cargar_Estilos_GDI(false);
    // With S = 2 the caption is 36 high and its buttons 2 x 3 + 36 = 42 wide, since gGDI_Cortesia
    // is S + 1; with S = 2 in landscape gGDI_TamanoMarca below is 12 + 3 = 15.
    gGDI_AltoCaption = gGDI_AltoBotonCaption = 2 * S + 32;
    gGDI_AnchoBotonCaption = 2 * gGDI_Cortesia + gGDI_AltoCaption;
    gGDI_VentanaCaptionBaseColor = 0x8D655B;
    gGDI_VentanaCaptionFontColor = 0;
    gGDI_TamanoMarca = gGDI_FontSize2 + gGDI_Cortesia;
    gGDI_Version = std::clamp(gGDI_Version, 1, 3);
    gGDI_Inicializado = true;
}

// Clears only the flag; the next Inicializar_Estilos_GDI recomputes every size and rereads the
// file.
void Reiniciar_Estilos_GDI() { gGDI_Inicializado = false; }

}  // namespace ui::graphics::modTiposGraficos
