// Image operations: the image-bytes and raw forms, icons, bitmap files.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <zlib.h>

#include "platform/gdi/Draw.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/jet/TableDef.h"
#include "platform/os/Paths.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDibMod.h"
#include "ui/graphics/clsSaveLoadGDIP.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::clsIDibMod {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::size_t kCabecera = 44, kBloque = 66, kPaleta = 1064;

std::string Programa() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("tillora") : exe.stem().string();
}

}  // namespace

// Builds the image-bytes form of img. With bare set, only the pixel rows are copied. Otherwise the
// layout is a 44-byte header area, then a 66-byte block holding the flags, then an optional colour
// record, then the pixel rows. Bytes_A_Idib reads this layout back.
void Idib_A_Bytes(const clsIDib& img, std::vector<std::uint8_t>& out, bool bare) {
    const std::int32_t bits = img.Bits();
    // Every depth carries whole padded rows, so that a width that is not a multiple of
    // 4 bytes reads back unsheared.
    const std::size_t n = img.Pixels() ? static_cast<std::size_t>(img.BytesPerScanLine()) * static_cast<std::size_t>(img.Height()) : 0;
    const auto pixels = img.DIBSectionBits();
    if (bare) {
        // With no pixel buffer, n is 0 and the bare form writes nothing.
        if (n == 0) return;
        // The copy is capped at the buffer's real size in case it is shorter than rows × height.
        out.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(std::min(n, pixels.size())));
        return;
    }
    // Only an image with pixels at 8 bits or fewer gets a colour record.
    const bool palette = bits <= 8 && img.Pixels();
    out.assign(kCabecera + kBloque + (palette ? kPaleta : 0) + n, 0);
    // Above 8 bits, the header area holds the image's own header, whose offsets 4, 8, 14 and 20
    // Bytes_A_Idib reads. At 8 bits or fewer it stays zero and the colour record serves as the
    // header.
    if (bits > 8) {
        const auto tbi = img.ptrTBI();
        std::copy(tbi.begin(), tbi.end(), out.begin());
    }
    // Bytes_A_Idib treats any nonzero value at offset 44 as premultiplied alpha.
    const std::uint16_t pre = img.AlphaPremultiplicado() ? 0xFFFF : 0;
    out[44] = pre & 0xFF;
    out[45] = pre >> 8;
    if (palette) {
        // A 1 at offset 48 tells Bytes_A_Idib that a colour record follows the block, and offset
        // 52 gives its length.
        Put32(&out[48], 1);
        Put32(&out[52], static_cast<std::uint32_t>(kPaleta));
        std::copy(img.ptrTBI256().begin(), img.ptrTBI256().end(), out.begin() + 110);
    }
    // Pixels start at 110, or at 110 + 1064 = 1174 when a colour record is present.
    std::copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(std::min(n, pixels.size())),
              out.begin() + static_cast<std::ptrdiff_t>(kCabecera + kBloque + (palette ? kPaleta : 0)));
}

