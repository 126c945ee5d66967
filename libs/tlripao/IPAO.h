#pragma once
// Keyboard hook of an embedded control: the handler sees the key messages of the control's
// form before the control does, and may take them or rewrite them (see GIPAO::AttachIPAO).
#include <cstdint>

#include "platform/win/Types.h"

namespace tlripao {

class IPAO {
 public:
  virtual ~IPAO() = default;
  // Returns 0 when the handler has dealt with the message (the control does not see it);
  // any other value passes the message, with wParam and lParam as the handler left them,
  // on to the control. iKeyCode is wParam And 0x7FFF; iShiftState has 1 Shift, 2 Ctrl,
  // 4 Alt. The library's own class takes every message.
  virtual std::int32_t TranslateAccelerator(win::HWND /*Hwnd*/, win::UINT /*iMsg*/, win::WPARAM& /*wParam*/,
                                            win::LPARAM& /*lParam*/, std::int16_t /*iKeyCode*/,
                                            std::int16_t /*iShiftState*/, std::int32_t /*x*/, std::int32_t /*y*/,
                                            std::int32_t /*time*/) {
    return 0;
  }
};

// A class with no members and no behaviour, published by the library.
class Init {};

}  // namespace tlripao
