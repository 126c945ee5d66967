#pragma once
// Small helpers the settings code needs before the general utilities provide them.
// Each names the utility it stands in for; replace the call when that one exists.
#include <string>
#include <string_view>

namespace config_aux {

// Stands in for gfArch_RutaValida: a path is valid when it is not empty and holds
// none of the characters a file name cannot hold (<>|"*? and control characters);
// on this platform every folder is reachable, so there is no drive to check.
bool RutaValida(std::string_view ruta);
// Stands in for gfArch_TieneExtension: the last path element ('/' or '\') holds a dot.
bool TieneExtension(std::string_view ruta);
// Stands in for gfArch_RutaLocal: shares of this computer are plain folders here, so
// the path comes back as given.
std::string RutaLocal(std::string_view ruta);
// Stands in for gfc_Codificar/gfc_Decodificar in Base64 mode: the text's ANSI (CP1252)
// bytes in Base64 without line breaks, and back. Decoding a malformed text gives "".
std::string CodificarBase64(std::string_view texto);
std::string DecodificarBase64(std::string_view base64);
// Base64 of raw bytes and back (no code page involved); malformed input gives "".
std::string Base64DeBytes(std::string_view bytes);
std::string BytesDeBase64(std::string_view base64);
// Stands in for Cifrar_Clave_XOR: each ANSI code XOR the key's, the key repeated.
std::string CifrarClaveXOR(std::string_view texto, std::string_view clave);

}  // namespace config_aux
