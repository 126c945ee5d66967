// Whole-file operations of modGFArch: read, write, copy, move, state and dates.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/vb/CodePage.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

namespace modGFArch {

namespace fs = std::filesystem;
using modGFArchFunciones::gfArch_RutaLocal;

namespace {

bool LeerTodo(const fs::path& ruta, std::string& out) {
    std::ifstream in(ruta, std::ios::binary);
    if (!in) return false;
    // An empty file reads successfully as empty text. Only a file that cannot be opened, or a read
    // that fails, gives false.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Escribir(std::string_view ruta, std::string_view bytes, bool anexar) {
    if (ruta.empty()) return false;
    // The path goes through gfArch_RutaLocal before being resolved. The flag chooses between
    // appending and replacing, and each call site discards the result.
    std::ofstream out(RutaNativa(gfArch_RutaLocal(ruta)), std::ios::binary | (anexar ? std::ios::app : std::ios::trunc));
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

vb::OleDate FechaLocal(const timespec& ts) {
    std::time_t t = ts.tv_sec;
    std::tm tm{};
    // Nanoseconds are dropped by the callers, so dates come to the second. A failed conversion
    // gives the zero date.
    if (!localtime_r(&t, &tm)) return {};
    vb::DateParts p;
    p.year = tm.tm_year + 1900;
    p.month = tm.tm_mon + 1;
    p.day = tm.tm_mday;
    p.hour = tm.tm_hour;
    p.minute = tm.tm_min;
    p.second = tm.tm_sec;
    return vb::FromParts(p);
}

bool CopiarUno(const fs::path& de, const fs::path& a, bool fallarSiExiste) {
    std::error_code ec;
    auto opciones = fallarSiExiste ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    // With fallarSiExiste an existing target is reported as false before any copy is tried.
    // Otherwise the target is overwritten.
    if (fallarSiExiste && fs::exists(a, ec)) return false;
    return fs::copy_file(de, a, opciones, ec) && !ec;
}

}  // namespace

std::int32_t gfArch_TamanoArchivo(std::string_view ruta) {
    std::error_code ec;
    fs::path p = RutaNativa(ruta);
    auto n = fs::file_size(p, ec);
    // A missing file raises 53. A file that exists but cannot be measured raises 70.
    if (ec) vb::Raise(fs::exists(p) ? vb::err::kPermissionDenied : vb::err::kFileNotFound);
    // Sizes above 2147483647 do not fit the signed 32-bit result and raise overflow 6.
    if (n > 0x7FFFFFFFull) vb::Raise(vb::err::kOverflow);
    return static_cast<std::int32_t>(n);
}

std::vector<std::uint8_t> gfArch_LeerBytes(std::string_view ruta, std::int32_t posicion) {
    std::vector<std::uint8_t> vacio{0};
    if (vb::Trim(ruta).empty() || posicion < 0) return vacio;
    std::string todo;
    if (!LeerTodo(RutaNativa(ruta), todo)) return vacio;
    // posicion is 0-based. Example: a 10-byte file read from 4 returns its last 6 bytes, while a
    // position at or past the end returns the single zero byte.
    if (static_cast<std::size_t>(posicion) >= todo.size()) return vacio;
    return std::vector<std::uint8_t>(todo.begin() + posicion, todo.end());
}

std::string gfArch_LeerTextoDesde(std::string_view ruta, std::int32_t posicion) {
    auto bytes = gfArch_LeerBytes(ruta, posicion);
    return vb::FromUtf8OrCp1252(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string gfArch_LeerTexto(std::string_view ruta, std::string_view caption, bool mostrarProgreso) {
    std::string bruto;
    if (ruta.empty() || !LeerTodo(RutaNativa(ruta), bruto)) return {};
    std::size_t largo = bruto.size();
    std::string texto = vb::FromUtf8OrCp1252(bruto);
    std::string out;
    // The extra sixteenth of the size is reserved room for the CR LF added after each line.
    out.reserve(texto.size() + texto.size() / 16 + 2);
    std::size_t leidos = 0;
    long ultimo = 0;
    auto linea = [&](std::string_view l) {
        out.append(l);
        out += "\r\n";
        leidos += vb::Len(l);
        if (mostrarProgreso && largo > 0) {
            // largo counts raw bytes and leidos counts decoded characters without the line ends.
            // Example: 250 characters read from a 1000-byte file report 25%.
            long pct = std::lround(100.0 * static_cast<double>(leidos) / static_cast<double>(largo));
            if (pct != ultimo) {
                ultimo = pct;
                Servicios::Info(std::string(caption) + " " + std::to_string(pct) + "%", 3000);
            }
        }
    };
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r') continue;
        linea(std::string_view(texto).substr(inicio, i - inicio));
        // CR LF counts as one line end. A lone LF is not a break and stays in the line.
        if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    // Text after the last CR becomes a final line. Text that ends in CR adds no empty line.
    if (inicio < texto.size()) linea(std::string_view(texto).substr(inicio));
    return out;
}

std::string gfArch_LeerArchivoCompleto(std::string_view ruta) {
    fs::path p = RutaNativa(ruta);
    std::error_code ec;
    // A missing path and a folder both raise 53.
    if (!fs::is_regular_file(p, ec)) vb::Raise(vb::err::kFileNotFound);
    std::string bruto;
    if (!LeerTodo(p, bruto)) vb::Raise(vb::err::kPermissionDenied);
    return vb::FromUtf8OrCp1252(bruto);
}

std::string gfArch_GrabarTexto(std::string_view texto, std::string_view ruta, bool borrarAntes, bool comoBytes) {
    if (comoBytes) {
        std::string bytes = vb::ToCodePage(texto, vb::CodePage::Cp1252);
        gfArch_GrabarBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), ruta, borrarAntes);
    } else {
        // anexar is false here, so the text replaces the file even without borrarAntes. Only the
        // byte form appends.
        gfArch_GrabarLinea(texto, ruta, borrarAntes, false);
    }
    return std::string(ruta);
}

void gfArch_GrabarBytes(const std::vector<std::uint8_t>& bytes, std::string_view ruta, bool borrarAntes) {
    if (borrarAntes) modGFArchFunciones::gfArch_Borrar(ruta);
    // The write always appends. After borrarAntes the append creates a new file that holds only
    // these bytes.
    Escribir(ruta, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true);
}

void gfArch_GrabarLinea(std::string_view texto, std::string_view ruta, bool borrarAntes, bool anexar) {
    if (borrarAntes) modGFArchFunciones::gfArch_Borrar(ruta);
    Escribir(ruta, vb::ToCodePage(texto, vb::CodePage::Cp1252) + "\r\n", anexar);
}

// Appending zero bytes creates a missing file and leaves an existing one unchanged.
void gfArch_CrearVacio(std::string_view ruta) { Escribir(ruta, {}, true); }

bool gfArch_Renombrar(std::string_view viejo, std::string_view nuevo) {
    std::error_code ec;
    fs::path de = RutaNativa(gfArch_RutaLocal(viejo));
    fs::path a = RutaNativa(gfArch_RutaLocal(nuevo));
    // The target is checked first, so an existing target is never overwritten.
    if (!fs::exists(de, ec) || fs::exists(a, ec)) return false;
    fs::rename(de, a, ec);
    return !ec;
}

void gfArch_CopiarArchivos(std::string_view patronOrigen, std::string_view destino, std::string_view extOrigen,
                           std::string_view extCopia, bool fallarSiExiste) {
    try {
        std::string patron = gfArch_RutaLocal(patronOrigen);
        std::string dest = vb::Replace(gfArch_RutaLocal(destino), "\\", "/");
        // A dot at index 3 or later makes the destination a file name. Example: "C:/out/a.txt"
        // names a file, while "C:/out" names a folder, and any folder path holding such a dot is
        // treated as a file.
        bool es_archivo = dest.size() > 3 && dest.find('.', 3) != std::string::npos;
        modGFArchFunciones::gfArch_CrearCarpetas(es_archivo ? modGFArchFunciones::gfArch_Carpeta(dest, false) : dest,
                                                 false);
        // Only visible files match, in name order. When the destination is one file, each match
        // copies onto it in turn, so the last one remains, or with fallarSiExiste only the first.
        for (const auto& e : BuscarEntradas(patron, 0)) {
            std::string nombre_copia = e.nombre;
            std::string ext;
            if (!extCopia.empty()) nombre_copia = gfArch_SepararExtension(e.nombre, true, ext) + "." + std::string(extCopia);
            fs::path a = es_archivo ? RutaNativa(dest) : RutaNativa(dest) / nombre_copia;
            // A copy that fails leaves its source untouched and moves on to the next match.
            if (!CopiarUno(e.ruta, a, fallarSiExiste)) continue;
            std::error_code ec;
            if (!extOrigen.empty()) {
                std::string base = gfArch_SepararExtension(e.nombre, true, ext);
                // A name without a dot keeps its whole name and gets ".extOrigen" added.
                if (base.empty()) base = e.nombre;
                fs::rename(e.ruta, e.ruta.parent_path() / (base + "." + std::string(extOrigen)), ec);
            } else {
                fs::remove(e.ruta, ec);
            }
        }
    } catch (...) {
    }
}

bool gfArch_CopiarCarpeta(std::string_view origen, std::string_view destino, bool borrarDestinoAntes, bool mover) {
    try {
        std::string de = vb::Replace(gfArch_RutaLocal(origen), "\\", "/");
        std::string a = vb::Replace(gfArch_RutaLocal(destino), "\\", "/");
        if (a.empty() || vb::StrComp(de, a, vb::CompareMethod::Text) == 0) return true;
        auto archivos = BuscarEntradas(de, 0);
        if (archivos.empty()) return false;
        // archivos is non-empty at this point, which means de is non-empty, so back() has a
        // character to read.
        if (de.back() == '/') return false;
        bool patron = de.find_first_of("*?") != std::string::npos;
        // The destination is deleted only when the source exists as a file.
        if (borrarDestinoAntes && modGFArchFunciones::gfArch_ExisteArchivo(de)) modGFArchFunciones::gfArch_Borrar(a);
        std::string objetivo = a.find('*') != std::string::npos ? modGFArchFunciones::gfArch_Carpeta(a, true) : a;
        std::error_code ec;
        fs::path destino_nativo = RutaNativa(objetivo);
        // The destination is treated as a folder for a pattern source, for a path ending in '/',
        // or for an existing folder. Otherwise it is the target file itself, and only its parent
        // is created.
        bool a_carpeta = patron || objetivo.back() == '/' || fs::is_directory(destino_nativo, ec);
        fs::create_directories(a_carpeta ? destino_nativo : destino_nativo.parent_path(), ec);
        // A pattern is looked up again with folders included, so its subfolders are copied
        // recursively. Hidden entries stay out.
        auto entradas = patron ? BuscarEntradas(de, kAtribCarpeta) : archivos;
        bool ok = true;
        for (const auto& e : entradas) {
            fs::path meta = a_carpeta ? destino_nativo / e.nombre : destino_nativo;
            ec.clear();
            if (mover) {
                fs::rename(e.ruta, meta, ec);
                // The rename fails across volumes, so a move falls back to copying everything and
                // then deleting the source tree.
                if (ec) {  // another volume: copy, then delete
                    ec.clear();
                    fs::copy(e.ruta, meta,
                             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
                    if (!ec) fs::remove_all(e.ruta, ec);
                }
            } else {
                fs::copy(e.ruta, meta, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            }
            // One failed entry makes the result false, but the remaining entries are still
            // processed.
            if (ec) ok = false;
        }
        return ok;
    } catch (...) {
        return false;
    }
}

bool gfArch_SoloLectura(std::string_view ruta) {
    // Only a visible file is looked up, so hidden files and folders give false.
    auto e = BuscarEntradas(ruta, 0, 1);
    if (e.empty()) return false;
    if (e.front().atributos & kAtribSoloLectura) return true;
    int fd = ::open(e.front().ruta.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened for reading counts as read-only.
    if (fd < 0) return true;
    // The exclusive non-blocking lock fails only while another holder has a flock lock on the
    // file. The lock is released when the descriptor is closed.
    bool en_uso = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return en_uso;
}

std::int32_t gfArch_LeerAtributos(std::string_view ruta) {
    struct stat st {};
    fs::path p = RutaNativa(ruta);
    if (::stat(p.c_str(), &st) != 0) return -1;
    // The rules match AtributosDe: the folder or archive bit, read-only when the owner cannot
    // write, hidden for a leading dot.
    std::int32_t a = S_ISDIR(st.st_mode) ? kAtribCarpeta : kAtribArchivo;
    if (!(st.st_mode & S_IWUSR)) a |= kAtribSoloLectura;
    std::string nombre = p.filename().string();
    if (!nombre.empty() && nombre[0] == '.') a |= kAtribOculto;
    return a;
}

void gfArch_PonerAtributos(std::string_view ruta, std::int32_t atributos) {
    std::error_code ec;
    fs::path p = RutaNativa(ruta);
    // Setting read-only removes write permission from owner, group and others. Clearing it gives
    // write permission back to the owner only. Errors are ignored.
    if (atributos & kAtribSoloLectura)
        fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
    else
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
}

tFechasArchivo gfArch_FechasArchivo(std::string_view ruta, bool mostrarError) {
    tFechasArchivo f;
    struct statx sx {};
    fs::path p = RutaNativa(ruta);
    if (ruta.empty() ||
        ::statx(AT_FDCWD, p.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        if (mostrarError) {
            Servicios::PeticionMsgBox m;
            m.texto = "Ocurrio un error leyendo las fechas";
            m.titulo = "Error";
            // Style 16 is the box shown with the "Error" title. The zero dates are returned after
            // it closes.
            m.estilo = 16;
            Servicios::MsgBox(m);
        }
        return f;
    }
    auto ts = [](const struct statx_timestamp& t) { return timespec{static_cast<time_t>(t.tv_sec), 0}; };
    f.Modificacion = FechaLocal(ts(sx.stx_mtime));
    f.Acceso = FechaLocal(ts(sx.stx_atime));
    // Not every file system keeps a birth time; the last status change stands in for it.
    f.Creacion = FechaLocal(ts((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime));
    return f;
}

std::string gfArch_FechaArchivoTexto(std::string_view ruta) {
    try {
        struct stat st {};
        fs::path p = RutaNativa(ruta);
        if (ruta.empty() || ::stat(p.c_str(), &st) != 0) return {};
        // CStr of a date gives the general date text, in local time to the second.
        return vb::CStr(FechaLocal(timespec{st.st_mtim.tv_sec, 0}));
    } catch (...) {
        return {};
    }
}

std::string gfArch_EsperarArchivo(std::string_view patron, std::int32_t timeoutMs) {
    // The monotonic clock, so that midnight or a clock change does not end the wait.
    const std::int64_t limite = vb::MonotonicMs() + 2 * static_cast<std::int64_t>(std::max(timeoutMs, 0));
    for (;;) {
        // The pattern is checked before the deadline, so a file that is already there is found
        // even with a time-out of 0.
        std::string nombre = PrimerArchivo(patron);
        if (!nombre.empty()) return nombre;
        if (vb::MonotonicMs() > limite) return {};
        // The loop polls every 10 ms and blocks the calling thread until a file appears or the
        // deadline passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string gfArch_ReemplazarTexto(std::string_view texto, std::string_view buscar, std::string_view reemplazo,
                                   std::int64_t inicio, std::int64_t cuenta, int comparar) {
    if (inicio < 1) vb::Raise(vb::err::kInvalidProcedureCall);
    // The empty search text is checked after the inicio check, so inicio below 1 still raises 5.
    if (buscar.empty()) return std::string(texto);
    auto modo = comparar == 1 ? vb::CompareMethod::Text : vb::CompareMethod::Binary;
    // A start past the end of the text returns the text unchanged.
    if (static_cast<std::size_t>(inicio) > vb::Len(texto)) return std::string(texto);
    // Example: "aXbXc" with "X" replaced by "-" from 3: Left keeps "aX" and the replacement
    // returns "b-c", so the result is "aXb-c".
    return vb::Left(texto, inicio - 1) + vb::Replace(texto, buscar, reemplazo, inicio, cuenta, modo);
}

}  // namespace modGFArch
