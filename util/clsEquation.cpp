// clsEquation: object, variables and the reading of the expression into tokens and an
// evaluation order. The evaluation itself is in clsEquationEval.cpp.
#include "util/clsEquation.h"

#include <algorithm>

#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"

namespace {

// Only bytes a-z and A-Z count as letters, so an accented letter ends a word.
bool EsLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// A value as the text the reading copies into the expression: numbers with '.' and
// no grouping, whatever the regional settings.
std::string TextoDeValor(const vb::Variant& v) {
    // Invariant formatting keeps '.' as the decimal point, which the evaluation parses; Booleans
    // go through plain CStr.
    if (v.IsNumber() && v.Type() != vb::VarType::Boolean) return vb::CStr(v, vb::Locale::Invariant());
    return vb::CStr(v);
}

bool EsNumero(const std::string& t) {
    if (t.empty()) return false;
    try {
        // Any exception from the test counts as not a number.
        return vb::IsNumeric(vb::Variant(t), vb::Locale::Invariant());
    } catch (...) {
        return false;
    }
}

}  // namespace

clsEquation::clsEquation() : m_variables(std::make_unique<CollEx>()) {
    // Sustituir copies reserved words as they stand instead of looking them up as variables.
    for (const char* n : {"and",    "or",       "not",     "abs",     "atn",    "arctan",  "cos",     "exp",
                          "fix",    "int",      "log",     "rnd",     "sgn",    "sin",     "sqr",     "tan",
                          "min",    "max",      "random",  "mod",     "logn",   "rand",    "sec",     "cosec",
                          "cotan",  "arcsin",   "arccos",  "arcsec",  "arccosec", "arccotan", "sinh", "cosh",
                          "tanh",   "sech",     "cosech",  "cotanh",  "arcsinh", "arccosh", "arctanh", "arcsech",
                          "arccosech", "arccotanh", "log10", "log2",  "ln",     "deg",     "rad",     "pi",
                          "e"})
        m_reservadas.insert(n);
}

void clsEquation::Inicializar(std::shared_ptr<BaseVariables> db) { m_db = std::move(db); }

void clsEquation::Degrees(bool valor) {
    // Setting the same value keeps the solution fresh.
    if (valor == m_grados) return;
    m_grados = valor;
    m_solucion_vieja = true;
}

void clsEquation::Equation(std::string_view texto) {
    m_leida = false;
    m_solucion_vieja = true;
    std::string t = vb::LCase(texto);
    // The replacements run in this order on the lower-cased text, so 'A=>B' becomes 'a>=b'.
    for (auto [de, a] : {std::pair{"<<", "<"}, {"==", "="}, {">>", ">"}, {"=>", ">="}, {"=<", "<="}, {"><", "<>"}})
        t = vb::Replace(t, de, a);
    m_texto = std::move(t);
}

std::int32_t clsEquation::VarCount() {
    if (!m_leida) Leer();
    return m_variables->count();
}

std::string clsEquation::VarName(std::int32_t indice) {
    if (!m_leida) Leer();
    if (indice < 1 || indice > m_variables->count()) return {};
    return vb::CStr(m_variables->key(indice));
}

bool clsEquation::ExisteVariable(std::string_view nombre, vb::Variant& valor) const {
    vb::Variant clave(nombre);
    if (!m_variables->Exist(clave)) return false;
    valor = m_variables->Item(clave);
    return true;
}

// Remove then Add puts the variable last in storing order; clearing both flags makes the next
// Solve read again, so the new value is substituted.
void clsEquation::Guardar(std::string_view nombre, const vb::Variant& valor) {
    m_solucion_vieja = true;
    m_leida = false;
    vb::Variant clave(nombre);
    m_variables->Remove(clave);
    m_variables->Add(valor, clave);
    if (m_db) m_db->ValorVariable(nombre, valor);
}