// Restores an image from the Idib_A_Bytes form. The bare form needs an existing img, raising
// object-not-set otherwise, and only overwrites its pixels. Empty input returns at once.
void Bytes_A_Idib(IdibPtr& img, const std::vector<std::uint8_t>& bytes, bool bare) {
    if (bytes.empty()) return;
    const std::size_t m = bytes.size();
    if (bare) {
        if (!img) vb::Raise(vb::err::kObjectNotSet);
        const std::size_t room = static_cast<std::size_t>(img->BytesPerScanLine()) * static_cast<std::size_t>(img->Height());
        img->SetDIBSectionBits(bytes.data(), std::min(m, room));
        return;
    }
    // A full form needs at least one byte past the 110 bytes of header and block; shorter input
    // leaves img unchanged.
    if (m <= kCabecera + kBloque) return;
    std::size_t d = m - kCabecera - kBloque;
    const std::uint8_t* header = bytes.data();
    const bool pre = U16(&bytes[44]) != 0;
    bool alpha;
    std::size_t at = kCabecera + kBloque;
    // With a colour record, its first bytes act as the header and its length must lie between 40
    // and d. For example, an 8-bit record of 1064 bytes moves the pixel start to 1174 and leaves d
    // = m − 1174.
    if (U32(&bytes[48]) == 1) {
        const std::size_t len = U32(&bytes[52]);
        if (len < 40 || len > d) return;
        header = bytes.data() + at;
        at += len;
        d -= len;
        alpha = false;
    } else {
        // Without a colour record, alpha is on only when the header's depth at offset 14 is 32.
        alpha = U16(header + 14) == 32;
    }
    const auto w = static_cast<std::int32_t>(U32(header + 4));
    const auto h = static_cast<std::int32_t>(U32(header + 8));
    // Widths or heights beyond ±5000 are refused before img is created or changed.
    if (std::abs(static_cast<std::int64_t>(w)) > 5000 || std::abs(static_cast<std::int64_t>(h)) > 5000) return;
    if (!img) img = std::make_shared<clsIDib>();
    // The depth comes from the header. If Create fails, no pixels are copied.
    if (!img->Create(w, h, alpha, pre, U16(header + 14), gdi::kNoColor, 0)) return;
    const std::size_t size_image = U32(header + 20);
    const std::size_t room = static_cast<std::size_t>(img->BytesPerScanLine()) * static_cast<std::size_t>(img->Height());
    // The copy is the least of the bytes present, the header's image size and the buffer's room,
    // so neither side is overrun.
    img->SetDIBSectionBits(bytes.data() + at, std::min({d, size_image, room}));
}

// Sizes img to the bitmap's width, height and depth, with alpha only at 32 bits, then paints the
// bitmap into img's device context at 0,0.
void Bitmap_A_Idib(IdibPtr& img, const std::shared_ptr<gdi::Bitmap>& bitmap) {
    if (!img) img = std::make_shared<clsIDib>();
    std::int32_t w, h, bits;
    modTiposGraficos::Tamano_Bitmap(bitmap, w, h, bits);
    img->Create(w, h, bits == 32, false, bits, gdi::kNoColor, 0);
    // If Create left no pixels, nothing is drawn.
    if (!img->Pixels()) return;
    // A 32-bit bitmap is copied with its alpha bytes; others through a plain blit.
    modTiposGraficos::Pintar_Bitmap(img->hdc(), 0, 0, bitmap, 0, 0, 0, 0);
}

