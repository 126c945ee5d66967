/*
 * Tests clsTaskController, which holds AsyncTask objects under unique tags and, on each timer
 * tick, passes finished ones to TasktEnd. It then drops them unless the handler sets its flag to
 * false. The fixture installs TemporizadorPrueba through the Servicios timer factory and uses
 * TareaPrueba, whose Finished, Cancel and Wait follow plain fields; Tick runs ThatTime on the
 * timer. Tests cover reporting order, kept tasks, repeated tags, a tick nested in a handler, a
 * failing handler, shutdown, and destruction with bounded waits.
 */
#include "util/clsTaskController.h"

#include <gtest/gtest.h>

#include "platform/vb/VbError.h"
#include "util/Servicios.h"

namespace {

// The timer the controller gets: records its interval and how often it was restarted.
class TemporizadorPrueba : public Servicios::Temporizador {
public:
    // A restart counts only when a positive interval differs from the current one. Zero or
    // negative stops the timer and stores 0.
    void Interval(std::int32_t ms) override {
        if (ms > 0 && ms != m_ms) ++arranques;
        m_ms = ms > 0 ? ms : 0;
    }
    std::int32_t Interval() const override { return m_ms; }
    int arranques = 0;

private:
    std::int32_t m_ms = 0;
};

class TareaPrueba : public AsyncTask {
public:
    bool Finished() const override { return terminada; }
    void Cancel() override { cancelada = true; }
    // Wait returns 1 only once the task is cancelled and has been waited on esperas_hasta_fin
    // times, and 0 before that.
    int Wait(std::int32_t) override {
        ++esperas;
        return cancelada && esperas >= esperas_hasta_fin ? 1 : 0;
    }
    bool terminada = false;
    bool cancelada = false;
    int esperas = 0;
    int esperas_hasta_fin = 1;
};

class clsTaskControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller makes its timer when constructed, so m_tmr is set before any task is
        // added.
        Servicios::SetFabricaTemporizador([this] {
            auto t = std::make_unique<TemporizadorPrueba>();
            m_tmr = t.get();
            return t;
        });
        m_control = std::make_unique<clsTaskController>();
        // The default handler records the task, keeps it while m_mantener is true, and runs
        // m_en_aviso when set.
        m_control->TasktEnd = [this](const AsyncTaskRef& t, bool& quitar) {
            m_avisos.push_back(t);
            if (m_mantener) quitar = false;
            if (m_en_aviso) m_en_aviso();
        };
    }
    void TearDown() override {
        // The controller goes first, because destroying it cancels and waits on the tasks it still
        // holds.
        m_control.reset();
        clsTaskController::SetAplicacionCerrando(nullptr);
        Servicios::RestaurarPorDefecto();
    }
    // Adds a task under the given tag with its check interval and returns it, so the test can flip
    // its fields.
    std::shared_ptr<TareaPrueba> Nueva(const char* tag, std::int32_t ms = 100) {
        auto t = std::make_shared<TareaPrueba>();
        m_control->ControlThisTask(t, ms, tag);
        return t;
    }
    void Tick() { m_tmr->ThatTime(); }

    TemporizadorPrueba* m_tmr = nullptr;
    std::unique_ptr<clsTaskController> m_control;
    std::vector<AsyncTaskRef> m_avisos;
    bool m_mantener = false;
    std::function<void()> m_en_aviso;
};

TEST_F(clsTaskControllerTest, AFinishedTaskIsReportedOnceOnTheNextTick) {
    EXPECT_FALSE(m_control->IsControlling());
    // With no task held, the timer is stopped.
    EXPECT_EQ(m_tmr->Interval(), 0);
    auto t = Nueva("pedido", 250);
    EXPECT_TRUE(m_control->IsControlling());
    EXPECT_EQ(m_tmr->Interval(), 250);
    Tick();
    EXPECT_TRUE(m_avisos.empty());
    t->terminada = true;
    // The first tick after the task finishes reports it and drops it, so the second tick reports
    // nothing.
    Tick();
    Tick();
    ASSERT_EQ(m_avisos.size(), 1u);
    EXPECT_EQ(m_avisos[0], t);
    EXPECT_FALSE(m_control->IsControlling());
    EXPECT_EQ(m_tmr->Interval(), 250);  // the timer keeps ticking
}

TEST_F(clsTaskControllerTest, AKeptTaskIsReportedOnEveryTick) {
    m_mantener = true;
    auto t = Nueva("qr");
    t->terminada = true;
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(m_avisos.size(), 3u);
    EXPECT_TRUE(m_control->IsControlling());
}

