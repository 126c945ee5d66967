// Pictures: measuring, drawing fitted, loading into images and saving files, the JPEG
// reader and writer, and the colour-picker planes.
#include <filesystem>
#include <system_error>

#include "platform/gdi/Draw.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/gdi/Scale.h"
#include "platform/os/Paths.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/Redondeo.h"
#include "ui/graphics/clsIDibMod.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

// Maps a program path through os::MapPath; used for the SavePicture target.
std::string Ruta(const std::string& file) { return os::MapPath(file).string(); }

// A byte source is decoded as it is, an empty one giving null; a path is resolved and read first,
// a failed read also giving null.
std::shared_ptr<gdi::Bitmap> Decodificar(const ImagenOrigen& src) {
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&src)) {
        if (bytes->empty()) return nullptr;
        return gdi::DecodeImage(*bytes);
    }
    std::vector<std::uint8_t> data;
    if (!gdi::ReadFileBytes(os::ResolveExisting(std::string_view(std::get<std::string>(src))).string(), data)) return nullptr;
    return gdi::DecodeImage(data);
}

// Function-local static holding the callback set by Fijar_Aviso_JPEG; until one is set, Avisar
// drops every message.
std::function<void(const std::string&)>& Aviso() {
    static std::function<void(const std::string&)> aviso;
    return aviso;
}

void Avisar(const std::string& text) {
    if (Aviso()) Aviso()(text);
}

}  // namespace

// w and h are written only on success; on an empty source, a failed read or an unknown format they
// keep whatever the caller put in them.
void Tamano_Imagen_GDIP(const ImagenOrigen& src, std::int32_t& w, std::int32_t& h) {
    int iw = 0, ih = 0;
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&src)) {
        if (bytes->empty() || !gdi::ImageSize(bytes->data(), bytes->size(), iw, ih)) return;
    } else {
        std::vector<std::uint8_t> data;
        if (!gdi::ReadFileBytes(os::ResolveExisting(std::string_view(std::get<std::string>(src))).string(), data)) return;
        if (!gdi::ImageSize(data.data(), data.size(), iw, ih)) return;
    }
    w = iw;
    h = ih;
}

bool Pintar_Imagen_GDIP(const ImagenOrigen& src, gdi::Dc& dc, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h, bool vcenter, bool hcenter) {
    auto img = Decodificar(src);
    if (!img || w <= 0 || h <= 0) return false;
    // The target is inclusive: x = 10 and w = 100 give 10 to 109. The image is fitted
    // proportionally inside it, centred as asked, and drawn up to the exclusive right edge 110.
    const Rect target{x, y, x + w - 1, y + h - 1};
    Rect fit = Ajustar_Rect_Proporcional({0, 0, img->Width() - 1, img->Height() - 1}, target, false, true);
    fit = Centrar_Rect(fit, target, vcenter, hcenter);
    return gdi::DrawBitmapScaled(dc, {fit.left, fit.top, fit.right + 1, fit.bottom + 1}, *img,
                                 {0, 0, img->Width(), img->Height()}, 255, true);
}

bool Cargar_Imagen_En_Idib(const ImagenOrigen& src, IdibPtr& dib, ColorRef& back, bool alpha, std::int32_t x,
                           std::int32_t y, std::int32_t width) {
    // A path is read once into bytes, so the file is not read again for the size and the drawing;
    // a failed read leaves an empty source, size 0 and nothing drawn.
    ImagenOrigen bytes = src;
    if (const auto* path = std::get_if<std::string>(&src)) {
        std::vector<std::uint8_t> data;
        gdi::ReadFileBytes(os::ResolveExisting(std::string_view(*path)).string(), data);
        bytes = std::move(data);
    }
    std::int32_t W = 0, H = 0;
    Tamano_Imagen_GDIP(bytes, W, H);
    // A fresh DIB is made when a background colour is given or the current DIB is missing or
    // empty; otherwise the image is drawn into the existing one.
    const bool nueva = back != gdi::kNoColor || !dib || dib->Width() == 0 || dib->Height() == 0;
    if (nueva) {
        dib = std::make_shared<clsIDib>();
        // kNoColor with no usable DIB means white; the alpha flag picks 32 bits, otherwise 24.
        if (back == gdi::kNoColor) back = 0xFFFFFF;
        if (alpha) dib->Create(W, H, true, false, 32, back, 0);
        else dib->Create(W, H, false, false, 24, back, 0);
    }
    bool drawn = false;
    if (nueva) {
        drawn = Pintar_Imagen_GDIP(bytes, dib->hdc(), 0, 0, dib->Width(), dib->Height());
    } else if (width > 0 && W > 0) {
        // Drawn at x, y and width wide, its height scaled as width times the DIB height over the
        // image width: width 200, DIB height 300 and image width 400 give 150.
        const std::int32_t h = RedondearPar(static_cast<double>(width) * dib->Height() / W);
        drawn = Pintar_Imagen_GDIP(bytes, dib->hdc(), x, y, width, h);
    } else {
        drawn = Pintar_Imagen_GDIP(bytes, dib->hdc(), 0, 0, W, H);
    }
    if (width > 0 && nueva) {
        // A fresh DIB is drawn at its own size and then resized to width; if the resize gives
        // nothing, the unresized DIB stays.
        if (auto resized = clsIDibMod::Redimensionar_Idib(dib, width, false)) dib = resized;
    }
    return drawn;
}

