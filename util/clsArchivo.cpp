/*
 * Holds one file path as plain text. Nombre and Prefijo/Extension are kept in step: setting the
 * name splits it, and setting either part rebuilds the name through Reconstruir. Ruta always ends
 * with a separator. The full, retry and renamed paths are built by concatenating these fields.
 * ExtraerRaiz and CambiarRaizEnPath read or swap the root of a path.
 */
#include "util/clsArchivo.h"

#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "util/modGFArch.h"

namespace {

bool EsSeparador(char c) { return c == '/' || c == '\\'; }

// The separator the text already uses ('\\' for a path written the Windows way).
std::string ConSeparador(std::string_view v) {
    std::string r(v);
    // '\' is chosen only when the text has '\' and no '/': "C:\a" gets '\', while "C:\a/b" and ""
    // get '/'.
    bool windows = r.find('\\') != std::string::npos && r.find('/') == std::string::npos;
    if (r.empty() || !EsSeparador(r.back())) r.push_back(windows ? '\\' : '/');
    return r;
}

// Removes every '.', so "tar.gz" becomes "targz".
std::string SinPuntos(std::string_view v) { return vb::Replace(v, ".", ""); }

}  // namespace

// With an empty extension, the name carries no dot.
void clsArchivo::Reconstruir() { m_nombre = m_prefijo + (m_extension.empty() ? "" : "." + m_extension); }

void clsArchivo::RutaCompleta(std::string_view valor) {
    std::size_t pos = valor.find_last_of("/\\");
    // With no separator, the whole text goes to both: "x.txt" gives Nombre "x.txt" and Ruta
    // "x.txt/".
    if (pos == std::string_view::npos) {
        Nombre(valor);
        Ruta(valor);
        return;
    }
    // "C:\a\b.txt" gives Nombre "b.txt" and Ruta "C:\a", which Ruta turns into "C:\a\".
    Nombre(valor.substr(pos + 1));
    Ruta(valor.substr(0, pos));
}

std::string clsArchivo::RutaCompletaReintento() const {
    // The joining separator is always '/', even for a retry folder written with '\'.
    return modGFArch::gfArch_SinBarraFinal(m_ruta_reintento) + "/" + m_nombre;
}

void clsArchivo::Prefijo(std::string_view valor) {
    std::string v = SinPuntos(valor);
    if (v == m_prefijo) return;
    m_prefijo = v;
    Reconstruir();
}

void clsArchivo::Extension(std::string_view valor) {
    std::string v = SinPuntos(valor);
    // An extension is ignored while the prefix is empty.
    if (v == m_extension || m_prefijo.empty()) return;
    m_extension = v;
    Reconstruir();
}

void clsArchivo::Nombre(std::string_view valor) {
    if (valor == m_nombre) return;
    m_nombre = valor;
    // The split is at the last '.': "a.b.txt" gives prefix "a.b" and extension "txt". Reconstruir
    // is not called, since both parts come from the name itself.
    std::size_t punto = valor.rfind('.');
    if (punto == std::string_view::npos) {
        m_prefijo.clear();
        return;
    }
    m_prefijo = valor.substr(0, punto);
    m_extension = valor.substr(punto + 1);
}

void clsArchivo::Ruta(std::string_view valor) {
    if (valor == m_ruta) return;
    m_ruta = ConSeparador(valor);
}

std::string clsArchivo::RutaCompletaRenombrada(std::string_view nuevaCarpeta) const {
    // An empty nuevaCarpeta uses Ruta as stored, which already ends with a separator.
    std::string carpeta = nuevaCarpeta.empty() ? m_ruta : ConSeparador(nuevaCarpeta);
    const std::string& ext = m_extension_renombrar.empty() ? m_extension : m_extension_renombrar;
    return carpeta + m_prefijo + (ext.empty() ? "" : "." + ext);
}