TEST_F(clsTaskControllerTest, TasksFinishingTogetherAreReportedLastAddedFirst) {
    auto a = Nueva("a");
    auto b = Nueva("b");
    auto c = Nueva("c");
    // Tasks finishing together are reported last-added-first, so c comes before a. Unfinished b
    // stays held.
    a->terminada = c->terminada = true;
    Tick();
    ASSERT_EQ(m_avisos.size(), 2u);
    EXPECT_EQ(m_avisos[0], c);
    EXPECT_EQ(m_avisos[1], a);
    EXPECT_TRUE(m_control->IsControlling());
    b->terminada = true;
    Tick();
    EXPECT_EQ(m_avisos.back(), b);
    EXPECT_FALSE(m_control->IsControlling());
}

TEST_F(clsTaskControllerTest, ATagAlreadyWatchedIsRefused) {
    Nueva("x");
    try {
        // A tag already held throws vb::VbError 457.
        Nueva("x");
        ADD_FAILURE() << "a repeated tag was taken";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 457);
    }
}

TEST_F(clsTaskControllerTest, ATickDuringACheckLeavesTheRestartToTheCheck) {
    auto t = Nueva("a", 300);
    t->terminada = true;
    int interval_dentro = -1;
    m_en_aviso = [&] {
        m_en_aviso = nullptr;  // once
        Tick();                // a message processed inside the handler
        interval_dentro = m_tmr->Interval();
    };
    // The tick nested in the handler reports nothing and stops the timer. The outer check then
    // restarts it at 300.
    Tick();
    EXPECT_EQ(m_avisos.size(), 1u);  // the inner tick reported nothing
    EXPECT_EQ(interval_dentro, 0);   // and left the timer stopped
    EXPECT_EQ(m_tmr->Interval(), 300);
}

TEST_F(clsTaskControllerTest, AHandlerThatFailsNeitherStopsTheCheckNorTheTimer) {
    auto a = Nueva("a", 250);
    auto b = Nueva("b", 250);
    a->terminada = b->terminada = true;
    std::vector<std::string> errores;
    // An exception from the handler goes to the error sink, and the sweep goes on. b, reported
    // first, failed and stays held for the next tick; a is dropped.
    vb::SetErrorSink([&](std::string_view, const vb::VbError& e) { errores.push_back(e.what()); });
    int llamadas = 0;
    m_control->TasktEnd = [&](const AsyncTaskRef& t, bool&) {
        m_avisos.push_back(t);
        if (++llamadas == 1) throw std::runtime_error("respuesta ilegible");
    };
    Tick();
    vb::SetErrorSink(nullptr);
    ASSERT_EQ(m_avisos.size(), 2u);
    EXPECT_EQ(m_avisos[0], b);
    EXPECT_EQ(m_avisos[1], a);
    EXPECT_EQ(errores.size(), 1u);
    EXPECT_EQ(m_tmr->Interval(), 250);
    // The task whose handler failed is still watched and comes again; the other is gone.
    Tick();
    ASSERT_EQ(m_avisos.size(), 3u);
    EXPECT_EQ(m_avisos[2], b);
    EXPECT_FALSE(m_control->IsControlling());
}

// While shutting down, a tick reports nothing and stops the timer.
TEST_F(clsTaskControllerTest, WhileShuttingDownNothingIsReportedAndNewTasksOnlyCancel) {
    auto a = Nueva("a");
    a->terminada = true;
    bool cerrando = true;
    clsTaskController::SetAplicacionCerrando([&] { return cerrando; });
    Tick();
    EXPECT_TRUE(m_avisos.empty());
    EXPECT_EQ(m_tmr->Interval(), 0);

    // Adding a task during shutdown cancels the tasks already held, not the new one, and all of
    // them stay listed.
    auto nueva = std::make_shared<TareaPrueba>();
    m_control->ControlThisTask(nueva, 100, "nueva");
    EXPECT_TRUE(a->cancelada);
    EXPECT_FALSE(nueva->cancelada);
    EXPECT_TRUE(m_control->IsControlling());  // cancelled tasks stay in the list
}

TEST_F(clsTaskControllerTest, DestroyingTheControllerCancelsAndWaitsABoundedTime) {
    auto rapida = Nueva("rapida");
    auto lenta = Nueva("lenta");
    // Destruction cancels every task, then waits. rapida ends after 1 Wait, and lenta, which never
    // ends, is given up on after 10.
    lenta->esperas_hasta_fin = 1000;  // never ends
    m_control.reset();
    EXPECT_TRUE(rapida->cancelada);
    EXPECT_EQ(rapida->esperas, 1);
    EXPECT_TRUE(lenta->cancelada);
    EXPECT_EQ(lenta->esperas, 10);
}

}  // namespace
