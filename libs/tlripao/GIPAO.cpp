/*
 * Keeps one hook record per control window and one active hook per top-level form, and forwards
 * the subclassing and timer calls to MSubclass and MTimer. AttachIPAOSep stores the record and
 * marks the window with a property. IPAOInPlaceActivate then makes that record the form's active
 * hook and installs a key preview that sends the form's key messages through Traducir to the
 * handler. DetachIPAO removes the record and, when it was the active one, also removes the form's
 * preview.
 */
#include "libs/tlripao/GIPAO.h"

#include <map>
#include <memory>
#include <string>

#include "libs/tlripao/CTimer.h"
#include "libs/tlripao/MSubclass.h"
#include "platform/win/Window.h"

namespace tlripao {

// Defining the global instance runs the constructor, so the subclassing records are purged once at
// static initialisation.
class GIPAO GIPAO;

namespace {

// One hook: the control's handler, and the form whose keys it sees once activated.
struct Gancho {
  IPAO* manejador = nullptr;
  void* control = nullptr;
  win::HWND ventana = 0;
  win::HWND contenedor = 0;  // 0 until activated
};

struct Ganchos {
  std::map<win::HWND, std::unique_ptr<Gancho>> por_ventana;
  // Holds only pointers into por_ventana, which owns the hooks; Desactivar removes a form's entry
  // before its hook is erased.
  std::map<win::HWND, Gancho*> activo_de;  // form -> its active hook
};

Ganchos& G() {
  static Ganchos g;
  return g;
}

// What the form's key preview does with the active hook: the handler first.
bool Traducir(win::HWND contenedor, win::MSG& m) {
  auto it = G().activo_de.find(contenedor);
  if (it == G().activo_de.end() || !it->second->manejador) return false;
  Gancho* g = it->second;
  // The key code drops bit 15 of wParam: 0x8041 gives 0x41. wParam and lParam go in by reference,
  // so the handler rewrites the message itself.
  auto codigo = static_cast<std::int16_t>(m.wParam & 0x7FFF);
  auto shift = static_cast<std::int16_t>(win::ShiftState());
  std::int32_t r = g->manejador->TranslateAccelerator(m.hwnd, m.message, m.wParam, m.lParam, codigo, shift, m.pt.x,
                                                      m.pt.y, static_cast<std::int32_t>(m.time));
  // True when the handler answered 0, that is, when it took the message.
  return r == 0;
}

void Desactivar(Gancho* g) {
  if (!g || !g->contenedor) return;
  auto it = G().activo_de.find(g->contenedor);
  // Only a form entry that still points to this hook is removed, so a form already taken over by
  // another hook keeps its preview.
  if (it != G().activo_de.end() && it->second == g) {
    G().activo_de.erase(it);
    win::SetKeyPreview(g->contenedor, nullptr);
  }
  g->contenedor = 0;
}

}  // namespace

std::string NombrePropiedadIPAO(win::HWND Hwnd) { return "m_IPAOHookStruct_ID:" + std::to_string(Hwnd); }

GIPAO::GIPAO() { MSubclass::Purgar(); }

void GIPAO::AttachIPAO(IPAO* ctlRef, win::HWND Hwnd) { AttachIPAOSep(ctlRef, ctlRef, Hwnd); }

void GIPAO::AttachIPAOSep(IPAO* cIPAO, void* ctlRef, win::HWND Hwnd) {
  if (!ctlRef) return;
  // A hook already stored for the window is replaced.
  DetachIPAO(Hwnd);
  auto g = std::make_unique<Gancho>();
  g->manejador = cIPAO;
  g->control = ctlRef;
  g->ventana = Hwnd;
  win::SetProp(Hwnd, NombrePropiedadIPAO(Hwnd), reinterpret_cast<std::intptr_t>(g.get()));
  G().por_ventana[Hwnd] = std::move(g);
}

void GIPAO::DetachIPAO(win::HWND Hwnd) {
  win::RemoveProp(Hwnd, NombrePropiedadIPAO(Hwnd));
  auto it = G().por_ventana.find(Hwnd);
  if (it == G().por_ventana.end()) return;
  // The form stops asking a hook that is gone.
  Desactivar(it->second.get());
  G().por_ventana.erase(it);
}

void GIPAO::IPAOInPlaceActivate(IPAO* /*ctlRef*/, win::HWND Hwnd) {
  auto it = G().por_ventana.find(Hwnd);
  if (it == G().por_ventana.end()) return;
  win::HWND contenedor = win::GetTopLevel(Hwnd);
  if (!contenedor) return;  // no form around the control
  Gancho* g = it->second.get();
  auto prev = G().activo_de.find(contenedor);
  // The hook being replaced forgets its form, so a later detach of that hook leaves the new hook's
  // entry and preview in place.
  if (prev != G().activo_de.end() && prev->second != g) prev->second->contenedor = 0;
  g->contenedor = contenedor;
  G().activo_de[contenedor] = g;
  // The preview looks the active hook up at every message, so it follows later activations on the
  // same form. Only the six key messages reach the handler; every other message returns false.
  win::SetKeyPreview(contenedor, [contenedor](win::MSG& m) {
    switch (m.message) {
      case win::WM_KEYDOWN:
      case win::WM_KEYUP:
      case win::WM_CHAR:
      case win::WM_SYSKEYDOWN:
      case win::WM_SYSKEYUP:
      case win::WM_SYSCHAR:
        return Traducir(contenedor, m);
      default:
        return false;
    }
  });
}

void GIPAO::IPAOInPlaceActivateSeparado(IPAO* /*cIPAO*/, void* /*ctlRef*/, win::HWND Hwnd) {
  IPAOInPlaceActivate(nullptr, Hwnd);
}

void GIPAO::AttachMessage(ISubclass* iwp, win::HWND Hwnd, win::UINT iMsg) { MSubclass::AttachMessage(iwp, Hwnd, iMsg); }

void GIPAO::DetachMessage(ISubclass* iwp, win::HWND Hwnd, win::UINT iMsg) { MSubclass::DetachMessage(iwp, Hwnd, iMsg); }

win::UINT GIPAO::CurrentMessage() const { return MSubclass::CurrentMessage(); }

win::LRESULT GIPAO::CallOldWindowProc(win::HWND Hwnd, win::UINT iMsg, win::WPARAM wParam, win::LPARAM lParam) {
  return MSubclass::CallOldWindowProc(Hwnd, iMsg, wParam, lParam);
}

std::int32_t GIPAO::TimerCount() const { return MTimer::MaximoSlot(); }

std::int32_t GIPAO::TimerActuales() const { return MTimer::Activos(); }

}  // namespace tlripao
