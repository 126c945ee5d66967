#pragma once
// Picture files in memory: BMP (our own reader and writer), PNG (libpng), JPEG
// (libjpeg-turbo) and GIF (giflib). Readers never read past the bytes given: a
// damaged or truncated file gives nullptr (or false), never a partial picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace gdi {

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif };

ImageFormat DetectImageFormat(const std::uint8_t* data, std::size_t size);

// A 32-bit bitmap with straight (not premultiplied) alpha; opaque formats give
// alpha 255 everywhere. nullptr when the bytes are not a readable picture.
std::shared_ptr<Bitmap> DecodeImage(const std::uint8_t* data, std::size_t size);
inline std::shared_ptr<Bitmap> DecodeImage(const std::vector<std::uint8_t>& bytes) {
    return DecodeImage(bytes.data(), bytes.size());
}

// Picture size without decoding the pixels where the format allows it; false when
// the header cannot be read.
bool ImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// Encoders; an empty vector means failure. The bitmap's pixels are read as opaque
// colour unless `alpha` is asked (PNG only; straight alpha expected).
std::vector<std::uint8_t> EncodePng(const Bitmap& b, bool alpha = false);
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& b, int quality);
std::vector<std::uint8_t> EncodeGif(const Bitmap& b);
// A Windows bitmap file at the bitmap's own depth (1, 4, 8 with its colour table,
// 24; 16 and 32 are written as 24 bits).
std::vector<std::uint8_t> EncodeBmp(const Bitmap& b);

// Whole files. ReadFileBytes returns false when the file cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out);
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace gdi
