#pragma once
// A 24-bit bitmap in a memory DC of its own, with copies in and out, a crop, a
// bilinear resample and a hand-over as an image object.
#include <cstdint>
#include <memory>

#include "platform/gdi/Dc.h"
#include "ui/graphics/clsIDib.h"

namespace ui::graphics {

class cDIBSection {
public:
    cDIBSection() = default;
    cDIBSection(const cDIBSection&) = delete;
    cDIBSection& operator=(const cDIBSection&) = delete;

    // A new image holding a copy of the pixels.
    IdibPtr clsIDib() const;
    // The width and height are lowered to the section's own and written back.
    std::unique_ptr<cDIBSection> Crop(std::int32_t left, std::int32_t top, std::int32_t& width, std::int32_t& height) const;
    void CreateFromPicture(const std::shared_ptr<gdi::Bitmap>& picThis);
    bool Create(std::int32_t lWidth, std::int32_t lHeight);
    std::int32_t BytesPerScanLine() const { return (3 * Width() + 3) & ~3; }
    std::int32_t Width() const { return m_dc.Surface() ? m_dc.Surface()->Width() : 0; }
    std::int32_t Height() const { return m_dc.Surface() ? m_dc.Surface()->Height() : 0; }
    void LoadPictureBlt(const gdi::Dc& lHDC, std::int32_t lSrcLeft = 0, std::int32_t lSrcTop = 0,
                        std::int32_t lSrcWidth = -1, std::int32_t lSrcHeight = -1, std::uint32_t eRop = gdi::SRCCOPY);
    void PaintPicture(gdi::Dc& lHDC, std::int32_t lDestLeft = 0, std::int32_t lDestTop = 0, std::int32_t lDestWidth = -1,
                      std::int32_t lDestHeight = -1, std::int32_t lSrcLeft = 0, std::int32_t lSrcTop = 0,
                      std::uint32_t eRop = gdi::SRCCOPY) const;
    gdi::Dc& hdc() { return m_dc; }
    const gdi::Dc& hdc() const { return m_dc; }
    gdi::Bitmap* DIBSectionBitsPtr() const { return m_dc.Surface(); }
    void ClearUp() { m_dc.SelectBitmap(nullptr); }
    // Height first, as callers pass it.
    std::unique_ptr<cDIBSection> Resample(std::int32_t lNewHeight, std::int32_t lNewWidth) const;

private:
    gdi::Dc m_dc;
};

}  // namespace ui::graphics
