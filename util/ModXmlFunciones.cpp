/*
 * Extracts one element's text by plain searching. The reply is first normalised around blanks and
 * brackets, then an upper-case copy is searched for both tags, and the positions found cut the
 * value out of the normalised original.
 */
#include "util/ModXmlFunciones.h"

#include "platform/vb/Strings.h"

namespace ModXmlFunciones {

namespace {

// Upper case of the ASCII letters only, so that positions in the copy are positions in
// the original text.
std::string MayusculasAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string Xml_Valor_Etiqueta(std::string_view xml, std::string_view etiqueta) {
    try {
        std::string texto = vb::Replace(xml, "  ", " ");
        texto = vb::Replace(texto, "  ", " ");
        texto = vb::Replace(texto, " >", ">");
        texto = vb::Replace(texto, "< ", "<");
        std::string nombre = MayusculasAscii(vb::Trim(etiqueta));
        std::string abre = "<" + nombre + ">";
        std::string cierra = "</" + nombre + ">";
        std::string mayus = MayusculasAscii(texto);
        auto i = mayus.find(abre);
        auto j = mayus.find(cierra);
        // The closing tag is searched from the start on its own, so in "</A><A>x</A>" it is found
        // before the opening tag and the result is "".
        if (i == std::string::npos || j == std::string::npos) return {};
        std::size_t desde = i + abre.size();
        if (j < desde) return {};
        return vb::Trim(std::string_view(texto).substr(desde, j - desde));
    } catch (...) {
        return {};
    }
}

}  // namespace ModXmlFunciones
