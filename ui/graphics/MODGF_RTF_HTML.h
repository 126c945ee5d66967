#pragma once
// Rich text (RTF as a rich text box writes it) to an HTML fragment: bold, italic,
// underline, strike-through, superscript, subscript and small capitals as tags, face,
// size and colour as <font> tags, centred and right-aligned paragraphs as one-cell
// tables, bulleted paragraphs as list items, paragraph ends as <br>, escaped Latin-1
// characters as character references.
//
// The converter reads the document as a stream of tokens and writes tags late: a
// control word only queues a tag pair, and the queue is written when the next text
// arrives, closing first what must close and reopening what must stay open, so that
// the tags it writes nest. Its state is module-wide: one conversion at a time, on the
// caller's thread. Some of it deliberately outlives a conversion: the base size when
// the options name none, the colour and font tables when the document has none, the
// Symbol-face flag and the count of tokens still to skip.
//
// Positions in texts count from 1. Texts are UTF-8; RTF itself is 7-bit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui::graphics::MODGF_RTF_HTML {

// ---- the converter ----

// `opciones` is searched, case-sensitively and anywhere, for "+CR" (a CR LF after
// every <br> and every </li> closed before a text), "+F=" and digits (a base size left
// out of font tags; a number above 32,767 raises error 6) and "-FF" (no faces, sizes or
// colours). Without `con_etiquetas_fuente` every font tag is one space and no </font>
// remains; with `caracteres_literales` the common accented letters come out as
// themselves instead of references. An empty document gives an empty text.
std::string RTF_A_HTML(std::string_view rtf, std::string_view opciones, bool con_etiquetas_fuente,
                       bool caracteres_literales);

// Empties the tag stack and the pending tag pairs.
void Inicializar_Tablas_RTF();
// Handles one token against the module's state (the converter's inner step).
void Procesar_Elemento(const std::string& elemento, bool con_etiquetas_fuente, bool caracteres_literales);

// ---- reading helpers (no state of their own) ----

// Spaces off both ends, then CR and LF off both ends until neither end has one.
std::string Recortar_Saltos(std::string_view texto);
// The text up to the first CR LF (trimmed); `texto` keeps the rest (trimmed). Without
// a CR LF the whole text, and `texto` becomes empty.
std::string Siguiente_Linea(std::string& texto);
// The next token: a brace, a hex escape "\'hh", an escaped "\\" "\{" "\}", a control
// word (up to the next backslash, brace or space, the space consumed) or a text run (up
// to the next backslash or brace, spaces kept). `linea` keeps the rest.
std::string Siguiente_Elemento(std::string& linea);
// The group (braces included) around `posicion`, cut out of `texto`; afterwards every
// CR LF CR LF of `texto` becomes CR LF.
std::string Extraer_Grupo(std::string& texto, std::size_t posicion);
// Entry n (from 1) is RTF colour n as six upper-case hex digits, red, green, blue.
std::vector<std::string> Leer_Tabla_Colores(std::string_view grupo);
// Entry n (from 0) is the face of RTF font n; entry 0 always exists. Reading stops at
// the first gap in the numbering.
std::vector<std::string> Leer_Tabla_Fuentes(std::string_view grupo);
// Every occurrence of `buscar` becomes `poner`; inserted text is not searched again.
std::string Reemplazar_Texto(std::string_view texto, std::string_view buscar, std::string_view poner);
// True when `texto` is one decimal digit.
bool Es_Digito(std::string_view texto);
// What a hex escape "\'hh" becomes: a character reference (lower-case hex only), the
// character itself, a text to read again as RTF (prefix "<rtf>:"), or nothing.
std::string Caracter_HTML(std::string_view hh, bool literales);

}  // namespace ui::graphics::MODGF_RTF_HTML