// Counts the colour entries after a 40-byte bitmap header. It uses the colours-used field at
// offset 32 when that is nonzero, otherwise 2, 16 or 256 for 1, 4 or 8 bits, and 0 for deeper
// images.
std::int32_t Colores_De_Paleta(const std::uint8_t* header40) {
    const std::uint32_t used = U32(header40 + 32);
    if (used != 0) return static_cast<std::int32_t>(used);
    switch (U16(header40 + 14)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// Loads entry number (counted from 1) of an icon file into img as a 24-bit image with alpha.
// Returns true, before img is touched, when the file cannot be opened, the 6-byte header is not
// 0/1/count ≥ 1, number is out of range or the entry is empty. Returns false only when the
// directory or entry data cannot be read or the entry runs past the end of the file.
bool Leer_Icono_En_Idib(IdibPtr& img, const std::string& file, std::int32_t number) {
    std::ifstream in(os::ResolveExisting(std::string_view(file)), std::ios::binary);
    if (!in) return true;
    std::uint8_t head[6];
    if (!in.read(reinterpret_cast<char*>(head), 6)) return true;
    const std::uint16_t count = U16(head + 4);
    if (U16(head) != 0 || U16(head + 2) != 1 || count < 1) return true;
    // Each directory entry is 16 bytes, and the whole directory is read before number is checked.
    std::vector<std::uint8_t> dir(static_cast<std::size_t>(count) * 16);
    for (std::uint16_t i = 0; i < count; ++i)
        if (!in.read(reinterpret_cast<char*>(&dir[static_cast<std::size_t>(i) * 16]), 16)) return false;
    if (number < 1 || number > count) return true;
    const std::uint8_t* e = &dir[static_cast<std::size_t>(number - 1) * 16];
    // Entry bytes 8 and 12 hold the data length and file offset. They are summed in 64 bits so a
    // large offset cannot wrap past the size check.
    const std::uint32_t length = U32(e + 8), offset = U32(e + 12);
    in.seekg(0, std::ios::end);
    const auto file_size = static_cast<std::uint64_t>(in.tellg());
    if (static_cast<std::uint64_t>(offset) + length > file_size) return false;
    std::vector<std::uint8_t> buf(length);
    in.seekg(offset);
    if (length > 0 && !in.read(reinterpret_cast<char*>(buf.data()), length)) return false;
    if (length == 0) return true;
    if (!img) img = std::make_shared<clsIDib>();
    // The size comes from the entry's first two bytes, where 0 means 256. The height also fixes
    // how many rows are read.
    const std::int32_t w = e[0] == 0 ? 256 : e[0], h = e[1] == 0 ? 256 : e[1];
    img->Create(w, h, true, false, 24, gdi::kNoColor, 0);
    // Data shorter than a 40-byte header leaves the freshly created blank image.
    if (!img->Pixels() || buf.size() < 40) return true;
    // The colour rows come first in the data (bottom-up), the mask rows after them.
    const int bits = U16(&buf[14]);
    const std::int32_t colours = Colores_De_Paleta(buf.data());
    // Rows start after the header and colour table. For example, a 4-bit entry whose colours-used
    // field is 0 has 16 entries, so start = 40 + 64 = 104.
    const std::size_t start = 40 + 4 * static_cast<std::size_t>(std::max(0, colours));
    const auto src_w = static_cast<std::int32_t>(U32(&buf[4]));
    // Other depths, source widths outside 1..4096, or more than 256 colours leave the image blank.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return true;
    if (src_w <= 0 || src_w > 4096 || colours > 256) return true;
    const std::size_t stride = static_cast<std::size_t>(gdi::Bitmap::DibStride(src_w, bits));
    gdi::Bitmap& b = *img->Pixels();
    b.Flush();
    for (std::int32_t k = 0; k < h; ++k) {
        const std::size_t row_at = start + stride * static_cast<std::size_t>(k);
        // The loop stops at the first row that would run past the data, and the rows after it stay
        // as created.
        if (row_at + stride > buf.size()) break;
        const std::uint8_t* row = &buf[row_at];
        // Source row k is written to image row h − 1 − k.
        gdi::Pixel* out = b.Row(h - 1 - k);
        // Only the columns that both the entry and the image have are copied.
        for (std::int32_t x = 0; x < std::min(w, src_w); ++x) {
            gdi::Pixel p = 0;
            // A 32-bit pixel is taken whole as a little-endian value, alpha byte included. A
            // 24-bit pixel is reordered from blue-green-red into 0xRRGGBB.
            if (bits == 32) p = U32(row + 4 * x);
            else if (bits == 24) p = (gdi::Pixel{row[3 * x + 2]} << 16) | (gdi::Pixel{row[3 * x + 1]} << 8) | row[3 * x];
            else {
                const int per = 8 / bits;
                // Indexed pixels are packed from the high bit down. At 4 bits, per = 2, so x = 3
                // reads byte 1 shifted by 0, its low nibble. At 1 bit, x = 0 is shifted by 7.
                const int idx = (row[x / per] >> (8 - bits * (x % per + 1))) & ((1 << bits) - 1);
                // An index past the colour count stays black. Because start lies past every entry
                // below colours, q stays inside buf.
                if (idx < colours) {
                    const std::uint8_t* q = &buf[40 + 4 * static_cast<std::size_t>(idx)];
                    p = (gdi::Pixel{q[2]} << 16) | (gdi::Pixel{q[1]} << 8) | q[0];
                }
            }
            out[x] = p;
        }
    }
    b.MarkDirty();
    return true;
}

bool Grabar_Idib_JPEG(const clsIDib& img, const std::string& file, std::int32_t quality) {
    return modTiposGraficos::Grabar_Idib_En_JPEG(img, file, quality);
}

// Does nothing for a null img. The raw path deletes any existing file, ignoring a failed delete,
// then writes the width-height-pixels form. Other saves depend on bits.
void Grabar_Idib_Archivo(const IdibPtr& img, const std::string& file, bool raw, std::int32_t bits) {
    if (!img) return;
    if (raw) {
        std::vector<std::uint8_t> bytes;
        Idib_A_Bytes_Crudos(*img, bytes);
        std::error_code ec;
        std::filesystem::remove(os::MapPath(file), ec);
        gdi::WriteFileBytes(os::MapPath(file).string(), bytes);
        return;
    }
    if (bits < 25) {
        // Maps bits to Grabar_Idib_BMP's depth code: 1→0, 4→1, 8→2. Any other value below 25, such
        // as 16 or 24, maps to 3 and gives a 24-bit file.
        const std::int32_t code = bits == 1 ? 0 : bits == 4 ? 1 : bits == 8 ? 2 : 3;
        Grabar_Idib_BMP(file, *img, nullptr, code, false);
        return;
    }
    // Depths of 25 and up go through a picture built from the image's DC at that depth.
    modTiposGraficos::SavePicture(modTiposGraficos::Picture_Desde_DC(img->Width(), img->Height(), img->hdc(), bits),
                                  file, 0, 100);
}

namespace {

// Builds a 40-byte bitmap header followed by entries zeroed 4-byte colour slots: size 40, width,
// height, one plane, depth, and image size stride × h. Compression and colours-used stay 0, so
// Colores_De_Paleta falls back on the depth. For example, 24 bits with one slot gives 44 bytes,
// the size Grabar_BMP_24Bits requires.
std::vector<std::uint8_t> Registro(std::int32_t w, std::int32_t h, int bits, std::size_t entries) {
    std::vector<std::uint8_t> info(40 + 4 * entries, 0);
    Put32(&info[0], 40);
    Put32(&info[4], static_cast<std::uint32_t>(w));
    Put32(&info[8], static_cast<std::uint32_t>(h));
    info[12] = 1;
    info[14] = static_cast<std::uint8_t>(bits);
    Put32(&info[20], static_cast<std::uint32_t>(gdi::Bitmap::DibStride(w, bits) * h));
    return info;
}

// Creates a bitmap of the given depth. At 8 bits or fewer it loads the bitmap's colour table from
// the first 2^bits blue-green-red slots of info, so info must hold 40 + 4 × 2^bits bytes, which
// each Crear_DIB function provides.
std::shared_ptr<gdi::Bitmap> Seccion(const std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h, int bits) {
    auto b = gdi::Bitmap::Create(w, h, bits);
    if (!b || bits > 8) return b;
    std::vector<gdi::Pixel> table;
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const std::uint8_t* q = &info[40 + 4 * i];
        table.push_back((gdi::Pixel{q[2]} << 16) | (gdi::Pixel{q[1]} << 8) | q[0]);
    }
    b->SetPalette(table);
    return b;
}

}  // namespace

std::shared_ptr<gdi::Bitmap> Crear_DIB_1Bit(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h) {
    info = Registro(w, h, 1, 2);
    // Slot 0 stays zero (black), and slot 1 becomes white.
    info[44] = info[45] = info[46] = 255;
    return Seccion(info, w, h, 1);
}

std::shared_ptr<gdi::Bitmap> Crear_DIB_4Bits(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h) {
    info = Registro(w, h, 4, 16);
    clsPalette pal;
    pal.Create16Colour();
    // Palette entries count from 1 while record slots count from 0, hence i − 1.
    for (std::int32_t i = 1; i <= 16; ++i) {
        info[40 + 4 * (i - 1)] = pal.Blue(i);
        info[41 + 4 * (i - 1)] = pal.Green(i);
        info[42 + 4 * (i - 1)] = pal.Red(i);
    }
    return Seccion(info, w, h, 4);
}

// Uses the caller's palette, or a half-tone palette when none is given. Only the first 256 entries
// of a larger palette are used, and slots past a smaller palette's count stay black.
std::shared_ptr<gdi::Bitmap> Crear_DIB_8Bits(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h,
                                             clsPalette* palette) {
    info = Registro(w, h, 8, 256);
    clsPalette halftone;
    clsPalette* pal = palette;
    if (!pal) {
        halftone.CreateHalfTone();
        pal = &halftone;
    }
    const std::int32_t n = std::min(pal->count(), 256);
    for (std::int32_t i = 1; i <= n; ++i) {
        info[40 + 4 * (i - 1)] = pal->Blue(i);
        info[41 + 4 * (i - 1)] = pal->Green(i);
        info[42 + 4 * (i - 1)] = pal->Red(i);
    }
    return Seccion(info, w, h, 8);
}

std::shared_ptr<gdi::Bitmap> Crear_DIB_24Bits(std::vector<std::uint8_t>& info, std::int32_t w, std::int32_t h) {
    // 24 bits has no colour table, but one slot is still reserved, giving the 44-byte record.
    info = Registro(w, h, 24, 1);
    return Seccion(info, w, h, 24);
}

// Writes a BMP as a 14-byte file header ('BM', total size at 2, pixel offset at 10 = 14 + record
// size), then the record, then the section's pixels. For example, an 8-bit record of 1064 bytes
// puts the pixels at 1078. With memory set, the whole file is built there, count receives its
// length, file is ignored and the result is true.
bool Grabar_BMP(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                std::vector<std::uint8_t>* memory, std::int32_t* count) {
    const auto pixels = section.ExportDib();
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size());
    std::uint8_t head[14] = {'B', 'M'};
    Put32(head + 2, static_cast<std::uint32_t>(pixels.size()) + offset);
    Put32(head + 10, offset);
    if (memory) {
        memory->assign(head, head + 14);
        memory->insert(memory->end(), info.begin(), info.end());
        memory->insert(memory->end(), pixels.begin(), pixels.end());
        if (count) *count = static_cast<std::int32_t>(memory->size());
        return true;
    }
    const auto path = os::MapPath(file);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        // errno is saved before any other call can change it.
        const int e = errno;
        // A file that cannot be opened raises error 17 with the system's message, using the
        // program name as the source.
        vb::Raise(17, Texto_Error_Sistema(e), Programa() + ".cDIBSection256");
    }
    // Each piece is written only when the one before it went through whole.
    auto escribir = [&](const std::uint8_t* data, std::size_t n) {
        const std::streampos antes = out.tellp();
        const bool ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n)).flush());
        const std::streamoff escritos = ok ? static_cast<std::streamoff>(out.tellp() - antes) : 0;
        // A piece counts as written only when the stream stayed good and its position advanced by
        // exactly n bytes.
        return !Escritura_Fallida(ok, static_cast<std::int64_t>(n), static_cast<std::int64_t>(escritos));
    };
    // Returns false at the first failed or short piece, and the file may remain partly written.
    return escribir(head, 14) && escribir(info.data(), info.size()) && escribir(pixels.data(), pixels.size());
}

