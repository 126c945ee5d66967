/*
 * Turns BMP, PNG, JPEG and GIF bytes into 32-bit bitmaps, writes bitmaps back out as PNG, JPEG,
 * GIF or BMP, and reads or writes whole files. DecodeImage checks the leading signature with
 * DetectImageFormat and passes the buffer to one format decoder. BMP is parsed by hand; the other
 * formats go through libpng's simplified API, libjpeg and giflib. Every decoder rejects a side
 * above kMaxSide, builds pixels with alpha in the top byte and red, green, blue below it, and
 * calls MarkDirty after writing rows directly. The PNG, JPEG and GIF encoders call Flush before
 * reading rows, and all encoders return an empty vector on failure.
 */
#include "platform/gdi/ImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace gdi {
namespace {

// Largest width or height any decoder accepts; larger pictures are rejected as a whole rather than
// clipped.
constexpr int kMaxSide = 32767;

// Little-endian readers used for BMP header fields; the caller must have checked that the bytes
// exist.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Little-endian writers into an already sized vector, used to fill the BMP header that EncodeBmp
// lays out.
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint16_t x) {
    v[at] = x & 0xFF;
    v[at + 1] = x >> 8;
}

// ---- BMP ---------------------------------------------------------------------

struct BmpHeader {
    // 64-bit sides, so negating a stored height of INT32_MIN cannot overflow before the range
    // check rejects it.
    std::int64_t width = 0, height = 0;
    int bits = 0;
    std::uint32_t compression = 0, offset = 0, header_size = 0, colors = 0;
    bool top_down = false;
};

// Accepts the 12-byte core header and any info header of 40 bytes or more, and reads only the
// fields at fixed offsets in the first 40. A negative height marks rows stored top to bottom.
bool ReadBmpHeader(const std::uint8_t* d, std::size_t n, BmpHeader& h) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
    h.offset = U32(d + 10);
    h.header_size = U32(d + 14);
    if (h.header_size == 12) {
        if (n < 14 + 12) return false;
        h.width = U16(d + 18);
        // In the core header the width is unsigned 16-bit and the height signed 16-bit, hence the
        // different casts.
        h.height = static_cast<std::int16_t>(U16(d + 20));
        h.bits = U16(d + 24);
    } else {
        if (h.header_size < 40 || n < 14 + 40) return false;
        h.width = static_cast<std::int32_t>(U32(d + 18));
        h.height = static_cast<std::int32_t>(U32(d + 22));
        h.bits = U16(d + 28);
        h.compression = U32(d + 30);
        h.colors = U32(d + 46);
    }
    h.top_down = h.height < 0;
    if (h.height < 0) h.height = -h.height;
    // Checked after the sign is removed, so a height of -100 becomes 100 with top_down set and
    // passes.
    if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide) return false;
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) return false;
    // Uncompressed only (bit fields allowed at 16 and 32 bits with the standard masks).
    if (!(h.compression == 0 || (h.compression == 3 && (h.bits == 16 || h.bits == 32)))) return false;
    return true;
}

