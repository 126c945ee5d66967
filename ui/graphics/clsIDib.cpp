/*
 * Wraps a device-independent bitmap held in a memory DC. Create chooses the bit depth; for 8 bits
 * or fewer it also builds a 40-byte header and a grey palette in m_tbi256, which ptrTBI hands out.
 * Pixel bytes are exported and imported through the bitmap, zlib checksums are taken over the
 * exported bytes, alpha changes go to clsIDibMod, and painting is done with BitBlt or StretchBlt.
 * Every reader returns zero or empty while there is no bitmap.
 */
#include "ui/graphics/clsIDib.h"

#include <zlib.h>

#include "platform/gdi/Draw.h"
#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDibMod.h"

namespace ui::graphics {
namespace {

// Writes v as four little-endian bytes.
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Fills the fields of the Windows 40-byte bitmap info header; offsets 24, 28 and 36 are not
// written, so callers zero the buffer first.
void WriteHeader(std::uint8_t* h, std::int32_t w, std::int32_t hgt, int bits, std::uint32_t size_image,
                 std::uint32_t clr_used) {
    Put32(h, 40);
    Put32(h + 4, static_cast<std::uint32_t>(w));
    Put32(h + 8, static_cast<std::uint32_t>(hgt));
    h[12] = 1;
    h[13] = 0;
    h[14] = static_cast<std::uint8_t>(bits);
    h[15] = 0;
    Put32(h + 16, 0);
    Put32(h + 20, size_image);
    Put32(h + 32, clr_used);
}

}  // namespace

bool clsIDib::Create(std::int32_t lWidth, std::int32_t lHeight, bool tmpAlpha, bool tmpPremultiplicado,
                     std::int32_t tmpBits, gdi::ColorRef tmpBackColor, std::int32_t /*tmpPaletaHAsta8Bits*/) {
    Liberar();
    // The premultiplied flag changes only when alpha is requested; otherwise it keeps its previous
    // value.
    if (tmpAlpha) m_premultiplicado = tmpPremultiplicado;
    m_alpha = tmpAlpha;
    // The area is computed in 64 bits and must fit in 32 bits, or an overflow is raised.
    const std::int64_t area = static_cast<std::int64_t>(lWidth) * lHeight;
    if (area > INT32_MAX || area < INT32_MIN) vb::Raise(vb::err::kOverflow);
    if (area <= 0) return false;
    // Opposite signs give a negative area above; both negative is a top-down request
    // that the program never makes, refused as a DIB section with a negative width.
    if (lWidth <= 0) return false;
    // Any depth above 8 becomes 32 with alpha and 24 without, so 16 without alpha gives 24; depths
    // of 8 or less are kept as asked.
    const int bits = tmpBits > 8 ? (m_alpha ? 32 : 24) : tmpBits;
    auto bitmap = gdi::Bitmap::Create(lWidth, lHeight < 0 ? -lHeight : lHeight, bits);
    if (!bitmap) return false;
    m_bits = bits;
    if (bits <= 8) {
        // A depth of 8 or less has 2 to the power of bits palette entries, for example 256 for 8.
        const std::int64_t count = std::int64_t{1} << bits;
        m_tbi256.fill(0);
        // The image size counts whole padded rows, so that the image-bytes form carries
        // every row intact whatever the width.
        WriteHeader(m_tbi256.data(), lWidth, lHeight, bits,
                    static_cast<std::uint32_t>(gdi::Bitmap::DibStride(lWidth, bits) * (lHeight < 0 ? -lHeight : lHeight)),
                    static_cast<std::uint32_t>(count));
        const auto grey = gdi::GreyPalette(bits);
        // Palette entries follow the 40-byte header, four bytes each.
        for (std::size_t i = 0; i < grey.size(); ++i) Put32(m_tbi256.data() + 40 + 4 * i, grey[i]);
        bitmap->SetPalette(grey);
    }
    m_dc.SelectBitmap(std::move(bitmap));
    if (tmpBackColor != gdi::kNoColor) gdi::FillRect(m_dc, {0, 0, lWidth + 1, lHeight + 1}, tmpBackColor);
    return true;
}

void clsIDib::Liberar() { m_dc.SelectBitmap(nullptr); }

std::int32_t clsIDib::Width() const { return Pixels() ? Pixels()->Width() : 0; }
std::int32_t clsIDib::Height() const { return Pixels() ? Pixels()->Height() : 0; }

std::int32_t clsIDib::BytesPerScanLine() const {
    if (!Pixels()) return 0;
    const std::int64_t v = gdi::Bitmap::DibStride(Width(), m_bits);
    if (v > INT32_MAX) vb::Raise(vb::err::kOverflow);
    return static_cast<std::int32_t>(v);
}

std::vector<std::uint8_t> clsIDib::DIBSectionBits() const {
    if (!Pixels()) return {};
    // The byte count is checked against 32 bits before export and raises an overflow if it is
    // larger.
    const std::int64_t n = static_cast<std::int64_t>(BytesPerScanLine()) * Height();
    if (n > INT32_MAX) vb::Raise(vb::err::kOverflow);
    return Pixels()->ExportDib();
}

void clsIDib::SetDIBSectionBits(const std::uint8_t* data, std::size_t size) {
    if (Pixels()) Pixels()->ImportDib(data, size);
}

std::uint32_t clsIDib::CRC32bit() const {
    if (!Pixels()) return 0;
    const auto bytes = DIBSectionBits();
    // The checksum starts from zlib's initial value and covers the exported bytes.
    return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

std::uint32_t clsIDib::Adler32bit() const {
    if (!Pixels()) return 0;
    const auto bytes = DIBSectionBits();
    return static_cast<std::uint32_t>(adler32(adler32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

void clsIDib::PreMultiplicarAlpha(bool tmpObligado) {
    if (!m_alpha) return;
    // A premultiplied image is premultiplied again only when forced.
    if (m_premultiplicado && !tmpObligado) return;
    clsIDibMod::Multiplicar_Alpha(*this, false);
    m_premultiplicado = true;
}

void clsIDib::AlphaChannel(bool value) {
    if (value == m_alpha) return;
    clsIDibMod::Cambiar_Canal_Alpha(*this, value);
}

void clsIDib::PaintPicture(gdi::Dc& lHDC, std::int32_t lDestLeft, std::int32_t lDestTop, std::int32_t lDestWidth,
                           std::int32_t lDestHeight, std::int32_t lSrcLeft, std::int32_t lSrcTop,
                           std::uint32_t eRop) const {
    if (lDestWidth < 0) lDestWidth = Width();
    if (lDestHeight < 0) lDestHeight = Height();
    gdi::BitBlt(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, m_dc, lSrcLeft, lSrcTop, eRop);
}

void clsIDib::PaintPictureStr(gdi::Dc& lHDC, std::int32_t lDestLeft, std::int32_t lDestTop, std::int32_t lDestWidth,
                              std::int32_t lDestHeight, std::int32_t lSrcLeft, std::int32_t lSrcTop,
                              std::uint32_t eRop) const {
    if (lDestWidth < 0) lDestWidth = Width();
    if (lDestHeight < 0) lDestHeight = Height();
    // The whole image, from the source origin, is stretched to the destination size.
    gdi::StretchBlt(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, m_dc, lSrcLeft, lSrcTop, Width(), Height(),
                    eRop);
}

std::array<std::uint8_t, 44> clsIDib::ptrTBI() const {
    std::array<std::uint8_t, 44> out{};
    // For 8 bits or fewer, the stored header is returned and the last 4 bytes stay zero; otherwise
    // a header is built now, with 0 by 0 and 32 or 24 bits when there are no pixels.
    if (Pixels() && m_bits <= 8) {
        std::copy(m_tbi256.begin(), m_tbi256.begin() + 40, out.begin());
        return out;
    }
    const std::int32_t w = Width(), h = Height();
    const int bits = Pixels() ? m_bits : (m_alpha ? 32 : 24);
    WriteHeader(out.data(), w, h, bits, static_cast<std::uint32_t>(BytesPerScanLine()) * static_cast<std::uint32_t>(h), 0);
    return out;
}

}  // namespace ui::graphics
