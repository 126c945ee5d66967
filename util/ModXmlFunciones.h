#pragma once
// Reading one element of a small XML reply (card terminal answers): no parser, just the
// text between the first opening and the first closing tag of a name.
#include <string>
#include <string_view>

namespace ModXmlFunciones {

// The text between <etiqueta> and </etiqueta> (tag names without regard to letter case;
// runs of blanks and blanks beside the brackets are dropped first), trimmed. "" when
// either tag is missing, the closing one comes first, or the opening tag carries
// attributes.
std::string Xml_Valor_Etiqueta(std::string_view xml, std::string_view etiqueta);

}  // namespace ModXmlFunciones
