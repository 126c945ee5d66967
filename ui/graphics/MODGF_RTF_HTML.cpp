// The RTF to HTML converter: the tag stack, the pending tag pairs and the token rules.
#include "ui/graphics/MODGF_RTF_HTML.h"

#include <algorithm>
#include <cctype>

#include "platform/vb/VbError.h"

namespace ui::graphics::MODGF_RTF_HTML {

namespace {

// Stack entries and pending pairs are found by their closing text, so these strings act as keys.
const std::string kFont = "</font>";
const std::string kLi = "</li>";
const std::string kTabla = "</td></tr></table>";

// One tag of the stack. States: "P" taken in, opening not written; "PG" the same for
// a paragraph-level tag (alignment table, list item); "A" open; "G" open,
// paragraph-level; "K" to be closed before the next text.
struct Entrada {
    std::string cierre;
    std::string apertura;
    std::string estado;
};
// A tag pair queued by a control word and taken into the stack when the next visible text is
// written.
struct Par {
    std::string cierre;
    std::string apertura;
};

// Module-wide state. Index 0 of the stack is the innermost tag.
std::vector<Entrada> Pila_Etiquetas;
// Order matters: Incorporar_Pendientes makes the last queued pair the innermost new entry.
std::vector<Par> Pendientes;
std::string Salida;
// The rest of the current RTF line still to be split into tokens; Control puts converted
// characters and tab spaces back at its front so they are written as the next text.
std::string Linea_Actual;
// Line breaks held back until the next visible text, so they follow the closings written for it.
std::string Saltos_Pendientes;
std::string Fuente_Actual;
std::string Tamano_Actual;
std::string Color_Actual;
std::string Etiqueta_Fuente_Actual;
std::string Etiqueta_Alineacion;
bool Fuente_Simbolos = false;
std::vector<std::string> Tabla_Colores;          // element n - 1 is RTF colour n
// Starts with one empty face, so the vector is not empty before a font table is read.
std::vector<std::string> Tabla_Fuentes{""};      // element n is RTF font n
std::string Fin_De_Linea;
std::int16_t Tamano_Base = 0;
bool Con_Fuentes = true;
bool Con_Tamanos = true;
bool Con_Colores = true;
bool Inicio_De_Linea = true;
bool Parrafo_Pendiente = false;
bool Doc_Con_Listas = false;
// Group depth while skipping a destination group; zero means not skipping.
std::int32_t Profundidad_Omitir = 0;
// How many of the following elements Procesar_Elemento drops unseen.
std::int32_t Omitir_Siguiente = 0;

bool Pila_Contiene(const std::string& cierre, bool solo_abiertas) {
    return std::any_of(Pila_Etiquetas.begin(), Pila_Etiquetas.end(), [&](const Entrada& e) {
        // With solo_abiertas only open entries (A or G) count; otherwise any state does.
        return e.cierre == cierre && (!solo_abiertas || e.estado == "A" || e.estado == "G");
    });
}

bool Pendiente_Contiene(const std::string& cierre) {
    return std::any_of(Pendientes.begin(), Pendientes.end(), [&](const Par& p) { return p.cierre == cierre; });
}

void Encolar(const std::string& cierre, const std::string& apertura) { Pendientes.push_back({cierre, apertura}); }

void Quitar_Pendiente(const std::string& cierre) {
    auto it = std::find_if(Pendientes.begin(), Pendientes.end(), [&](const Par& p) { return p.cierre == cierre; });
    if (it != Pendientes.end()) Pendientes.erase(it);
}

int Cambiar_Apertura_Pendiente(const std::string& cierre, const std::string& apertura) {
    int n = 0;
    for (Par& p : Pendientes)
        if (p.cierre == cierre) {
            p.apertura = apertura;
            ++n;
        }
    return n;
}

// When the closing is pending, the pairs ahead of its first occurrence are dropped and it and
// those after it stay: pending </b>, </li>, </i> with </li> leaves </li>, </i>. Otherwise, an
// empty closing included, every pending pair goes.
void Cerrar_Etiquetas_Hasta(const std::string& cierre) {
    if (!cierre.empty() && Pendiente_Contiene(cierre)) {
        while (!Pendientes.empty() && Pendientes.front().cierre != cierre) Pendientes.erase(Pendientes.begin());
    } else {
        Pendientes.clear();
    }
}

// "*" matches every entry; entries whose state equals excepto keep it, so "G" spares open
// paragraph-level tags.
void Marcar_Cierre(const std::string& cierre, const std::string& excepto) {
    for (Entrada& e : Pila_Etiquetas)
        if ((cierre == "*" || e.cierre == cierre) && e.estado != excepto) e.estado = "K";
}

// Sets every matching entry to A, cancelling a close marked on it; Abrir then writes nothing for
// those entries.
void Activar_Codigo(const std::string& cierre) {
    for (Entrada& e : Pila_Etiquetas)
        if (e.cierre == cierre) e.estado = "A";
}

void Reabrir_Interiores(const std::string& cierre) {
    // Skipped when the same closing is already pending. Otherwise each entry inside the first
    // match, from the innermost out, is inserted at the front, so the outermost of them ends first
    // and the same nesting is rebuilt after the close.
    if (Pendiente_Contiene(cierre)) return;
    for (const Entrada& e : Pila_Etiquetas) {
        if (e.cierre == cierre) break;
        if (e.estado != "K") Pendientes.insert(Pendientes.begin(), {e.cierre, e.apertura});
    }
}

void Incorporar_Pendientes() {
    if (Pendientes.empty()) return;
    // The last pending </li> moves to the front, so it becomes the outermost of the new entries
    // and the list item encloses the tags queued with it.
    for (std::size_t i = Pendientes.size(); i-- > 0;)
        if (Pendientes[i].cierre == kLi) {
            Par li = Pendientes[i];
            Pendientes.erase(Pendientes.begin() + static_cast<std::ptrdiff_t>(i));
            Pendientes.insert(Pendientes.begin(), li);
            break;
        }
    std::vector<Entrada> nuevas;
    nuevas.reserve(Pendientes.size() + Pila_Etiquetas.size());
    // Pairs are taken from the back, so the last queued becomes index 0, the innermost; table and
    // list-item pairs get PG, the rest P, and the older entries stay outside them.
    for (std::size_t i = Pendientes.size(); i-- > 0;) {
        const Par& p = Pendientes[i];
        nuevas.push_back({p.cierre, p.apertura, (p.cierre == kTabla || p.cierre == kLi) ? "PG" : "P"});
    }
    nuevas.insert(nuevas.end(), Pila_Etiquetas.begin(), Pila_Etiquetas.end());
    Pila_Etiquetas = std::move(nuevas);
    Pendientes.clear();
}

// Writes the opening of an entry not yet opened; true when it did.
bool Abrir(Entrada& e) {
    if (e.estado == "P") e.estado = "A";
    else if (e.estado == "PG") e.estado = "G";
    else return false;
    return true;
}

std::string Abrir_Pendientes() {
    std::string out;
    // From the outermost entry inwards, so the openings nest in stack order.
    for (std::size_t i = Pila_Etiquetas.size(); i-- > 0;)
        if (Abrir(Pila_Etiquetas[i])) out += Pila_Etiquetas[i].apertura;
    return out;
}

std::string Abrir_Pendientes_Hasta(const std::string& cierre) {
    std::string out;
    // Opens entries from index 0 outward and stops at the first entry with the given closing,
    // leaving it and everything outside it unopened.
    for (Entrada& e : Pila_Etiquetas) {
        if (e.cierre == cierre) break;
        if (Abrir(e)) out += e.apertura;
    }
    return out;
}

void Compactar_Pila() {
    // Runs after the closings have been written, so the K entries are no longer needed.
    std::erase_if(Pila_Etiquetas, [](const Entrada& e) { return e.estado == "K"; });
}

std::string Cerrar_Todas() {
    std::string out;
    // Innermost first, which closes the tags in nesting order at the end of the document.
    for (const Entrada& e : Pila_Etiquetas) out += e.cierre;
    return out;
}

std::string Fuente_Abierta() {
    // Searches from the back, so this is the outermost font entry; empty when there is none.
    for (std::size_t i = Pila_Etiquetas.size(); i-- > 0;)
        if (Pila_Etiquetas[i].cierre == kFont) return Pila_Etiquetas[i].apertura;
    return {};
}

std::string Cerrar_Marcadas() {
    // A font that no longer matches the current tag is marked to close and the current tag, when
    // not empty, updates a pending font opening or is queued; a matching font has its entries set
    // open again, unless a list item is pending.
    if (Fuente_Abierta() != Etiqueta_Fuente_Actual) {
        Marcar_Cierre(kFont, "");
        if (!Etiqueta_Fuente_Actual.empty() && Cambiar_Apertura_Pendiente(kFont, Etiqueta_Fuente_Actual) == 0)
            Encolar(kFont, Etiqueta_Fuente_Actual);
    } else if (!Pendiente_Contiene(kLi)) {
        Activar_Codigo(kFont);
    }
    std::size_t exterior = Pila_Etiquetas.size();
    // The outermost K entry decides how much is closed; with none, nothing is written.
    for (std::size_t i = Pila_Etiquetas.size(); i-- > 0;)
        if (Pila_Etiquetas[i].estado == "K") {
            exterior = i;
            break;
        }
    if (exterior == Pila_Etiquetas.size()) return {};
    std::string out;
    // Closings go innermost first up to that entry, each </li> followed by the line end from the
    // options.
    for (std::size_t i = 0; i <= exterior; ++i) {
        out += Pila_Etiquetas[i].cierre;
        if (Pila_Etiquetas[i].cierre == kLi) out += Fin_De_Linea;
    }
    // What was open inside the outermost closing tag closes now and opens again.
    for (std::size_t i = exterior + 1; i-- > 0;) {
        Entrada& e = Pila_Etiquetas[i];
        if (e.estado == "K") continue;
        if (!Pendiente_Contiene(e.cierre)) Encolar(e.cierre, e.apertura);
        e.estado = "K";
    }
    return out;
}

std::string Etiqueta_Fuente(const std::string& color, const std::string& tamano, const std::string& cara,
                            bool con_etiquetas) {
    // Without font tags a single space comes back; RTF_A_HTML later strips any </font> closings.
    if (!con_etiquetas) return " ";
    if (color.empty() && tamano.empty() && cara.empty()) return {};
    std::string t = "<font";
    if (!cara.empty()) t += " face=\"" + cara + "\"";
    // Black and a size equal to the base are left out, so colour #000000 alone gives "<font>".
    // Face Arial, colour #FF0000 and size 3 with base 0 give <font face="Arial" color="#FF0000"
    // size=3>.
    if (!color.empty() && color != "#000000") t += " color=\"" + color + "\"";
    if (!tamano.empty() && std::stol(tamano) != Tamano_Base) t += " size=" + tamano;
    return t + ">";
}

// Fuente_Simbolos is not reset here; only a new \f choice changes it.
void Reiniciar_Fuente() {
    Etiqueta_Fuente_Actual.clear();
    Etiqueta_Alineacion.clear();
    Color_Actual.clear();
    Fuente_Actual.clear();
    Tamano_Actual.clear();
}

// True when `tok` is `palabra` directly followed by a whole number (an optional minus
// and at least one digit, nothing else), which goes to `n`.
bool Palabra_Numero(const std::string& tok, std::string_view palabra, long& n) {
    // "\fs24" with "\fs" gives 24 and with "\f" fails on the s, so the order of the \fs and \f
    // tests in Control does not matter; "\fs" and "\fs-" fail. Digits stop adding once the value
    // reaches 100000000, which keeps it bounded.
    if (tok.size() <= palabra.size() || tok.compare(0, palabra.size(), palabra) != 0) return false;
    std::size_t i = palabra.size();
    const bool negativo = tok[i] == '-';
    if (negativo) ++i;
    if (i >= tok.size()) return false;
    long v = 0;
    for (; i < tok.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
        if (v < 100000000) v = v * 10 + (tok[i] - '0');
    }
    n = negativo ? -v : v;
    return true;
}

void Cerrar(const std::string& cierre, bool solo_abiertas) {
    // An entry in the stack is closed with the tags inside it queued to reopen; one pending pair
    // with that closing is dropped as well, so a tag opened and closed before any text leaves no
    // trace.
    if (Pila_Contiene(cierre, solo_abiertas)) {
        Reabrir_Interiores(cierre);
        Marcar_Cierre(cierre, "");
    }
    if (Pendiente_Contiene(cierre)) Quitar_Pendiente(cierre);
}

void Encolar_Si_No_Abierta(const std::string& cierre, const std::string& apertura) {
    // Queues only when no open entry has this closing.
    if (!Pila_Contiene(cierre, true)) Encolar(cierre, apertura);
}

void Encolar_Si_No_Exterior(const std::string& cierre, const std::string& apertura) {
    // Compares only the outermost entry, the back of the stack.
    if (Pila_Etiquetas.empty() || Pila_Etiquetas.back().cierre != cierre) Encolar(cierre, apertura);
}

void Reconstruir_Fuente(bool con_etiquetas) {
    Etiqueta_Fuente_Actual = Etiqueta_Fuente(Color_Actual, Tamano_Actual, Fuente_Actual, con_etiquetas);
}

void Alineacion(const char* alineacion) {
    // A new alignment tag is built only when no table is pending; a pending table has its opening
    // set to the current tag, and otherwise a table pair is queued.
    if (!Pendiente_Contiene(kTabla))
        Etiqueta_Alineacion = std::string("<table width=100%><tr><td align=\"") + alineacion + "\">";
    if (Pendiente_Contiene(kTabla)) Cambiar_Apertura_Pendiente(kTabla, Etiqueta_Alineacion);
    else Encolar(kTabla, Etiqueta_Alineacion);
}

// Maps letters written in the Symbol font to HTML Greek entities; any other character writes
// nothing.
const char* Simbolo(char c) {
    switch (c) {
        case 'a': return "&alpha;";
        case 'b': return "&beta;";
        case 'c': return "&gamma;";
        case 'd': return "&epsilon;";
        case 'e': return "&zeta;";
        case 'f': return "&eta;";
        case 'g': return "&theta;";
        case 'h': return "&iota;";
        case 'i': return "&iota;";
        case 'k': return "&kappa;";
        case 'l': return "&lambda;";
        case 'm': return "&mu;";
        case 'n': return "&nu;";
        case 'o': return "&omicron;";
        case 'p': return "&pi;";
        case 'r': return "&rho;";
        case 's': return "&sigma;";
        case 't': return "&tau;";
        case 'u': return "&upsilon;";
        case 'w': return "&omega;";
        case 'x': return "&psi;";
        default: return "";
    }
}

bool Vacio_De_Espacios(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

void Escribir_Texto(std::string t) {
    // An escaped backslash or brace loses its escape.
    if (t == "\\\\" || t == "\\{" || t == "\\}") t = t.substr(1);
    // Empty or all-space text is written with no tag changes, and at the start of a line its
    // spaces become &nbsp; so HTML keeps them. Past this check t always has a character for front
    // and back.
    if (Vacio_De_Espacios(t)) {
        if (Inicio_De_Linea) t = Reemplazar_Texto(t, " ", "&nbsp;");
        Salida += t;
        return;
    }
    // Order: closings, held breaks, openings, then the text. A new paragraph opens every entry;
    // otherwise the openings stop at the alignment table.
    const std::string cierres = Cerrar_Marcadas();
    Incorporar_Pendientes();
    std::string aperturas;
    if (Parrafo_Pendiente) {
        aperturas = Abrir_Pendientes();
        Parrafo_Pendiente = false;
    } else {
        aperturas = Abrir_Pendientes_Hasta(kTabla);
    }
    Compactar_Pila();
    Salida += cierres;
    Salida += Saltos_Pendientes;
    Saltos_Pendientes.clear();
    Salida += aperturas;
    // In the Symbol font each character goes through Simbolo, except text that is already an
    // entity.
    if (!Fuente_Simbolos || (t.front() == '&' && t.back() == ';')) {
        Salida += t;
    } else {
        for (char c : t) Salida += Simbolo(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    Inicio_De_Linea = false;
}

void Control(const std::string& tok, bool con_etiquetas_fuente, bool literales) {
    long n = 0;
    const std::string dos = tok.substr(0, 2);
    // Tokens are sorted by their first two characters, then matched whole.
    if (dos == "}") {
        if (tok == "}") {
            // End of group: every entry except open paragraph-level ones is marked to close,
            // pending pairs ahead of </li> are dropped and the font is reset.
            Marcar_Cierre("*", "G");
            Cerrar_Etiquetas_Hasta(kLi);
            Reiniciar_Fuente();
        }
    } else if (dos == "\\'") {
        // The converted character goes back at the front of the line to be read as text; a result
        // starting "<rtf>:" goes back without that prefix and with a space after it.
        const std::string c = Caracter_HTML(tok.size() > 2 ? tok.substr(2, 2) : std::string(), literales);
        if (c.rfind("<rtf>:", 0) == 0) Linea_Actual = c.substr(6) + " " + Linea_Actual;
        else Linea_Actual = c + Linea_Actual;
    } else if (dos == "\\b") {
        if (tok == "\\b") Encolar_Si_No_Abierta("</b>", "<b>");
        else if (tok == "\\bullet") Encolar(kLi, "<li>");
        else if (tok == "\\b0") Cerrar("</b>", false);
    } else if (dos == "\\c") {
        if (!Con_Colores) return;
        if (tok == "\\cf0") {
            Color_Actual.clear();
            Reconstruir_Fuente(con_etiquetas_fuente);
        } else if (Palabra_Numero(tok, "\\cf", n)) {
            // Colour n is element n - 1, and an index outside the table keeps the colour in use.
            // The new tag updates the pending font opening, or else is queued with the open font
            // marked to close.
            if (n >= 1 && static_cast<std::size_t>(n) <= Tabla_Colores.size())
                Color_Actual = "#" + Tabla_Colores[static_cast<std::size_t>(n - 1)];
            Reconstruir_Fuente(con_etiquetas_fuente);
            if (Pendiente_Contiene(kFont)) {
                Cambiar_Apertura_Pendiente(kFont, Etiqueta_Fuente_Actual);
            } else {
                Encolar(kFont, Etiqueta_Fuente_Actual);
                Marcar_Cierre(kFont, "");
            }
        }
    } else if (dos == "\\f") {
        if (Palabra_Numero(tok, "\\fs", n)) {
            if (!Con_Tamanos) return;
            // RTF sizes count half-points; dividing by 7 and clamping to 1..8 turns \fs24 into 3,
            // \fs20 into 2 and \fs100 into 14, then 8. A size equal to the base is left out.
            const long tamano = std::clamp(n / 7, 1L, 8L);
            Tamano_Actual = tamano == Tamano_Base ? std::string() : std::to_string(tamano);
            Reconstruir_Fuente(con_etiquetas_fuente);
        } else if (Palabra_Numero(tok, "\\f", n)) {
            if (!Con_Fuentes) return;
            // A face number the table lacks (fonts numbered with a gap) keeps the face
            // in use instead of ending the conversion.
            if (n < 0 || static_cast<std::size_t>(n) >= Tabla_Fuentes.size()) return;
            Fuente_Actual = Tabla_Fuentes[static_cast<std::size_t>(n)];
            std::string bajo = Fuente_Actual;
            for (char& c : bajo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The Symbol face drops the font tag and switches text to Greek entities.
            if (bajo == "symbol") {
                Fuente_Simbolos = true;
                Etiqueta_Fuente_Actual.clear();
            } else {
                Fuente_Simbolos = false;
                Reconstruir_Fuente(con_etiquetas_fuente);
            }
        }
    } else if (dos == "\\i") {
        if (tok == "\\i") Encolar_Si_No_Abierta("</i>", "<i>");
        else if (tok == "\\i0") Cerrar("</i>", false);
    } else if (dos == "\\n") {
        if (tok == "\\nosupersub") {
            Cerrar("</sub>", true);
            Cerrar("</sup>", true);
        }
    } else if (dos == "\\p") {
        if (tok == "\\par") {
            // Inside a list item a paragraph ends the item; otherwise it becomes a held <br>.
            if (Pila_Contiene(kLi, false)) {
                Marcar_Cierre(kLi, "");
                Quitar_Pendiente(kLi);
            } else {
                Saltos_Pendientes += "<br>" + Fin_De_Linea;
            }
            Inicio_De_Linea = true;
            Parrafo_Pendiente = true;
        } else if (tok == "\\pard") {
            for (Entrada& e : Pila_Etiquetas)
                if (e.estado == "G" || e.estado == "PG") e.estado = "K";
            if (!Doc_Con_Listas && Pila_Contiene(kLi, false)) {
                Marcar_Cierre(kLi, "");
                Quitar_Pendiente(kLi);
            }
            Parrafo_Pendiente = true;
        } else if (tok == "\\plain") {
            Marcar_Cierre("*", "G");
            Reiniciar_Fuente();
        } else if (tok == "\\pnlvlblt") {
            if (!Pendiente_Contiene(kLi)) Encolar(kLi, "<li>");
        } else if (tok == "\\pntxta" || tok == "\\pntxtb") {
            // The element after \pntxta or \pntxtb is dropped.
            Omitir_Siguiente = 1;
        } else if (tok == "\\pntext") {
            if (!Pendiente_Contiene(kLi)) Encolar(kLi, "<li>");
            Reabrir_Interiores("</table>");
            Marcar_Cierre("*", "");
        }
    } else if (dos == "\\q") {
        if (tok == "\\qc") Alineacion("center");
        else if (tok == "\\qr") Alineacion("right");
    } else if (dos == "\\d") {
        if (Palabra_Numero(tok, "\\dn", n)) {
            if (n > 0) Encolar_Si_No_Exterior("</sub>", "<sub>");
            else Cerrar("</sub>", false);
        }
    } else if (dos == "\\u") {
        if (Palabra_Numero(tok, "\\up", n)) {
            if (n > 0) {
                Encolar_Si_No_Exterior("</sup>", "<sup>");
            } else {
                Cerrar("</sub>", false);
                Cerrar("</sup>", false);
            }
        } else if (tok == "\\ul") {
            Encolar_Si_No_Abierta("</u>", "<u>");
        } else if (tok == "\\ulnone") {
            Cerrar("</u>", false);
        }
    } else if (dos == "\\s") {
        if (tok == "\\strike") Encolar_Si_No_Exterior("</s>", "<s>");
        else if (tok == "\\strike0") Cerrar("</s>", false);
        else if (tok == "\\super") Encolar_Si_No_Exterior("</sup>", "<sup>");
        else if (tok == "\\sub") Encolar_Si_No_Exterior("</sub>", "<sub>");
        else if (tok == "\\scaps") Encolar_Si_No_Exterior("</span>", "<span style=\"font-variant: small-caps;\">");
        else if (tok == "\\scaps0") Cerrar("</span>", false);
    } else if (dos == "\\t") {
        // Five spaces go back at the front of the line, so they are written as the next text.
        if (tok == "\\tab") Linea_Actual = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + Linea_Actual;
    }
}

std::string Quitar_Espacios(const std::string& t) {
    // Trims spaces only, at both ends; all-space text becomes empty.
    const std::size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const std::size_t b = t.find_last_not_of(' ');
    return t.substr(a, b - a + 1);
}

// Removes every </font>, in any letter case; used when font tags are off.
std::string Quitar_Cierres_Fuente(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        if (t.size() - i >= kFont.size()) {
            bool igual = true;
            for (std::size_t k = 0; k < kFont.size() && igual; ++k)
                igual = std::tolower(static_cast<unsigned char>(t[i + k])) == kFont[k];
            if (igual) {
                i += kFont.size();
                continue;
            }
        }
        out += t[i++];
    }
    return out;
}

}  // namespace

// Empties the stack and, through the empty closing, every pending pair; the colour and font tables
// stay.
void Inicializar_Tablas_RTF() {
    Pila_Etiquetas.clear();
    Cerrar_Etiquetas_Hasta("");
}

void Procesar_Elemento(const std::string& elemento, bool con_etiquetas_fuente, bool caracteres_literales) {
    // A dropped element counts even when it is empty.
    if (Omitir_Siguiente >= 1) {
        --Omitir_Siguiente;
        return;
    }
    if (elemento.empty()) return;
    const char c = elemento[0];
    const std::string dos = elemento.substr(0, 2);
    // An escaped backslash or brace is text; every other token starting with a backslash or brace
    // is a control word, trimmed of spaces first.
    if ((c == '\\' || c == '{' || c == '}') && dos != "\\\\" && dos != "\\{" && dos != "\\}") {
        Control(Quitar_Espacios(elemento), con_etiquetas_fuente, caracteres_literales);
        return;
    }
    Escribir_Texto(elemento);
}

std::string RTF_A_HTML(std::string_view rtf, std::string_view opciones, bool con_etiquetas_fuente,
                       bool caracteres_literales) {
    Inicializar_Tablas_RTF();
    Salida.clear();
    Saltos_Pendientes.clear();
    Linea_Actual.clear();
    Inicio_De_Linea = true;
    Parrafo_Pendiente = false;

    // Angle brackets in the input are escaped before parsing, so RTF text cannot form tags.
    std::string texto = Reemplazar_Texto(Reemplazar_Texto(rtf, "<", "&lt;"), ">", "&gt;");

    // +CR adds CR LF after breaks and list items; +F= digits set the base size, with an overflow
    // error above 32767; -FF turns fonts, sizes and colours off together. With "+F=3", size 3 is
    // the one left out of font tags.
    Fin_De_Linea = opciones.find("+CR") != std::string_view::npos ? "\r\n" : "";
    if (const std::size_t f = opciones.find("+F="); f != std::string_view::npos) {
        std::int32_t base = 0;
        for (std::size_t i = f + 3; i < opciones.size() && Es_Digito(opciones.substr(i, 1)); ++i) {
            base = base * 10 + (opciones[i] - '0');
            if (base > 32767) vb::Raise(vb::err::kOverflow);
        }
        Tamano_Base = static_cast<std::int16_t>(base);
    }
    Con_Fuentes = Con_Tamanos = Con_Colores = opciones.find("-FF") == std::string_view::npos;

    texto = Recortar_Saltos(texto);
    // One outer brace pair is removed.
    if (texto.size() >= 2 && texto.front() == '{' && texto.back() == '}') texto = texto.substr(1, texto.size() - 2);
    Doc_Con_Listas = texto.find("\\list\\") != std::string::npos;

    // Only the colour and font tables are read from these header groups.
    for (const char* palabra :
         {"\\colortbl", "\\fonttbl", "\\stylesheet", "\\info", "\\listtable", "\\listoverridetable"}) {
        const std::size_t p = texto.find(palabra);
        if (p == std::string::npos) continue;
        const std::string grupo = Extraer_Grupo(texto, p + 1);
        if (std::string_view(palabra) == "\\colortbl") Tabla_Colores = Leer_Tabla_Colores(grupo);
        else if (std::string_view(palabra) == "\\fonttbl") Tabla_Fuentes = Leer_Tabla_Fuentes(grupo);
    }

    Profundidad_Omitir = 0;
    while (!texto.empty()) {
        Linea_Actual = Siguiente_Linea(texto);
        while (!Linea_Actual.empty()) {
            const std::string tok = Siguiente_Elemento(Linea_Actual);
            // While skipping, braces keep count and every other token is dropped; the brace that
            // brings the count to zero is dropped too. \* and \pict start such a skip, and \pntext
            // is processed first and then skipped the same way.
            if (Profundidad_Omitir > 0) {
                if (tok == "{") ++Profundidad_Omitir;
                else if (tok == "}") --Profundidad_Omitir;
                continue;
            }
            if (tok == "\\*" || tok == "\\pict") {
                Profundidad_Omitir = 1;
                continue;
            }
            if (tok == "\\pntext") Profundidad_Omitir = 1;
            Procesar_Elemento(tok, con_etiquetas_fuente, caracteres_literales);
        }
    }

    // A middle dot, 60 or 62 and a middle dot carry a literal angle bracket.
    Salida = Reemplazar_Texto(Salida, "&middot;60&middot;", "<");
    Salida = Reemplazar_Texto(Salida, "&middot;62&middot;", ">");
    // Whatever is still on the stack is closed, innermost first.
    std::string resultado = Salida + Cerrar_Todas();

    // Scratch state is cleared; the stack, the pending pairs and the tables stay until the next
    // call's Inicializar_Tablas_RTF.
    Reiniciar_Fuente();
    Salida.clear();
    Saltos_Pendientes.clear();
    Linea_Actual.clear();
    // Without font tags Etiqueta_Fuente gave only spaces, so the leftover closings are removed.
    if (!con_etiquetas_fuente) resultado = Quitar_Cierres_Fuente(resultado);
    return resultado;
}

}  // namespace ui::graphics::MODGF_RTF_HTML
