#pragma once
// Operations on whole images (clsIDib): fills and recolouring, logo conversion and
// printer preparation, copies with and without alpha, composition, alpha drawing,
// resizing and the resamplers, and the image's byte forms and files.
//
// Procedures take images by reference; those that make a new image return it and
// the caller owns it. None traps errors: a failure reaches the caller.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/jet/Forward.h"
#include "platform/vb/Currency.h"
#include "ui/graphics/clsIDib.h"
#include "ui/graphics/clsPalette.h"

namespace ui::graphics::clsIDibMod {

// ---- pixel filters, alpha and composition ----

void Rellenar_Idib(clsIDib& img, gdi::ColorRef color);
// Colour -1 turns the image grey (luma 0.222 R + 0.707 G + 0.071 B); any other colour
// tints it with that colour's hue, keeping each pixel's luminance.
void Colorear_Idib(clsIDib& img, gdi::ColorRef color);
// Black-and-white conversion of a logo from src into dst (same size). The jitter
// step draws from `random`, which returns uniform numbers in [0, 1).
void Suavizar_Idib(const clsIDib& src, clsIDib& dst, double (*random)() = nullptr);
// Replaces img by an 8-bit grey copy on white, padded to the next multiple of 8.
void Preparar_Idib_Impresion(IdibPtr& img);
IdibPtr Clonar_Idib_Escalado(const IdibPtr& img, vb::Currency factor);
void Cambiar_Canal_Alpha(clsIDib& img, bool alpha);
// Multiplies the colour bytes by alpha, or divides them back (reverse). A colour byte
// larger than its alpha cannot be divided back: error 6.
void Premultiplicar_Idib(clsIDib& img, bool reverse);
// The pixel work shared with clsIDib::PreMultiplicarAlpha (no flag change).
void Multiplicar_Alpha(clsIDib& img, bool reverse);
IdibPtr Copiar_Idib(const clsIDib& img, const clsIDib* mask, bool premultiply);
void Componer_Idib_Marco(const IdibPtr& source, IdibPtr& result, bool premultiply);
// Negative sizes take the image's own (destination) or the destination's (source).
void Pintar_Idib_Alpha(const clsIDib& img, gdi::Dc& dc, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                       std::uint8_t alpha);

// ---- resizing ----

// Whether the smoothing picture drawer is running (on this platform it always can;
// tests switch it off to reach the alpha resampler).
bool GDIPlus_Iniciado();
void Fijar_GDIPlus_Iniciado(bool running);
// A new image of width w, the height following the aspect ratio; nullptr for no
// source, w <= 0 or an empty source.
IdibPtr Redimensionar_Idib(const IdibPtr& img, std::int32_t w, bool fast = false);
bool Pintar_Idib_GDIPlus(const clsIDib& img, gdi::Dc& dc, std::int32_t dx, std::int32_t dy, std::int32_t dw,
                         std::int32_t dh, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                         std::uint8_t opacity, bool reserved, bool high_quality);
std::int32_t Redondear_A_Multiplo(std::int32_t value, std::int32_t step, bool round_up);
IdibPtr Redimensionar_Idib_24(const clsIDib& img, std::int32_t w);
IdibPtr Redimensionar_Idib_Alpha(const clsIDib& img, std::int32_t w);

// ---- byte forms, icons and files ----

// The image-bytes form (or only the packed pixel bytes).
void Idib_A_Bytes(const clsIDib& img, std::vector<std::uint8_t>& out, bool bare);
void Bytes_A_Idib(IdibPtr& img, const std::vector<std::uint8_t>& bytes, bool bare);
// Copies a bitmap (a picture) into the image, keeping a 32-bit bitmap's alpha bytes.
void Bitmap_A_Idib(IdibPtr& img, const std::shared_ptr<gdi::Bitmap>& bitmap);
bool Leer_Icono_En_Idib(IdibPtr& img, const std::string& file, std::int32_t number);
std::int32_t Colores_De_Paleta(const std::uint8_t* header40);
bool Grabar_Idib_JPEG(const clsIDib& img, const std::string& file, std::int32_t quality);
void Grabar_Idib_Archivo(const IdibPtr& img, const std::string& file, bool raw, std::int32_t bits);
// Depth code 0 = 1 bit, 1 = 4, 2 = 8, 3 = 24. With `memory` the file bytes go there
// instead of the file and `count` receives their number.
bool Grabar_Idib_BMP(const std::string& file, clsIDib& img, clsPalette* palette, std::int32_t depth_code,
                     bool no_copy_back, std::vector<std::uint8_t>* memory = nullptr, std::int32_t* count = nullptr);
void Copiar_DC_En_Idib(clsIDib& img, const gdi::Dc& src, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h, std::uint32_t rop);

// Sections of a given depth with their colour tables (1: black and white; 4: the 16
// colours; 8: the palette given or the halftone cube; 24: none). `info` receives the
// bitmap-information record (header and colour table) the writers write.
std::shared_ptr<gdi::Bitmap> Crear_DIB_1Bit(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h);
std::shared_ptr<gdi::Bitmap> Crear_DIB_4Bits(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h);
std::shared_ptr<gdi::Bitmap> Crear_DIB_8Bits(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h,
                                             clsPalette* palette);
std::shared_ptr<gdi::Bitmap> Crear_DIB_24Bits(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h);
// Writes a section as a bitmap file (or into `memory`). A file that cannot be created
// raises error 17 with the system's message; a short write returns false.
bool Grabar_BMP(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                std::vector<std::uint8_t>* memory = nullptr, std::int32_t* count = nullptr);

// The writers of each depth: the record must be the one its creator filled (48, 104,
// 1064 or 44 bytes) and the section of that depth, else error 5.
bool Grabar_BMP_1Bit(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                     std::vector<std::uint8_t>* memory = nullptr, std::int32_t* count = nullptr);
bool Grabar_BMP_4Bits(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                      std::vector<std::uint8_t>* memory = nullptr, std::int32_t* count = nullptr);
bool Grabar_BMP_8Bits(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                      std::vector<std::uint8_t>* memory = nullptr, std::int32_t* count = nullptr);
bool Grabar_BMP_24Bits(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                       std::vector<std::uint8_t>* memory = nullptr, std::int32_t* count = nullptr);
// The system's text for an error number (errno); empty for 0.
std::string Texto_Error_Sistema(int codigo);
// True unless the write succeeded and wrote exactly the bytes asked.
bool Escritura_Fallida(bool resultado, std::int64_t pedidos, std::int64_t escritos);
// The raw form: width, height, then the packed rows as they lie in memory.
std::int32_t Bytes_Por_Linea(std::int32_t bits, std::int32_t width);
void Idib_A_Bytes_Crudos(const clsIDib& img, std::vector<std::uint8_t>& out);
void Bytes_Crudos_A_Idib(IdibPtr& img, const std::vector<std::uint8_t>& bytes);
// The raw form into a Long Binary field of a recordset in AddNew or Edit (it replaces
// the field's value, as the first chunk written after an edit does). Errors of the
// database reach the caller.
void Grabar_Idib_En_Campo(const IdibPtr& img, jet::Field& campo);
// The raw form read back from a field (up to 16,777,215 bytes); the image is made when
// the reference is empty, and an empty or Null field leaves it as it was.
void Leer_Idib_De_Campo(IdibPtr& img, const jet::Field& campo);
// Loads an image file: the raw form (checksum = CRC-32 of the file), or any picture.
void Crc_Imagen_Idib(IdibPtr& img, const std::string& file, bool raw, std::uint32_t& crc, bool gdiplus);

}  // namespace ui::graphics::clsIDibMod
