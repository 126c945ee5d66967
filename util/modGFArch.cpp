// Names, joins and directory lookups of modGFArch. Whole-file operations are in
// modGFArchArchivos.cpp, checks and listings in modGFArchListas.cpp.
#include "util/modGFArch.h"

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>

#include "platform/os/Paths.h"
#include "platform/vb/Strings.h"

namespace modGFArch {

namespace fs = std::filesystem;

std::string gfArch_NombreArchivo(std::string_view ruta) {
    std::size_t pos = ruta.find_last_of("/\\");
    return std::string(pos == std::string_view::npos ? ruta : ruta.substr(pos + 1));
}

std::string gfArch_SepararExtension(std::string_view nombre, bool sinPunto, std::string& extension) {
    // Only the last dot counts. Example: "a.b.txt" gives "a.b." (or "a.b" with sinPunto) and the
    // extension "txt".
    std::size_t pos = nombre.rfind('.');
    if (pos == std::string_view::npos) return {};
    extension = std::string(nombre.substr(pos + 1));
    return std::string(nombre.substr(0, sinPunto ? pos : pos + 1));
}

std::string gfArch_CambiarExtension(std::string_view nombre, std::string_view extension) {
    std::string ext;
    // SepararExtension keeps the dot here, so the new extension follows it directly.
    return gfArch_SepararExtension(nombre, false, ext) + std::string(extension);
}

bool gfArch_TieneExtension(std::string_view ruta) {
    std::size_t punto = ruta.rfind('.');
    if (punto == std::string_view::npos) return false;
    std::size_t barra = ruta.find_last_of("/\\");
    // Example: "carpeta.v1/archivo" has its last dot before the last separator and gives false.
    return barra == std::string_view::npos || punto > barra;
}

std::string gfArch_UnirRuta(std::string_view carpeta, std::string_view nombre) {
    if (!carpeta.empty() && (carpeta.back() == '/' || carpeta.back() == '\\')) carpeta.remove_suffix(1);
    if (!nombre.empty() && (nombre.front() == '/' || nombre.front() == '\\')) nombre.remove_prefix(1);
    // Example: "C:\datos\" and "\f.txt" become "C:/datos/f.txt", because both inner separators are
    // dropped before one '/' is put between them.
    return vb::Replace(carpeta, "\\", "/") + "/" + vb::Replace(nombre, "\\", "/");
}

std::string gfArch_SinBarraFinal(std::string_view ruta) {
    if (!ruta.empty() && (ruta.back() == '/' || ruta.back() == '\\')) ruta.remove_suffix(1);
    return std::string(ruta);
}

std::string gfArch_NombreEquipo() {
    char buf[256] = {};
    // The buffer is zeroed and gethostname is given one byte less than its size, so the name
    // always ends in a zero byte.
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    std::string nombre(buf);
    // Only the host part, at most 15 characters, as the original's computer name.
    if (auto punto = nombre.find('.'); punto != std::string::npos) nombre.resize(punto);
    if (nombre.size() > 15) nombre.resize(15);
    return nombre;
}

fs::path RutaNativa(std::string_view ruta) { return os::ResolveExisting(ruta); }

namespace {

// Windows wildcard match without regard to case.
bool Coincide(std::u32string_view nombre, std::u32string_view patron) {
    std::size_t n = 0, p = 0, estrella = std::u32string_view::npos, marca = 0;
    while (n < nombre.size()) {
        // Characters are compared as exact code points. BuscarEntradas lowercases both sides
        // first, which is what makes the match ignore case.
        if (p < patron.size() && (patron[p] == U'?' || patron[p] == nombre[n])) {
            ++n;
            ++p;
        } else if (p < patron.size() && patron[p] == U'*') {
            // The position of the last '*' and the name position it started at are remembered, so
            // that a later mismatch can retry with the star taking one more character.
            estrella = p++;
            marca = n;
        } else if (estrella != std::u32string_view::npos) {
            p = estrella + 1;
            // Example: "a*c" against "abdc": the star first takes nothing, then "b", then "bd",
            // after which "c" matches and the whole pattern is used up.
            n = ++marca;
        } else {
            return false;
        }
    }
    while (p < patron.size() && patron[p] == U'*') ++p;
    return p == patron.size();
}

std::int32_t AtributosDe(const fs::path& ruta, const std::string& nombre) {
    struct stat st {};
    // stat follows symbolic links, so a link to a missing target gives -1 and is left out of
    // listings.
    if (::stat(ruta.c_str(), &st) != 0) return -1;
    std::int32_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= kAtribCarpeta;
    else a |= kAtribArchivo;
    if (!(st.st_mode & S_IWUSR)) a |= kAtribSoloLectura;
    // A leading dot stands for hidden. The system bit is never set here.
    if (!nombre.empty() && nombre[0] == '.') a |= kAtribOculto;
    return a;
}

}  // namespace

std::vector<EntradaDir> BuscarEntradas(std::string_view patron, std::int32_t atributos, std::size_t limite) {
    std::vector<EntradaDir> out;
    std::string p = vb::Replace(patron, "\\", "/");
    if (p.empty()) return out;
    std::size_t barra = p.rfind('/');
    // The folder keeps its trailing '/'. A pattern without any '/' searches the current directory.
    std::string carpeta = barra == std::string::npos ? std::string(".") : p.substr(0, barra + 1);
    std::string mascara = barra == std::string::npos ? p : p.substr(barra + 1);
    // A pattern ending in a separator has an empty mask and finds nothing.
    if (mascara.empty()) return out;
    std::error_code ec;
    fs::path dir = RutaNativa(carpeta);
    bool comodin = mascara.find_first_of("*?") != std::string::npos;
    std::u32string mascara_cp = vb::ToCodePoints(vb::LCase(mascara));
    // "*" and "*.*" take every name without running the matcher.
    bool todo = mascara == "*.*" || mascara == "*";
    // An error in opening or advancing the directory ends the loop quietly and keeps the entries
    // gathered so far.
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::string nombre = it->path().filename().string();
        bool coincide = todo || (comodin ? Coincide(vb::ToCodePoints(vb::LCase(nombre)), mascara_cp)
                                         : vb::StrComp(nombre, mascara, vb::CompareMethod::Text) == 0);
        if (!coincide) continue;
        std::int32_t a = AtributosDe(it->path(), nombre);
        if (a < 0) continue;
        // Files always pass this filter. Only folders and hidden entries need their bit in
        // atributos.
        if ((a & kAtribCarpeta) && !(atributos & kAtribCarpeta)) continue;
        if ((a & kAtribOculto) && !(atributos & kAtribOculto)) continue;
        out.push_back({nombre, it->path(), a});
    }
    // Directory order is the name order, as on the original file system, so listings
    // do not depend on how this file system happens to store its entries.
    std::sort(out.begin(), out.end(), [](const EntradaDir& x, const EntradaDir& y) {
        int c = vb::StrComp(x.nombre, y.nombre, vb::CompareMethod::Text);
        // Names equal apart from case are ordered by their bytes, so the order is fixed for any
        // pair of names.
        return c != 0 ? c < 0 : x.nombre < y.nombre;
    });
    // The limit is applied after sorting, so it keeps the first names in name order.
    if (limite && out.size() > limite) out.resize(limite);
    return out;
}

std::string PrimerArchivo(std::string_view patron) {
    // atributos 0 leaves out folders and hidden files, and limite 1 keeps only the first name in
    // order.
    auto e = BuscarEntradas(patron, 0, 1);
    return e.empty() ? std::string() : e.front().nombre;
}

}  // namespace modGFArch
