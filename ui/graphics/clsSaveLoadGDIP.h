#pragma once
// Picture files read into picture objects or images, and picture objects written as
// BMP, GIF, JPEG or PNG. Failures are raised with the numbers the callers know.
#include <cstdint>
#include <string>

#include "ui/graphics/clsIDib.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics {

class clsSaveLoadGDIP {
public:
    // A new image (32 bits with alpha, background white) of the picture's own size.
    IdibPtr LoadPictureIdib(const std::string& FileName, gdi::ColorRef BackARGB = 0xFFFFFF);
    // A 24-bit picture; pixels with alpha are blended onto BackARGB (0xAARRGGBB).
    modTiposGraficos::Picture LoadPicture(const std::string& FileName, std::uint32_t BackARGB = 0xFFFFFFFF);
    // Format 0 BMP, 1 GIF, 2 JPEG, 3 PNG; quality 1 to 100. Error 5 for a bad argument
    // (before the file is touched).
    void SavePicture(const modTiposGraficos::Picture& StdPicture, const std::string& FileName, std::int32_t Format,
                     std::int32_t JpegQualityPct);
};

}  // namespace ui::graphics
