#pragma once
// A semaphore between processes and terminals that share a folder: the presence of the
// named file means taken. Taking is one atomic create-if-absent step, so two processes
// can never both hold it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

class clsSemaforos {
public:
    clsSemaforos() = default;
    ~clsSemaforos();
    clsSemaforos(const clsSemaforos&) = delete;
    clsSemaforos& operator=(const clsSemaforos&) = delete;

    // The semaphore file path.
    void Nombre(std::string_view ruta) { m_ruta = ruta; }

    // 0: taken now (the file holds "Sem:dd/mm/yyyy:<time>" + CR LF); 1: it was taken
    // already or could not be created. With keepOpen the file stays open and locked
    // until BorrarSemaforo. An empty name shows "Nombre de semaforo incorrecto" and
    // answers 0.
    std::int32_t CrearSemaforo(bool keepOpen = false);
    // 0: released (file deleted); 1: there was nothing to release. An empty name shows
    // the same message and answers Empty.
    vb::Variant BorrarSemaforo();

private:
    void AvisarNombreIncorrecto();
    std::string m_ruta;
    bool m_mantener_abierto = false;
    int m_fd = -1;
};