namespace {

// The record of each depth: 40-byte header plus 2, 16, 256 or 1 colour entries.
bool Grabar_BMP_Profundidad(const std::vector<std::uint8_t>& info, std::size_t tamano, int bits,
                            const gdi::Bitmap& section, const std::string& file, std::vector<std::uint8_t>* memory,
                            std::int32_t* count) {
    // Raises invalid procedure call, before writing anything, when the record size or the
    // section's depth does not match the depth named.
    if (info.size() != tamano || section.BitCount() != bits) vb::Raise(vb::err::kInvalidProcedureCall);
    return Grabar_BMP(info, section, file, memory, count);
}

}  // namespace

bool Grabar_BMP_1Bit(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                     std::vector<std::uint8_t>* memory, std::int32_t* count) {
    return Grabar_BMP_Profundidad(info, 48, 1, section, file, memory, count);
}
bool Grabar_BMP_4Bits(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                      std::vector<std::uint8_t>* memory, std::int32_t* count) {
    return Grabar_BMP_Profundidad(info, 104, 4, section, file, memory, count);
}
bool Grabar_BMP_8Bits(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                      std::vector<std::uint8_t>* memory, std::int32_t* count) {
    return Grabar_BMP_Profundidad(info, 1064, 8, section, file, memory, count);
}
bool Grabar_BMP_24Bits(const std::vector<std::uint8_t>& info, const gdi::Bitmap& section, const std::string& file,
                       std::vector<std::uint8_t>* memory, std::int32_t* count) {
    return Grabar_BMP_Profundidad(info, 44, 24, section, file, memory, count);
}

