#pragma once
// The image a receipt printer prints: an 8-bit grey picture padded to whole multiples
// of 8 pixels on white, optionally enlarged by a factor or scaled to a width.
#include <cstdint>
#include <variant>

#include "ui/graphics/clsIDib.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics {

class clsIdibPRN {
public:
    // An image object, a file name or the bytes of a picture file.
    using Origen = std::variant<IdibPtr, std::string, std::vector<std::uint8_t>>;

    const IdibPtr& Idib() const { return m_idib; }
    void Idib(IdibPtr tmpIDIB) { m_idib = std::move(tmpIDIB); }
    // Errors of loading and of the image operations reach the caller.
    void InitIdibPrn(const Origen& tmpPathBytesIdib, std::int32_t tmpWidth = 0, std::int32_t tmpMultiplicador = 1,
                     bool tmpLowQuality = false);

private:
    IdibPtr m_idib;
};

}  // namespace ui::graphics
