#pragma once
// Text translation: every text that reaches a screen passes through Traducir, which
// returns it in the current language. The Spanish text, normalised into a key, is
// looked up in the language file ("idioma/lan<code>.lng" of the application folder,
// section TRADUCCION); a text without a translation stays Spanish and, when collecting
// is on, is written into "idioma/lanxx.ini" for the translators.
//
// Texts a lookup went through carry the marker "¬¬" in front; a marked text is never
// looked up again. An icon marker ("#i:NAME#") is never translated and moves to the
// front of the translation. Placeholders "{0}", "{1}" ... are filled from the caller's
// values. Inside keys and language-file values LF is "_10_", CR "_13_" and, in keys,
// a comma "_44_".
//
// Translations are cached per language load (case of the text kept apart: "SALIR" and
// "Salir" are two entries), so each distinct text costs at most two profile reads.
#include <string>
#include <string_view>
#include <vector>

namespace Mod_Idiomas {

// The translated-text marker.
inline constexpr std::string_view kMarca = "\xC2\xAC\xC2\xAC";

// Current language code as stored ("EN"); empty: nothing is translated.
inline std::string g_Idioma_Actual;

// The text in the current language; the marker is removed unless keep_marca is true.
// The key argument is accepted and not read (the key always comes from the text).
std::string Traducir(std::string_view texto, std::string_view clave = {}, bool mantener_marca = false);

// Fills the placeholders, translates and returns "¬¬" + icon marker + translation when a
// lookup took place; the text filled but unmarked when nothing is translated.
std::string Traducir_Clave(std::string_view clave, std::string_view texto,
                           const std::vector<std::string>& valores = {});

// Empty code: load the language setting (company settings file first, then the
// application's). A code: make it current and store it in both. Either way the
// language file is chosen anew and the cache emptied.
void Cargar_Idioma(std::string_view codigo);

// The lookup key of a text (what step 4 of a translation derives).
std::string Clave_De_Texto(std::string_view texto);
// The icon marker of a text ("#i:OK#"), or empty.
std::string Marca_Icono(std::string_view texto);

// Forgets the loaded setting and the cache (the next translation loads again).
void Reiniciar();

}  // namespace Mod_Idiomas