std::shared_ptr<Bitmap> DecodeBmp(const std::uint8_t* d, std::size_t n) {
    BmpHeader h;
    if (!ReadBmpHeader(d, n, h)) return nullptr;
    // Computed in 64 bits, so offset plus stride times height cannot wrap. `need` guarantees that
    // every row read below lies inside the buffer.
    const std::uint64_t stride = static_cast<std::uint64_t>(Bitmap::DibStride(h.width, h.bits));
    const std::uint64_t need = static_cast<std::uint64_t>(h.offset) + stride * static_cast<std::uint64_t>(h.height);
    // The pixel data may not start inside the headers.
    if (h.offset < 14 + h.header_size || need > n) return nullptr;
    std::vector<Pixel> palette;
    if (h.bits <= 8) {
        // A colour count of 0 means the full table for the depth, for example 16 entries at 4
        // bits.
        const std::uint64_t count = h.colors ? h.colors : (1u << h.bits);
        if (count > 256) return nullptr;
        // Core-header tables use 3-byte entries (B, G, R); info-header tables use 4.
        const std::size_t entry = h.header_size == 12 ? 3 : 4;
        const std::uint64_t at = 14 + static_cast<std::uint64_t>(h.header_size);
        // The table must end before the pixel data starts.
        if (at + count * entry > h.offset) return nullptr;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* e = d + at + i * entry;
            palette.push_back((Pixel{e[2]} << 16) | (Pixel{e[1]} << 8) | e[0]);
        }
        // Pads a short table with black up to 1 << bits entries, so any index a pixel can hold
        // stays inside the vector.
        palette.resize(std::size_t{1} << h.bits, 0);
    }
    auto b = Bitmap::Create(static_cast<int>(h.width), static_cast<int>(h.height), 32);
    if (!b) return nullptr;
    bool any_alpha = false;
    for (std::int64_t y = 0; y < h.height; ++y) {
        const std::uint8_t* row = d + h.offset + stride * static_cast<std::uint64_t>(y);
        // Bottom-up files store the last picture row first; with height 10, file row 0 goes to
        // bitmap row 9.
        Pixel* out = b->Row(static_cast<int>(h.top_down ? y : h.height - 1 - y));
        for (std::int64_t x = 0; x < h.width; ++x) {
            Pixel p = 0;
            switch (h.bits) {
            case 32:
                p = U32(row + 4 * x);
                if (p >> 24) any_alpha = true;
                break;
            case 24:
                p = 0xFF000000u | (Pixel{row[3 * x + 2]} << 16) | (Pixel{row[3 * x + 1]} << 8) | row[3 * x];
                break;
            case 16: {
                // Read as 5-5-5. Each 5-bit channel is widened to 8 bits by repeating its top
                // bits, so 31 becomes 255 and 16 becomes 132.
                const unsigned v = U16(row + 2 * x);
                const unsigned r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, bl = v & 0x1F;
                p = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((bl << 3) | (bl >> 2));
                break;
            }
            default: {
                // Packed indices, high bits first. At 4 bits, x=5 gives per=2 and shift=0, the low
                // nibble of byte 2; at 1 bit, x=3 gives shift=4 in byte 0.
                const int per = 8 / h.bits;
                const int shift = 8 - h.bits * (static_cast<int>(x % per) + 1);
                const int idx = (row[x / per] >> shift) & ((1 << h.bits) - 1);
                p = 0xFF000000u | palette[static_cast<std::size_t>(idx)];
            }
            }
            out[x] = p;
        }
    }
    if (h.bits == 32 && !any_alpha)  // an all-zero alpha byte means a plain 32-bit picture
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) b->Row(y)[x] |= 0xFF000000u;
    b->MarkDirty();
    return b;
}

// ---- PNG ---------------------------------------------------------------------

std::shared_ptr<Bitmap> DecodePng(const std::uint8_t* d, std::size_t n) {
    // libpng's simplified API; the structure must be zeroed with its version set before the first
    // call.
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, d, n)) return nullptr;
    if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide) {
        png_image_free(&img);
        return nullptr;
    }
    // Byte order B, G, R, A, which matches the Pixel layout built above (red in bits 16 to 23) on
    // a little-endian machine.
    img.format = PNG_FORMAT_BGRA;
    auto b = Bitmap::Create(static_cast<int>(img.width), static_cast<int>(img.height), 32);
    if (!b) {
        png_image_free(&img);
        return nullptr;
    }
    std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(img));
    // A row stride of 0 asks for tightly packed rows of width*4 bytes. They are then copied row by
    // row, because Bitmap rows are reached only through Row(y).
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return nullptr;
    }
    for (int y = 0; y < b->Height(); ++y)
        std::memcpy(b->Row(y), buf.data() + static_cast<std::size_t>(y) * img.width * 4, img.width * 4);
    b->MarkDirty();
    return b;
}

// ---- JPEG --------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) {
    // Works because JpegError starts with the jpeg_error_mgr whose address was installed as
    // info->err.
    auto* e = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(e->jump, 1);
}
// Messages are not printed, but warnings are counted: a warning while decoding means
// damaged or missing scan data, which the decoder reports as a failure.
void JpegQuiet(j_common_ptr info, int level) {
    // libjpeg calls this with level -1 for warnings and a higher level for trace messages; only
    // warnings are counted.
    if (level < 0) ++info->err->num_warnings;
}

