#include "data/BloqueoBase.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "util/modGFArch.h"

namespace BloqueoBase {

namespace {
std::string Nativa(std::string_view ruta) { return modGFArch::RutaNativa(ruta).string(); }
}  // namespace

std::string Companero(std::string_view ruta_base, std::string_view extension) {
    std::string base(ruta_base);
    // Only a real extension is replaced: "a/b.mdb" → "a/b" + ext.
    auto punto = base.find_last_of('.');
    auto barra = base.find_last_of("/\\");
    if (punto != std::string::npos && (barra == std::string::npos || punto > barra)) base.erase(punto);
    return base + std::string(extension);
}

bool Retenido(std::string_view ruta) {
    const std::string p = Nativa(ruta);
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool retenido = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return retenido;
}

bool BorrarSiLibre(std::string_view ruta) {
    const std::string p = Nativa(ruta);
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    bool borrado = false;
    if (libre) borrado = ::unlink(p.c_str()) == 0 || errno == ENOENT;
    ::close(fd);
    return borrado;
}

Bloqueo::Bloqueo(Bloqueo&& other) noexcept : m_fd(other.m_fd), m_ruta(std::move(other.m_ruta)) { other.m_fd = -1; }

Bloqueo& Bloqueo::operator=(Bloqueo&& other) noexcept {
    if (this != &other) {
        Soltar();
        m_fd = other.m_fd;
        m_ruta = std::move(other.m_ruta);
        other.m_fd = -1;
    }
    return *this;
}

bool Bloqueo::Tomar(std::string_view ruta, bool exclusivo) {
    Soltar();
    const std::string p = Nativa(ruta);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ec);
    // A holder may remove the file between our open and our lock; then the lock we got
    // is on a name that no longer exists, and the attempt is made again on a new file.
    for (int intento = 0; intento < 5; ++intento) {
        int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        if (::flock(fd, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat abierto {}, actual {};
        if (::fstat(fd, &abierto) == 0 && ::stat(p.c_str(), &actual) == 0 && abierto.st_ino == actual.st_ino &&
            abierto.st_dev == actual.st_dev) {
            m_fd = fd;
            m_ruta = p;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void Bloqueo::Soltar(bool borrar) {
    if (m_fd < 0) return;
    if (borrar) {
        // Only when nobody else shares it: upgrade to exclusive without waiting.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(m_ruta.c_str());
    }
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace BloqueoBase
