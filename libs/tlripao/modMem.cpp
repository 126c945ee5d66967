/*
 * Block helpers for the messenger, built on the machine's block service. GetMem finds the process
 * of the destination window and takes a machine-wide block number for it. WriteMem and FreeMem
 * reach that process through the handle GetMem returned. The receiving side checks and reads its
 * own blocks by number. Traza appends to the debug trace only while the library-wide switch is on.
 */
#include "libs/tlripao/modMem.h"

#include <fstream>

#include "platform/os/Paths.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"
#include "platform/win/Machine.h"
#include "platform/win/Window.h"

namespace tlripao::modMem {
namespace {
// Library-wide switch; while it is false every Traza call returns at once.
bool g_debug = false;
}

std::int32_t PlataformaID() { return 2; }

bool DebugIPAO() { return g_debug; }
void DebugIPAO(bool on) { g_debug = on; }

void Traza(std::string_view texto, std::string_view etiqueta, std::string_view archivo) {
  if (!g_debug) return;
  try {
    std::string linea = vb::Format(vb::Variant(vb::Now()));
    if (!etiqueta.empty()) linea += "* " + std::string(etiqueta);
    linea += " LOG-> ";
    linea += texto;
    auto ruta = os::MapPath(archivo.empty() ? kArchivoLog : archivo);
    std::ofstream f(ruta, std::ios::binary | std::ios::app);
    if (!f) return;
    f << '"' << linea << "\"\r\n";
  } catch (...) {
    // The trace never disturbs what it traces.
  }
}

Bloque GetMem(win::HWND hwnd, std::uint32_t tam) {
  Traza("GetMemIni:");
  Bloque b;
  std::uint32_t pid = 0;
  win::GetWindowThreadProcessId(hwnd, &pid);
  // A window whose process cannot be found (pid 0), or a zero size, leaves both fields 0, and
  // WriteMem and FreeMem refuse those.
  if (pid != 0 && tam > 0) {
    b.Ptr = win::machine::AllocateBlockId();
    // The handle is the process id, so later writes and frees go to the window's process.
    b.Handle = pid;
  }
  Traza("GetMem:" + std::to_string(hwnd) + "Mem:" + std::to_string(b.Ptr) + "Size:" + std::to_string(tam), {},
        kArchivoIntercom);
  return b;
}

bool WriteMem(std::uint32_t handle, std::uint32_t ptr, const std::vector<std::uint8_t>& bytes) {
  if (handle == 0 || ptr == 0) return false;
  return win::machine::WriteBlock(static_cast<int>(handle), ptr, bytes);
}

std::int32_t FreeMem(std::uint32_t handle, std::uint32_t ptr, std::uint32_t tam) {
  Traza("FreeMem:" + std::to_string(handle) + "Mem:" + std::to_string(ptr) + "Size:" + std::to_string(tam), {},
        kArchivoIntercom);
  std::int32_t r = 0;
  if (handle != 0 && ptr != 0) r = win::machine::FreeBlock(static_cast<int>(handle), ptr) ? 1 : 0;
  Traza("FreeMem End:" + std::to_string(r), {}, kArchivoIntercom);
  return r;
}

bool IsBadReadPtr(std::uint32_t ptr, std::uint32_t tam) {
  // Address 0 is always bad; otherwise the block must exist locally and hold at least tam bytes.
  return ptr == 0 || win::machine::LocalBlockSize(ptr) < tam;
}

bool ReadMem(std::uint32_t ptr, std::uint32_t offset, std::uint32_t count, std::uint8_t* out) {
  return win::machine::ReadLocalBlock(ptr, offset, count, out);
}

}  // namespace tlripao::modMem