// Returns empty text for code 0, otherwise the C library's message for that code.
std::string Texto_Error_Sistema(int codigo) { return codigo == 0 ? std::string() : std::string(std::strerror(codigo)); }

bool Escritura_Fallida(bool resultado, std::int64_t pedidos, std::int64_t escritos) {
    return !resultado || pedidos != escritos;
}

// Saves img as a BMP at depth code 0..3 (1, 4, 8 or 24 bits) by painting it into a new section of
// that depth. Unless no_copy_back is set, the reduced picture is copied back so img shows the
// saved colours. An unknown code or a failed section returns false before anything is drawn.
bool Grabar_Idib_BMP(const std::string& file, clsIDib& img, clsPalette* palette, std::int32_t depth_code,
                     bool no_copy_back, std::vector<std::uint8_t>* memory, std::int32_t* count) {
    std::vector<std::uint8_t> info;
    std::shared_ptr<gdi::Bitmap> section;
    switch (depth_code) {
    case 0: section = Crear_DIB_1Bit(info, img.Width(), img.Height()); break;
    case 1: section = Crear_DIB_4Bits(info, img.Width(), img.Height()); break;
    case 2: section = Crear_DIB_8Bits(info, img.Width(), img.Height(), palette); break;
    case 3: section = Crear_DIB_24Bits(info, img.Width(), img.Height()); break;
    default: return false;
    }
    if (!section) return false;
    gdi::Dc mem(section);
    img.PaintPicture(mem, 0, 0);
    // Passing −1 for both sizes copies the whole image.
    if (!no_copy_back) Copiar_DC_En_Idib(img, mem, 0, 0, -1, -1, gdi::SRCCOPY);
    switch (depth_code) {
    case 0: return Grabar_BMP_1Bit(info, *section, file, memory, count);
    case 1: return Grabar_BMP_4Bits(info, *section, file, memory, count);
    case 2: return Grabar_BMP_8Bits(info, *section, file, memory, count);
    // Only codes 0..3 get this far, so the default is the 24-bit case.
    default: return Grabar_BMP_24Bits(info, *section, file, memory, count);
    }
}

