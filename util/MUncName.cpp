#include "util/MUncName.h"

#include <algorithm>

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

bool MismaUnidad(std::string_view a, std::string_view b) {
    return a.size() >= 2 && b.size() >= 2 && vb::UCase(a.substr(0, 2)) == vb::UCase(b.substr(0, 2));
}

}  // namespace

void ConfigurarTablaUNC(TablaUNC tabla) { Tabla() = std::move(tabla); }

std::string Ruta_UNC(std::string_view ruta) {
    if (ruta.size() < 2 || !EsLetraUnidad(ruta[0]) || ruta[1] != ':') return std::string(ruta);
    const std::string camino = Invertidas(ruta);
    for (const UnidadRed& u : Tabla().unidades) {
        if (!MismaUnidad(u.unidad, camino)) continue;
        std::string remoto = Invertidas(u.remoto);
        while (!remoto.empty() && remoto.back() == '\\') remoto.pop_back();
        std::string resto = camino.substr(2);
        if (!resto.empty() && resto.front() != '\\') resto.insert(resto.begin(), '\\');
        return remoto + resto;
    }
    // A local drive: the first disk share whose folder holds the path.
    std::vector<RecursoCompartido> recursos;
    if (Recursos_Compartidos(recursos) <= 0) return std::string(ruta);
    const std::string mayus = vb::UCase(camino);
    for (const RecursoCompartido& r : recursos) {
        if (r.tipo != 0 || r.carpeta.empty()) continue;
        const std::string carpeta = vb::UCase(Invertidas(r.carpeta));
        if (mayus.compare(0, carpeta.size(), carpeta) != 0) continue;
        const bool contiene =
            carpeta.back() == '\\' || mayus.size() == carpeta.size() || mayus[carpeta.size()] == '\\';
        if (!contiene) continue;
        std::string resto = camino.substr(carpeta.size());
        while (!resto.empty() && resto.front() == '\\') resto.erase(0, 1);
        std::string unc = "\\\\" + Nombre_Equipo() + "\\" + r.nombre;
        if (!resto.empty()) unc += "\\" + resto;
        return unc;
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
