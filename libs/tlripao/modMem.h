#pragma once
// A block of memory that one process writes into another process, for the messenger
// (clsIntercom), and the library's debug trace.
//
// On this platform a block travels to the receiving process over the window system's
// socket; its "address" is a number unique on the machine, valid in the receiving process,
// and the sender's "handle" names that process. Only the sender frees a block, after the
// receiver has answered.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Types.h"

namespace tlripao::modMem {

// 2: the block lives in the other process (the only mode here).
std::int32_t PlataformaID();

struct Bloque {
  std::uint32_t Ptr = 0;      // address in the receiving process; 0 when not obtained
  std::uint32_t Handle = 0;   // the sender's handle of the block
};
// Takes a block of `tam` bytes in the process of window `hwnd`.
Bloque GetMem(win::HWND hwnd, std::uint32_t tam);
// Writes the bytes into a block taken with GetMem; false when the process is unreachable.
bool WriteMem(std::uint32_t handle, std::uint32_t ptr, const std::vector<std::uint8_t>& bytes);
// Frees a block; returns 0 when handle or address is 0 (or the process is unreachable).
std::int32_t FreeMem(std::uint32_t handle, std::uint32_t ptr, std::uint32_t tam);
// Reading side, in the receiving process.
bool IsBadReadPtr(std::uint32_t ptr, std::uint32_t tam);
bool ReadMem(std::uint32_t ptr, std::uint32_t offset, std::uint32_t count, std::uint8_t* out);

// Trace switch of the whole library (clsIntercom.DebugIPAO); off by default.
bool DebugIPAO();
void DebugIPAO(bool on);
// Appends one quoted line to `archivo` ("c:\LogTLR.txt" when empty) when the switch is on.
// Failures are ignored.
void Traza(std::string_view texto, std::string_view etiqueta = {}, std::string_view archivo = {});

constexpr std::string_view kArchivoIntercom = "c:\\Intercom.txt";
constexpr std::string_view kArchivoLog = "c:\\LogTLR.txt";

}  // namespace tlripao::modMem
