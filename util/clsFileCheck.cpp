/*
 * Polls a list of paths on a timer and reports those whose size or last-modified date differ from
 * the recorded ones. The timer calls Tick, which counts ticks toward the TickTime event, then
 * compares each listed path with m_fechas and m_tamanos, both keyed by the path text, updates
 * them, and hands all changes to ColModified in one call. CheckState drops the timer to 50 ms for
 * a prompt check, and Tick restores m_interval.
 */
#include "util/clsFileCheck.h"

#include "platform/vb/Convert.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

namespace {

// Recorded dates are reset to this value, so the next comparison differs unless a file's date is
// exactly this.
const vb::OleDate kFechaBase = vb::FromParts({2000, 1, 1, 0, 0, 0});

// Last-modified date to the second, as the recorded dates are kept.
vb::OleDate FechaModificacion(const std::string& ruta) { return modGFArch::gfArch_FechasArchivo(ruta).Modificacion; }

}  // namespace

clsFileCheck::clsFileCheck()
    : m_timer(Servicios::NuevoTemporizador()),
      m_ultimo_evento(kFechaBase),
      m_lista(std::make_unique<CollEx>()),
      m_fechas(std::make_unique<CollEx>()),
      m_tamanos(std::make_unique<CollEx>()) {
    m_timer->ThatTime = [this] { Tick(); };
    IntervalCheck(1000);
}

clsFileCheck::~clsFileCheck() {
    // Stopped before the handler is cleared, so no tick reaches a destroyed object.
    m_timer->Interval(0);
    m_timer->ThatTime = nullptr;
}

void clsFileCheck::IntervalCheck(std::int32_t ms) {
    m_interval = ms;
    m_timer->Interval(ms);
}

void clsFileCheck::CheckState(std::int32_t ticksPorEvento, const std::vector<std::string>& rutas) {
    m_ticks_por_evento = ticksPorEvento;
    for (const auto& r : rutas) {
        m_lista->Add(vb::Variant(r));
        m_timer->Interval(50);
    }
}

void clsFileCheck::REescanFile(std::string_view ruta) {
    vb::Variant clave(ruta);
    if (m_fechas->Exist(clave)) m_fechas->SetItem(clave, vb::Variant(kFechaBase));
}

void clsFileCheck::ReescanFiles() {
    for (std::int32_t p = 1; p <= m_fechas->count(); ++p) m_fechas->SetItem(vb::Variant::Long(p), vb::Variant(kFechaBase));
    Tick();
}

void clsFileCheck::ClearFiles() {
    m_lista = std::make_unique<CollEx>();
    m_fechas = std::make_unique<CollEx>();
    m_tamanos = std::make_unique<CollEx>();
}

void clsFileCheck::Tick() {
    m_timer->Interval(m_interval);
    ++m_ticks;
    // With ticksPorEvento 3 the event comes on the fourth tick, since m_ticks must exceed 3.
    if (m_ticks > m_ticks_por_evento) {
        vb::OleDate ahora = vb::Now();
        if (TickTime) TickTime(m_ultimo_evento, ahora);
        m_ultimo_evento = ahora;
        m_ticks = 0;
    }
    if (m_lista->count() == 0) return;
    // Both stay null when nothing changed, so ColModified is not raised.
    std::unique_ptr<CollEx> rutas, fechas;
    for (std::int32_t p = 1; p <= m_lista->count(); ++p) {
        try {
            std::string ruta = m_lista->ItemString(vb::Variant::Long(p));
            if (ruta.empty() || !modGFArchFunciones::gfArch_ExisteArchivo(ruta)) continue;
            std::int32_t tamano = modGFArch::gfArch_TamanoArchivo(ruta);
            vb::OleDate fecha = FechaModificacion(ruta);
            vb::Variant clave(ruta);
            // An unrecorded path reads as now, which normally differs from its file date, so new
            // paths are reported.
            vb::Variant registrada = m_fechas->Item(clave, vb::Variant(vb::Now()));
            std::int32_t tamano_registrado = m_tamanos->Exist(clave) ? vb::CLng(m_tamanos->Item(clave)) : 0;
            if (tamano == tamano_registrado && vb::CDate(registrada) == fecha) continue;
            if (!rutas) {
                rutas = std::make_unique<CollEx>();
                fechas = std::make_unique<CollEx>();
            }
            rutas->Add(clave);
            fechas->Add(vb::Variant(fecha));
            m_fechas->SetItem(clave, vb::Variant(fecha));
            m_tamanos->SetItem(clave, vb::Variant::Long(tamano));
        } catch (...) {
            // A file that vanishes between the test and the read is looked at next time.
        }
    }
    if (rutas && ColModified) ColModified(*rutas, *fechas);
}
