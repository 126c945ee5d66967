#include "util/ModBuscaUltimoArchivo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"
#include "util/modGFArch.h"
#include "util/modGFC_Numeros.h"

namespace ModBuscaUltimoArchivo {

namespace fs = std::filesystem;

namespace {

// Up to 100 tries 10 ms apart: the lock is given up after about one second.
constexpr int kIntentos = 100;
constexpr auto kPausa = std::chrono::milliseconds(10);

// 0 means not read yet; Anio then takes it from the clock once, so a run that goes past New Year
// keeps the year it began with.
std::int32_t g_anio = 0;

std::int32_t Anio() {
    if (g_anio == 0) g_anio = vb::Now().Year();
    return g_anio;
}

// The native path of a counter file: its folder found without regard to case, the
// file name matched without regard to case when it exists, else as given.
fs::path Nativa(std::string_view ruta) {
    fs::path p = modGFArch::RutaNativa(ruta);
    std::error_code ec;
    // An existing path is used as found; otherwise only the folder is looked up and the file name
    // stays as written, ready to be created.
    if (fs::exists(p, ec)) return p;
    std::string texto = vb::Replace(ruta, "\\", "/");
    auto barra = texto.rfind('/');
    if (barra == std::string::npos) return p;
    return modGFArch::RutaNativa(texto.substr(0, barra + 1)) / texto.substr(barra + 1);
}

// An exclusive lock held for the life of the object.
class Cerrojo {
public:
    explicit Cerrojo(const fs::path& archivo) {
        fs::path lck = archivo;
        lck += ".lck";
        for (int i = 0; i < kIntentos; ++i) {
            // The file is opened once; later tries only repeat the non-blocking flock, so a lock
            // held elsewhere is waited for by polling.
            if (m_fd < 0) m_fd = ::open(lck.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_ok = true;
                return;
            }
            std::this_thread::sleep_for(kPausa);
        }
    }
    ~Cerrojo() {
        if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
    }
    Cerrojo(const Cerrojo&) = delete;
    Cerrojo& operator=(const Cerrojo&) = delete;
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

// First line of a file; nullopt when it cannot be read.
std::optional<std::string> PrimeraLinea(const fs::path& p) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string linea;
    // Reading stops at the first CR, LF or end of file: "42\r\n7" gives "42", an empty file gives
    // "".
    for (int c; (c = std::fgetc(f)) != EOF && c != '\r' && c != '\n';) linea.push_back(static_cast<char>(c));
    bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (error) return std::nullopt;
    return linea;
}

// Writes the number as the file's only line through a temporary file and a rename.
bool Grabar(const fs::path& p, std::int32_t n) {
    fs::path tmp = p;
    // The process id keeps temporary files of different processes apart.
    tmp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::string texto = std::to_string(n) + "\r\n";
    // fsync before the rename puts the number on disk before the counter's name points at it.
    bool ok = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), p.c_str()) == 0;
    // On any failure the counter file is untouched and the temporary file is removed.
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

std::int32_t Entero(std::string_view texto) {
    // Rounded halves to even; a number beyond 32 bits is an overflow for the caller.
    return vb::CLng(vb::Variant(modGFC::gfc_ValorNumerico(texto)));
}

std::optional<std::int32_t> Fallo(std::string_view archivo, std::string_view que) {
    // The error is reported as permission denied, naming the action and the counter; the nullopt
    // makes the caller give no number.
    vb::ReportTrapped("ModBuscaUltimoArchivo::Contador_Archivo_Siguiente",
                      vb::VbError(vb::err::kPermissionDenied,
                                  "No se pudo " + std::string(que) + " el contador " + std::string(archivo)));
    return std::nullopt;
}

}  // namespace

// Replaces the cached year; 0 makes the next Anio read the clock again.
void SetAnioParaPruebas(std::int32_t anio) { g_anio = anio; }

// Example: "S:\Datos\PEDBAR.txt" with pMarker, not yearly, terminal 7 while this is terminal 3
// gives "S:/Datos/PEDBARP_0007.TXT".
std::string NombreContador(bool pMarker, std::string_view archivo, bool yearly, std::int32_t terminal,
                           std::int32_t anio) {
    std::string texto = vb::Replace(archivo, "\\", "/");
    auto barra = texto.rfind('/');
    std::string carpeta = barra == std::string::npos ? std::string() : texto.substr(0, barra + 1);
    std::string nombre = vb::UCase(barra == std::string::npos ? texto : texto.substr(barra + 1));
    // Any "P." is dropped first, so a name already carrying the marker does not get it twice.
    nombre = vb::Replace(nombre, "P.", ".");
    std::string insertar;
    if (pMarker) insertar += "P";
    if (yearly) insertar += std::to_string(anio);
    if (terminal != Servicios::NumeroTerminal()) insertar += "_" + vb::Format(vb::Variant(terminal), "0000");
    // A name without ".TXT" matches nothing here and gets no additions.
    nombre = vb::Replace(nombre, ".TXT", insertar + ".TXT");
    return carpeta + nombre;
}

