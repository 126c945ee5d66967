// Reading helpers of the RTF converter: trimming, lines, tokens, header groups, the
// colour and font tables, replacing and hex escapes.
#include <array>
#include <cstdio>

#include "ui/graphics/MODGF_RTF_HTML.h"

namespace ui::graphics::MODGF_RTF_HTML {

namespace {

bool EsSalto(char c) { return c == '\r' || c == '\n'; }
bool EsCifra(char c) { return c >= '0' && c <= '9'; }

// Leading decimal digits as a number, the way a VB Val reads them; 0 when none.
long LeerCifras(std::string_view s) {
    long v = 0;
    for (char c : s) {
        if (!EsCifra(c)) break;
        v = v * 10 + (c - '0');
        if (v > 1000000) break;  // far past any byte value; keeps the sum bounded
    }
    return v;
}

// The code point of a Latin-1 byte as UTF-8.
std::string Latin1(unsigned code) {
    std::string s;
    // Valid for codes 0x80 to 0xFF, the range of every kLiterales entry: the top two bits go into
    // the lead byte and the low six into the continuation byte, so 0xE9 gives C3 A9.
    s += static_cast<char>(0xC0 | (code >> 6));
    s += static_cast<char>(0x80 | (code & 0x3F));
    return s;
}

// HTML 4 names of the ISO 8859-1 characters 0xA0 to 0xFF.
constexpr std::array<const char*, 96> kNombres = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The codes that come out as the letter itself when literal characters are asked.
constexpr std::array<unsigned, 29> kLiterales = {0xc1, 0xc4, 0xc8, 0xc9, 0xcb, 0xcc, 0xcd, 0xcf, 0xd1, 0xd2,
                                                 0xd3, 0xd6, 0xd9, 0xda, 0xdc, 0xe1, 0xe8, 0xe9, 0xeb, 0xec,
                                                 0xed, 0xef, 0xf1, 0xf2, 0xf3, 0xf6, 0xf9, 0xfa, 0xfc};

// Upper-case hex digits give -1 like any other character, so Caracter_HTML returns nothing for an
// escape such as "\'E9".
int CifraHexMinuscula(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string Recortar_Saltos(std::string_view texto) {
    // Spaces are trimmed before line breaks, so "  \r\nab\r\n " gives "ab" but "\r\n ab \r\n"
    // gives " ab ": spaces inside a break survive.
    std::size_t a = 0, b = texto.size();
    while (a < b && texto[a] == ' ') ++a;
    while (b > a && texto[b - 1] == ' ') --b;
    while (a < b && EsSalto(texto[a])) ++a;
    while (b > a && EsSalto(texto[b - 1])) --b;
    return std::string(texto.substr(a, b - a));
}

std::string Siguiente_Linea(std::string& texto) {
    const std::size_t cr = texto.find("\r\n");
    if (cr == std::string::npos) {
        std::string linea = Recortar_Saltos(texto);
        texto.clear();
        return linea;
    }
    // The slice keeps the CR and the rest starts at it, so Recortar_Saltos strips the break from
    // both pieces, along with any blank lines that follow. Spaces at the start of the next line
    // stay, since the rest begins with CR, not a space.
    std::string linea = Recortar_Saltos(std::string_view(texto).substr(0, cr + 1));
    texto = Recortar_Saltos(std::string_view(texto).substr(cr));
    return linea;
}

std::string Siguiente_Elemento(std::string& linea) {
    // An empty line gives an empty token and stays empty, which is how a caller can tell the line
    // is used up.
    if (linea.empty()) return {};
    if (linea[0] == '{' || linea[0] == '}') {
        std::string t(1, linea[0]);
        linea.erase(0, 1);
        return t;
    }
    if (linea.size() >= 2 && linea[0] == '\\') {
        const char c = linea[1];
        if (c == '\'') {
            // The escape takes up to four characters; at the end of the line a shorter escape is
            // still taken whole.
            std::string t = linea.substr(0, 4);
            linea.erase(0, t.size());
            return t;
        }
        if (c == '\\' || c == '{' || c == '}') {
            std::string t = linea.substr(0, 2);
            linea.erase(0, 2);
            return t;
        }
    }
    // p counts from 1 as the scan rule is written; the last character of the line is
    // never tested, it always belongs to the token.
    const std::size_t n = linea.size();
    // A backslash at the first position marks a control word. After that, a backslash or brace
    // ends any token, and a space ends only a control word.
    std::size_t p = 1;
    bool control = false;
    bool cortado = false;
    while (p < n) {
        const char c = linea[p - 1];
        if (c == '\\' && p == 1) {
            control = true;
        } else if ((c == '\\' || c == '{' || c == '}') && p > 1) {
            cortado = true;
            break;
        } else if (c == ' ' && control) {
            cortado = true;
            break;
        }
        ++p;
    }
    // No stop was found, so the token is the whole line, including its untested last character.
    if (!cortado) p = n + 1;
    std::string t = linea.substr(0, p - 1);
    // A trailing brace can only be that untested last character; it goes back to the line as its
    // own token, so "abc}" gives "abc" and leaves "}".
    while (!t.empty() && (t.back() == '{' || t.back() == '}')) {
        t.pop_back();
        --p;
    }
    linea.erase(0, p - 1);
    // Only a control word stops at a space, so this drops its delimiter; after a text run the line
    // starts with a backslash or brace and nothing is removed.
    if (!linea.empty() && linea[0] == ' ') linea.erase(0, 1);
    return t;
}

std::string Extraer_Grupo(std::string& texto, std::size_t posicion) {
    // Empty or out-of-range input gives an empty group and leaves texto untouched.
    if (texto.empty() || posicion < 1 || posicion > texto.size()) return {};
    // Indexes below are 0-based; posicion is 1-based.
    const std::size_t pos = posicion - 1;
    std::size_t inicio = 0;
    int cuenta = 1;
    // Walks left from just before posicion until a '{' is unmatched; the character at posicion
    // itself is counted by neither scan. Without such a brace the group starts at the first
    // character.
    for (std::size_t i = pos; i-- > 0;) {
        if (texto[i] == '}') ++cuenta;
        if (texto[i] == '{') --cuenta;
        if (cuenta == 0) {
            inicio = i;
            break;
        }
    }
    std::size_t fin = texto.size() - 1;
    cuenta = 1;
    // Walks right for the first unmatched '}', or else takes the text to its end. For "{a{b}c}"
    // and posicion 4 ('b') the group is "{b}" and texto becomes "{ac}".
    for (std::size_t i = pos + 1; i < texto.size(); ++i) {
        if (texto[i] == '{') ++cuenta;
        if (texto[i] == '}') --cuenta;
        if (cuenta == 0) {
            fin = i;
            break;
        }
    }
    std::string grupo = texto.substr(inicio, fin - inicio + 1);
    texto.erase(inicio, fin - inicio + 1);
    // This is a single pass: three CR LF in a row become two, since the replacement is not
    // searched again.
    texto = Reemplazar_Texto(texto, "\r\n\r\n", "\r\n");
    return grupo;
}

std::vector<std::string> Leer_Tabla_Colores(std::string_view grupo) {
    std::vector<std::string> tabla(1);  // entry 0 is not a colour; numbering from 1
    const std::size_t palabra = grupo.find("\\colortbl");
    // Without the word, a semicolon after it or the closing ";}", the result is empty rather than
    // a table with a placeholder.
    if (palabra == std::string_view::npos) return {};
    // Colours are read from the first semicolon on, so an empty entry right after the word is
    // skipped; once the placeholder is erased, index 0 holds the first colour found.
    const std::size_t inicio = grupo.find(';', palabra);
    if (inicio == std::string_view::npos) return {};
    const std::size_t fin = grupo.find(";}", inicio);
    if (fin == std::string_view::npos) return {};
    auto valor = [&](std::size_t despues) {
        // The character after the word, then each of the next two that is a digit.
        std::string cifras;
        if (despues < grupo.size()) cifras += grupo[despues];
        for (std::size_t k = 1; k <= 2; ++k)
            if (despues + k < grupo.size() && EsCifra(grupo[despues + k])) cifras += grupo[despues + k];
        char buf[16];
        // LeerCifras takes the leading digits: after "\red255" the digits are "255", giving "FF";
        // after "\green0\" only "0" is a digit, giving "00".
        std::snprintf(buf, sizeof buf, "%02lX", LeerCifras(cifras));
        return std::string(buf);
    };
    std::size_t r = grupo.find("\\red", inicio);
    while (r != std::string_view::npos && r < fin) {
        const std::size_t g = grupo.find("\\green", r);
        if (g == std::string_view::npos) break;
        const std::size_t b = grupo.find("\\blue", g);
        if (b == std::string_view::npos) break;
        // 4, 6 and 5 are the lengths of "\red", "\green" and "\blue", so each value starts right
        // after its word.
        tabla.push_back(valor(r + 4) + valor(g + 6) + valor(b + 5));
        r = grupo.find("\\red", b);
    }
    tabla.erase(tabla.begin());
    return tabla;
}

std::vector<std::string> Leer_Tabla_Fuentes(std::string_view grupo) {
    std::vector<std::string> tabla(1);
    const std::size_t palabra = grupo.find("\\fonttbl");
    // With no table there is still the single empty entry 0.
    if (palabra == std::string_view::npos) return tabla;
    const std::size_t fin = grupo.find(";}}", palabra);
    if (fin == std::string_view::npos) return tabla;
    std::size_t inicio = grupo.find("\\f0", palabra);
    // Entries are looked up by number in order: each pass searches for the next \f number after
    // the current name, so a missing number or a match past the closing ";}}" ends the table. For
    // "{\fonttbl{\f0\fswiss Arial;}{\f1 Symbol;}}" the table is "Arial", "Symbol".
    for (std::size_t n = 0; inicio != std::string_view::npos && inicio <= fin; ++n) {
        // The name follows the first space at brace depth zero; the brace closing a
        // group opened inside the entry ("{\*\panose ...}") counts as that space.
        std::size_t i = inicio, separador = std::string_view::npos;
        int nivel = 0;
        for (; i < grupo.size(); ++i) {
            const char c = grupo[i];
            if (c == '{') {
                ++nivel;
            } else if (c == '}') {
                if (nivel == 0) break;  // the entry ended without a name
                if (--nivel == 0) {
                    separador = i;
                    break;
                }
            } else if (c == ' ' && nivel == 0) {
                separador = i;
                break;
            }
        }
        // An entry with no separator, or no semicolon after it, ends reading; the entries read so
        // far are kept.
        if (separador == std::string_view::npos) break;
        const std::size_t puntoycoma = grupo.find(';', separador + 1);
        if (puntoycoma == std::string_view::npos) break;
        // n grows by one per pass, so this adds at most one entry.
        if (n >= tabla.size()) tabla.resize(n + 1);
        tabla[n] = std::string(grupo.substr(separador + 1, puntoycoma - separador - 1));
        inicio = grupo.find("\\f" + std::to_string(n + 1), separador + 1);
    }
    return tabla;
}

std::string Reemplazar_Texto(std::string_view texto, std::string_view buscar, std::string_view poner) {
    // An empty search text would match everywhere, so the text comes back unchanged.
    if (texto.empty() || buscar.empty()) return std::string(texto);
    std::string out;
    out.reserve(texto.size());
    std::size_t desde = 0;
    for (std::size_t p = texto.find(buscar); p != std::string_view::npos; p = texto.find(buscar, desde)) {
        out.append(texto.substr(desde, p - desde));
        out.append(poner);
        // Searching resumes after the match, so matches never overlap and text from poner is never
        // matched.
        desde = p + buscar.size();
    }
    out.append(texto.substr(desde));
    return out;
}

// Longer texts such as "12", and the empty text, are false.
bool Es_Digito(std::string_view texto) { return texto.size() == 1 && EsCifra(texto[0]); }

std::string Caracter_HTML(std::string_view hh, bool literales) {
    // The caller passes the two characters after "\'"; anything else gives nothing.
    if (hh.size() != 2) return {};
    const int alto = CifraHexMinuscula(hh[0]), bajo = CifraHexMinuscula(hh[1]);
    if (alto < 0 || bajo < 0) return {};
    const unsigned code = static_cast<unsigned>(alto * 16 + bajo);
    // Below 0xA0 only these four codes produce output, 0x99 as RTF that the caller reads again to
    // write TM as superscript. 0xAE gives nothing instead of its named reference.
    switch (code) {
        case 0x85: return "...";
        case 0x9a: return "\xC5\xA1";  // s with caron
        case 0x9e: return "\xC5\xBE";  // z with caron
        case 0x99: return "<rtf>:\\super TM\\nosupersub";
        case 0xae: return {};
        default: break;
    }
    if (code < 0xa0) return {};
    if (literales) {
        for (unsigned l : kLiterales)
            if (l == code) return Latin1(code);
    }
    // code - 0xA0 runs from 0 to 95, one per name: 0xE9 picks index 73 and gives "&eacute;". With
    // literales it gives the UTF-8 letter instead, since 0xE9 is in kLiterales.
    return std::string("&") + kNombres[code - 0xa0] + ";";
}

}  // namespace ui::graphics::MODGF_RTF_HTML
