/*
 * Builds single-bit masks for 32-bit bit operations done in unsigned arithmetic.
 */
#include "util/clsCampoBase.h"

#include "platform/vb/VbError.h"

namespace {

std::uint32_t Mascara(std::int32_t bit) {
    // The overflow check comes first; a negative bit gives mask 0, so SetBit and ClearBit change
    // nothing and IsBitSet is false.
    if (bit > 31) vb::Raise(vb::err::kOverflow);
    if (bit < 0) return 0;
    return std::uint32_t{1} << bit;
}

}  // namespace

std::int32_t clsFuncionesBits::SetBit(std::int32_t bit) {
    // Working unsigned keeps bit 31 defined: SetBit(31) on 0 gives INT32_MIN.
    Numero = static_cast<std::int32_t>(static_cast<std::uint32_t>(Numero) | Mascara(bit));
    return Numero;
}

std::int32_t clsFuncionesBits::ClearBit(std::int32_t bit) {
    Numero = static_cast<std::int32_t>(static_cast<std::uint32_t>(Numero) & ~Mascara(bit));
    return Numero;
}

bool clsFuncionesBits::IsBitSet(std::int32_t bit) const {
    return (static_cast<std::uint32_t>(Numero) & Mascara(bit)) != 0;
}
