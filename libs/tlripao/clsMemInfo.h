#pragma once
// Record of one pending transfer of clsIntercom.
#include <cstdint>
#include <string>

#include "platform/win/Types.h"

namespace tlripao {

class clsMemInfo {
 public:
  std::uint32_t Ptr = 0;       // block address in the receiving process: the transfer identifier
  std::uint32_t Tam = 0;       // block size in bytes
  std::uint32_t FileMap = 0;   // the sender's handle of the block
  std::int32_t IdObjeto = 0;   // destination object number
  win::HWND HwndDST = 0;       // destination window
  std::string Datos;           // text sent
  std::int64_t Timeout = 0;    // deadline, whole seconds of the loop's clock
};

}  // namespace tlripao
