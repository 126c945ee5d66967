#pragma once
// The off-screen paint buffer of painted controls: a 24-bit bitmap in a memory device
// context, with a selectable (optionally rotated) font, a clear, a resize that keeps
// the content and a clone. The nine public values describe where its content goes
// when it is queued as a copy; the buffer only carries them.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Font.h"

namespace ui::graphics {

class clsIDCData {
public:
    clsIDCData() = default;
    clsIDCData(const clsIDCData&) = delete;
    clsIDCData& operator=(const clsIDCData&) = delete;

    std::int32_t LeftPx = 0;
    std::int32_t TopPx = 0;
    std::int32_t DSTLeftPx = 0;
    std::int32_t DSTTopPx = 0;
    std::int32_t DSTHeightPx = 0;
    std::int32_t DSTWidthPx = 0;
    std::int32_t FRMLeftPx = 0;
    std::int32_t FRMTopPx = 0;
    std::string key;

    // A new buffer with the same size, window, pixels, key, positions and angle; its
    // selected font is upright.
    std::unique_ptr<clsIDCData> Clonar() const;
    void CLS(gdi::ColorRef tmpBackColor);
    gdi::Bitmap* CurrDibSectionPTR() const { return m_dc.Surface(); }
    gdi::Dc& hdc() { return m_dc; }
    const gdi::Dc& hdc() const { return m_dc; }
    bool Valido() const { return m_dc.Surface() != nullptr; }
    // Angle modulo 360, sign kept; applies to the next font selected.
    void FontAngulo(std::int32_t angulo) { m_angulo = angulo % 360; }
    std::int32_t FontAngulo() const { return m_angulo; }
    void FontViaTLF(const gdi::LogFont& lf);
    void Font(const gdi::StdFont* tmpFuente);
    const gdi::LogFont& FontActual() const { return m_font; }
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    // First call: makes the buffer; later calls resize it and clear it to black.
    void Inicializar(std::int32_t tmpWidth, std::int32_t tmpHeight, gdi::WindowHandle tmpHwndAsociado = 0);
    std::int32_t BytesPerScanLine() const;
    // Sizes below 1 keep the current one; the old content stays at the top left and
    // the new area takes tmpBackColor. The DC and its state are kept.
    void Resize(std::int32_t tmpWidth, std::int32_t tmpHeight, gdi::ColorRef tmpBackColor);
    // Always makes the background mode transparent, whatever the value.
    void TransparentMode(bool) { m_dc.SetBkMode(gdi::TRANSPARENT); }

private:
    gdi::Dc m_dc;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_angulo = 0;
    gdi::LogFont m_font{};
    gdi::WindowHandle m_hwnd = 0;
};

}  // namespace ui::graphics
