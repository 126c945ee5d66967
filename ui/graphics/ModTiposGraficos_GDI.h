#pragma once
// The standard look of touch forms: the window frame, flat buttons, backgrounds and
// grids get their colours, fonts and margins from the visual style and the colour
// scheme. The forms' code reaches those controls late-bound, by property and method
// name; every statement that the control refuses is skipped and the next one runs,
// so a control that lacks a property still gets the others.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/vb/Variant.h"

namespace ui::graphics {

// A control or form reached by name. A name it does not have raises error 438
// (object doesn't support this property or method). Sub-objects are named with a dot
// ("Font.Size"); indexed properties take their index ("ColWidth", 0).
class ControlTardio {
public:
    virtual ~ControlTardio() = default;
    virtual void Let(std::string_view propiedad, const vb::Variant& valor, std::optional<std::int32_t> indice = {}) = 0;
    virtual vb::Variant Get(std::string_view propiedad) = 0;
    virtual vb::Variant Llamar(std::string_view metodo, const std::vector<vb::Variant>& argumentos = {}) = 0;
};

}  // namespace ui::graphics

namespace ui::graphics::ModTiposGraficos_GDI {

// Initialises the frame with the caption and the window caption colour; with Colocar,
// puts the content 130 twips in from the frame's edges and sizes the form around it
// (in twips, whatever the form's scale mode, which it gets back).
void Inicializar_Ventana_Formulario(const std::string& caption, ControlTardio& marco, ControlTardio& formulario,
                                    ControlTardio& contenido, bool Colocar, const vb::Variant& sexto,
                                    bool& septimo);
// Courtesy colour -1 takes the scheme's; Mantener keeps the button's own colours.
void Colorear_Boton(ControlTardio& boton, std::int32_t cortesia, bool Mantener);
// No colour (or 0, black): the scheme's text colour of function keys with
// UsarColorTexto, else its courtesy colour.
void Colorear_Fondo(ControlTardio& control, bool UsarColorTexto, const vb::Variant& color = {});
void Colorear_Grid(ControlTardio& grid);

}  // namespace ui::graphics::ModTiposGraficos_GDI

namespace ui::graphics::modTiposGraficos {
// A 1-pixel line from (x1, y1) to (x2, y2), or with Relleno the rectangle between them
// filled and outlined in the colour.
void Pintar_Linea_O_Rectangulo(gdi::Dc& dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               gdi::ColorRef color, bool Relleno);
}  // namespace ui::graphics::modTiposGraficos