// Everything with a non-trivial destructor lives outside the setjmp scope.
std::shared_ptr<Bitmap> DecodeJpeg(const std::uint8_t* d, std::size_t n) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegQuiet;
    std::shared_ptr<Bitmap> b;
    std::vector<std::uint8_t> line;
    // When libjpeg hits a fatal error, JpegFail jumps back here with a nonzero value, and the
    // decoder is torn down.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, d, static_cast<unsigned long>(n));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Grayscale stays one component; anything else is asked for as RGB. A conversion libjpeg
    // cannot make ends in the error handler and a null result.
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxSide ||
        info.output_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    b = Bitmap::Create(static_cast<int>(info.output_width), static_cast<int>(info.output_height), 32);
    if (!b) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    const int comps = info.output_components;
    line.resize(static_cast<std::size_t>(info.output_width) * comps);
    // Corrupt data after a good header makes libjpeg warn and fill grey; a stream that
    // ends early is a failure here, not a half picture.
    while (info.output_scanline < info.output_height) {
        // One scanline at a time into the reused `line` buffer.
        JSAMPROW rows[1] = {line.data()};
        const int y = static_cast<int>(info.output_scanline);
        // Stops at the first call that returns no row; the warning check below then decides
        // whether the picture is kept.
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        Pixel* out = b->Row(y);
        for (unsigned x = 0; x < info.output_width; ++x) {
            if (comps == 1) {
                const Pixel v = line[x];
                out[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
            } else {
                out[x] = 0xFF000000u | (Pixel{line[3 * x]} << 16) | (Pixel{line[3 * x + 1]} << 8) | line[3 * x + 2];
            }
        }
    }
    // Read before finish_decompress, so only warnings raised while reading scanlines are counted.
    const bool truncated = info.err->num_warnings > 0;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (truncated) return nullptr;
    b->MarkDirty();
    return b;
}

// Reads only the header, without decoding pixels. w and h are written even when the result is
// false, unless a fatal error jumps out first.
bool JpegHeaderSize(const std::uint8_t* d, std::size_t n, int& w, int& h) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, d, static_cast<unsigned long>(n));
    const bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0;
    w = static_cast<int>(info.image_width);
    h = static_cast<int>(info.image_height);
    jpeg_destroy_decompress(&info);
    return ok;
}

// ---- GIF ---------------------------------------------------------------------

struct MemReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// Giflib input callback. It copies at most the bytes left, so reading past the end returns a short
// count instead of overrunning the buffer.
int GifRead(GifFileType* gif, GifByteType* buf, int len) {
    auto* r = static_cast<MemReader*>(gif->UserData);
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(len), r->size - r->pos);
    std::memcpy(buf, r->data + r->pos, take);
    r->pos += take;
    return static_cast<int>(take);
}

std::shared_ptr<Bitmap> DecodeGif(const std::uint8_t* d, std::size_t n) {
    MemReader r{d, n, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&r, GifRead, &error);
    if (!gif) return nullptr;
    std::shared_ptr<Bitmap> result;
    // Reads every frame, but only frame 0 is used; it must exist and the logical screen must be
    // within kMaxSide.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 && gif->SHeight > 0 &&
        gif->SWidth <= kMaxSide && gif->SHeight <= kMaxSide) {
        const SavedImage& im = gif->SavedImages[0];
        // The frame's local colour table takes precedence over the global one.
        const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
        GraphicsControlBlock gcb{};
        // Preset so that a frame without a graphics control extension has no transparent index.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &gcb);
        const int left = im.ImageDesc.Left, top = im.ImageDesc.Top;
        const int w = im.ImageDesc.Width, h = im.ImageDesc.Height;
        if (map && im.RasterBits && w > 0 && h > 0) {
            result = Bitmap::Create(gif->SWidth, gif->SHeight, 32);
            if (result) {
                // Starts from all-zero pixels, so screen areas the frame does not cover, and
                // transparent pixels, end up with alpha 0.
                for (int y = 0; y < result->Height(); ++y)
                    std::fill(result->Row(y), result->Row(y) + result->Width(), 0u);
                // The frame is placed at its Left/Top offset on the screen, and pixels falling
                // outside the screen are skipped.
                for (int y = 0; y < h; ++y) {
                    const int yy = top + y;
                    if (yy < 0 || yy >= result->Height()) continue;
                    for (int x = 0; x < w; ++x) {
                        const int xx = left + x;
                        if (xx < 0 || xx >= result->Width()) continue;
                        const int idx = im.RasterBits[static_cast<std::size_t>(y) * w + x];
                        // Indices beyond the colour table are skipped as well as the transparent
                        // one.
                        if (idx == gcb.TransparentColor || idx >= map->ColorCount) continue;
                        const GifColorType& c = map->Colors[idx];
                        result->Row(yy)[xx] = 0xFF000000u | (Pixel{c.Red} << 16) | (Pixel{c.Green} << 8) | c.Blue;
                    }
                }
                result->MarkDirty();
            }
        }
    }
    // Reached on success and on failure; the returned bitmap does not depend on the giflib handle.
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace

