/*
 * CrearSemaforo creates the named file exclusively and writes a dated line; with keepOpen it holds
 * the descriptor in m_fd under a flock, otherwise it closes it. BorrarSemaforo closes any kept
 * descriptor and deletes the file, which frees the semaphore for everyone sharing the folder.
 */
#include "util/clsSemaforos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "platform/vb/Format.h"
#include "platform/vb/OleDate.h"
#include "util/Servicios.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

clsSemaforos::~clsSemaforos() {
    if (m_fd >= 0) ::close(m_fd);
}

void clsSemaforos::AvisarNombreIncorrecto() {
    Servicios::PeticionMsgBox m;
    m.texto = "Nombre de semaforo incorrecto";
    m.timeout_segundos = 10;
    Servicios::MsgBox(m);
}

std::int32_t clsSemaforos::CrearSemaforo(bool keepOpen) {
    m_mantener_abierto = keepOpen;
    if (m_ruta.empty()) {
        AvisarNombreIncorrecto();
        return 0;
    }
    try {
        auto ruta = modGFArch::RutaNativa(m_ruta);
        // O_EXCL: whoever creates the file holds the semaphore; everyone else gets EEXIST.
        int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Any failure to create, including a file already present, answers 1.
        if (fd < 0) return 1;
        if (keepOpen) ::flock(fd, LOCK_EX | LOCK_NB);
        vb::OleDate ahora = vb::Now();
        // Date and long-time formats come from vb::Format; nothing here reads this text back.
        std::string linea = "Sem:" + vb::Format(ahora, "dd/mm/yyyy") + ":" + vb::Format(ahora, "Long Time") + "\r\n";
        bool ok = ::write(fd, linea.data(), linea.size()) == static_cast<ssize_t>(linea.size());
        if (keepOpen) {
            // Only one descriptor is kept; an earlier one held by this object is closed.
            if (m_fd >= 0) ::close(m_fd);
            m_fd = fd;
        } else {
            ::close(fd);
        }
        (void)ok;  // the file's presence is the semaphore; its text is only informative
        return 0;
    } catch (...) {
        return 1;
    }
}

vb::Variant clsSemaforos::BorrarSemaforo() {
    if (m_ruta.empty()) {
        AvisarNombreIncorrecto();
        return {};
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    std::error_code ec;
    auto ruta = modGFArch::RutaNativa(m_ruta);
    if (!std::filesystem::exists(ruta, ec)) return vb::Variant::Long(1);
    std::filesystem::remove(ruta, ec);
    return vb::Variant::Long(0);
}
