#pragma once
// The link trace: the last table links made while the program runs, kept in a ring of
// 31 lines that the start-up error handler lists, so a failure at start shows which
// linked tables pointed where.
#include <string>
#include <string_view>
#include <vector>

// Stores "<base>-><tabla>,<ruta>,<origen>" in the next slot of the ring, unless the table
// is "conexiones" (any letter case). Never fails.
void Registrar_Vinculo_Tabla(std::string_view origen, std::string_view tabla, std::string_view ruta,
                             std::string_view base);
// The lines stored, oldest first.
std::vector<std::string> Vinculos_Registrados();
