#pragma once
// The drawing module: visual style values, the colour model and gradient tables,
// rectangle, fill and text helpers, device-context plumbing, the render effect, the
// key and button faces (flat, relief and gel), cell text with font fitting, picture
// files and the colour-picker planes.
//
// Rectangles are right/bottom-inclusive unless an operation says otherwise.
// Everything runs on the user-interface thread; the module's caches (gradient
// tables, font-fit sizes, render buffers) live for the whole run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/gdi/Display.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/vb/Currency.h"
#include "ui/graphics/clsICeldaXY.h"
#include "ui/graphics/clsIDib.h"

namespace ui::graphics {
class clsIDCData;
}

namespace ui::graphics::modTiposGraficos {

using gdi::ColorRef;
using gdi::Rect;

// ---- visual style settings ----

extern std::int32_t gGDI_Version;
extern std::int32_t gGDI_VersionIco;
extern std::int32_t gGDI_EstiloVisor;
extern std::int32_t gGDI_EstiloArticulos;
extern std::int32_t gGDI_EstiloFamilias;
extern std::int32_t gGDI_EstiloFunciones;
extern std::string gGDI_FontName;
extern std::string gGDI_FontButonFixed;
extern ColorRef gGDI_WizButtonBlackBackColor;
extern ColorRef gGDI_WizButtonBlackBackColorFocus;
extern ColorRef gGDI_WizButtonGreyBackColor;
extern ColorRef gGDI_WizButtonGreyBackColorFocus;
extern ColorRef gGDI_WizButtonBackColor;
extern ColorRef gGDI_WizButtonBackColorFocus;
extern ColorRef gGDI_WizButtonFontColor;
extern ColorRef gGDI_WizBackColorBase;
extern ColorRef gGDI_WizBackColor;
extern ColorRef gGDI_WizCaptionBackColor;
extern ColorRef gGDI_WizCaptionFontColor;
extern ColorRef gGDI_VentanaCaptionBaseColor;
extern ColorRef gGDI_VentanaCaptionFontColor;
extern std::int32_t gGDI_AltoMonitor;
extern std::int32_t gGDI_AltoFilaPantalla;
extern std::int32_t gGDI_Degrades;
extern std::int32_t gGDI_DegradesBoton;
extern std::int32_t gGDI_Cortesia;
extern std::int32_t gGDI_BordeVentana;
extern std::int32_t gGDI_FontSize1;
extern std::int32_t gGDI_FontSize2;
extern std::int32_t gGDI_FontSize3;
extern std::int32_t gGDI_FontSize4;
extern std::int32_t gGDI_FontSize5;
extern std::int32_t gGDI_AltoBotonWiz;
extern std::int32_t gGDI_AnchoBotonWiz;
extern std::int32_t gGDI_AltoMinimoInfo;
extern std::int32_t gGDI_AltoCaption;
extern std::int32_t gGDI_AltoBotonCaption;
extern std::int32_t gGDI_AnchoBotonCaption;
extern std::int32_t gGDI_TamanoMarca;
extern bool gGDI_Inicializado;
// Render mode of the gel faces (part of the cell image cache key).
extern std::int32_t gGDI_ModoRender;
// Set by the shutdown code; faces are not painted while it is true.
extern bool g_CerrandoAplicacion;

// The settings file "C:\tlrtmp\ferolt.ini" is reached through the configuration
// layer, which installs this accessor: with grabar false it reads `valor` (a missing
// or empty key gives `defecto`, which it also writes), with grabar true it writes it.
// Without an accessor every value keeps its default.
using AccesoIni = std::function<void(bool grabar, std::string& valor, std::string_view defecto,
                                     std::string_view clave, std::string_view seccion)>;
void Fijar_Acceso_Ini(AccesoIni acceso);
void Cargar_Estilos_GDI(bool grabar);
// Puts the style version, the style settings' load and save, the colour rules and the
// wizard and window colours where the settings layer reaches them (start-up).
void Instalar_Servicios_Graficos();
void Inicializar_Estilos_GDI();
// Forgets the derived values so that the next use measures the monitor again (tests).
void Reiniciar_Estilos_GDI();

// ---- colour model and gradient tables ----

void Color_A_RGB(ColorRef color, std::int32_t& r, std::int32_t& g, std::int32_t& b);
bool Es_Color_RGB(ColorRef color);
ColorRef Color_O_Gris(ColorRef color);
ColorRef Traducir_Color(ColorRef color, std::intptr_t palette = 0);
ColorRef Color_Cuantizado(ColorRef color, std::int32_t step);
ColorRef Color_Desde_Html(std::string_view text);
ColorRef Color_Intermedio(ColorRef c1, ColorRef c2, std::int32_t steps, std::int32_t step);
ColorRef Aclarar_Color(ColorRef color, vb::Currency factor);
ColorRef Color_Texto_Contraste(ColorRef background);
void RGB_A_HLS(std::int32_t r, std::int32_t g, std::int32_t b, float& h, float& s, float& l);
void HLS_A_RGB(float h, float s, float l, std::int32_t& r, std::int32_t& g, std::int32_t& b);
void Color_A_HLS(ColorRef color, float& h, float& s, float& v);
void RGB_A_HSV(std::int32_t r, std::int32_t g, std::int32_t b, float& h, float& s, float& v);
ColorRef HSV_A_RGB(float h, float s, float v);
float Mayor_De_Tres(float a, float b, float c);
float Menor_De_Tres(float a, float b, float c);

struct TablaDegradado {
    std::vector<ColorRef> Colores;
    ColorRef Color1 = 0;
    ColorRef Color2 = 0;
    std::int32_t Pasos = 0;
};
// Fills `tabla` with the 2 x pasos + 1 colours from the light end through the middle
// to the dark end, from the cache when the pair and count were asked before.
void Tabla_Degradado(std::int32_t pasos, std::vector<ColorRef>& tabla, ColorRef c1, ColorRef c2);
// Number of tables built so far (the cache never forgets one).
std::size_t Tablas_Degradado_En_Cache();

// ---- rectangles, monitors, fills, text ----

bool Punto_En_Rect(const Rect& r, std::int32_t x, std::int32_t y);
Rect Rect_En_Origen(const Rect& r);
bool Rect_Ventana(gdi::WindowHandle hwnd, Rect& r, bool inclusive);
Rect Rect_Cliente_A_Pantalla(gdi::WindowHandle hwnd, const Rect& r);
Rect Rect_Relativo_Ventana(gdi::WindowHandle hwnd, const Rect& r);
bool Varios_Monitores(std::int32_t& count);
Rect Area_Monitor_En_Punto(std::int32_t x, std::int32_t y);
void Rellenar_RectRedondeado(gdi::Dc& dc, const Rect& r, ColorRef brush, std::int32_t cw, std::int32_t ch);
// The same conversion as Rect_Relativo_Ventana, for the window frame.
Rect Rect_Relativo_Marco(gdi::WindowHandle hwnd, const Rect& r);
// Background colour of the window's DC; 0 for an unknown window.
ColorRef Color_Fondo_Ventana(gdi::WindowHandle hwnd);

// ---- placing windows and objects ----
// When true, modal forms are centred on the mouse cursor instead of on its monitor.
extern bool g_CentrarEnCursor;
// The monitor nearest to the point (full rectangle, right/bottom as the system gives
// them); with one monitor the desktop, inclusive.
void Rect_Monitor_En_Punto(Rect& r, std::int32_t x, std::int32_t y);
// The monitor holding the cursor (the primary one when none does); with one monitor
// the desktop, inclusive.
void Rect_Monitor_Bajo_Cursor(Rect& r);
// Centres the window on a monitor: mode 1 the one under the cursor, 0 and 2 the one
// nearest a point far left or far right of it. Always false.
bool Centrar_Ventana_En_Monitor(gdi::WindowHandle hwnd, std::int32_t mode);
bool Centrar_Ventana(gdi::WindowHandle hwnd);
// Centres the window on the cursor, kept on the cursor's monitor; a window already
// holding the cursor stays where it is. Always false.
bool Centrar_Ventana_En_Cursor(gdi::WindowHandle hwnd);
// Something with a size and a position in its own units (a form or a control).
class ObjetoSituable {
public:
    virtual ~ObjetoSituable() = default;
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    virtual void Width(double v) = 0;
    virtual void Height(double v) = 0;
    virtual void Left(double v) = 0;
    virtual void Top(double v) = 0;
    // Forms give their client area in twips; other containers have none.
    virtual bool AreaCliente(double& ancho, double& alto) const {
        ancho = alto = 0;
        return false;
    }
};

// What the centring, showing and update-lock helpers need of a control: its window and
// the focus. SetFocus raises error 5 when the window cannot take the focus (hidden,
// disabled, or no window).
class ControlEnfocable {
public:
    virtual ~ControlEnfocable() = default;
    virtual gdi::WindowHandle hWnd() const = 0;
    virtual void SetFocus();
};

// A form: a top-level window of the window system with a name and a size and position
// in twips (the ObjetoSituable members). The window framework implements it for its
// forms; the members with a body act on the form's window and follow the rules forms
// have always had:
// - Show(1, owner) shows the form modally: every other enabled top-level window of the
//   program is disabled, the form is owned by `owner` when one is given, and the call
//   runs the event loop (timers and watches keep running) until the form is hidden or
//   its window destroyed; then the windows are enabled again and the owner (else the
//   window active before) is activated. Raises 400 when the form is already visible.
// - Show(0, owner) shows it modeless, owned by `owner` when one is given, and activates
//   it. Raises 401 while a modal window is being shown.
// - ZOrder(0) brings the window to the top of the z-order, ZOrder(1) sends it to the
//   bottom.
class Formulario : public ObjetoSituable, public ControlEnfocable {
public:
    virtual std::string Name() const = 0;
    virtual bool MDIChild() const { return false; }
    virtual bool Visible() const;
    virtual void Visible(bool visible);
    virtual void Show(std::int32_t modal, Formulario* owner);
    virtual void ZOrder(std::int32_t position);
    // Unloads the form: its window is destroyed.
    virtual void Unload() = 0;
};

// Opens a form the one way the program does: hourglass while it loads, width and height
// in twips when above 0 (errors up to here reach the caller), then, errors ignored:
// modal forms are hidden, centred (on the cursor when g_CentrarEnCursor, else on the
// monitor under it), brought to the front and shown modally, and unloaded afterwards,
// unless the show ended with error 400 (shown modeless over an owner first: the form stays
// open and the call returns at once). Modeless forms are shown, owned by `owner` when one
// is given, and brought to the front. The sixth argument is not used.
void Cargar_Formulario(Formulario& form, double width = 0, double height = 0, bool modal = false,
                       Formulario* owner = nullptr, bool sin_uso = false);
// Centres the form's window on the monitor under the cursor; errors are ignored.
void Centrar_Formulario(Formulario& form);
// Takes one level of the nested update lock for the control's window.
void Bloquear_Repintado_Control(const ControlEnfocable& control);
// Releases one level of the nested update lock, then gives the focus to the control; a
// control that cannot take it (or none) is passed over without error.
void Desbloquear_Repintado_Foco(ControlEnfocable* control);

// Centres the object on (x, y) or in an area x wide and y high, kept left of the right
// limit and above the bottom limit when those are above 0. False on any error.
bool Situar_Objeto_Centrado(ObjetoSituable& obj, double x, double y, double limite_derecho, double limite_inferior,
                            bool en_punto);
// Sizes the object to a percentage of the container (when above 0) and places it in the
// container's area: 0 centred, 1 towards the top, 2 towards the bottom, else at the top.
// False on any error.
bool Ajustar_Formulario_A_Contenedor(ObjetoSituable& obj, const ObjetoSituable& contenedor, double porcentaje,
                                     std::int32_t vertical);

std::string Rect_A_Texto(const Rect& r);
Rect Texto_A_Rect(std::string_view text);
Rect Centrar_Rect(const Rect& r, const Rect& area, bool vertical, bool horizontal);
Rect Ajustar_Rect_Proporcional(const Rect& picture, const Rect& target, bool enlarge, bool shrink);
void Ancho_Alto_Rect(const Rect& r, std::int32_t& w, std::int32_t& h, bool exclusive);
// Rectangles kept inside other objects and passed around by address. A null address
// reads as an empty rectangle and is never written.
Rect Rect_Desde_Puntero(const Rect* origen);
void Rect_A_Puntero(const Rect& r, Rect* destino);
void Copiar_Rect_Punteros(const Rect* origen, Rect* destino);
// Fills an inclusive rectangle; a radius above 0 fills it rounded.
void Rellenar_Rect(gdi::Dc& dc, const Rect& r, ColorRef color, std::int32_t radius = 0);
void Rellenar_RectRedondeado_Color(gdi::Dc& dc, const Rect& r, ColorRef color, std::int32_t radius);
void Rellenar_Rect_Puntero(gdi::Dc& dc, const Rect& r, ColorRef color);
void Pintar_Texto_Centrado(gdi::Dc& dc, std::string_view text, ColorRef color, const Rect& r, bool measure);
void Fuente_A_LOGFONT(const gdi::StdFont& font, const gdi::Dc& dc, gdi::LogFont& lf);
std::string Filtro_Archivos_Imagen();

// ---- device contexts, bitmaps and pictures ----

using Picture = std::shared_ptr<gdi::Bitmap>;
void Tamano_Bitmap(const Picture& bitmap, std::int32_t& w, std::int32_t& h, std::int32_t& bits);
// A picture of the top-left w x h pixels of the DC at that depth; nullptr for w <= 0.
Picture Picture_Desde_DC(std::int32_t w, std::int32_t h, const gdi::Dc& dc, std::int32_t bits);
// The bitmap header record: type (0), width, height, bytes per row of the packed
// form, planes (1), bits per pixel. All zero for no bitmap.
struct DatosBitmap {
    std::int32_t bmType = 0;
    std::int32_t bmWidth = 0;
    std::int32_t bmHeight = 0;
    std::int32_t bmWidthBytes = 0;
    std::int16_t bmPlanes = 0;
    std::int16_t bmBitsPixel = 0;
};
DatosBitmap Datos_Bitmap(const Picture& bitmap);
// 8 bits with the shared grey table (entry i = grey i), nearest grey per pixel.
Picture Picture_Desde_DC_8Bits(std::int32_t w, std::int32_t h, const gdi::Dc& dc);
// 1 bit: pixels of exactly white become white (set bits), every other colour black.
Picture Picture_Desde_DC_1Bit(std::int32_t w, std::int32_t h, const gdi::Dc& dc);
Picture Picture_Nueva_24Bits(std::int32_t w, std::int32_t h);
std::unique_ptr<gdi::Dc> DC_Memoria_Desde_Rect(const gdi::Dc* dc, const Rect& r, bool no_copy);
void Volcar_DC_Memoria(std::unique_ptr<gdi::Dc>& mem, gdi::Dc& dc, const Rect& r, bool free);
// Frees a memory DC and the bitmap selected into it.
void Liberar_DC_Memoria(std::unique_ptr<gdi::Dc>& mem);
// Drops the bitmap selected into the DC (the DC then draws nothing).
void Liberar_Bitmap_DC(gdi::Dc& dc);
// Selects a new 24-bit bitmap of that size into the DC in place of its bitmap.
void Seleccionar_DIB_24Bits(gdi::Dc& dc, std::int32_t w, std::int32_t h);
// The one shared memory DC holding a bitmap (made on each call, replacing the one
// before) and its release; releasing without a held bitmap does nothing.
gdi::Dc& Seleccionar_Bitmap_DC_Global(const Picture& bitmap);
void Liberar_DC_Global();
// Whether the shared memory DC holds a bitmap.
bool DC_Global_En_Uso();
// Copies the bitmap's pixels into the image at x, y (alpha bytes included between two
// 32-bit pictures); width or height 0 or less: the bitmap's own.
void Pintar_Bitmap_En_Idib(clsIDib& dib, std::int32_t x, std::int32_t y, const Picture& bitmap, std::int32_t sx,
                           std::int32_t sy, std::int32_t w, std::int32_t h);
// Width or height 0 or less: the bitmap's own.
void Pintar_Bitmap(gdi::Dc& dc, std::int32_t x, std::int32_t y, const Picture& bitmap, std::int32_t sx,
                   std::int32_t sy, std::int32_t w, std::int32_t h);
// Colour -1 takes the source DC's pixel at (0, 0).
void Pintar_Transparente(gdi::Dc& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         const gdi::Dc& src, std::int32_t sx, std::int32_t sy, ColorRef transparent);
void Pintar_Bitmap_Mascara(gdi::Dc& dc, std::int32_t x, std::int32_t y, const Picture& bitmap);

// ---- render effect ----

bool Convolucionar_Buffer_Efecto(const Rect& r);
bool Mezclar_Buffers_Efecto(std::int32_t kind, const Rect& r, std::int32_t percent);
void Aplicar_Efecto_Render(gdi::Dc& dc, const Rect& r, std::int32_t kind, const gdi::Dc* second, std::int32_t arg);
void Fijar_Efecto_Render(std::int32_t kind);
void Dimensionar_Nucleo(std::int32_t size);
void Construir_Nucleo();
// The two render buffers (created on first use), for the pixel filters and tests:
// 0 the first (input), 1 the second (result).
clsIDCData& Buffer_Efecto(int which);

// ---- faces ----

std::int32_t Clase_Resolucion_Pantalla(std::int32_t a = 0, std::int32_t b = 0);
void Pintar_Boton_Estilo(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                         bool rellenar, std::int32_t orientacion, std::int32_t cortesia, ColorRef color_cortesia,
                         std::int32_t& geometria, std::int32_t& degrades, bool cortesia_orientacion, bool redondear,
                         bool franja_top);
void Pintar_Cara_Plana(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                       bool rellenar, std::int32_t orientacion, std::int32_t cortesia, ColorRef color_cortesia);
void Pintar_Cara_Relieve(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                         bool rellenar, std::int32_t orientacion, std::int32_t cortesia, ColorRef color_cortesia,
                         bool redondear, bool franja_top);
std::unique_ptr<clsIDCData> Pintar_Fondo_Celda(gdi::WindowHandle hwnd, clsICeldaXY& celda);

void Pintar_Geometria(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                      bool rellenar, std::int32_t orientacion, std::int32_t cortesia, ColorRef color_cortesia,
                      std::int32_t geometria);
void Pintar_Geo3D(std::int32_t estilo, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                  bool rellenar, std::int32_t orientacion, std::int32_t cortesia, ColorRef color_cortesia,
                  std::int32_t d);
void Pintar_Perfil_3D(std::int32_t flags, gdi::Dc& dc, const Rect& rect, const std::vector<ColorRef>& tabla,
                      bool base, std::int32_t orientacion, std::int32_t cortesia, ColorRef color_cortesia,
                      std::int32_t& desde, std::int32_t& hasta, std::int32_t potencia, std::int32_t d, bool alterno);
struct FormaRedondeada {
    std::int32_t left = 0, right = 0, bottom = 0, top = 0, corner = 0;
    ColorRef color = 0;
};
void Interpolar_Rect_Redondeados(gdi::Dc& dc, const FormaRedondeada& a, const FormaRedondeada& b, bool first,
                                 bool last);
void Estirar_Nueve_Partes(gdi::Dc& dst, std::int32_t w, std::int32_t h, const gdi::Dc& src, std::int32_t sw,
                          std::int32_t sh);

// ---- cell text ----

// Draws the cell's text in r (shrinking the font to fit when the cell asks) and
// returns through r the rectangle the text was drawn in.
void Pintar_Texto_Celda_Ajustado(gdi::Dc& dc, Rect& r, gdi::StdFont* font, clsICeldaXY& celda);
// Mode 0 the cell's text, 1 the "+" zone, 2 the "-" zone; fill -1 for none.
void Pintar_Texto_Celda(gdi::Dc& dc, clsICeldaXY& celda, Rect& out, gdi::StdFont* font, ColorRef fill,
                        std::int32_t mode);

// ---- pictures through the picture codecs ----

// A file path or the bytes of a picture file.
using ImagenOrigen = std::variant<std::string, std::vector<std::uint8_t>>;
void Tamano_Imagen_GDIP(const ImagenOrigen& src, std::int32_t& w, std::int32_t& h);
bool Pintar_Imagen_GDIP(const ImagenOrigen& src, gdi::Dc& dc, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h, bool vcenter = false, bool hcenter = false);
bool Cargar_Imagen_En_Idib(const ImagenOrigen& src, IdibPtr& dib, ColorRef& back, bool alpha, std::int32_t x = 0,
                           std::int32_t y = 0, std::int32_t width = 0);
// Format 0 BMP, 1 GIF, 2 JPEG, 3 PNG. Errors of the saver reach the caller.
void Grabar_Idib_En_Archivo(const clsIDib& dib, const std::string& file, std::int32_t format, std::int32_t quality);
void SavePicture(const Picture& picture, const std::string& file, std::int32_t format, std::int32_t quality);

// ---- JPEG files ----

// Warnings go to this sink (message boxes in the program); none by default.
void Fijar_Aviso_JPEG(std::function<void(const std::string&)> aviso);
bool Leer_JPEG_En_Idib(IdibPtr& dib, const std::string& file, bool mostrar_errores);
// Keeps an existing file's permissions and times; creates missing folders.
bool Grabar_Idib_En_JPEG(const clsIDib& dib, const std::string& file, std::int32_t quality);

// ---- colour-picker planes ----

// The hue/saturation plane (240 x 256) and the luminance bar of a hue and saturation.
void Pintar_Paleta_HLS(gdi::Dc& dc);
void Pintar_Barra_Luminancia(gdi::Dc& dc, std::int32_t width, float hue, float saturation);

}  // namespace ui::graphics::modTiposGraficos
