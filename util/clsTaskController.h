#pragma once
// Watches asynchronous tasks (requests to remote services that run inside the HTTP
// component) on a timer and raises TasktEnd for each one that has finished, so that
// its owner reads the result on the user-interface thread. Each owner creates its own
// controller for its own lifetime; the controller never starts a task.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/vb/Variant.h"

class CollEx;
namespace Servicios {
class Temporizador;
}

// What a watched task offers. Implemented by the HTTP component's task objects.
class AsyncTask : public vb::Object {
public:
    std::string TypeName() const override { return "AsyncTask"; }
    // True once the task has ended (successfully or not).
    virtual bool Finished() const = 0;
    // Stops the task.
    virtual void Cancel() = 0;
    // Waits at most ms milliseconds; 1 when the task has ended.
    virtual int Wait(std::int32_t ms) = 0;
};
using AsyncTaskRef = std::shared_ptr<AsyncTask>;

class clsTaskController {
public:
    clsTaskController();
    // Stops the timer and cancels every watched task (waiting up to about a second for
    // each).
    ~clsTaskController();
    clsTaskController(const clsTaskController&) = delete;
    clsTaskController& operator=(const clsTaskController&) = delete;

    // At least one task is watched.
    bool IsControlling() const;

    // Watches tmpTask under the key tmpTag and (re)starts the timer with tmpCheckTime
    // milliseconds. A key already watched raises 457. While the application shuts down
    // the offered task is ignored and every watched task is cancelled instead. Always
    // returns false.
    bool ControlThisTask(const AsyncTaskRef& tmpTask, std::int32_t tmpCheckTime, std::string_view tmpTag);

    // Raised once per check for each finished task, last added first. tmpSetNothing
    // arrives true; left true, the task is no longer watched; set false, it is reported
    // again on the next check.
    std::function<void(const AsyncTaskRef& tmpTask, bool& tmpSetNothing)> TasktEnd;

    // The application's shutting-down flag; the start-up code installs it. Default: never.
    static void SetAplicacionCerrando(std::function<bool()> fn);

    // The timer's tick (public so that the timer seam and tests can drive it).
    void m_Tmr_ThatTime();

private:
    void CancelAllTasks();

    std::unique_ptr<CollEx> m_tareas;
    std::unique_ptr<Servicios::Temporizador> m_Tmr;
    std::int32_t m_intervalo = 0;
    bool m_ocupado = false;
};
