#include "util/clsTaskController.h"

#include "platform/vb/VbError.h"
#include "util/CollEx.h"
#include "util/ModGFSys.h"
#include "util/Servicios.h"

namespace {

std::function<bool()>& Cerrando() {
    static std::function<bool()> fn;
    return fn;
}

bool AplicacionCerrando() { return Cerrando() && Cerrando()(); }

AsyncTaskRef TareaDe(const vb::Variant& item) {
    if (!item.IsObject()) return nullptr;
    return std::dynamic_pointer_cast<AsyncTask>(item.AsObject());
}

}  // namespace

clsTaskController::clsTaskController()
    : m_tareas(std::make_unique<CollEx>()), m_Tmr(Servicios::NuevoTemporizador()) {
    m_Tmr->ThatTime = [this] { m_Tmr_ThatTime(); };
}

clsTaskController::~clsTaskController() {
    m_Tmr->Interval(0);
    m_Tmr->ThatTime = nullptr;
    vb::TrapVoid("clsTaskController::Terminate", [&] { CancelAllTasks(); });
}

void clsTaskController::SetAplicacionCerrando(std::function<bool()> fn) { Cerrando() = std::move(fn); }

bool clsTaskController::IsControlling() const { return m_tareas->count() > 0; }

bool clsTaskController::ControlThisTask(const AsyncTaskRef& tmpTask, std::int32_t tmpCheckTime,
                                        std::string_view tmpTag) {
    if (AplicacionCerrando()) {
        CancelAllTasks();
        return false;
    }
    const std::string clave =
        m_tareas->Add(vb::Variant(vb::ObjectRef(tmpTask)), vb::Variant(std::string(tmpTag)));
    if (clave.empty()) {
        vb::Raise(457, "La tarea \"" + std::string(tmpTag) + "\" ya está en control");
    }
    m_intervalo = tmpCheckTime;
    // A new interval restarts the timer; the same one needs a stop first.
    m_Tmr->Interval(0);
    m_Tmr->Interval(m_intervalo);
    return false;
}

void clsTaskController::m_Tmr_ThatTime() {
    m_Tmr->Interval(0);
    // A tick that arrives while a check runs (its handler may process messages) leaves
    // the restart to that check.
    if (AplicacionCerrando() || m_ocupado) return;
    m_ocupado = true;
    // A task whose state cannot be read, or a handler that fails, is reported and the
    // walk goes on with the next task; the timer always starts again.
    for (std::int32_t i = m_tareas->count(); i >= 1; --i) {
        vb::TrapVoid("clsTaskController::m_Tmr_ThatTime", [&] {
            if (i > m_tareas->count()) return;  // the handler removed items behind us
            const AsyncTaskRef tarea = TareaDe(m_tareas->Item(vb::Variant::Long(i)));
            if (!tarea || !tarea->Finished()) return;
            bool quitar = true;
            if (TasktEnd) TasktEnd(tarea, quitar);
            // The handler may have changed the list: remove the task where it now is.
            if (quitar && i <= m_tareas->count() && TareaDe(m_tareas->Item(vb::Variant::Long(i))) == tarea) {
                m_tareas->Remove(vb::Variant::Long(i));
            }
        });
    }
    m_Tmr->Interval(m_intervalo);
    m_ocupado = false;
}

void clsTaskController::CancelAllTasks() {
    for (std::int32_t i = m_tareas->count(); i >= 1; --i) {
        const AsyncTaskRef tarea = TareaDe(m_tareas->Item(vb::Variant::Long(i)));
        if (!tarea) continue;
        tarea->Cancel();
        for (int intento = 0; intento < 10; ++intento) {
            if (tarea->Wait(100) == 1) break;
            ModGFSys::gfSys_ProcesarMensajes();
        }
    }
}