void SavePicture(const Picture& picture, const std::string& file, std::int32_t format, std::int32_t quality) {
    // Error for a null picture, a format outside 0 to 3 (BMP, GIF, JPEG, PNG) or a quality outside
    // 1 to 100; quality is checked even for formats that do not use it.
    if (!picture || format < 0 || format > 3 || quality < 1 || quality > 100) vb::Raise(vb::err::kInvalidProcedureCall);
    std::vector<std::uint8_t> bytes;
    switch (format) {
    case 0: bytes = gdi::EncodeBmp(*picture); break;
    case 1: bytes = gdi::EncodeGif(*picture); break;
    case 2: bytes = gdi::EncodeJpeg(*picture, quality); break;
    default: bytes = gdi::EncodePng(*picture, false); break;
    }
    if (bytes.empty()) vb::Raise(static_cast<int>(0x80044858), "GdipSaveImageToStream error 1", "clsSaveLoadGDIP");
    if (!gdi::WriteFileBytes(Ruta(file), bytes))
        vb::Raise(static_cast<int>(0x80044900), "SHCreateStreamOnFile error 80070003", "clsSaveLoadGDIP");
}

void Grabar_Idib_En_Archivo(const clsIDib& dib, const std::string& file, std::int32_t format, std::int32_t quality) {
    // The DIB's device context is copied into a 24-bit picture first.
    SavePicture(Picture_Desde_DC(dib.Width(), dib.Height(), dib.hdc(), 24), file, format, quality);
}

void Fijar_Aviso_JPEG(std::function<void(const std::string&)> aviso) { Aviso() = std::move(aviso); }

bool Leer_JPEG_En_Idib(IdibPtr& dib, const std::string& file, bool mostrar_errores) {
    std::vector<std::uint8_t> data;
    gdi::ReadFileBytes(os::ResolveExisting(std::string_view(file)).string(), data);
    int w = 0, h = 0;
    // An unreadable file leaves data empty and fails here; this warning shows only with
    // mostrar_errores, unlike the decode warning below.
    if (gdi::DetectImageFormat(data.data(), data.size()) != gdi::ImageFormat::Jpeg ||
        !gdi::ImageSize(data.data(), data.size(), w, h)) {
        if (mostrar_errores) Avisar("Failed to read JPG");
        return false;
    }
    auto img = gdi::DecodeImage(data);
    if (!dib) dib = std::make_shared<clsIDib>();
    // The DIB is created at the image size before decoding is checked, so a failed decode leaves a
    // DIB of that size with nothing copied in.
    if (!dib->Create(w, h, false, false, 24, gdi::kNoColor, 0)) return false;
    if (!img) {
        Avisar("Cannot read Image Data from file.");
        return false;
    }
    gdi::Dc src(img);
    gdi::BitBlt(dib->hdc(), 0, 0, w, h, src, 0, 0, gdi::SRCCOPY);
    return true;
}

bool Grabar_Idib_En_JPEG(const clsIDib& dib, const std::string& file, std::int32_t quality) {
    namespace fs = std::filesystem;
    const fs::path path = os::MapPath(file);
    std::error_code ec;
    // Directory and attribute errors go to ec and are not reported; the parent directories are
    // made even when there are no pixels.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (!dib.Pixels()) return false;
    const bool existed = fs::exists(path, ec);
    fs::perms perms{};
    fs::file_time_type mtime{};
    // An existing file's permissions and modification time are kept, the file is removed and
    // rewritten, then both are restored, so a rewritten file keeps its old timestamp.
    if (existed) {
        perms = fs::status(path, ec).permissions();
        mtime = fs::last_write_time(path, ec);
        fs::remove(path, ec);
    }
    const auto bytes = gdi::EncodeJpeg(*dib.Pixels(), quality);
    if (bytes.empty() || !gdi::WriteFileBytes(path.string(), bytes)) return false;
    if (existed) {
        fs::last_write_time(path, mtime, ec);
        fs::permissions(path, perms, ec);
    }
    return true;
}

void Pintar_Paleta_HLS(gdi::Dc& dc) {
    // White first, then a grid of 241 one-pixel columns by 129 two-pixel rows: c from -40 to 200
    // gives the first HLS_A_RGB argument, c / 40 from -1 to 5, and r from 128 down to 0 gives the
    // second, 1 at the top to 0 at the bottom, with the third fixed at 0.5. Components are clamped
    // to 0..255 before each colour is built.
    if (auto* b = dc.Surface()) gdi::FillRect(dc, {0, 0, b->Width(), b->Height()}, 0xFFFFFF);
    std::int32_t x = 0;
    for (std::int32_t c = -40; c <= 200; ++c, ++x) {
        std::int32_t y = 0;
        for (std::int32_t r = 128; r >= 0; --r, y += 2) {
            std::int32_t R, G, B;
            HLS_A_RGB(static_cast<float>(c) / 40.0f, static_cast<float>(r) / 128.0f, 0.5f, R, G, B);
            gdi::FillRect(dc, {x, y, x + 1, y + 2}, gdi::Rgb(std::clamp(R, 0, 255), std::clamp(G, 0, 255), std::clamp(B, 0, 255)));
        }
    }
}

void Pintar_Barra_Luminancia(gdi::Dc& dc, std::int32_t width, float hue, float saturation) {
    std::int32_t y = 0;
    // 256 rows, the third argument running from 1 at the top to 0 at the bottom; each row is width
    // + 1 pixels wide.
    for (std::int32_t l = 255; l >= 0; --l, ++y) {
        std::int32_t R, G, B;
        HLS_A_RGB(hue, saturation, static_cast<float>(l) / 255.0f, R, G, B);
        gdi::FillRect(dc, {0, y, width + 1, y + 1}, gdi::Rgb(std::clamp(R, 0, 255), std::clamp(G, 0, 255), std::clamp(B, 0, 255)));
    }
}

}  // namespace ui::graphics::modTiposGraficos
