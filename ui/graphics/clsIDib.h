#pragma once
// The one image type of the program: a device-independent bitmap selected into a
// memory device context of its own, true colour (24 bits, or 32 with an alpha
// channel) or a 1, 4 or 8-bit palette image with a grey colour table.
//
// The instance alone owns its DC and bitmap; callers draw through hdc() (putting
// back what they change of its state) and never free either. Create() replaces the
// pixels; the DC object itself lives as long as the instance.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Dc.h"

namespace ui::graphics {

class clsIDib {
public:
    clsIDib() = default;
    clsIDib(const clsIDib&) = delete;
    clsIDib& operator=(const clsIDib&) = delete;

    bool AlphaPremultiplicado() const { return m_premultiplicado; }
    // Bits per pixel of the current bitmap; 0 before the first creation, kept when
    // a later creation fails.
    std::int32_t Bits() const { return m_bits; }
    // Multiplies each colour byte by its alpha (c * a \ 255), once unless obligado.
    void PreMultiplicarAlpha(bool tmpObligado = false);
    bool AlphaChannel() const { return m_alpha; }
    // Re-creates the image with or without the alpha byte, keeping the colour bytes.
    void AlphaChannel(bool value);
    gdi::ColorRef ColorTransparente() const { return m_color_transparente; }

    // False (and an empty image) for a non-positive area, an unsupported depth or no
    // memory. Depths above 8 give 32 bits with alpha and 24 without. Raises error 6
    // when width x height leaves the 32-bit range.
    bool Create(std::int32_t lWidth, std::int32_t lHeight, bool tmpAlpha, bool tmpPremultiplicado,
                std::int32_t tmpBits, gdi::ColorRef tmpBackColor, std::int32_t tmpPaletaHAsta8Bits = 0);

    // ((Width x depth + 31) \ 32) x 4; 0 for an empty image.
    std::int32_t BytesPerScanLine() const;
    // Checksums of the packed pixel bytes (rows bottom-up, padding included).
    std::uint32_t CRC32bit() const;
    std::uint32_t Adler32bit() const;
    std::int32_t Width() const;
    std::int32_t Height() const;

    // BitBlt / StretchBlt of the image onto a DC; negative sizes mean the image's own.
    void PaintPicture(gdi::Dc& lHDC, std::int32_t lDestLeft, std::int32_t lDestTop, std::int32_t lDestWidth = -1,
                      std::int32_t lDestHeight = -1, std::int32_t lSrcLeft = 0, std::int32_t lSrcTop = 0,
                      std::uint32_t eRop = gdi::SRCCOPY) const;
    void PaintPictureStr(gdi::Dc& lHDC, std::int32_t lDestLeft, std::int32_t lDestTop, std::int32_t lDestWidth = -1,
                         std::int32_t lDestHeight = -1, std::int32_t lSrcLeft = 0, std::int32_t lSrcTop = 0,
                         std::uint32_t eRop = gdi::SRCCOPY) const;

    gdi::Dc& hdc() { return m_dc; }
    const gdi::Dc& hdc() const { return m_dc; }
    // The pixels (nullptr when empty): top-down rows of 32-bit words, bytes blue,
    // green, red, alpha. Row r of the DIB memory (bottom-up) is Row(Height() - 1 - r).
    gdi::Bitmap* Pixels() const { return m_dc.Surface(); }

    // The packed DIB bytes as the image-bytes and raw forms carry them, and back.
    std::vector<std::uint8_t> DIBSectionBits() const;
    void SetDIBSectionBits(const std::uint8_t* data, std::size_t size);

    // The 40-byte header plus one colour entry that describes the current image, and
    // the 1064-byte palette block (header and 256 entries) of the last palette image.
    std::array<std::uint8_t, 44> ptrTBI() const;
    const std::array<std::uint8_t, 1064>& ptrTBI256() const { return m_tbi256; }

private:
    void Liberar();

    gdi::Dc m_dc;
    std::int32_t m_bits = 0;
    bool m_alpha = false;
    bool m_premultiplicado = false;
    gdi::ColorRef m_color_transparente = gdi::kNoColor;
    std::array<std::uint8_t, 1064> m_tbi256{};
};

using IdibPtr = std::shared_ptr<clsIDib>;

}  // namespace ui::graphics
