#pragma once
// A device context: a target bitmap plus the drawing state GDI keeps per DC
// (colours, modes, selected font, pen position). A memory DC draws into the bitmap
// selected into it; a window's DC draws into the bitmap its WindowSurface gives.
//
// Drawing functions take the DC by reference; a DC without a bitmap draws nothing.
#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Types.h"

namespace gdi {

class Dc {
public:
    Dc() = default;
    explicit Dc(std::shared_ptr<Bitmap> target) : m_bitmap(std::move(target)) {}
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;
    // Moving hands the target and the drawing state over; the moved-from DC draws nothing.
    Dc(Dc&&) = default;
    Dc& operator=(Dc&&) = default;

    // Selects a bitmap and returns the one it replaces (nullptr when none).
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap> b) {
        m_bitmap.swap(b);
        return b;
    }
    const std::shared_ptr<Bitmap>& Target() const { return m_bitmap; }
    Bitmap* Surface() const { return m_bitmap.get(); }

    ColorRef TextColor() const { return m_text_color; }
    ColorRef SetTextColor(ColorRef c) { std::swap(c, m_text_color); return c; }
    ColorRef BkColor() const { return m_bk_color; }
    ColorRef SetBkColor(ColorRef c) { std::swap(c, m_bk_color); return c; }
    int BkMode() const { return m_bk_mode; }
    int SetBkMode(int m) { std::swap(m, m_bk_mode); return m; }
    int GraphicsMode() const { return m_graphics_mode; }
    void SetGraphicsMode(int m) { m_graphics_mode = m; }
    int StretchMode() const { return m_stretch_mode; }
    void SetStretchMode(int m) { m_stretch_mode = m; }

    const LogFont& Font() const { return m_font; }
    // Selects a font description and returns the previous one.
    LogFont SelectFont(LogFont f) { std::swap(f, m_font); return f; }

    // Logical pixels per inch (both directions).
    int Dpi() const { return m_dpi; }
    void SetDpi(int dpi) { m_dpi = dpi; }

    int PosX() const { return m_pos_x; }
    int PosY() const { return m_pos_y; }
    void MoveTo(int x, int y) { m_pos_x = x; m_pos_y = y; }

private:
    std::shared_ptr<Bitmap> m_bitmap;
    ColorRef m_text_color = 0;
    ColorRef m_bk_color = 0xFFFFFF;
    int m_bk_mode = OPAQUE;
    int m_graphics_mode = 1;
    int m_stretch_mode = 3;  // COLORONCOLOR
    int m_dpi = 96;
    LogFont m_font{};
    int m_pos_x = 0;
    int m_pos_y = 0;
};

}  // namespace gdi
