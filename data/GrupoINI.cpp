#include "data/GrupoINI.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "app/config/ArchivoINI.h"
#include "platform/vb/VbError.h"

namespace fs = std::filesystem;

namespace {

// "Path/file access error": what a file operation that cannot be done raises.
constexpr int kErrorAccesoArchivo = 75;

// The INI engine's write lock of a file: a flock on ".<name>.lock" in its folder.
fs::path Cerrojo(const fs::path& archivo) {
    return archivo.parent_path() / ("." + archivo.filename().string() + ".lock");
}

}  // namespace

GrupoINI::GrupoINI(ArchivoINI& ini) : m_ini(ini), m_nombre(ini.NombreArchivo()), m_archivo(ini.RutaArchivo()) {
    std::error_code ec;
    fs::create_directories(m_archivo.parent_path(), ec);
    const fs::path cerrojo = Cerrojo(m_archivo);
    m_cerrojo = ::open(cerrojo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_cerrojo < 0) throw vb::VbError(kErrorAccesoArchivo, "no se puede bloquear " + m_archivo.string());
    while (::flock(m_cerrojo, LOCK_EX) != 0 && errno == EINTR) {
    }
    m_copia = m_archivo.parent_path() / ("." + m_archivo.filename().string() + ".grupo." + std::to_string(::getpid()));
    fs::remove(m_copia, ec);
    if (fs::exists(m_archivo, ec)) {
        fs::copy_file(m_archivo, m_copia, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            Terminar();
            throw vb::VbError(kErrorAccesoArchivo, "no se puede copiar " + m_archivo.string() + ": " + ec.message());
        }
    }
    m_ini.NombreArchivo(m_copia.string());
}

GrupoINI::~GrupoINI() { Terminar(); }

void GrupoINI::Confirmar() {
    if (m_terminado) return;
    std::error_code ec;
    // A group that wrote nothing to a missing file leaves it missing.
    if (fs::exists(m_copia, ec)) fs::rename(m_copia, m_archivo, ec);
    if (ec) {
        const std::string motivo = ec.message();
        Terminar();
        throw vb::VbError(kErrorAccesoArchivo, "no se puede escribir " + m_archivo.string() + ": " + motivo);
    }
    Terminar();
}

void GrupoINI::Terminar() {
    if (m_terminado) return;
    m_terminado = true;
    m_ini.NombreArchivo(m_nombre);
    std::error_code ec;
    if (!m_copia.empty()) {
        fs::remove(m_copia, ec);
        fs::remove(Cerrojo(m_copia), ec);
    }
    if (m_cerrojo >= 0) ::close(m_cerrojo);  // closing releases the lock
    m_cerrojo = -1;
}
