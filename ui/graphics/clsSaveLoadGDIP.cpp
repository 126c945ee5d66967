/*
 * Reads picture files into images or 24-bit pictures, and hands saving to the drawing module. Both
 * loaders first read the whole file through Leer, which resolves the path to an existing file and
 * raises an error when the bytes cannot be read. LoadPicture decodes the bytes itself and flattens
 * any transparency onto a background colour. LoadPictureIdib passes the bytes to the drawing
 * module's image loader.
 */
#include "ui/graphics/clsSaveLoadGDIP.h"

#include <cstdio>

#include "platform/gdi/ImageCodec.h"
#include "platform/os/Paths.h"
#include "platform/vb/VbError.h"

namespace ui::graphics {
namespace {

constexpr const char* kFuente = "clsSaveLoadGDIP";

// Gives uppercase hex with no prefix or padding: 255 gives "FF". The buffer holds the eight digits
// of any 32-bit value plus the terminator.
std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// The result a stream on a missing file reports: "the system cannot find the file".
constexpr std::uint32_t kNoFile = 0x80070002;

std::vector<std::uint8_t> Leer(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    if (!gdi::ReadFileBytes(os::ResolveExisting(std::string_view(file)).string(), bytes))
        vb::Raise(static_cast<int>(0x80044810), "SHCreateStreamOnFile error " + Hex(kNoFile), kFuente);
    return bytes;
}

}  // namespace

IdibPtr clsSaveLoadGDIP::LoadPictureIdib(const std::string& FileName, gdi::ColorRef) {
    auto bytes = Leer(FileName);
    IdibPtr dib;
    gdi::ColorRef back = 0xFFFFFF;
    modTiposGraficos::Cargar_Imagen_En_Idib(std::move(bytes), dib, back, true);
    return dib;
}

modTiposGraficos::Picture clsSaveLoadGDIP::LoadPicture(const std::string& FileName, std::uint32_t BackARGB) {
    const auto bytes = Leer(FileName);
    auto img = gdi::DecodeImage(bytes);
    if (!img) vb::Raise(static_cast<int>(0x80044A00), "GdipCreateBitmapFromStream error 2", kFuente);
    auto out = gdi::Bitmap::Create(img->Width(), img->Height(), 24);
    if (!out) vb::Raise(static_cast<int>(0x80044A10), "GdipCreateHBITMAPFromBitmap error 3", kFuente);
    // Each channel is blended by rounding to the nearest value. With alpha a = 128, source 0 and
    // background 255, the sum (0 + 255·127 + 127) / 255 gives 127. An alpha of 255 keeps the
    // source channel exactly, and an alpha of 0 gives the background.
    const unsigned br = (BackARGB >> 16) & 0xFF, bg = (BackARGB >> 8) & 0xFF, bb = BackARGB & 0xFF;
    for (int y = 0; y < img->Height(); ++y)
        for (int x = 0; x < img->Width(); ++x) {
            const gdi::Pixel p = img->Row(y)[x];
            const unsigned a = p >> 24;
            auto mix = [a](unsigned c, unsigned b) { return (c * a + b * (255 - a) + 127) / 255; };
            // The output alpha byte is always 0xFF, so the 24-bit picture carries no transparency.
            out->Row(y)[x] = 0xFF000000u | (mix((p >> 16) & 0xFF, br) << 16) | (mix((p >> 8) & 0xFF, bg) << 8) |
                             mix(p & 0xFF, bb);
        }
    out->MarkDirty();
    return out;
}

void clsSaveLoadGDIP::SavePicture(const modTiposGraficos::Picture& StdPicture, const std::string& FileName,
                                  std::int32_t Format, std::int32_t JpegQualityPct) {
    // The argument checks and the write are all done by the drawing module's SavePicture.
    modTiposGraficos::SavePicture(StdPicture, FileName, Format, JpegQualityPct);
}

}  // namespace ui::graphics
