/*
 * Turns path texts into local folders, tests and splits them, and creates or deletes files and
 * folders on disk. gfArch_RutaLocal resolves a UNC path that names this computer, by its computer
 * name or one of its IPv4 addresses, through a share table from the provider set by
 * SetProveedorCompartidos. It keeps the addresses, the share list and each resolved root in one
 * process-wide cache, so replacing the provider clears the cached shares and roots. The existence,
 * creation and deletion functions convert their text to a native path through
 * modGFArch::RutaNativa before touching the file system.
 */
#include "util/modGFArchFunciones.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "platform/os/Paths.h"
#include "platform/vb/Strings.h"
#include "util/modGFArch.h"

namespace modGFArchFunciones {

namespace fs = std::filesystem;

namespace {

std::string Barras(std::string_view s) { return vb::Replace(s, "\\", "/"); }

bool EsComodin(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Lazily filled lookup state: the addresses are read once per process, while the share list and
// roots are cleared whenever the provider is replaced.
struct CacheLocal {
    bool direcciones_cargadas = false;
    std::vector<std::string> direcciones;
    std::vector<Compartido> compartidos;
    bool compartidos_cargados = false;
    std::map<std::string, std::string> raices;  // upper-cased UNC root → local folder
    std::function<std::vector<Compartido>()> proveedor;
};

CacheLocal& Cache() {
    static CacheLocal c;
    return c;
}

// Only IPv4 interfaces are listed; if getifaddrs fails the list is empty, and only the computer
// name can then match a UNC host.
std::vector<std::string> DireccionesLocales() {
    std::vector<std::string> out;
    ifaddrs* lista = nullptr;
    if (getifaddrs(&lista) != 0) return out;
    for (ifaddrs* it = lista; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        char buf[INET_ADDRSTRLEN] = {};
        auto* sin = reinterpret_cast<sockaddr_in*>(it->ifa_addr);
        if (inet_ntop(AF_INET, &sin->sin_addr, buf, sizeof buf)) out.emplace_back(buf);
    }
    freeifaddrs(lista);
    return out;
}

// ASCII letters are upper-cased before the test, so both cases pass; any byte of 0x80 or above is
// rejected because it is in none of the accepted sets.
bool CaracterPermitido(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
    if (u >= 'A' && u <= 'Z') return true;
    if (u >= '0' && u <= '9') return true;
    return std::string_view(" .!#$%&'()-@^_{}~`").find(static_cast<char>(u)) != std::string_view::npos;
}

// Every element that is followed by a separator, the first one starting at index
// inicio, must hold allowed characters only.
bool ElementosValidos(std::string_view p, std::size_t inicio) {
    // An element after the last separator is never tested, which is why callers append a final '/'
    // before calling.
    while (inicio < p.size()) {
        std::size_t fin = p.find('/', inicio);
        if (fin == std::string_view::npos) break;
        for (std::size_t i = inicio; i < fin; ++i)
            if (!CaracterPermitido(p[i])) return false;
        inicio = fin + 1;
    }
    return true;
}

}  // namespace

// Cached roots were built from the old table, so they are dropped together with the share list,
// and the next lookup asks the new provider.
void SetProveedorCompartidos(std::function<std::vector<Compartido>()> fn) {
    auto& c = Cache();
    c.proveedor = std::move(fn);
    c.compartidos.clear();
    c.compartidos_cargados = false;
    c.raices.clear();
}

std::string gfArch_RutaLocal(std::string_view ruta) {
    if (ruta.empty()) return {};
    // A drive-letter text such as "C:\x" is returned as given, without any lookup.
    if (ruta.size() >= 2 && ruta[1] == ':') return std::string(ruta);
    auto& c = Cache();
    if (!c.direcciones_cargadas) {
        c.direcciones = DireccionesLocales();
        c.direcciones_cargadas = true;
    }
    std::string copia = Barras(ruta);
    if (copia.rfind("//", 0) != 0) return std::string(ruta);
    std::string resto;
    std::string raiz = vb::UCase(gfArch_RaizRuta(copia, resto));
    // An empty root or one without a closing separator, such as "//SRV", has no share part to
    // resolve.
    if (raiz.empty() || raiz.back() != '/') return std::string(ruta);
    if (auto it = c.raices.find(raiz); it != c.raices.end())
        return modGFArch::gfArch_UnirRuta(it->second, resto);
    std::string host;
    for (const auto& d : c.direcciones)
        if (raiz.find(d) != std::string::npos) {
            host = d;
            break;
        }
    if (host.empty()) host = modGFArch::gfArch_NombreEquipo();
    if (raiz.rfind("//" + vb::UCase(host), 0) != 0) return std::string(ruta);
    // The share list is asked again while it is empty, so shares that appear later
    // are still found.
    if (!c.compartidos_cargados && c.proveedor) {
        c.compartidos = c.proveedor();
        c.compartidos_cargados = !c.compartidos.empty();
    }
    for (const auto& s : c.compartidos) {
        // Only shares of type 0 are matched. For host "CAJA1" and share "Datos", the built text
        // "//CAJA1/DATOS/" must equal the root, and the match is cached so later calls skip the
        // table.
        if (s.tipo != 0) continue;
        if (vb::UCase("//" + host + "/" + s.nombre + "/") == raiz) {
            c.raices[raiz] = s.carpeta;
            return modGFArch::gfArch_UnirRuta(s.carpeta, resto);
        }
    }
    return std::string(ruta);
}

bool gfArch_RutaValida(std::string_view ruta, std::string_view unidad) {
    std::string p = Barras(vb::Trim(ruta));
    std::string u = Barras(unidad);
    bool unc = p.rfind("//", 0) == 0 || u.rfind("//", 0) == 0;
    if (unc) {
        if (p.find(':') != std::string::npos) return false;
        if (EsComodin(p)) return false;
        // Elements are tested from index 3 onward; a ':' or a wildcard anywhere in a UNC text
        // rejects it.
        return ElementosValidos(p, 3);
    }
    if (!p.empty() && p[0] == '/') {
        // A native absolute path: every element is tested.
        if (u.empty() && p.size() > 1) {
            if (EsComodin(p)) return false;
            if (p.back() != '/') p.push_back('/');
            if (p.find("//") != std::string::npos) return false;
            return ElementosValidos(p, 1);
        }
        // Only the bare "/" reaches this line with no drive, and it becomes "c:/", which is valid.
        if (u.empty()) u = "c:";
        if (u.size() != 2 || u[1] != ':') return false;
        // A separator-first text is placed on the given drive: "/a" with unidad "d:" becomes
        // "d:/a".
        p = u + p;
    } else if (u.empty()) {
        u = "c:";
    } else if (u.size() != 2 || u[1] != ':') {
        return false;
    }
    if (EsComodin(p)) return false;
    if (p.size() < 2 || p[1] != ':') return false;
    // Clearing bit 0x20 folds a lowercase ASCII letter to uppercase, so "c" and "C" both pass the
    // range test.
    char letra = static_cast<char>(p[0] & ~0x20);
    if (letra < 'A' || letra > 'Z') return false;
    // "C:dir" becomes "C:/dir/". "C:" and "C:\" both reduce to "C:/", which needs no element test.
    if (p.size() < 3 || p[2] != '/') p.insert(2, "/");
    if (p.back() != '/') p.push_back('/');
    if (p.size() == 3) return true;
    // A doubled separator means an empty element, for example "C:/a//b/".
    if (p.find("//") != std::string::npos) return false;
    return ElementosValidos(p, 3);
}

std::string gfArch_RaizRuta(std::string_view ruta, std::string& resto) {
    std::string p = Barras(ruta);
    if (p.rfind("//", 0) == 0) {
        int barras = 0;
        for (std::size_t j = 2; j < p.size(); ++j) {
            // The second separator after the leading pair closes the share. For "//SRV/SHR/a/b",
            // separators at 5 and 9 give root "//SRV/SHR/" and resto "a/b".
            if (p[j] == '/' && ++barras == 2) {
                resto = p.substr(j + 1);
                return p.substr(0, j + 1);
            }
        }
        return p;
    }
    if (!p.empty() && p[0] == '/') {
        resto = p.substr(1);
        return "/";
    }
    if (p.empty()) return {};
    // Assumes the "X:/" form, with resto starting after the third character; an empty text
    // returned "" earlier and left resto untouched.
    resto = p.size() > 3 ? p.substr(3) : std::string();
    return p.substr(0, 1) + ":/";
}

std::string gfArch_Carpeta(std::string_view ruta, bool conBarra) {
    if (ruta.empty()) return {};
    std::string p = Barras(ruta);
    // A '.' anywhere counts, so "/datos/v1.2" is split as a file path and gives "/datos".
    if (p.find_first_of(".*") != std::string::npos) {
        std::size_t pos = p.rfind('/');
        if (pos == std::string::npos) return p;
        return p.substr(0, conBarra ? pos + 1 : pos);
    }
    if (!p.empty() && p.back() == '/') p.pop_back();
    if (conBarra) p.push_back('/');
    return p;
}

bool gfArch_Existe(std::string_view ruta) {
    if (ruta.empty() || EsComodin(ruta)) return false;
    std::error_code ec;
    return fs::exists(modGFArch::RutaNativa(ruta), ec);
}

bool gfArch_ExisteArchivo(std::string_view ruta) {
    // A text ending in a separator names a folder, so it is rejected before the disk is consulted.
    if (ruta.empty() || ruta.back() == '/' || ruta.back() == '\\' || EsComodin(ruta)) return false;
    std::error_code ec;
    fs::path nativa = modGFArch::RutaNativa(ruta);
    if (!fs::is_regular_file(nativa, ec)) return false;
    std::string nombre = nativa.filename().string();
    if (!nombre.empty() && nombre[0] == '.') return false;
    // The name part of the native path must equal, compared as text, the name part of the given
    // path.
    return vb::StrComp(nombre, modGFArch::gfArch_NombreArchivo(ruta), vb::CompareMethod::Text) == 0;
}

bool gfArch_CrearCarpetas(std::string_view ruta, bool BorrarArchivoTerminal) {
    // Resolving through gfArch_RutaLocal first makes a path to a share of this computer create its
    // folders in the shared local folder.
    std::string p = Barras(gfArch_RutaLocal(ruta));
    if (BorrarArchivoTerminal) {
        std::size_t pos = p.rfind('/');
        // With no separator the whole text is a file name, so nothing is left to create and the
        // result is false.
        p = pos == std::string::npos ? std::string() : p.substr(0, pos);
    }
    if (!p.empty() && p.back() == '/') p.pop_back();
    if (p.empty()) return false;
    std::error_code ec;
    fs::path nativa = modGFArch::RutaNativa(p);
    fs::create_directories(nativa, ec);
    return fs::is_directory(nativa, ec);
}

bool gfArch_Borrar(std::string_view patron) {
    bool ok = true;
    for (const auto& e : modGFArch::BuscarEntradas(patron, 0)) {
        if (e.atributos & modGFArch::kAtribSoloLectura) {
            ok = false;
            continue;
        }
        std::error_code ec;
        // A remove that reports no error but deletes nothing is not counted as a failure; each
        // read-only match leaves the result false.
        if (!fs::remove(e.ruta, ec) && ec) ok = false;
    }
    return ok;
}

void gfArch_BorrarCarpetaRecursiva(std::string_view carpeta) {
    // A pattern deletes only the matching files, through gfArch_Borrar, and never a tree.
    if (carpeta.find('*') != std::string_view::npos) {
        gfArch_Borrar(carpeta);
        return;
    }
    std::string p = Barras(carpeta);
    if (p.empty()) return;
    std::error_code ec;
    fs::path nativa = modGFArch::RutaNativa(p);
    // Never the data root or the file system root, whatever the text said.
    if (nativa == nativa.root_path() || fs::equivalent(nativa, os::DataRoot(), ec)) return;
    fs::remove_all(nativa, ec);
}

}  // namespace modGFArchFunciones
