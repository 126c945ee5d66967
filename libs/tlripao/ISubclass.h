#pragma once
// Callback interface of the clients of the subclassing service (see GIPAO::AttachMessage).
#include "libs/tlripao/Enums.h"
#include "platform/win/Types.h"

namespace tlripao {

class ISubclass {
 public:
  ISubclass() = default;
  ISubclass(const ISubclass&) = delete;
  ISubclass& operator=(const ISubclass&) = delete;
  // A client that ends is taken out of every routing, so no message reaches it afterwards,
  // even one being dispatched at that moment.
  virtual ~ISubclass();

  // Asked of the first client before the clients run (emrPreprocess) and of the last one
  // after them (emrPostProcess). The library's own class keeps the value it is given.
  virtual EMsgResponse MsgResponse() { return m_MsgResponse; }
  virtual void MsgResponse(EMsgResponse value) { m_MsgResponse = value; }
  // Handles a routed message; the result becomes the message's result.
  virtual win::LRESULT WindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) { return 0; }

 private:
  EMsgResponse m_MsgResponse = emrConsume;
};

}  // namespace tlripao