vb::Variant clsEquation::Varotros(std::string_view nombre) {
    try {
        vb::Variant v;
        if (ExisteVariable(nombre, v)) return v;
        if (m_db) v = m_db->ValorVariable(nombre);
        // The fetched value is kept in memory and written back to the database, so later calls
        // skip the fetch.
        Guardar(nombre, v);
        return v;
    } catch (...) {
        return {};
    }
}

void clsEquation::Varotros(std::string_view nombre, const vb::Variant& valor) {
    try {
        Guardar(nombre, valor);
    } catch (...) {
    }
}

std::string clsEquation::Varstr(std::string_view nombre) {
    try {
        vb::Variant v;
        if (ExisteVariable(nombre, v)) return vb::CStr(v);
        std::string texto = m_db ? vb::NzStr(m_db->ValorVariable(nombre)) : std::string();
        Guardar(nombre, vb::Variant(texto));
        return texto;
    } catch (...) {
        return {};
    }
}

void clsEquation::Varstr(std::string_view nombre, std::string_view valor) { Varotros(nombre, vb::Variant(valor)); }

// Builds words from letters, apostrophes and digits after the first character. Each word is kept
// as it stands when it is a reserved word or an apostrophe literal, and otherwise replaced by its
// variable's value as text. Afterwards apostrophes are removed, and each distinct non-numeric
// value text is replaced everywhere by its 1-based order of first appearance. Example: with x
// holding si, "x = 'si'" gives "si = 'si'", then "si = si", then "1 = 1".
std::string clsEquation::Sustituir(const std::string& texto) {
    std::string out, palabra;
    std::vector<std::string> textos;
    auto cerrar = [&] {
        if (palabra.empty()) return;
        std::string w = vb::Trim(palabra);
        palabra.clear();
        if (w.empty()) return;
        if (w[0] == '\'' || m_reservadas.count(w)) {
            out += w;
            return;
        }
        // A variable: its value as text. Fetching from the database may fail, and that
        // failure reaches whoever asked for the reading.
        std::string valor;
        vb::Variant v;
        if (ExisteVariable(w, v)) {
            valor = TextoDeValor(v);
        } else {
            v = m_db ? m_db->ValorVariable(w) : vb::Variant();
            valor = v.IsEmpty() || v.IsNull() ? std::string() : TextoDeValor(v);
            // Guardar clears m_leida, but Leer sets it again once the reading ends, so storing
            // during the reading does not leave the expression unread.
            Guardar(w, vb::Variant(valor));
        }
        out += valor;
        if (!EsNumero(valor) && std::find(textos.begin(), textos.end(), valor) == textos.end())
            textos.push_back(valor);
    };
    for (char c : texto) {
        // A digit only extends a word already started: "x2" is one name, while in "2x" the 2 stays
        // outside the word.
        if (EsLetra(c) || c == '\'' || (EsDigito(c) && !palabra.empty())) {
            palabra.push_back(c);
        } else {
            cerrar();
            out.push_back(c);
        }
    }
    cerrar();
    out.erase(std::remove(out.begin(), out.end(), '\''), out.end());
    for (std::size_t i = 0; i < textos.size(); ++i)
        if (!textos[i].empty()) out = vb::Replace(out, textos[i], std::to_string(i + 1));
    return out;
}

