#pragma once
// Rounding as the drawing arithmetic expects it: to the nearest integer, halves to
// the even neighbour; and the four-decimal fixed-point step used for ratios.
#include <cmath>
#include <cstdint>

namespace ui::graphics {

inline std::int32_t RedondearPar(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }
// A value kept to four decimals (the fixed-point currency step).
inline double CuatroDecimales(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }

}  // namespace ui::graphics
