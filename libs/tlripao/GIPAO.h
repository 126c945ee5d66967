#pragma once
// The library's global object: subclassing by message, the keyboard hook of embedded
// controls, and the timer counters. Use the global instance `tlripao::GIPAO`; creating
// another instance is allowed and purges the subclassing records of windows that no
// longer exist.
//
// Nothing here reports failure: a handle that is not a window of this process is recorded
// and has no effect.
#include <cstdint>
#include <string>

#include "libs/tlripao/IPAO.h"
#include "libs/tlripao/ISubclass.h"

namespace tlripao {

class GIPAO {
 public:
  GIPAO();

  // --- Keyboard hook of embedded controls ---
  // Hooks the control's window; the control is its own handler.
  void AttachIPAO(IPAO* ctlRef, win::HWND Hwnd);
  void DetachIPAO(win::HWND Hwnd);
  // Makes the hook the active one of the control's form: from then on the form's key
  // messages go through the handler first. Without a hook on Hwnd nothing happens.
  void IPAOInPlaceActivate(IPAO* ctlRef, win::HWND Hwnd);
  // Hooks the control with a separate handler.
  void AttachIPAOSep(IPAO* cIPAO, void* ctlRef, win::HWND Hwnd);
  // As IPAOInPlaceActivate; cIPAO is not used.
  void IPAOInPlaceActivateSeparado(IPAO* cIPAO, void* ctlRef, win::HWND Hwnd);

  // --- Subclassing ---
  // Routes message iMsg of window Hwnd (of this process) to the client, after the clients
  // attached before it. The first attachment on a window installs the library's window
  // procedure; a client is listed once per message however often it attaches.
  void AttachMessage(ISubclass* iwp, win::HWND Hwnd, win::UINT iMsg);
  // Removes the routing; the last detachment of a window puts its procedure back.
  void DetachMessage(ISubclass* iwp, win::HWND Hwnd, win::UINT iMsg);
  // The message of the dispatch in progress (or of the last one).
  win::UINT CurrentMessage() const;
  // Runs the previous procedure recorded for the dispatch in progress.
  win::LRESULT CallOldWindowProc(win::HWND Hwnd, win::UINT iMsg, win::WPARAM wParam, win::LPARAM lParam);

  // --- Timers ---
  std::int32_t TimerCount() const;     // highest slot number ever used
  std::int32_t TimerActuales() const;  // running timers
};

// The predeclared global instance.
extern class GIPAO GIPAO;

// The window property that marks a hooked control: "m_IPAOHookStruct_ID:" + handle.
std::string NombrePropiedadIPAO(win::HWND Hwnd);

}  // namespace tlripao
