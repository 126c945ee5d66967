#pragma once
// One button or field of the list screens built from a SQL definition.
#include <cstdint>
#include <string>

class clsCampoBase {
public:
    std::string Accelerator;
    std::string Caption;
    std::string Descripcion;
    std::int32_t BackColor = 0;
    std::string IconEX;       // name of an icon
    std::int32_t tipo = 0;
    std::string ValDefecto;   // default value

    // Sets caption, description, type and default value; the other fields stay.
    void Inicializar(std::string tmpCaption, std::string tmpDescripcion, std::int32_t tmpTipo,
                     std::string tmpValorDefecto) {
        Caption = std::move(tmpCaption);
        Descripcion = std::move(tmpDescripcion);
        tipo = tmpTipo;
        ValDefecto = std::move(tmpValorDefecto);
    }
};

// A 32-bit signed value with single-bit operations; bit 31 is the sign bit.
class clsFuncionesBits {
public:
    std::int32_t Numero = 0;

    // Bits 0..31. A bit above 31 raises VbError 6; a negative bit selects no bit.
    std::int32_t SetBit(std::int32_t bit);
    std::int32_t ClearBit(std::int32_t bit);
    bool IsBitSet(std::int32_t bit) const;
};