bool clsEquation::Trocear(const std::string& s) {
    m_tokens.clear();
    m_prioridades.clear();
    std::string palabra;
    enum { kNada, kNombre, kNumero } tipo = kNada;
    // Records whether the previous token was an operand, which decides if '+' or '-' is binary; a
    // unary '+' is dropped.
    bool operando = false;
    std::int32_t nivel = 0;
    m_prioridad_maxima = 7;
    auto poner = [&](std::string t, std::int32_t p) {
        m_tokens.push_back(std::move(t));
        m_prioridades.push_back(p);
    };
    auto volcar = [&] {
        if (tipo == kNada) return;
        poner(palabra, tipo == kNombre ? nivel + 6 : 0);
        palabra.clear();
        tipo = kNada;
    };
    auto es_cmp = [](char c) { return c == '<' || c == '>' || c == '='; };
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[i];
        std::string sim(1, c);
        if (es_cmp(c) && i + 1 < n && es_cmp(s[i + 1])) {
            sim = s.substr(i, 2);
            ++i;
        } else if ((c == 'a' || c == 'o' || c == 'n') && (i == 0 || !EsLetra(s[i - 1]))) {
            if (s.compare(i, 2, "or") == 0) {
                sim = "or";
                i += 1;
            } else if (s.compare(i, 3, "and") == 0 || s.compare(i, 3, "not") == 0) {
                sim = s.substr(i, 3);
                i += 2;
            }
        }
        if (sim == "and" || sim == "or" || sim == "not") {
            volcar();
            poner(sim, nivel + 1);
            operando = false;
        } else if (sim.size() == 1 && (EsLetra(c) || c == '_')) {
            if (tipo == kNumero) {
                volcar();
                // A number followed by a letter multiplies: "2pi" gives 2, *, pi.
                poner("*", nivel + 3);
            }
            if (tipo == kNada) {
                palabra = sim;
                tipo = kNombre;
            } else {
                palabra += sim;
            }
            operando = true;
        } else if (sim.size() == 1 && (EsDigito(c) || c == '.')) {
            palabra += sim;
            if (tipo == kNada) tipo = kNumero;
            operando = true;
        } else if (sim == "(") {
            if (tipo == kNombre) {
                // A name before '(' becomes a function opener such as "sin("; a number before it
                // multiplies, so "2(3)" gives 2, *, (, 3, ).
                poner(palabra + "(", nivel + 7);
            } else if (tipo == kNumero) {
                poner(palabra, 0);
                poner("*", nivel + 3);
                poner("(", nivel + 7);
            } else {
                poner("(", nivel + 7);
            }
            palabra.clear();
            tipo = kNada;
            nivel += 7;
            m_prioridad_maxima = std::max(m_prioridad_maxima, nivel + 7);
            operando = false;
        } else if (sim == "=" || sim == "<" || sim == ">" || (sim.size() == 2 && es_cmp(sim[0]))) {
            volcar();
            poner(sim, nivel + 1);
            operando = false;
        } else if (sim == "*" || sim == "/" || sim == "\\") {
            volcar();
            poner(sim, nivel + 3);
            operando = false;
        } else if (sim == "+") {
            volcar();
            if (operando) poner("+", nivel + 1);
            operando = false;
        } else if (sim == "-") {
            volcar();
            if (operando) poner("-", nivel + 1);
            else poner("~", nivel + 4);
            operando = false;
        } else if (sim == "^") {
            volcar();
            poner("^", nivel + 5);
            operando = false;
        } else if (sim == "%") {
            volcar();
            poner("%", nivel + 2);
            operando = false;
        } else if (sim == ",") {
            volcar();
            // A comma leaves an empty token that separates function arguments.
            poner("", 0);
            operando = false;
        } else if (sim == ")") {
            volcar();
            // ')' takes the priority of its own '(', so with proper nesting each '(' is directly
            // followed by its ')' in the evaluation order.
            poner(")", nivel);
            nivel -= 7;
            operando = true;
        }
        // Any other character, spaces included, is ignored and does not end a word.
    }
    volcar();
    return nivel == 0;
}

void clsEquation::Leer() {
    std::string sustituido = Sustituir(m_texto);
    // When the text is unbalanced, m_leida stays false, so Solve leaves the solution as it was and
    // the next call reads again.
    if (!Trocear(sustituido)) return;  // unbalanced: stays unread
    m_orden.clear();
    // Orders tokens highest priority first and left to right within one priority, as 1-based
    // positions: "2+3*4" gives tokens 2,+,3,*,4 and order [4,2], so the '*' comes before the '+'.
    for (std::int32_t p = m_prioridad_maxima; p >= 1; --p)
        for (std::size_t i = 0; i < m_prioridades.size(); ++i)
            if (m_prioridades[i] == p) m_orden.push_back(static_cast<std::int32_t>(i + 1));
    m_leida = true;
}