// Blits src from (x, y) into img's DC at 0,0. A negative w or h stands for img's full width or
// height.
void Copiar_DC_En_Idib(clsIDib& img, const gdi::Dc& src, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h, std::uint32_t rop) {
    if (w < 0) w = img.Width();
    if (h < 0) h = img.Height();
    gdi::BitBlt(img.hdc(), 0, 0, w, h, src, x, y, rop);
}

// Gives the row size for the raw form. 24-bit rows round 3 × width up to a multiple of 4 (width 5:
// 15 → 16 bytes), 32-bit rows need no padding, and other depths give 0.
std::int32_t Bytes_Por_Linea(std::int32_t bits, std::int32_t width) {
    if (bits == 24) return (3 * width + 3) & ~3;
    if (bits == 32) return 4 * width;
    return 0;
}

// The raw form is width and height as little-endian 4-byte values, then every pixel byte. An image
// with zero width or height produces nothing.
void Idib_A_Bytes_Crudos(const clsIDib& img, std::vector<std::uint8_t>& out) {
    if (img.Width() == 0 || img.Height() == 0) return;
    const auto pixels = img.DIBSectionBits();
    out.assign(8 + pixels.size(), 0);
    Put32(&out[0], static_cast<std::uint32_t>(img.Width()));
    Put32(&out[4], static_cast<std::uint32_t>(img.Height()));
    std::copy(pixels.begin(), pixels.end(), out.begin() + 8);
}

