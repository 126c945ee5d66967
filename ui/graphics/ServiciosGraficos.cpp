// What the settings layer uses of the graphics layer: the style version and its
// settings, the colour rules, and the wizard and window colours of the style.
#include "app/config/ServiciosVecinos.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {

// Fills g_Vecinos' function slots with lambdas over this module, so the settings layer reaches the
// style only through g_Vecinos. Each lambda reads or writes the gGDI_ globals when it is called,
// so later changes to the style are seen.
void Instalar_Servicios_Graficos() {
    // gGDI_Version is read at each call, not captured when this runs.
    g_Vecinos.GDIVersion = [] { return gGDI_Version; };
    g_Vecinos.Cargar_Estilos_GDI = [](bool grabar) { Cargar_Estilos_GDI(grabar); };
    g_Vecinos.Color_Intermedio = [](std::int32_t a, std::int32_t b, std::int32_t n, std::int32_t k) {
        return Color_Intermedio(a, b, n, k);
    };
    g_Vecinos.Color_Texto_Contraste = [](std::int32_t c) { return Color_Texto_Contraste(c); };
    // Copies out fourteen settings, colours and AltoMinimoInfo. Fijar_Colores_Ventana writes the
    // same fourteen back one for one, so a read, change and write keeps untouched values.
    g_Vecinos.Leer_Colores_Ventana = [](ColoresVentana& v) {
        v.WizButtonBackColor = gGDI_WizButtonBackColor;
        v.WizButtonBackColorFocus = gGDI_WizButtonBackColorFocus;
        v.WizButtonBlackBackColor = gGDI_WizButtonBlackBackColor;
        v.WizButtonBlackBackColorFocus = gGDI_WizButtonBlackBackColorFocus;
        v.WizButtonGreyBackColor = gGDI_WizButtonGreyBackColor;
        v.WizButtonGreyBackColorFocus = gGDI_WizButtonGreyBackColorFocus;
        v.WizButtonFontColor = gGDI_WizButtonFontColor;
        v.WizCaptionBackColor = gGDI_WizCaptionBackColor;
        v.WizCaptionFontColor = gGDI_WizCaptionFontColor;
        v.WizBackColorBase = gGDI_WizBackColorBase;
        v.WizBackColor = gGDI_WizBackColor;
        v.gGDI_VentanaCaptionBaseColor = gGDI_VentanaCaptionBaseColor;
        v.VentanaCaptionFontColor = gGDI_VentanaCaptionFontColor;
        v.AltoMinimoInfo = gGDI_AltoMinimoInfo;
    };
    // Only assigns the globals. No value is checked.
    g_Vecinos.Fijar_Colores_Ventana = [](const ColoresVentana& v) {
        gGDI_WizButtonBackColor = v.WizButtonBackColor;
        gGDI_WizButtonBackColorFocus = v.WizButtonBackColorFocus;
        gGDI_WizButtonBlackBackColor = v.WizButtonBlackBackColor;
        gGDI_WizButtonBlackBackColorFocus = v.WizButtonBlackBackColorFocus;
        gGDI_WizButtonGreyBackColor = v.WizButtonGreyBackColor;
        gGDI_WizButtonGreyBackColorFocus = v.WizButtonGreyBackColorFocus;
        gGDI_WizButtonFontColor = v.WizButtonFontColor;
        gGDI_WizCaptionBackColor = v.WizCaptionBackColor;
        gGDI_WizCaptionFontColor = v.WizCaptionFontColor;
        gGDI_WizBackColorBase = v.WizBackColorBase;
        gGDI_WizBackColor = v.WizBackColor;
        gGDI_VentanaCaptionBaseColor = v.gGDI_VentanaCaptionBaseColor;
        gGDI_VentanaCaptionFontColor = v.VentanaCaptionFontColor;
        gGDI_AltoMinimoInfo = v.AltoMinimoInfo;
    };
}

}  // namespace ui::graphics::modTiposGraficos