// Checks signatures in order BMP, PNG, JPEG, GIF, each only when enough bytes are present.
ImageFormat DetectImageFormat(const std::uint8_t* d, std::size_t n) {
    if (n >= 2 && d[0] == 'B' && d[1] == 'M') return ImageFormat::Bmp;
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageFormat::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return ImageFormat::Jpeg;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return ImageFormat::Gif;
    return ImageFormat::Unknown;
}

std::shared_ptr<Bitmap> DecodeImage(const std::uint8_t* d, std::size_t n) {
    // A null buffer gives null; an unknown signature gives null as well.
    if (!d) return nullptr;
    switch (DetectImageFormat(d, n)) {
    case ImageFormat::Bmp: return DecodeBmp(d, n);
    case ImageFormat::Png: return DecodePng(d, n);
    case ImageFormat::Jpeg: return DecodeJpeg(d, n);
    case ImageFormat::Gif: return DecodeGif(d, n);
    default: return nullptr;
    }
}

// JPEG and BMP sizes come from headers alone. PNG and GIF are fully decoded just to learn their
// size, so those paths also fail on damaged pixel data.
bool ImageSize(const std::uint8_t* d, std::size_t n, int& width, int& height) {
    if (!d) return false;
    if (DetectImageFormat(d, n) == ImageFormat::Jpeg) return JpegHeaderSize(d, n, width, height);
    if (DetectImageFormat(d, n) == ImageFormat::Bmp) {
        BmpHeader h;
        if (!ReadBmpHeader(d, n, h)) return false;
        width = static_cast<int>(h.width);
        height = static_cast<int>(h.height);
        return true;
    }
    auto b = DecodeImage(d, n);
    if (!b) return false;
    width = b->Width();
    height = b->Height();
    return true;
}

std::vector<std::uint8_t> EncodePng(const Bitmap& b, bool alpha) {
    b.Flush();
    // Packed copy of the pixels, in the byte order that PNG_FORMAT_BGRA expects.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(b.Width()) * b.Height() * 4);
    for (int y = 0; y < b.Height(); ++y) {
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * b.Width() * 4, b.Row(y), static_cast<std::size_t>(b.Width()) * 4);
        // Without `alpha`, every alpha byte is forced to 255 so the PNG comes out opaque.
        if (!alpha)
            for (int x = 0; x < b.Width(); ++x) rgba[(static_cast<std::size_t>(y) * b.Width() + x) * 4 + 3] = 255;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(b.Width());
    img.height = static_cast<png_uint_32>(b.Height());
    img.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // First call with a null buffer only reports the needed size; the second writes into a buffer
    // of that size.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    // Trims to the size the second call actually wrote.
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& b, int quality) {
    b.Flush();
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    // Buffer allocated by jpeg_mem_dest, which grows it as data arrives; it is released with free
    // on both the success path and the error path.
    unsigned char* mem = nullptr;
    unsigned long mem_size = 0;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(b.Width()) * 3);
    std::vector<std::uint8_t> out;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(mem);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &mem, &mem_size);
    info.image_width = static_cast<JDIMENSION>(b.Width());
    info.image_height = static_cast<JDIMENSION>(b.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Out-of-range quality is clamped, so 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < b.Height(); ++y) {
        // Alpha is dropped; each pixel is split into R, G, B bytes.
        const Pixel* row = b.Row(y);
        for (int x = 0; x < b.Width(); ++x) {
            line[3 * x] = (row[x] >> 16) & 0xFF;
            line[3 * x + 1] = (row[x] >> 8) & 0xFF;
            line[3 * x + 2] = row[x] & 0xFF;
        }
        JSAMPROW rows[1] = {line.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(mem, mem + mem_size);
    jpeg_destroy_compress(&info);
    std::free(mem);
    return out;
}

namespace {
// Giflib output callback; it appends to the vector passed as UserData and reports every byte as
// written.
int GifWrite(GifFileType* gif, const GifByteType* buf, int len) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    v->insert(v->end(), buf, buf + len);
    return len;
}
}  // namespace

