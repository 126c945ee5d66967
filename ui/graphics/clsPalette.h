#pragma once
// A list of up to 256 colours with four fixed colour sets, single-entry reads, a copy
// into a bitmap colour table and a logical palette made from it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Types.h"

namespace ui::graphics {

// A logical palette: the entries (0x00RRGGBB) it was made from.
struct LogicalPalette {
    std::vector<gdi::Pixel> entries;
};
using HPalette = std::shared_ptr<LogicalPalette>;

class clsPalette {
public:
    clsPalette() = default;
    ~clsPalette() { ClearUp(); }
    clsPalette(const clsPalette&) = delete;
    clsPalette& operator=(const clsPalette&) = delete;

    // When true, ClearUp never drops the logical palette: its owner keeps it.
    bool Persistent = false;

    const HPalette& hPal() const { return m_hpal; }
    void CreatehPalette();
    std::int32_t count() const { return m_count; }
    // Entry numbers count from 1; outside the array raises error 9.
    std::uint8_t Red(std::int32_t entry) const;
    std::uint8_t Green(std::int32_t entry) const;
    std::uint8_t Blue(std::int32_t entry) const;
    // Writes entries 1..count (at most 256) as blue, green, red, 0 into table[0..].
    void CopytoPtrRGBQuad(std::uint8_t* table) const;
    void CreateGrayScale();
    void CreateHalfTone();
    void CreateMono();
    void Create16Colour();
    void ClearUp();

private:
    struct Entry {
        std::uint8_t r = 0, g = 0, b = 0, flags = 0;
    };
    const Entry& At(std::int32_t entry) const;
    void Reset(std::int32_t n);

    std::vector<Entry> m_entries;
    std::int32_t m_count = 0;
    HPalette m_hpal;
};

}  // namespace ui::graphics