// Reads the raw form into img, creating img if null. Invalid input turns img into a 0×0 image, and
// VbErrors raised on the way end the call silently.
void Bytes_Crudos_A_Idib(IdibPtr& img, const std::vector<std::uint8_t>& bytes) {
    try {
        if (!img) img = std::make_shared<clsIDib>();
        bool good = bytes.size() >= 11;
        std::int32_t w = 0, h = 0;
        bool alpha = false;
        if (good) {
            w = static_cast<std::int32_t>(U32(&bytes[0]));
            h = static_cast<std::int32_t>(U32(&bytes[4]));
            // Sizes outside 1..2048 wide or 1..1536 high are invalid.
            good = w >= 1 && w <= 2048 && h >= 1 && h <= 1536;
        }
        const std::size_t len = bytes.size() >= 8 ? bytes.size() - 8 : 0;
        if (good) {
            // The payload must match a 24-bit or 32-bit image's size exactly. For example, with w
            // = 5 and h = 2, 32 bytes reads as 24-bit, 40 as 32-bit with alpha, and anything else
            // is invalid. Because the 24-bit test comes first, a width of 1 (4 bytes per row
            // either way) always reads as 24-bit.
            if (len == static_cast<std::size_t>(Bytes_Por_Linea(24, w)) * static_cast<std::size_t>(h)) alpha = false;
            else if (len == static_cast<std::size_t>(Bytes_Por_Linea(32, w)) * static_cast<std::size_t>(h)) alpha = true;
            else good = false;
        }
        if (!good) {
            img->Create(0, 0, false, false, 24, gdi::kNoColor, 0);
            return;
        }
        // 32-bit data is marked both alpha and premultiplied.
        if (img->Create(w, h, alpha, alpha, 24, gdi::kNoColor, 0)) img->SetDIBSectionBits(bytes.data() + 8, len);
    } catch (const vb::VbError&) {
    }
}

// Loads file into img. crc is set only on the raw path; the other paths leave it unchanged. An
// unreadable raw file becomes one zero byte, whose CRC is stored and which decodes as a 0×0 image.
// The gdiplus path replaces img with the loader's object. VbErrors end the call silently.
void Crc_Imagen_Idib(IdibPtr& img, const std::string& file, bool raw, std::uint32_t& crc, bool gdiplus) {
    try {
        if (!img) img = std::make_shared<clsIDib>();
        if (raw) {
            std::vector<std::uint8_t> bytes;
            if (!gdi::ReadFileBytes(os::ResolveExisting(std::string_view(file)).string(), bytes)) bytes.assign(1, 0);
            crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
            Bytes_Crudos_A_Idib(img, bytes);
        } else if (gdiplus) {
            clsSaveLoadGDIP loader;
            img = loader.LoadPictureIdib(file, 0xFFFFFF);
        } else {
            clsSaveLoadGDIP loader;
            Bitmap_A_Idib(img, loader.LoadPicture(file, 0xFFFFFF));
        }
    } catch (const vb::VbError&) {
    }
}

// Stores the raw form in the field as a string of bytes. A null img raises object-not-set.
void Grabar_Idib_En_Campo(const IdibPtr& img, jet::Field& campo) {
    if (!img) vb::Raise(vb::err::kObjectNotSet);
    std::vector<std::uint8_t> bytes;
    Idib_A_Bytes_Crudos(*img, bytes);
    campo.Value(vb::Variant(std::string(bytes.begin(), bytes.end())));
}

// A value that is not a string, or is empty, leaves img as it was, only creating a blank one when
// img was null.
void Leer_Idib_De_Campo(IdibPtr& img, const jet::Field& campo) {
    if (!img) img = std::make_shared<clsIDib>();
    const vb::Variant v = campo.GetChunk(0, 0xFFFFFF);
    if (!v.IsString() || v.AsString().empty()) return;
    const std::string& s = v.AsString();
    Bytes_Crudos_A_Idib(img, std::vector<std::uint8_t>(s.begin(), s.end()));
}

}  // namespace ui::graphics::clsIDibMod