std::vector<std::uint8_t> EncodeGif(const Bitmap& b) {
    b.Flush();
    const int w = b.Width(), h = b.Height();
    const std::size_t n = static_cast<std::size_t>(w) * h;
    // Separate channel planes, because GifQuantizeBuffer takes them that way and fills `index`
    // with one palette index per pixel.
    std::vector<GifByteType> red(n), green(n), blue(n), index(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel p = b.Row(y)[x];
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            red[i] = (p >> 16) & 0xFF;
            green[i] = (p >> 8) & 0xFF;
            blue[i] = p & 0xFF;
        }
    // In: at most 256 colours; the quantizer writes back how many it used. The palette keeps all
    // 256 slots, with unused ones zero.
    int colors = 256;
    std::vector<GifColorType> palette(256);
    if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &colors, red.data(), green.data(),
                          blue.data(), index.data(), palette.data()) != GIF_OK)
        return {};
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    if (!gif) return {};
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    // One full-size, non-interlaced frame at 0,0 using the global map, with colour resolution 8
    // and background index 0.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    // Rows are written one at a time, and writing stops at the first failure.
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, index.data() + static_cast<std::size_t>(y) * w, w) == GIF_OK;
    if (map) GifFreeMapObject(map);
    // Closing is always done, even after a failure, so the handle is released; a failed close also
    // empties the result.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    if (!ok) return {};
    return out;
}

std::vector<std::uint8_t> EncodeBmp(const Bitmap& b) {
    // Palette bitmaps keep their depth and table; all other bitmaps are written as 24-bit. For 8
    // bits: 256 colours, a 1024-byte table, and pixels starting at 14+40+1024 = 1078.
    const int bits = b.HasPalette() ? b.BitCount() : 24;
    const std::size_t colors = bits <= 8 ? (std::size_t{1} << bits) : 0;
    const std::size_t table = bits <= 8 ? colors * 4 : 0;
    const std::size_t offset = 14 + 40 + table;
    std::vector<std::uint8_t> pixels;
    // A 24-bit or palette bitmap is exported directly. Other depths are first copied pixel by
    // pixel into a new 24-bit bitmap.
    if (b.BitCount() == 24 || bits <= 8) {
        pixels = b.ExportDib();
    } else {
        auto copy = Bitmap::Create(b.Width(), b.Height(), 24);
        if (!copy) return {};
        b.Flush();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) copy->Row(y)[x] = b.Row(y)[x] | 0xFF000000u;
        pixels = copy->ExportDib();
    }
    std::vector<std::uint8_t> out(offset + pixels.size(), 0);
    out[0] = 'B';
    out[1] = 'M';
    // File size, then the data offset, then a 40-byte info header with a positive height, 1 plane,
    // the bit depth and the image size.
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, static_cast<std::uint32_t>(offset));
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(b.Width()));
    Put32(out, 22, static_cast<std::uint32_t>(b.Height()));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<std::uint16_t>(bits));
    Put32(out, 34, static_cast<std::uint32_t>(pixels.size()));
    // The colours-used field is set only when a table follows.
    if (bits <= 8) Put32(out, 46, static_cast<std::uint32_t>(colors));
    for (std::size_t i = 0; i < colors; ++i) {
        // Table entries are stored B, G, R with the fourth byte left 0.
        const Pixel e = b.Palette()[i];
        out[54 + 4 * i] = e & 0xFF;
        out[54 + 4 * i + 1] = (e >> 8) & 0xFF;
        out[54 + 4 * i + 2] = (e >> 16) & 0xFF;
    }
    std::copy(pixels.begin(), pixels.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    return out;
}

// Seeks to the end to learn the size, then reads everything from the start. An empty file succeeds
// with an empty vector.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
    return true;
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Truncates any existing file. The result reflects the stream state after the write and flush.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f.flush());
}

}  // namespace gdi
