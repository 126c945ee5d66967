// Opening forms through Cargar_Formulario, the form rules behind it (modal shows, owners,
// errors 400 and 401) and the update lock around controls, with small test forms on a
// headless screen of two monitors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "platform/vb/VbError.h"
#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"
#include "ui/graphics/PantallaVentanas.h"
#include "ui/graphics/modTiposGraficos.h"

namespace ui::graphics::modTiposGraficos {
namespace {

using Accion = std::function<void(win::HWND, win::UINT, win::WPARAM)>;
// Handlers for test windows, keyed by window handle, so that ProcPrueba can route each message to
// the lambda a test gave that window. Forms erase their entry when they destroy their window, and
// TearDown clears the whole map.
std::map<win::HWND, Accion>& Acciones() {
    static std::map<win::HWND, Accion> a;
    return a;
}

// Window procedure of the "FormaPrueba" class. It runs the handler stored for this window, if
// there is one, and then always passes the message to DefWindowProc. The handler is copied before
// it is called because a handler may destroy windows or change Acciones(). Erasing or replacing
// the map entry would otherwise destroy the function object while it is still running.
win::LRESULT ProcPrueba(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
    auto it = Acciones().find(h);
    if (it != Acciones().end()) {
        Accion copia = it->second;
        copia(h, m, w);
    }
    return win::DefWindowProc(h, m, w, l);
}

// Twips per pixel in this test's conversions. For example, a 300-pixel width is passed as 300 * 15
// = 4500 twips.
constexpr double kTwips = 15;

// A form whose window is made on first use, as a form loads when it is first touched.
class FormaPrueba : public Formulario {
public:
    // x and y are the pixel position at which the window is created, so tests can tell whether
    // Cargar_Formulario moved the form.
    explicit FormaPrueba(std::string nombre, int x = 0, int y = 0) : m_nombre(std::move(nombre)), m_x(x), m_y(y) {}
    ~FormaPrueba() override {
        if (m_hwnd) {
            Acciones().erase(m_hwnd);
            win::DestroyWindow(m_hwnd);
        }
    }
    std::string Name() const override { return m_nombre; }
    // Creates a 201 x 101 popup on first use. al_cargar is called before al_recibir is stored, so
    // a message posted from al_cargar stays queued and reaches the handler once it is in place.
    gdi::WindowHandle hWnd() const override {
        if (!m_hwnd) {
            m_hwnd = win::CreateWindowEx(0, "FormaPrueba", m_nombre, win::WS_POPUP, m_x, m_y, 201, 101, 0);
            if (al_cargar) al_cargar(m_hwnd);
            if (al_recibir) Acciones()[m_hwnd] = al_recibir;
        }
        return m_hwnd;
    }
    // Reports sizes in twips: the window rectangle's pixel width times kTwips.
    double Width() const override { return Rect().Width() * kTwips; }
    double Height() const override { return Rect().Height() * kTwips; }
    // Values above a million twips raise error 380 before the window changes, which
    // ErrorsWhileSizingReachTheCaller relies on. Twips are rounded to the nearest pixel, and the
    // current height is kept.
    void Width(double v) override {
        if (v > 1e6) vb::Raise(380);
        win::SetWindowPos(Hwnd(), 0, 0, 0, static_cast<int>(std::lround(v / kTwips)), Rect().Height(),
                          win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    void Height(double v) override {
        win::SetWindowPos(Hwnd(), 0, 0, 0, Rect().Width(), static_cast<int>(std::lround(v / kTwips)),
                          win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    // Moves only horizontally and keeps the current top edge.
    void Left(double v) override {
        win::SetWindowPos(Hwnd(), 0, static_cast<int>(std::lround(v / kTwips)), Rect().top, 0, 0,
                          win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    void Top(double v) override {
        win::SetWindowPos(Hwnd(), 0, Rect().left, static_cast<int>(std::lround(v / kTwips)), 0, 0,
                          win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    // Counts every call, even one made with no window, so tests can check that a form was unloaded
    // exactly once. Resetting m_hwnd makes a later hWnd() create a fresh window.
    void Unload() override {
        ++descargas;
        if (m_hwnd) {
            Acciones().erase(m_hwnd);
            win::DestroyWindow(m_hwnd);
        }
        m_hwnd = 0;
    }
    win::HWND Hwnd() const { return static_cast<win::HWND>(hWnd()); }
    win::RECT Rect() const {
        win::RECT r;
        win::GetWindowRect(Hwnd(), &r);
        return r;
    }
    // True only while a window was created and still exists. A window destroyed directly, as from
    // a timer, fails IsWindow even though m_hwnd still holds its handle.
    bool Cargada() const { return m_hwnd != 0 && win::IsWindow(m_hwnd); }

    // Messages of its window, from the moment the window is made.
    Accion al_recibir;
    std::function<void(win::HWND)> al_cargar;
    int descargas = 0;

private:
    std::string m_nombre;
    int m_x = 0, m_y = 0;
    // mutable because the const hWnd() creates the window on first use.
    mutable win::HWND m_hwnd = 0;
};

// A focusable control around an existing window handle. Tests pass 0 for a control that has no
// window.
class Control : public ControlEnfocable {
public:
    explicit Control(win::HWND h) : m_h(h) {}
    gdi::WindowHandle hWnd() const override { return m_h; }

private:
    win::HWND m_h;
};

// What a modal form saw of the program while it was up.
struct Visto {
    bool visible = false;
    bool activa = false;
    bool fondo_habilitado = true;
    // Starts as Wait, so reading Arrow shows that the cursor was reset while the form was up.
    win::Cursor cursor = win::Cursor::Wait;
    // The window rectangle at the moment kCerrar arrived, compared with the expected centred
    // position.
    win::RECT rect;
    // The event loop's modal window while the form was up. A nonzero value shows that a modal loop
    // was running.
    win::HWND modal = 0;
};

// A private message that makes a Registrar handler take its snapshot and hide the form.
constexpr win::UINT kCerrar = win::WM_USER + 1;

class CargarFormularioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two headless monitors: a 1280 x 1024 primary and an 800 x 600 monitor to its right,
        // starting at x 1280.
        win::UseHeadless({win::RECT{0, 0, 1280, 1024}, win::RECT{1280, 0, 2080, 600}});
        // A virtual clock, so timers inside a modal loop fire without real waiting and elapsed
        // time can be read from NowMs.
        win::EventLoop::Instance().UseVirtualClock(true);
        win::WNDCLASS c;
        c.name = "FormaPrueba";
        c.proc = &ProcPrueba;
        c.background = static_cast<std::int32_t>(win::RGB(255, 255, 255));
        win::RegisterClass(c);
        Instalar_Pantalla_Ventanas();
        // A full-screen visible window that stands for the rest of the program. Tests check that a
        // modal form disables it and that it gets the activation back afterwards.
        m_fondo = win::CreateWindowEx(0, "FormaPrueba", "fondo", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 1280, 1024, 0);
        win::SetActiveWindow(m_fondo);
        Cursor(1500, 300);  // on the second monitor
    }
    void TearDown() override {
        // Resets the global so that centring on the cursor does not carry over to the next test.
        g_CentrarEnCursor = false;
        // Delivers messages still queued before the handlers are cleared and the windowing layer
        // is shut down.
        win::EventLoop::Instance().DoEvents();
        Acciones().clear();
        Quitar_Pantalla_Ventanas();
        win::Shutdown();
        win::EventLoop::Instance().UseVirtualClock(false);
    }
    static void Cursor(int x, int y) { win::input::MouseMove(win::POINT{x, y}, 0); }

    // The form records what it sees and hides itself (as a form closing itself does)
    // when it receives kCerrar.
    Accion Registrar(Visto& visto) {
        // visto is captured by reference, so it must outlive the form's window. Hiding the window
        // is what lets Cargar_Formulario's modal show return in these tests.
        return [this, &visto](win::HWND h, win::UINT m, win::WPARAM) {
            if (m != kCerrar) return;
            visto.visible = win::IsWindowVisible(h);
            visto.activa = win::GetActiveWindow() == h;
            visto.fondo_habilitado = win::IsWindowEnabled(m_fondo);
            visto.cursor = win::GetCursor();
            win::GetWindowRect(h, &visto.rect);
            visto.modal = win::GetModalWindow();
            win::ShowWindow(h, win::SW_HIDE);
        };
    }
    win::HWND m_fondo = 0;
};

// 300 x 150 pixels is passed in twips. Its inclusive extent is 299 x 149, which gives left 1280 +
// 250 = 1530, top 225, right 1830 and bottom 375 on the second monitor.
TEST_F(CargarFormularioTest, ModalFormIsSizedCentredShownModallyAndUnloaded) {
    FormaPrueba forma("frmPrueba");
    Visto visto;
    forma.al_recibir = Registrar(visto);
    forma.al_cargar = [](win::HWND h) { win::PostMessage(h, kCerrar); };
    Cargar_Formulario(forma, 300 * kTwips, 150 * kTwips, true);
    EXPECT_TRUE(visto.visible);
    EXPECT_TRUE(visto.activa);
    EXPECT_FALSE(visto.fondo_habilitado);  // the rest of the program waits
    EXPECT_EQ(visto.cursor, win::Cursor::Arrow);
    // Inclusive extent 299 x 149, centred on the second monitor (the one under the cursor).
    EXPECT_EQ(visto.rect, (win::RECT{1280 + (800 - 299) / 2, (600 - 149) / 2, 1280 + (800 - 299) / 2 + 300,
                                     (600 - 149) / 2 + 150}));
    EXPECT_NE(visto.modal, 0u);
    EXPECT_EQ(forma.descargas, 1);
    EXPECT_FALSE(forma.Cargada());
    // Once the call returns, the background is enabled and active again and no modal window
    // remains.
    EXPECT_TRUE(win::IsWindowEnabled(m_fondo));
    EXPECT_EQ(win::GetActiveWindow(), m_fondo);
    EXPECT_EQ(win::GetModalWindow(), 0u);
}

// Timers keep running inside the modal loop; a form that unloads itself from a timer
// ends it as well as one that hides itself.
TEST_F(CargarFormularioTest, ModalFormClosedFromItsOwnTimer) {
    FormaPrueba forma("frmReloj");
    int ticks = 0;
    // Timer 1 ticks every 250 ms and the third tick destroys the window, so at least 750 virtual
    // milliseconds pass inside the modal loop.
    forma.al_cargar = [](win::HWND h) { win::SetTimer(h, 1, 250, nullptr); };
    forma.al_recibir = [&](win::HWND h, win::UINT m, win::WPARAM) {
        if (m == win::WM_TIMER && ++ticks == 3) win::DestroyWindow(h);
    };
    const std::int64_t antes = win::EventLoop::Instance().NowMs();
    Cargar_Formulario(forma, 0, 0, true);
    EXPECT_EQ(ticks, 3);
    EXPECT_GE(win::EventLoop::Instance().NowMs() - antes, 750);
    EXPECT_EQ(forma.descargas, 1);
    EXPECT_TRUE(win::IsWindowEnabled(m_fondo));
}

TEST_F(CargarFormularioTest, ModalFormOverAnOwnerStaysOpenUnlessAModalFormIsUp) {
    FormaPrueba dueno("frmDueno", 100, 100);
    win::ShowWindow(dueno.Hwnd(), win::SW_SHOW);
    // No modal form up: the modeless show succeeds, the modal one fails with 400 and the
    // call returns with the form open over its owner.
    FormaPrueba abierta("frmAbierta");
    Cargar_Formulario(abierta, 0, 0, true, &dueno);
    EXPECT_TRUE(abierta.Cargada());
    EXPECT_TRUE(win::IsWindowVisible(abierta.Hwnd()));
    // The owner passed to Cargar_Formulario becomes the window's owner.
    EXPECT_EQ(win::GetOwner(abierta.Hwnd()), dueno.Hwnd());
    EXPECT_EQ(abierta.descargas, 0);
    EXPECT_EQ(win::GetCursor(), win::Cursor::Arrow);
    // The call left the form loaded, so it is unloaded by hand before the next part.
    abierta.Unload();

    // The same call from inside a modal form: the form is shown modally over the owner and
    // unloaded after it closes.
    FormaPrueba exterior("frmExterior");
    FormaPrueba interior("frmInterior");
    Visto visto_interior;
    interior.al_recibir = Registrar(visto_interior);
    interior.al_cargar = [](win::HWND h) { win::PostMessage(h, kCerrar); };
    bool exterior_sigue_modal = false;
    // Posting WM_USER from al_cargar makes the outer form open the inner one from inside its own
    // modal loop.
    exterior.al_cargar = [](win::HWND h) { win::PostMessage(h, win::WM_USER); };
    exterior.al_recibir = [&](win::HWND h, win::UINT m, win::WPARAM) {
        if (m != win::WM_USER) return;
        Cargar_Formulario(interior, 0, 0, true, &exterior);
        // Read after the inner modal show returns: the outer form must be the modal window again.
        exterior_sigue_modal = win::GetModalWindow() == h;
        win::ShowWindow(h, win::SW_HIDE);
    };
    Cargar_Formulario(exterior, 0, 0, true);
    EXPECT_TRUE(visto_interior.visible);
    EXPECT_TRUE(visto_interior.activa);
    EXPECT_EQ(interior.descargas, 1);
    EXPECT_FALSE(interior.Cargada());
    EXPECT_TRUE(exterior_sigue_modal);
    EXPECT_EQ(exterior.descargas, 1);
    // Both the owner and the background are enabled again once both modal loops have ended.
    EXPECT_TRUE(win::IsWindowEnabled(dueno.Hwnd()));
    EXPECT_TRUE(win::IsWindowEnabled(m_fondo));
}

TEST_F(CargarFormularioTest, VisibleFormAskedModallyIsHiddenFirst) {
    FormaPrueba forma("frmVisible", 5, 5);
    Visto visto;
    forma.al_recibir = Registrar(visto);
    win::ShowWindow(forma.Hwnd(), win::SW_SHOW);
    // kCerrar is posted before the call, so it is handled inside the modal loop, while the form is
    // shown.
    win::PostMessage(forma.Hwnd(), kCerrar);
    Cargar_Formulario(forma, 0, 0, true);
    EXPECT_TRUE(visto.visible);
    EXPECT_EQ(forma.descargas, 1);
}

TEST_F(CargarFormularioTest, ModalFormCentredOnTheCursorWhenAsked) {
    g_CentrarEnCursor = true;
    // A 201 x 101 window centred on (2070, 590) would cross the right and bottom edges of the
    // second monitor. It is pushed back inside, so left = 2080 - 200 = 1880 and right = 2081.
    Cursor(2070, 590);  // near the corner of the second monitor
    FormaPrueba forma("frmCursor");
    Visto visto;
    forma.al_recibir = Registrar(visto);
    forma.al_cargar = [](win::HWND h) { win::PostMessage(h, kCerrar); };
    Cargar_Formulario(forma, 0, 0, true);
    EXPECT_EQ(visto.rect, (win::RECT{2080 - 200, 600 - 100, 2081, 601}));  // clamped inside, inclusive
}

TEST_F(CargarFormularioTest, ModelessFormIsShownInFrontWhereItIs) {
    FormaPrueba dueno("frmDueno", 100, 100);
    win::ShowWindow(dueno.Hwnd(), win::SW_SHOW);
    FormaPrueba forma("frmSinModo", 40, 30);
    // Starts as Arrow, so reading Wait shows that the hourglass was still up at WM_SHOWWINDOW.
    win::Cursor al_mostrar = win::Cursor::Arrow;
    forma.al_recibir = [&](win::HWND, win::UINT m, win::WPARAM w) {
        if (m == win::WM_SHOWWINDOW && w) al_mostrar = win::GetCursor();
    };
    Cargar_Formulario(forma, 0, 0, false, &dueno);
    EXPECT_EQ(al_mostrar, win::Cursor::Wait);  // the hourglass lasts until after the show
    EXPECT_EQ(win::GetCursor(), win::Cursor::Arrow);
    // Keeps the x of 40 given at creation, so a modeless show does not move the form.
    EXPECT_EQ(forma.Rect().left, 40);  // not centred
    EXPECT_TRUE(win::IsWindowVisible(forma.Hwnd()));
    // First in the top-level order, which means the form is in front.
    EXPECT_EQ(win::TopLevelWindows().front(), forma.Hwnd());
    EXPECT_EQ(win::GetOwner(forma.Hwnd()), dueno.Hwnd());
    EXPECT_EQ(forma.descargas, 0);
}

// 2e6 twips is above Width's limit of 1e6, so error 380 is raised, passes out of
// Cargar_Formulario, and the form is not unloaded.
TEST_F(CargarFormularioTest, ErrorsWhileSizingReachTheCaller) {
    FormaPrueba forma("frmGrande");
    try {
        Cargar_Formulario(forma, 2e6, 0, true);
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 380);
    }
    EXPECT_EQ(forma.descargas, 0);
}

// Each case records the error number it raised, or 0 if none. b's handler tries a modeless show of
// a while b is shown modally, and stores that error in error_dentro.
TEST_F(CargarFormularioTest, ShowRulesOfForms) {
    FormaPrueba a("frmA");
    FormaPrueba b("frmB");
    win::ShowWindow(a.Hwnd(), win::SW_SHOW);
    struct Caso {
        const char* que;
        std::function<void()> hacer;
        int error;
    };
    int error_dentro = 0;
    b.al_cargar = [](win::HWND h) { win::PostMessage(h, kCerrar); };
    b.al_recibir = [&](win::HWND h, win::UINT m, win::WPARAM) {
        if (m != kCerrar) return;
        try {
            a.Show(0, nullptr);
        } catch (const vb::VbError& e) {
            error_dentro = e.Number();
        }
        win::ShowWindow(h, win::SW_HIDE);
    };
    const Caso casos[] = {
        {"modal show of a visible form", [&] { a.Show(1, nullptr); }, 400},
        // Inside it a modeless show fails with 401 (error_dentro).
        {"modal show of a hidden form", [&] { b.Show(1, nullptr); }, 0},
        {"modeless show of a visible form", [&] { a.Show(0, nullptr); }, 0},
    };
    // SCOPED_TRACE labels any failure with the case's description.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        int numero = 0;
        try {
            c.hacer();
        } catch (const vb::VbError& e) {
            numero = e.Number();
        }
        EXPECT_EQ(numero, c.error);
    }
    EXPECT_EQ(error_dentro, 401);
    // After all the cases, a is the active window again.
    EXPECT_EQ(win::GetActiveWindow(), a.Hwnd());
}

TEST_F(CargarFormularioTest, CentringAFormIgnoresErrors) {
    FormaPrueba forma("frmCentro");
    Centrar_Formulario(forma);
    // The cursor is on the second monitor, and the 201 x 101 window has an inclusive extent of 200
    // x 100. That gives left 1280 + 300 = 1580 and top (600 - 100) / 2 = 250.
    EXPECT_EQ(forma.Rect().left, 1280 + (800 - 200) / 2);
    EXPECT_EQ(forma.Rect().top, (600 - 100) / 2);
    class SinVentana : public FormaPrueba {
    public:
        SinVentana() : FormaPrueba("frmRota") {}
        // Raises error 91 instead of giving a window, and Centrar_Formulario must absorb it.
        gdi::WindowHandle hWnd() const override { vb::Raise(91); }
    } rota;
    EXPECT_NO_THROW(Centrar_Formulario(rota));
}

// Two controls rebuilt in nested layers: painting waits for the outer release, and each
// release gives the focus to its control when it can take it.
TEST_F(CargarFormularioTest, UpdateLockAroundControlsNestsAndGivesTheFocus) {
    FormaPrueba forma("frmControles");
    win::ShowWindow(forma.Hwnd(), win::SW_SHOW);
    auto hijo = [&](int x, std::uint32_t extra) {
        return win::CreateWindowEx(0, "FormaPrueba", "", win::WS_CHILD | win::WS_VISIBLE | extra, x, 0, 20, 20,
                                   forma.Hwnd());
    };
    // Two plain children, one created disabled and one hidden after creation. Together with
    // sin_ventana, these cover each case the focus release meets.
    Control uno(hijo(0, 0)), dos(hijo(30, 0)), apagado(hijo(60, win::WS_DISABLED)), oculto(hijo(90, 0));
    win::ShowWindow(static_cast<win::HWND>(oculto.hWnd()), win::SW_HIDE);
    Control sin_ventana(0);
    // Paints everything pending, so the only invalid area left is the one InvalidateRect adds to
    // uno.
    win::PaintPending();
    win::InvalidateRect(static_cast<win::HWND>(uno.hWnd()), nullptr, true);
    int pintadas = 0;
    Acciones()[static_cast<win::HWND>(uno.hWnd())] = [&](win::HWND, win::UINT m, win::WPARAM) {
        if (m == win::WM_PAINT) ++pintadas;
    };

    // Each lock on a control with a window raises NestedLockLevel by one.
    Bloquear_Repintado_Control(uno);
    Bloquear_Repintado_Control(dos);
    Bloquear_Repintado_Control(sin_ventana);  // no window: takes no level
    EXPECT_EQ(win::NestedLockLevel(), 2);
    win::PaintPending();
    EXPECT_EQ(pintadas, 0);
    // Releasing dos drops one level and gives dos the focus. uno is still locked, so its pending
    // paint waits.
    Desbloquear_Repintado_Foco(&dos);
    EXPECT_EQ(win::NestedLockLevel(), 1);
    EXPECT_EQ(win::GetFocus(), static_cast<win::HWND>(dos.hWnd()));
    win::PaintPending();
    EXPECT_EQ(pintadas, 0);  // the first control's window is still locked
    Desbloquear_Repintado_Foco(&uno);
    EXPECT_EQ(win::NestedLockLevel(), 0);
    EXPECT_EQ(win::GetFocus(), static_cast<win::HWND>(uno.hWnd()));
    win::PaintPending();
    // The paint is delivered exactly once, after the outer lock is released.
    EXPECT_EQ(pintadas, 1);

    // Controls that cannot take the focus, or none: the level is released all the same.
    for (Control* c : {&apagado, &oculto, &sin_ventana, static_cast<Control*>(nullptr)}) {
        Bloquear_Repintado_Control(uno);
        EXPECT_NO_THROW(Desbloquear_Repintado_Foco(c));
        EXPECT_EQ(win::NestedLockLevel(), 0);
        EXPECT_EQ(win::GetFocus(), static_cast<win::HWND>(uno.hWnd()));
    }
    // Confirms that the disabled control really refuses the focus, raising a VB error.
    EXPECT_THROW(apagado.SetFocus(), vb::VbError);
}

}  // namespace
}  // namespace ui::graphics::modTiposGraficos
