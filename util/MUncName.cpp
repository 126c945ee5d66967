#include "util/MUncName.h"

#include <algorithm>
#include <optional>

#include "platform/vb/Strings.h"
#include "util/modGFArch.h"

namespace MUncName {

namespace {

TablaUNC& Tabla() {
    static TablaUNC tabla;
    return tabla;
}

std::string Invertidas(std::string_view t) {
    std::string r(t);
    std::replace(r.begin(), r.end(), '/', '\\');
    return r;
}

bool EsLetraUnidad(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool EsRutaUnidad(std::string_view r) { return r.size() >= 2 && EsLetraUnidad(r[0]) && r[1] == ':'; }

// "/x" but not "//srv" (a UNC name written with slashes).
bool EsRutaNativa(std::string_view r) { return !r.empty() && r[0] == '/' && (r.size() < 2 || r[1] != '/'); }

// The rest of ruta behind carpeta when the folder holds the path: the folder matches
// the path's beginning and is followed by a separator or the path's end (a folder
// that ends with a separator, such as a drive root, holds every path that begins with
// it). Both are written with '\'. The rest comes without leading separators.
std::optional<std::string> Resto(const std::string& carpeta, const std::string& ruta, bool sin_mayusculas) {
    if (carpeta.empty() || ruta.size() < carpeta.size()) return std::nullopt;
    const std::string cabeza = ruta.substr(0, carpeta.size());
    if (sin_mayusculas ? vb::UCase(cabeza) != vb::UCase(carpeta) : cabeza != carpeta) return std::nullopt;
    if (carpeta.back() != '\\' && ruta.size() > carpeta.size() && ruta[carpeta.size()] != '\\') return std::nullopt;
    std::string resto = ruta.substr(carpeta.size());
    resto.erase(0, std::min(resto.find_first_not_of('\\'), resto.size()));
    return resto;
}

std::string Unir(std::string raiz, const std::string& resto) {
    while (!raiz.empty() && raiz.back() == '\\') raiz.pop_back();
    return resto.empty() ? raiz : raiz + "\\" + resto;
}

}  // namespace

void ConfigurarTablaUNC(TablaUNC tabla) { Tabla() = std::move(tabla); }

TablaUNC LeerTablaUNC(std::string_view texto) {
    TablaUNC t;
    std::string entrada;
    auto cerrar = [&] {
        const auto igual = entrada.find('=');
        if (igual != std::string::npos) {
            const std::string donde = vb::Trim(std::string_view(entrada).substr(0, igual));
            const std::string que = vb::Trim(std::string_view(entrada).substr(igual + 1));
            if (!donde.empty() && !que.empty()) {
                if ((donde.size() == 2 && EsRutaUnidad(donde)) || EsRutaNativa(donde)) {
                    t.unidades.push_back({donde, que});
                } else {
                    RecursoCompartido r;
                    r.nombre = donde;
                    r.carpeta = que;
                    t.recursos.push_back(std::move(r));
                }
            }
        }
        entrada.clear();
    };
    for (char c : texto) {
        if (c == '|' || c == '\r' || c == '\n') {
            cerrar();
        } else {
            entrada += c;
        }
    }
    cerrar();
    return t;
}

std::string Ruta_UNC(std::string_view ruta) {
    const bool unidad = EsRutaUnidad(ruta);
    if (!unidad && !EsRutaNativa(ruta)) return std::string(ruta);
    // Drive paths are Windows paths, compared without regard to case; native paths are
    // compared exactly, as the file system does.
    const std::string camino = Invertidas(ruta);
    for (const UnidadRed& u : Tabla().unidades) {
        const std::string donde = Invertidas(u.unidad);
        if (EsRutaUnidad(donde) != unidad) continue;
        if (unidad && donde.size() == 2) {
            // A drive letter alone ("Z:") holds every path on that drive.
            if (vb::UCase(donde) != vb::UCase(camino.substr(0, 2))) continue;
            return Unir(Invertidas(u.remoto), camino.substr(std::min(camino.find_first_not_of('\\', 2), camino.size())));
        }
        if (const auto resto = Resto(donde, camino, unidad)) return Unir(Invertidas(u.remoto), *resto);
    }
    // A local path: the first disk share whose folder holds it.
    std::vector<RecursoCompartido> recursos;
    if (Recursos_Compartidos(recursos) <= 0) return std::string(ruta);
    for (const RecursoCompartido& r : recursos) {
        if (r.tipo != 0 || r.carpeta.empty()) continue;
        const std::string carpeta = Invertidas(r.carpeta);
        if (EsRutaUnidad(carpeta) != unidad) continue;
        if (const auto resto = Resto(carpeta, camino, unidad)) {
            return Unir("\\\\" + Nombre_Equipo() + "\\" + r.nombre, *resto);
        }
    }
    return std::string(ruta);
}

std::int32_t Recursos_Compartidos(std::vector<RecursoCompartido>& recursos, std::string_view servidor) {
    recursos.clear();
    if (!servidor.empty()) {
        std::string s(servidor);
        while (!s.empty() && (s.front() == '\\' || s.front() == '/')) s.erase(0, 1);
        if (vb::UCase(s) != vb::UCase(Nombre_Equipo())) return 0;
    }
    const TablaUNC& t = Tabla();
    for (const RecursoCompartido& r : t.recursos) {
        recursos.push_back(r);
        if (!t.con_carpetas) recursos.back().carpeta.clear();
    }
    const auto n = static_cast<std::int32_t>(recursos.size());
    return t.con_carpetas ? n : -n;
}

std::string Nombre_Equipo() { return modGFArch::gfArch_NombreEquipo(); }

}  // namespace MUncName
