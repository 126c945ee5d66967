/*
 * Reads and edits INI files by section and key, matching both names case-insensitively after
 * trimming. Reads go through IndiceActual, which parses a file into an Indice of first values and
 * key order and caches it per path under g_mutex, reusing it while stat reports the same
 * Identidad. Every change goes through Modificar: it takes an exclusive flock on a hidden file
 * beside the INI, reads the INI fresh, lets a lambda edit its lines, and Reemplazar writes the
 * result to a temporary file renamed over the original. The new file is created while the old one
 * still exists, so its inode differs, the cached identity no longer matches and the next read
 * re-indexes.
 */
#include "app/config/PerfilINI.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/vb/CodePage.h"
#include "platform/vb/Strings.h"

namespace PerfilINI {
namespace {

namespace fs = std::filesystem;

// Trims spaces and tabs at both ends and also a carriage return at the end, so a line cut from a
// CRLF file compares cleanly; a leading '\r' is kept.
std::string_view TrimBlancos(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// Drops one pair of matching outer quotes after trimming: `  'Caja 1'  ` gives Caja 1, while
// `"abc'` keeps both marks because they differ, and a lone quote stays since two characters are
// needed.
std::string QuitarComillas(std::string_view v) {
    v = TrimBlancos(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// One line of the file as the parser sees it.
struct Linea {
    enum class Tipo { Otra, Seccion, Clave } tipo = Tipo::Otra;
    std::string nombre;  // matching name of the section or key
};

struct Texto {
    std::vector<std::string> lineas;  // without their line ends
    std::string fin = "\n";           // the file's own line end
    // False when the last line had no line end; Reemplazar then leaves the last line bare too.
    bool termina_en_fin = true;
};

// Drops a UTF-8 byte-order mark, decodes through vb::FromUtf8OrCp1252 and splits on '\n', cutting
// '\r' off each line. One "\r\n" anywhere makes the whole file CRLF when rewritten. "a\nb" gives
// lines a and b with termina_en_fin false, "a\n" only a with it true, and empty input no lines.
Texto Partir(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string texto = vb::FromUtf8OrCp1252(bytes);
    Texto t;
    if (texto.find("\r\n") != std::string::npos) t.fin = "\r\n";
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t nl = texto.find('\n', inicio);
        std::size_t fin = nl == std::string::npos ? texto.size() : nl;
        std::size_t corte = fin;
        if (corte > inicio && texto[corte - 1] == '\r') --corte;
        t.lineas.emplace_back(texto.substr(inicio, corte - inicio));
        if (nl == std::string::npos) {
            t.termina_en_fin = false;
            break;
        }
        inicio = nl + 1;
    }
    return t;
}

// Blank lines, lines starting with ';', a '[' without ']' and lines without '=' are all Otra. A
// section name is the text up to the first ']', a key name the text before the first '=', both
// through NombreClave: "  [red] ; x" gives section RED and " Ip = 5" key IP.
Linea Clasificar(std::string_view linea) {
    Linea l;
    std::string_view s = TrimBlancos(linea);
    if (s.empty() || s.front() == ';') return l;
    if (s.front() == '[') {
        std::size_t cierre = s.find(']');
        if (cierre == std::string_view::npos) return l;
        l.tipo = Linea::Tipo::Seccion;
        l.nombre = NombreClave(s.substr(1, cierre - 1));
        return l;
    }
    std::size_t igual = s.find('=');
    if (igual == std::string_view::npos) return l;
    l.tipo = Linea::Tipo::Clave;
    l.nombre = NombreClave(s.substr(0, igual));
    return l;
}

// What a read needs of one file: every first value under "SECTION\nKEY".
struct Indice {
    std::unordered_map<std::string, std::string> valores;
    std::unordered_map<std::string, std::vector<std::string>> claves;  // section → key names in order
};

// Keys before the first header are ignored. Values are stored under upper-case section, '\n',
// upper-case key; the empty claves entry made at each new header lets ExisteSeccion see a section
// with no keys.
Indice Indexar(const Texto& t) {
    Indice ix;
    std::string seccion;
    bool dentro = false;
    std::unordered_set<std::string> secciones_vistas;
    bool primera_vez = false;
    for (const std::string& linea : t.lineas) {
        Linea l = Clasificar(linea);
        if (l.tipo == Linea::Tipo::Seccion) {
            seccion = l.nombre;
            dentro = true;
            // Keys of a repeated section still belong to it, but the first value wins.
            primera_vez = secciones_vistas.insert(seccion).second;
            if (primera_vez) ix.claves[seccion];
        } else if (l.tipo == Linea::Tipo::Clave && dentro) {
            std::string_view s = TrimBlancos(linea);
            std::size_t igual = s.find('=');
            // Everything after the first '=' is the value, so "a=b=c" gives b=c, and a ';' after
            // it stays part of the value.
            auto [it, nuevo] = ix.valores.try_emplace(seccion + '\n' + l.nombre, QuitarComillas(s.substr(igual + 1)));
            // Only a key's first occurrence adds its name, as the file spells it, so Claves lists
            // no duplicates.
            if (nuevo) ix.claves[seccion].emplace_back(TrimBlancos(s.substr(0, igual)));
        }
    }
    return ix;
}

// Compared whole to decide whether a cached index still matches the file on disk.
struct Identidad {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    std::int64_t mtime_ns = 0;
    std::int64_t ctime_ns = 0;
    bool operator==(const Identidad&) const = default;
};

// Times are kept in nanoseconds; false when stat fails, which IndiceActual treats as an unreadable
// file.
bool Identificar(const fs::path& archivo, Identidad& id) {
    struct stat st {};
    if (::stat(archivo.c_str(), &st) != 0) return false;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime_ns = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ctime_ns = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

// Reads the whole file in 64 KiB chunks, retrying a read interrupted by a signal; returns false
// only when open fails.
bool LeerBytes(const fs::path& archivo, std::string& out) {
    int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

struct EntradaCache {
    Identidad id;
    std::shared_ptr<const Indice> indice;
};

std::mutex g_mutex;
std::unordered_map<std::string, EntradaCache> g_cache;

// The index of the file as it is on disk now; null when the file cannot be read.
std::shared_ptr<const Indice> IndiceActual(const fs::path& archivo) {
    Identidad id;
    if (!Identificar(archivo, id)) return nullptr;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_cache.find(archivo.string());
        if (it != g_cache.end() && it->second.id == id) return it->second.indice;
    }
    // The mutex covers only the map, so two threads may parse the same file at once and the later
    // store wins.
    std::string bytes;
    if (!LeerBytes(archivo, bytes)) return nullptr;
    Identidad despues;
    auto indice = std::make_shared<const Indice>(Indexar(Partir(bytes)));
    // Cache only what was read from a file that did not change under the read.
    if (Identificar(archivo, despues) && despues == id) {
        std::lock_guard lock(g_mutex);
        g_cache[archivo.string()] = EntradaCache{id, indice};
    }
    // The caller's shared_ptr keeps this index alive even after another thread replaces the cache
    // entry.
    return indice;
}

// Exclusive lock of one INI file for a read-modify-write, held while the object lives.
class Cerrojo {
public:
    // Locks a sibling such as .config.ini.lock rather than the INI itself, because Reemplazar
    // swaps the INI for a new file and a lock held on the old one would no longer guard the path.
    // Tomado is false when the lock file cannot be opened.
    explicit Cerrojo(const fs::path& archivo) {
        fs::path lock = archivo.parent_path() / ("." + archivo.filename().string() + ".lock");
        m_fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~Cerrojo() {
        if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
    }
    Cerrojo(const Cerrojo&) = delete;
    Cerrojo& operator=(const Cerrojo&) = delete;
    bool Tomado() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Loops because write may take only part of the data; an error or a zero-byte write returns false.
bool EscribirTodo(int fd, std::string_view datos) {
    while (!datos.empty()) {
        ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        datos.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Replaces the file with the given text through a temporary file and rename.
bool Reemplazar(const fs::path& archivo, const Texto& t, unsigned modo) {
    std::string datos;
    // The last line gets a line end only when the file had one, so an unedited Texto keeps its
    // line breaks.
    for (std::size_t i = 0; i < t.lineas.size(); ++i) {
        datos += t.lineas[i];
        if (i + 1 < t.lineas.size() || t.termina_en_fin) datos += t.fin;
    }
    struct stat st {};
    // An existing file keeps its permission bits; modo applies only to a new file.
    if (::stat(archivo.c_str(), &st) == 0) modo = st.st_mode & 07777;
    fs::path tmp = archivo;
    // The temporary file is in the INI's directory, so rename replaces the INI in one step and
    // readers see either the old or the whole new file.
    tmp += ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = EscribirTodo(fd, datos) && ::fchmod(fd, modo) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), archivo.c_str()) == 0;
    // On any failure the temporary file is removed and the INI is left as it was.
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// The read-modify-write frame shared by every change: lock, read the file as it is
// now, let the change edit its lines, write it back when the change says so.
template <class Cambio>
bool Modificar(const fs::path& archivo, unsigned modo, bool crear, Cambio&& cambio) {
    std::error_code ec;
    if (!archivo.parent_path().empty()) {
        // Without crear, a missing directory means nothing to change, which counts as success.
        if (!crear && !fs::exists(archivo.parent_path(), ec)) return true;
        fs::create_directories(archivo.parent_path(), ec);
    }
    Cerrojo cerrojo(archivo);
    if (!cerrojo.Tomado()) return false;
    std::string bytes;
    Texto t;
    // Reads the disk under the lock, not the cache, so the change starts from the latest content;
    // with crear an unreadable file starts as an empty Texto.
    if (LeerBytes(archivo, bytes)) {
        t = Partir(bytes);
    } else if (!crear) {
        return true;
    }
    // nullopt reports failure, false succeeds without writing, true writes the edited lines.
    std::optional<bool> escribir = cambio(t);
    if (!escribir) return false;
    if (!*escribir) return true;
    return Reemplazar(archivo, t, modo);
}

// Position of the section's header line, or npos.
std::size_t BuscarSeccion(const Texto& t, const std::string& seccion) {
    // Compares converted names, so the caller passes the result of NombreClave.
    for (std::size_t i = 0; i < t.lineas.size(); ++i) {
        Linea l = Clasificar(t.lineas[i]);
        if (l.tipo == Linea::Tipo::Seccion && l.nombre == seccion) return i;
    }
    return std::string::npos;
}

// End (exclusive) of the section starting at its header line.
std::size_t FinSeccion(const Texto& t, std::size_t cabecera) {
    // Blank lines and comments up to the next header belong to the section; for the last section
    // this is the line count.
    std::size_t i = cabecera + 1;
    while (i < t.lineas.size() && Clasificar(t.lineas[i]).tipo != Linea::Tipo::Seccion) ++i;
    return i;
}

std::size_t BuscarClave(const Texto& t, std::size_t cabecera, const std::string& clave) {
    std::size_t fin = FinSeccion(t, cabecera);
    for (std::size_t i = cabecera + 1; i < fin; ++i) {
        Linea l = Clasificar(t.lineas[i]);
        if (l.tipo == Linea::Tipo::Clave && l.nombre == clave) return i;
    }
    return std::string::npos;
}

}  // namespace

// " ip " and "IP" become the same key.
std::string NombreClave(std::string_view nombre) { return vb::UCase(TrimBlancos(nombre)); }

// Returns nullopt for an unreadable file and for a missing key; "Clave=" gives an empty string
// instead. With "[Red]" holding " Nombre = 'Caja 1'", Leer(f, "red", "NOMBRE") gives Caja 1.
std::optional<std::string> Leer(const fs::path& archivo, std::string_view seccion, std::string_view clave) {
    auto indice = IndiceActual(archivo);
    if (!indice) return std::nullopt;
    auto it = indice->valores.find(NombreClave(seccion) + '\n' + NombreClave(clave));
    if (it == indice->valores.end()) return std::nullopt;
    return it->second;
}

bool ExisteSeccion(const fs::path& archivo, std::string_view seccion) {
    auto indice = IndiceActual(archivo);
    return indice && indice->claves.count(NombreClave(seccion)) != 0;
}

std::vector<std::string> Claves(const fs::path& archivo, std::string_view seccion) {
    auto indice = IndiceActual(archivo);
    if (!indice) return {};
    auto it = indice->claves.find(NombreClave(seccion));
    return it == indice->claves.end() ? std::vector<std::string>{} : it->second;
}

bool EscribirConModo(const fs::path& archivo, std::string_view seccion, std::string_view clave,
                     std::string_view valor, unsigned modo) {
    const std::string sec = NombreClave(seccion);
    const std::string cla = NombreClave(clave);
    std::string linea_nueva = std::string(TrimBlancos(clave)) + "=" + std::string(valor);
    return Modificar(archivo, modo, true, [&](Texto& t) -> std::optional<bool> {
        std::size_t cab = BuscarSeccion(t, sec);
        if (cab == std::string::npos) {
            // A blank separator goes before the new section unless the file is empty or already
            // ends blank; the header keeps the caller's spelling.
            if (!t.lineas.empty() && !TrimBlancos(t.lineas.back()).empty()) t.lineas.emplace_back();
            t.lineas.push_back("[" + std::string(TrimBlancos(seccion)) + "]");
            t.lineas.push_back(linea_nueva);
            t.termina_en_fin = true;
            return true;
        }
        // Only the first section with the name is searched; a line there sits ahead of any copy in
        // a later repeat, so Indexar's first-value rule reads back the value just written.
        std::size_t pos = BuscarClave(t, cab, cla);
        if (pos != std::string::npos) {
            // Keep the key as the file spells it; only the value changes.
            std::string_view vieja = t.lineas[pos];
            std::size_t igual = vieja.find('=');
            std::string nueva = std::string(TrimBlancos(vieja.substr(0, igual))) + "=" + std::string(valor);
            // Spaces around '=' and indentation are dropped: "Clave = 1" set to 1 becomes
            // "Clave=1" and is written, while "Clave=1" set to 1 matches, so nothing is written
            // and the file's times stay.
            if (nueva == t.lineas[pos]) return false;
            t.lineas[pos] = std::move(nueva);
            return true;
        }
        // After the section's last non-blank line, so that blank separators stay between sections.
        std::size_t fin = FinSeccion(t, cab);
        std::size_t ins = fin;
        while (ins > cab + 1 && TrimBlancos(t.lineas[ins - 1]).empty()) --ins;
        t.lineas.insert(t.lineas.begin() + static_cast<std::ptrdiff_t>(ins), linea_nueva);
        // A new last line gives the file a final line end: "[A]\nx=1" with no end plus y=2 becomes
        // "[A]\nx=1\ny=2\n".
        if (ins == t.lineas.size() - 1) t.termina_en_fin = true;
        return true;
    });
}

bool Escribir(const fs::path& archivo, std::string_view seccion, std::string_view clave, std::string_view valor) {
    return EscribirConModo(archivo, seccion, clave, valor, 0644);
}

// Creates nothing: a missing directory or unreadable file returns true. Every line of the key in
// the first section with that name is removed, searching again after each erase; copies in later
// repeats of the section stay.
bool Borrar(const fs::path& archivo, std::string_view seccion, std::string_view clave) {
    const std::string sec = NombreClave(seccion);
    const std::string cla = NombreClave(clave);
    return Modificar(archivo, 0644, false, [&](Texto& t) -> std::optional<bool> {
        bool cambio = false;
        for (std::size_t cab = BuscarSeccion(t, sec); cab != std::string::npos;) {
            std::size_t pos = BuscarClave(t, cab, cla);
            if (pos == std::string::npos) break;
            t.lineas.erase(t.lineas.begin() + static_cast<std::ptrdiff_t>(pos));
            cambio = true;
        }
        return cambio;
    });
}

// Each pass removes the first remaining header with the name and every line up to the next header,
// comments and blanks included, until none is left, so every repeat of the section goes.
bool BorrarSeccion(const fs::path& archivo, std::string_view seccion) {
    const std::string sec = NombreClave(seccion);
    return Modificar(archivo, 0644, false, [&](Texto& t) -> std::optional<bool> {
        bool cambio = false;
        for (std::size_t cab; (cab = BuscarSeccion(t, sec)) != std::string::npos;) {
            std::size_t fin = FinSeccion(t, cab);
            t.lineas.erase(t.lineas.begin() + static_cast<std::ptrdiff_t>(cab),
                           t.lineas.begin() + static_cast<std::ptrdiff_t>(fin));
            cambio = true;
        }
        return cambio;
    });
}

}  // namespace PerfilINI
