#pragma once
// Watches a list of files on a timer and reports those whose size or last-modified time
// changed. A file added to the list is reported at its first check.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/OleDate.h"
#include "util/CollEx.h"
#include "util/Servicios.h"

class clsFileCheck {
public:
    clsFileCheck();
    ~clsFileCheck();
    clsFileCheck(const clsFileCheck&) = delete;
    clsFileCheck& operator=(const clsFileCheck&) = delete;

    // Milliseconds between checks (default 1000); also the timer's interval.
    void IntervalCheck(std::int32_t ms);
    std::int32_t IntervalCheck() const { return m_interval; }
    // Sets the ticks per time event and appends the paths to the watched list; the
    // first check comes right away (timer at 50 ms).
    void CheckState(std::int32_t ticksPorEvento, const std::vector<std::string>& rutas);
    // The next check reports that file (when it has been checked before).
    void REescanFile(std::string_view ruta);
    // Every recorded file is reported, and a check runs at once.
    void ReescanFiles();
    // Forgets every watched file and every recorded date and size.
    void ClearFiles();

    // Changed paths and their new last-modified dates, in the same order.
    std::function<void(CollEx& rutas, CollEx& fechas)> ColModified;
    // Raised every ticksPorEvento + 1 ticks with the previous event's date and now.
    std::function<void(vb::OleDate anterior, vb::OleDate ahora)> TickTime;

    // One timer tick (the timer calls it; tests may too).
    void Tick();
    Servicios::Temporizador& Temporizador() { return *m_timer; }

private:
    std::unique_ptr<Servicios::Temporizador> m_timer;
    std::int32_t m_interval = 1000;
    std::int32_t m_ticks_por_evento = 0;
    std::int32_t m_ticks = 0;
    vb::OleDate m_ultimo_evento;
    std::unique_ptr<CollEx> m_lista;
    std::unique_ptr<CollEx> m_fechas;
    std::unique_ptr<CollEx> m_tamanos;
};