std::string clsArchivo::AutoIncrementarNombre(bool reset, std::int32_t useNumber) {
    m_numero_auto = "0";
    std::string cola;
    // An empty name without reset keeps the m_base_auto of an earlier call and leaves the tail
    // empty.
    if (!(m_nombre.empty() && !reset)) {
        std::size_t punto = m_nombre.find('.');
        std::string tallo = punto == std::string::npos ? m_nombre : m_nombre.substr(0, punto);
        cola = punto == std::string::npos ? std::string() : m_nombre.substr(punto);
        std::size_t largo = 0;
        // Grows the suffix one character at a time and stops at the first one that is not numeric.
        // For "Cierre7" this gives length 1, number "7" and base "Cierre"; a stem with no digits
        // keeps "0" and gets 1.
        for (std::size_t n = 1; n <= tallo.size(); ++n) {
            std::string sufijo = tallo.substr(tallo.size() - n);
            if (!vb::IsNumeric(vb::Variant(sufijo))) break;
            largo = n;
            m_numero_auto = std::to_string(vb::CLng(vb::Variant(sufijo)));
        }
        m_base_auto = tallo.substr(0, tallo.size() - largo);
    }
    // The 64-bit sum cannot overflow when adding 1 to a 32-bit number.
    std::int64_t numero = useNumber >= 1 ? useNumber : static_cast<std::int64_t>(vb::CLng(vb::Variant(m_numero_auto))) + 1;
    return m_base_auto + std::to_string(numero) + cola;
}

std::string clsArchivo::ExtraerRaiz(std::string_view ruta, std::string& resto) const {
    std::string p = vb::Replace(ruta, "\\", "/");
    // UNC form: "//srv/datos/x" gives root "//srv/datos/" and resto "x". An empty server ("///")
    // or an empty share ("//srv//") gives "".
    if (p.rfind("//", 0) == 0) {
        std::size_t c = p.find('/', 2);
        if (c == std::string::npos || c <= 2) return {};
        std::size_t b = p.find('/', c + 1);
        if (b == std::string::npos) return p + "/";
        if (b <= c + 1) return {};
        resto = p.substr(b + 1);
        return p.substr(0, b + 1);
    }
    // A leading single '/' is the root "/".
    if (!p.empty() && p[0] == '/') {
        resto = p.substr(1);
        return "/";
    }
    std::size_t c = p.find('/');
    std::size_t d = p.find(':');
    // Drive form: "C:/datos" gives "C:/" with resto "datos", and "C:" gives "C:/". A colon at
    // index 0, or one not directly followed by '/' while a '/' exists, gives "".
    if (d != std::string::npos && d >= 1) {
        if (c == d + 1) {
            resto = p.substr(c + 1);
            return p.substr(0, c + 1);
        }
        if (c == std::string::npos) return p + "/";
    }
    return {};
}

void clsArchivo::CambiarRaizEnPath(std::string_view nuevaRaiz) {
    std::size_t a = std::string::npos;
    // The position of the first separator in nuevaRaiz is used as a cut point in m_ruta.
    // "C:/datos/tpv/" with "D:/" cuts at 2, keeping "/datos/tpv/", and "D:" + that gives
    // "D:/datos/tpv/". Without a separator in nuevaRaiz, the cut is at m_ruta's first '/', or just
    // after its ':', or nowhere (the whole of m_ruta is kept).
    if (auto s = nuevaRaiz.find_first_of("/\\"); s != std::string_view::npos) a = s;
    else if (auto s2 = m_ruta.find('/'); s2 != std::string::npos) a = s2;
    else if (auto dp = m_ruta.find(':'); dp != std::string::npos) a = dp + 1;
    std::string cola = a == std::string::npos ? m_ruta : (a < m_ruta.size() ? m_ruta.substr(a) : std::string());
    std::string raiz(nuevaRaiz);
    if (!raiz.empty() && EsSeparador(raiz.back())) raiz.pop_back();
    m_ruta = raiz + cola;
}
