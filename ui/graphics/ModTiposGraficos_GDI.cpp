// The standard look of forms, buttons and grids.
#include "ui/graphics/ModTiposGraficos_GDI.h"

#include "app/config/ModIniColores.h"
#include "platform/gdi/Draw.h"
#include "platform/vb/Convert.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::ModTiposGraficos_GDI {

namespace {

// Runs one statement, passing over any error it raises.
template <class F>
void Saltar(F&& f) {
    // Any exception from the statement is discarded, so every property set below is attempted even
    // when an earlier one fails, and none of these functions reports an error.
    try {
        f();
    } catch (...) {
    }
}

}  // namespace

void Inicializar_Ventana_Formulario(const std::string& caption, ControlTardio& marco, ControlTardio& formulario,
                                    ControlTardio& contenido, bool Colocar, const vb::Variant&, bool& septimo) {
    using modTiposGraficos::gGDI_VentanaCaptionBaseColor;
    // The frame is always initialised with the caption, the base caption colour, septimo and three
    // fixed flags; the unnamed Variant parameter is not used.
    Saltar([&] {
        marco.Llamar("InicializarVentana", {vb::Variant(caption), vb::Variant(gGDI_VentanaCaptionBaseColor),
                                            vb::Variant(septimo), vb::Variant(false), vb::Variant(true),
                                            vb::Variant(false)});
    });
    // Without Colocar the form keeps its size and the content its place.
    if (!Colocar) return;
    vb::Variant escala;
    // The current scale mode is saved and scale mode 1 is set, so the numbers below are in its
    // unit; the saved mode is restored last.
    Saltar([&] { escala = formulario.Get("ScaleMode"); });
    Saltar([&] { formulario.Let("ScaleMode", vb::Variant(1)); });
    // The content sits 130 from the left and 130 below what the frame's TopIni(1) returns.
    Saltar([&] { contenido.Let("Left", vb::Variant(130)); });
    Saltar([&] {
        contenido.Let("Top", vb::Variant(vb::CDbl(marco.Llamar("TopIni", {vb::Variant(1)})) + 130));
    });
    // Width and height add 260, a margin of 130 on each side; content 4000 wide gives a form 4260
    // wide. Height reads Top after it was set, so the bottom margin follows the new position.
    Saltar([&] { formulario.Let("Width", vb::Variant(vb::CDbl(contenido.Get("Width")) + 260)); });
    Saltar([&] {
        formulario.Let("Height",
                       vb::Variant(vb::CDbl(contenido.Get("Top")) + vb::CDbl(contenido.Get("Height")) + 260));
    });
    Saltar([&] { formulario.Let("ScaleMode", escala); });
}

void Colorear_Boton(ControlTardio& boton, std::int32_t cortesia, bool Mantener) {
    // -1 means the scheme's courtesy colour; any other value is used as the colour itself.
    const bool esquema = cortesia == -1;
    Saltar([&] { boton.Let("BackColorCortesia", vb::Variant(esquema ? g_Colores.ColorCortesias : cortesia)); });
    // Mantener keeps the button's own back and fore colours.
    if (!Mantener) {
        Saltar([&] { boton.Let("BackColor", vb::Variant(g_Colores.BtnFun)); });
        Saltar([&] { boton.Let("ForeColor", vb::Variant(g_Colores.BtnFunFC)); });
    }
    Saltar([&] { boton.Let("CaptionFont.Size", vb::Variant(modTiposGraficos::gGDI_FontSize2)); });
    Saltar([&] { boton.Let("Font.Size", vb::Variant(modTiposGraficos::gGDI_FontSize2)); });
    if (esquema) {
        // Each colour is written back with its current value before the repaint, refresh and
        // recalc calls, and only the scheme case does this.
        Saltar([&] { boton.Let("BackColor", boton.Get("BackColor")); });
        Saltar([&] { boton.Let("ForeColor", boton.Get("ForeColor")); });
        Saltar([&] { boton.Llamar("Repaint"); });
        Saltar([&] { boton.Llamar("Refresh"); });
        Saltar([&] { boton.Llamar("Recalc"); });
    }
}

void Colorear_Fondo(ControlTardio& control, bool UsarColorTexto, const vb::Variant& color) {
    // Empty, Null and a value equal to 0 all count as no colour and get the default; if the
    // conversion throws, the value is applied as given.
    bool sin_color = color.IsEmpty() || color.IsNull();
    if (!sin_color) {
        Saltar([&] { sin_color = vb::CDbl(color) == 0; });
    }
    if (sin_color) {
        Saltar([&] {
            control.Let("BackColor", vb::Variant(UsarColorTexto ? g_Colores.BtnFunFC : g_Colores.ColorCortesias));
        });
    } else {
        Saltar([&] { control.Let("BackColor", color); });
    }
}

void Colorear_Grid(ControlTardio& g) {
    using modTiposGraficos::gGDI_Degrades;
    // Every setting sits between the start and the end of bulk modification, which is ended with
    // true.
    Saltar([&] { g.Llamar("IniciarModificacionesenMasa"); });
    Saltar([&] { g.Let("Degrades", vb::Variant(gGDI_Degrades)); });
    Saltar([&] { g.Let("DegradesExteriores", vb::Variant(gGDI_Degrades)); });
    Saltar([&] { g.Let("CellBC", vb::Variant(g_Colores.GrdInterior)); });
    Saltar([&] { g.Let("CellFC", vb::Variant(g_Colores.GrdInteriorFC)); });
    Saltar([&] { g.Let("CellBCAlter", vb::Variant(g_Colores.GrdInteriorAlter)); });
    Saltar([&] { g.Let("CellFCAlter", vb::Variant(g_Colores.GrdInteriorAlterFC)); });
    Saltar([&] { g.Let("CellBCSel", vb::Variant(g_Colores.GRdSeleccion)); });
    Saltar([&] { g.Let("CellFCSel", vb::Variant(g_Colores.GRdSeleccionFC)); });
    Saltar([&] { g.Let("Font.Name", vb::Variant("Arial")); });
    Saltar([&] { g.Let("Font.Size", vb::Variant(modTiposGraficos::gGDI_FontSize2)); });
    Saltar([&] { g.Let("CellEstiloBorde", vb::Variant(10)); });
    Saltar([&] { g.Let("CellEstiloBordeSel", vb::Variant(12)); });
    // Column 0 is 50 wide and column 1 takes the grid's whole Width.
    Saltar([&] { g.Let("ColWidth", vb::Variant(50), 0); });
    Saltar([&] { g.Let("ColWidth", g.Get("Width"), 1); });
    Saltar([&] { g.Llamar("FinalizarModificacionesEnMasa", {vb::Variant(true)}); });
}

}  // namespace ui::graphics::ModTiposGraficos_GDI

namespace ui::graphics::modTiposGraficos {

void Pintar_Linea_O_Rectangulo(gdi::Dc& dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               gdi::ColorRef color, bool Relleno) {
    // The pen moves to the first corner either way. A filled rectangle gets the colour for both of
    // its colour arguments; otherwise a line runs to the second point.
    dc.MoveTo(x1, y1);
    if (Relleno) gdi::Rectangle(dc, {x1, y1, x2, y2}, color, color);
    else gdi::LineTo(dc, x2, y2, color);
}

}  // namespace ui::graphics::modTiposGraficos
