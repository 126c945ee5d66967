/*
 * Prepares m_idib for printing. It takes or loads the source, passes a scale-1 clone through
 * Preparar_Idib_Impresion, then stores that clone enlarged by the factor, cloned again, or resized
 * to the width.
 */
#include "ui/graphics/clsIdibPRN.h"

#include "platform/vb/VbError.h"
#include "ui/graphics/clsIDibMod.h"

namespace ui::graphics {

void clsIdibPRN::InitIdibPrn(const Origen& src, std::int32_t tmpWidth, std::int32_t tmpMultiplicador,
                             bool tmpLowQuality) {
    // An image object is shared as given, while a path or bytes are loaded into a fresh m_idib.
    if (const auto* img = std::get_if<IdibPtr>(&src)) {
        m_idib = *img;
    } else {
        modTiposGraficos::ImagenOrigen origen;
        if (const auto* path = std::get_if<std::string>(&src)) origen = *path;
        else origen = std::get<std::vector<std::uint8_t>>(src);
        gdi::ColorRef back = 0xFFFFFF;
        m_idib.reset();
        modTiposGraficos::Cargar_Imagen_En_Idib(origen, m_idib, back, true);
    }
    IdibPtr work = clsIDibMod::Clonar_Idib_Escalado(m_idib, vb::Currency(1));
    if (!work) vb::Raise(vb::err::kObjectNotSet);
    clsIDibMod::Preparar_Idib_Impresion(work);
    // A factor of 2 or more takes precedence over tmpWidth. A product above INT32_MAX raises
    // overflow.
    if (tmpMultiplicador >= 2) {
        const std::int64_t w = static_cast<std::int64_t>(work->Width()) * tmpMultiplicador;
        if (w > INT32_MAX) vb::Raise(vb::err::kOverflow);
        m_idib = clsIDibMod::Redimensionar_Idib(work, static_cast<std::int32_t>(w), tmpLowQuality);
    } else if (tmpWidth < 1) {
        m_idib = clsIDibMod::Clonar_Idib_Escalado(work, vb::Currency(1));
    } else {
        m_idib = clsIDibMod::Redimensionar_Idib(work, tmpWidth, tmpLowQuality);
    }
}

}  // namespace ui::graphics
