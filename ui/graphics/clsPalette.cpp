/*
 * Fills a colour list with one of four fixed sets, each call replacing the entries and count. The
 * list is read one entry at a time, counted from 1, or copied out as a blue-green-red table. The
 * logical palette built from it is released on rebuild or destruction unless Persistent is set.
 */
#include "ui/graphics/clsPalette.h"

#include "platform/vb/VbError.h"

namespace ui::graphics {

void clsPalette::Reset(std::int32_t n) {
    m_entries.assign(static_cast<std::size_t>(n), Entry{});
    m_count = n;
}

const clsPalette::Entry& clsPalette::At(std::int32_t entry) const {
    // Entry 0, or any entry past the array, raises subscript out of range.
    if (entry < 1 || entry > static_cast<std::int32_t>(m_entries.size())) vb::Raise(vb::err::kSubscriptOutOfRange);
    return m_entries[static_cast<std::size_t>(entry - 1)];
}

std::uint8_t clsPalette::Red(std::int32_t entry) const { return At(entry).r; }
std::uint8_t clsPalette::Green(std::int32_t entry) const { return At(entry).g; }
std::uint8_t clsPalette::Blue(std::int32_t entry) const { return At(entry).b; }

void clsPalette::CreateGrayScale() {
    Reset(256);
    for (int i = 0; i < 256; ++i) {
        auto v = static_cast<std::uint8_t>(i);
        m_entries[static_cast<std::size_t>(i)] = {v, v, v, 0};
    }
}

void clsPalette::CreateMono() {
    Reset(2);
    // Entry 1 stays black from Reset, and entry 2 is white.
    m_entries[1] = {255, 255, 255, 0};
}

// Five levels per channel (0, 64, 128, 192, 255), with red varying fastest, fill the first 125
// entries. Entries 126 to 256 stay black, though count is 256.
void clsPalette::CreateHalfTone() {
    Reset(256);
    std::size_t i = 0;
    for (int b = 0; b <= 256; b += 64)
        for (int g = 0; g <= 256; g += 64)
            for (int r = 0; r <= 256; r += 64) {
                auto level = [](int v) { return static_cast<std::uint8_t>(v == 256 ? 255 : v); };
                m_entries[i++] = {level(r), level(g), level(b), 0};
            }
}

void clsPalette::Create16Colour() {
    Reset(16);
    static const std::uint8_t kColours[16][3] = {
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (std::size_t i = 0; i < 16; ++i) m_entries[i] = {kColours[i][0], kColours[i][1], kColours[i][2], 0};
}

// An empty list keeps any previous handle. Otherwise the old handle is released and a new one is
// built with one 0x00RRGGBB value per entry.
void clsPalette::CreatehPalette() {
    if (m_count == 0) return;
    ClearUp();
    auto pal = std::make_shared<LogicalPalette>();
    for (std::int32_t i = 0; i < m_count; ++i) {
        const Entry& e = m_entries[static_cast<std::size_t>(i)];
        pal->entries.push_back((gdi::Pixel{e.r} << 16) | (gdi::Pixel{e.g} << 8) | e.b);
    }
    m_hpal = std::move(pal);
}

// table needs room for 4 × min(count, 256) bytes.
void clsPalette::CopytoPtrRGBQuad(std::uint8_t* table) const {
    if (m_count == 0 || !table) return;
    const std::int32_t n = m_count > 256 ? 256 : m_count;
    for (std::int32_t i = 0; i < n; ++i) {
        const Entry& e = m_entries[static_cast<std::size_t>(i)];
        table[4 * i] = e.b;
        table[4 * i + 1] = e.g;
        table[4 * i + 2] = e.r;
        table[4 * i + 3] = 0;
    }
}

// A persistent palette's handle stays with whoever took it; this object only lets go.
void clsPalette::ClearUp() {
    if (!Persistent) m_hpal.reset();
}

}  // namespace ui::graphics