std::optional<std::int32_t> Contador_Archivo_Siguiente(bool pMarker, std::string_view archivo, bool readOnly,
                                                       std::int32_t start, std::int32_t maximum, bool yearly,
                                                       bool reset, std::int32_t setValue, std::int32_t terminal) {
    std::error_code ec;
    // Once last year's file exists, the plain file is deleted so it no longer seeds the new year's
    // file, which then starts from start.
    if (yearly) {
        std::string anterior = NombreContador(pMarker, archivo, true, terminal, Anio() - 1);
        if (fs::exists(Nativa(anterior), ec) && fs::exists(Nativa(archivo), ec)) fs::remove(Nativa(archivo), ec);
    }
    std::string trabajo = NombreContador(pMarker, archivo, yearly, terminal, Anio());
    modGFApp::gfApp_TrazaPaso("Cargando Ticket o pasando a formato Año");

    fs::path p = Nativa(trabajo);
    // The lock lives until the function returns, covering the read and the write.
    Cerrojo cerrojo(p);
    if (!cerrojo.ok()) return Fallo(trabajo, "bloquear");

    if (setValue >= 1) {
        if (!Grabar(p, setValue)) return Fallo(trabajo, "grabar");
        return setValue;
    }

    if (fs::exists(p, ec)) {
        auto linea = PrimeraLinea(p);
        if (!linea) return Fallo(trabajo, "leer");
        std::string t = vb::Trim(*linea);
        // An empty line reads as start, and any number below start is raised to it: -5 becomes -1
        // for the line counter.
        std::int32_t n = t.empty() ? start : Entero(t);
        if (n <= start) n = start;
        if (readOnly) return n;
        std::int32_t nuevo = reset ? start : n + 1;
        // With maximum 999, n 998 gives nuevo 999, which wraps to start 1, so the counter runs
        // 1..998.
        if (maximum != 0 && nuevo >= maximum) nuevo = start;
        if (!Grabar(p, nuevo)) return Fallo(trabajo, "grabar");
        return nuevo;
    }

    // A new working file takes its first number from the plain file when the names differ and that
    // file holds a number; that seed is not raised to start.
    std::int32_t semilla = start;
    fs::path plano = Nativa(archivo);
    if (plano != p && fs::exists(plano, ec)) {
        if (auto linea = PrimeraLinea(plano); linea && !vb::Trim(*linea).empty()) semilla = Entero(vb::Trim(*linea));
    }
    if (!Grabar(p, semilla)) return Fallo(trabajo, "crear");
    return semilla;
}

namespace {

// Reads the key from section ARCHIVOS of the main INI file, with the given default.
std::string Ajuste(std::string_view clave, std::string_view defecto) {
    return Servicios::IniActual().Cargar(Servicios::Ruta_INI_Principal(), "ARCHIVOS", clave, defecto);
}

}  // namespace

std::optional<std::int32_t> Contador_Archivo_Pedido(bool pMarker, std::string_view nombre, bool avanzar) {
    return Contador_Archivo_Siguiente(pMarker, Servicios::Ruta_Servidor() + "PED" + std::string(nombre) + ".txt",
                                      !avanzar, 1, 999, false, false, 0, 0);
}

std::optional<std::int32_t> Contador_Archivo_ZzzC(bool pMarker, const vb::Variant& nombre, bool avanzar) {
    std::string archivo;
    bool cero = false;
    try {
        // CDbl may raise on values it cannot convert; any failure leaves cero false and the zzzC
        // file is used.
        cero = nombre.IsNumber() && vb::CDbl(nombre) == 0.0;
    } catch (...) {
    }
    if (cero) archivo = Ajuste("ArchivoZZZZ", Servicios::Ruta_Servidor() + "zzz.TxT");
    else archivo = Servicios::Ruta_Servidor() + "zzzC" + vb::CStr(nombre) + ".txt";
    return Contador_Archivo_Siguiente(pMarker, archivo, !avanzar, 1, 0, false, false, 0, 0);
}

std::optional<std::int32_t> Contador_Archivo_Lineas() {
    // Start -1, yearly, and this terminal's own number, so the name gets the year but no terminal
    // suffix.
    return Contador_Archivo_Siguiente(false, Ajuste("ArchivoLineas", Servicios::Ruta_Servidor() + "Lineas.TxT"), false,
                                      -1, 0, true, false, 0, Servicios::NumeroTerminal());
}

std::optional<std::int32_t> Contador_Archivo_Global(bool avanzar) {
    return Contador_Archivo_Siguiente(false, Ajuste("ArchivoEntradas", Servicios::Ruta_Servidor() + "Entradas.TxT"),
                                      !avanzar, 1, 99999, false, false, 0, 0);
}

std::optional<std::int32_t> Contador_Archivo_Ruta(std::string_view archivo, bool avanzar, std::int32_t maximum) {
    // With maximum -1 every nuevo from 2 up is at least -1, so each advance writes and returns 1.
    return Contador_Archivo_Siguiente(false, archivo, !avanzar, 1, maximum, false, false, 0, 0);
}

}  // namespace ModBuscaUltimoArchivo
