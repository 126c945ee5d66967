#pragma once
// Text messages between program instances on one machine (or within one).
//
// Each object is bound to a window of its own process (Inicializar) and gets an object
// number (1, 2, 3... in call order, never reused in the process). Enviar writes a record
// (header and UTF-16 text) into the destination window's process, posts
// "TLR.IntercomEnvia" to that window and keeps the transfer pending. Each object on the
// receiving window whose number matches (or every one, for number 0) takes the text and
// raises Recibido; the window answers "TLR.IntercomLiberaMem" (or "TLR.IntercomErrMem"
// when the record cannot be read) and the sender raises EnviandoOK (or ErrorEnviando),
// then frees the block. A transfer that gets no answer fails after TimeoutSecs (checked
// every second once the object has heard from its window). Events are raised from the
// object's own timer, never inside the window procedure, so a handler may call Enviar.
// A handler may destroy the object: no further event is raised then.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "libs/tlripao/CTimer.h"
#include "libs/tlripao/ISubclass.h"
#include "libs/tlripao/clsMemInfo.h"

namespace tlripao {

class clsIntercom : public ISubclass {
 public:
  clsIntercom();
  ~clsIntercom() override;

  std::int32_t Id_Objeto() const { return m_IdObjeto; }
  // Binds the object to a window of this process; returns its object number.
  std::int32_t Inicializar(win::HWND& tmpHwnd);
  // Sends a text to object tmpID_Objeto (0: every object) of window tmpHwndHacia.
  void Enviar(win::HWND& tmpHwndHacia, std::int32_t& tmpID_Objeto, std::string& tmpDatos);
  // The trace switch of the whole library.
  bool DebugIPAO() const;
  void DebugIPAO(bool value);
  // Seconds a transfer may wait for its answer; 0 means 60.
  std::int32_t TimeoutSecs() const { return m_TimeoutSecs; }
  void TimeoutSecs(std::int32_t value) { m_TimeoutSecs = value; }

  // Events; every argument may be changed by the handler.
  std::function<void(win::HWND& tmpHwndFrom, std::int32_t& tmpIdObjetoFrom, std::string& tmpDatos)> Recibido;
  std::function<void(win::HWND& tmpHwndFrom, std::int32_t& tmpIdObjetoFrom, std::string& tmpDatos)> EnviandoOK;
  std::function<void(win::HWND& tmpHwndHacia, std::int32_t& tmpIdObjetoFrom, std::string& tmpDatos,
                     std::int32_t& tmpIDEnvio, bool& tmpDestinoNoExiste, bool& tmpReintentar)>
      ErrorEnviando;

  // As a subclassing client: the window's own procedure runs first; the three messages
  // are handled here and answer 0.
  EMsgResponse MsgResponse() override { return emrPreprocess; }
  void MsgResponse(EMsgResponse) override {}
  win::LRESULT WindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

  // Library-wide: live objects, for the trace.
  static std::int32_t IntercomsActuales();
  // Pending transfers of this object (for tests and diagnostics).
  std::size_t Pendientes() const { return m_Pendientes.size(); }

 private:
  void RecibirEnvio(win::WPARAM wParam, win::LPARAM lParam);
  void AnotarRespuesta(const char* tipo, win::WPARAM wParam, win::LPARAM lParam);
  void PasoTimer();
  std::int64_t Segundos() const;

  win::HWND m_Hwnd = 0;
  std::int32_t m_IdObjeto = 0;
  std::int32_t m_TimeoutSecs = 5;
  win::UINT m_MsgEnvia = 0;
  win::UINT m_MsgLibera = 0;
  win::UINT m_MsgError = 0;
  std::int32_t m_Contador = 0;
  std::unique_ptr<CTimer> m_Tmr;
  std::map<std::uint32_t, clsMemInfo> m_Pendientes;  // keyed by transfer identifier, in order of...
  std::deque<std::uint32_t> m_OrdenPendientes;       // ...sending
  std::deque<std::string> m_Recibidos;
  std::deque<std::string> m_Remitentes;
  std::deque<std::pair<std::uint32_t, std::string>> m_Respuestas;  // key, "OK|ERR id lParam"
  std::shared_ptr<bool> m_Vivo = std::make_shared<bool>(true);
};

}  // namespace tlripao
