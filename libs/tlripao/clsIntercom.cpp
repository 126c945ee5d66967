/*
 * Passes text between windows through memory blocks obtained from modMem. The sender writes a
 * 28-byte header plus the UTF-16 text and posts the registered send message with the block's
 * address and handle. The receiver reads the block, queues the text, and posts back a free or an
 * error message; the sender queues that answer. A CTimer then drains both queues, raising
 * Recibido, EnviandoOK or ErrorEnviando, and frees the blocks. While idle, the timer checks the
 * pending sends for timeouts once a second. Inicializar must run before any message can arrive.
 */
#include "libs/tlripao/clsIntercom.h"

#include <algorithm>
#include <cmath>

#include "libs/tlripao/GIPAO.h"
#include "libs/tlripao/modMem.h"
#include "platform/vb/Strings.h"
#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"

namespace tlripao {
namespace {

// Header fields are little-endian 32-bit values at these offsets: 0 block address, 4 text address
// (block + 28), 8 total size, 12 handle, 16 target object id, 20 sender window, 24 sender object
// id.
constexpr std::uint32_t kCabecera = 28;
std::int32_t g_vivos = 0;
// Ids start at 1, so a target id of 0 is accepted by every receiver.
std::int32_t g_ultimo_objeto = 0;

void Poner32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  // Little-endian: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Leer32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::vector<std::uint8_t> Utf16(const std::string& texto) {
  std::vector<std::uint8_t> r;
  for (char32_t cp : vb::ToCodePoints(texto)) {
    auto unidad = [&r](std::uint32_t u) {
      r.push_back(static_cast<std::uint8_t>(u & 0xFF));
      r.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    // Above 0xFFFF a code point becomes a surrogate pair: U+1F600 gives v = 0xF600, then 0xD83D
    // and 0xDE00.
    if (cp >= 0x10000) {
      std::uint32_t v = static_cast<std::uint32_t>(cp) - 0x10000;
      unidad(0xD800 + (v >> 10));
      unidad(0xDC00 + (v & 0x3FF));
    } else {
      unidad(static_cast<std::uint32_t>(cp));
    }
  }
  return r;
}

std::string DesdeUtf16(const std::uint8_t* p, std::size_t bytes) {
  std::u32string cps;
  // An odd last byte is ignored. A high surrogate followed by a low one is joined; any other unit,
  // lone surrogates included, passes as one code point.
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    std::uint32_t u = p[i] | (static_cast<std::uint32_t>(p[i + 1]) << 8);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes) {
      std::uint32_t lo = p[i + 2] | (static_cast<std::uint32_t>(p[i + 3]) << 8);
      if (lo >= 0xDC00 && lo < 0xE000) {
        cps.push_back(static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00)));
        i += 2;
        continue;
      }
    }
    cps.push_back(static_cast<char32_t>(u));
  }
  return vb::FromCodePoints(cps);
}

std::vector<std::string> PartirBlancos(const std::string& s) {
  std::vector<std::string> r;
  std::size_t i = 0;
  // Splits at every single space and keeps empty pieces: "a  b" gives a, empty, b; "" gives one
  // empty piece; "a " ends with an empty piece.
  while (i <= s.size()) {
    std::size_t j = s.find(' ', i);
    if (j == std::string::npos) j = s.size();
    r.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return r;
}

std::int64_t Numero(const std::string& s) {
  try {
    // Text that stoll rejects, or that overflows, reads 0; leading digits count, so "12x" reads
    // 12.
    return std::stoll(s);
  } catch (...) {
    return 0;
  }
}

}  // namespace

std::int32_t clsIntercom::IntercomsActuales() { return g_vivos; }

clsIntercom::clsIntercom() {
  ++g_vivos;
  // Sender and receiver both register these names, so the numbers posted by one match the ones the
  // other compares against in WindowProc.
  m_MsgEnvia = win::RegisterWindowMessage("TLR.IntercomEnvia");
  m_MsgLibera = win::RegisterWindowMessage("TLR.IntercomLiberaMem");
  m_MsgError = win::RegisterWindowMessage("TLR.IntercomErrMem");
  m_Tmr = std::make_unique<CTimer>();
  m_Tmr->ThatTime = [this] { PasoTimer(); };
}

clsIntercom::~clsIntercom() {
  *m_Vivo = false;
  --g_vivos;
  if (m_Hwnd) {
    GIPAO.DetachMessage(this, m_Hwnd, m_MsgEnvia);
    GIPAO.DetachMessage(this, m_Hwnd, m_MsgLibera);
    GIPAO.DetachMessage(this, m_Hwnd, m_MsgError);
  }
  m_Tmr->Interval(0);
  m_Tmr.reset();
  m_Recibidos.clear();
  m_Remitentes.clear();
  m_Respuestas.clear();
  // Every block still awaiting an answer is freed, in send order; no event is raised for those
  // sends.
  for (std::uint32_t id : m_OrdenPendientes) {
    auto it = m_Pendientes.find(id);
    if (it != m_Pendientes.end()) modMem::FreeMem(it->second.FileMap, it->second.Ptr, it->second.Tam);
  }
  modMem::Traza("Intercoms Actuales:" + std::to_string(g_vivos));
}

bool clsIntercom::DebugIPAO() const { return modMem::DebugIPAO(); }
void clsIntercom::DebugIPAO(bool value) { modMem::DebugIPAO(value); }

std::int64_t clsIntercom::Segundos() const {
  // The loop's clock: it does not wrap at midnight.
  return win::EventLoop::Instance().NowMs() / 1000;
}

std::int32_t clsIntercom::Inicializar(win::HWND& tmpHwnd) {
  m_Hwnd = tmpHwnd;
  m_IdObjeto = ++g_ultimo_objeto;
  GIPAO.AttachMessage(this, m_Hwnd, m_MsgEnvia);
  GIPAO.AttachMessage(this, m_Hwnd, m_MsgLibera);
  GIPAO.AttachMessage(this, m_Hwnd, m_MsgError);
  return m_IdObjeto;
}

void clsIntercom::AnotarRespuesta(const char* tipo, win::WPARAM wParam, win::LPARAM lParam) {
  // The key is the block address. The entry reads "TYPE key lParam", for example "OK 4096 7", and
  // PasoTimer parses it back. A second answer is accepted again only after the first has been
  // dequeued.
  auto clave = static_cast<std::uint32_t>(wParam);
  for (auto& r : m_Respuestas)
    if (r.first == clave) return;  // a second answer for the same transfer is ignored
  m_Respuestas.emplace_back(clave, std::string(tipo) + " " + std::to_string(clave) + " " + std::to_string(lParam));
  m_Tmr->Interval(5);
}

void clsIntercom::Enviar(win::HWND& tmpHwndHacia, std::int32_t& tmpID_Objeto, std::string& tmpDatos) {
  if (!win::IsWindow(tmpHwndHacia)) {
    modMem::Traza("Error en escritura :", {}, modMem::kArchivoIntercom);
    AnotarRespuesta("ERR", 0, 0);
    return;
  }
  std::uint32_t ptr = 0;
  bool fallo = false;
  std::vector<std::uint8_t> texto = Utf16(tmpDatos);
  auto n = static_cast<std::uint32_t>(texto.size());
  std::uint32_t tam = n + kCabecera;
  modMem::Bloque b = modMem::GetMem(tmpHwndHacia, tam);
  ptr = b.Ptr;
  ++m_Contador;
  clsMemInfo info;
  info.Ptr = b.Ptr;
  info.Tam = tam;
  info.FileMap = b.Handle;
  info.Datos = tmpDatos;
  info.IdObjeto = tmpID_Objeto;
  info.HwndDST = tmpHwndHacia;
  // A timeout of 0 means 60 seconds: a send at second 100 expires after second 160.
  std::int32_t espera = m_TimeoutSecs == 0 ? 60 : m_TimeoutSecs;
  info.Timeout = Segundos() + espera;
  // A reused address keeps its first place in the order and has its record overwritten.
  if (!m_Pendientes.count(ptr)) m_OrdenPendientes.push_back(ptr);
  m_Pendientes[ptr] = info;
  // A record without text cannot be written: the send fails.
  if (n == 0) fallo = true;
  if (!fallo) {
    std::vector<std::uint8_t> registro(tam);
    Poner32(registro, 0, b.Ptr);
    Poner32(registro, 4, b.Ptr + kCabecera);
    Poner32(registro, 8, tam);
    Poner32(registro, 12, b.Handle);
    Poner32(registro, 16, static_cast<std::uint32_t>(tmpID_Objeto));
    Poner32(registro, 20, m_Hwnd);
    Poner32(registro, 24, static_cast<std::uint32_t>(m_IdObjeto));
    std::copy(texto.begin(), texto.end(), registro.begin() + kCabecera);
    modMem::Traza("Contador: " + std::to_string(m_Contador) + ", Coleccion" + std::to_string(m_Pendientes.size()), {},
                  modMem::kArchivoIntercom);
    modMem::Traza("Pre write:", {}, modMem::kArchivoIntercom);
    modMem::WriteMem(b.Handle, b.Ptr, registro);  // its result is not looked at: the answer tells
    modMem::Traza("Post Write :", {}, modMem::kArchivoIntercom);
    // The receiver finds the header at wParam and sends wParam and lParam back unchanged, so the
    // answer keys on this block.
    win::PostMessage(tmpHwndHacia, m_MsgEnvia, b.Ptr, b.Handle);
  }
  if (fallo) {
    modMem::Traza("Error en escritura :", {}, modMem::kArchivoIntercom);
    AnotarRespuesta("ERR", ptr, -1);
  }
}

void clsIntercom::RecibirEnvio(win::WPARAM wParam, win::LPARAM lParam) {
  auto ptr = static_cast<std::uint32_t>(wParam);
  std::uint8_t cab[kCabecera] = {};
  // An unreadable header stays all zeros: tam reads 0, the record counts as an error, and with
  // sender 0 nothing is posted.
  if (!modMem::IsBadReadPtr(ptr, kCabecera)) modMem::ReadMem(ptr, 0, kCabecera, cab);
  std::uint32_t direccion_texto = Leer32(cab + 4);
  std::uint32_t tam = Leer32(cab + 8);
  std::uint32_t handle = Leer32(cab + 12);
  auto destino = static_cast<std::int32_t>(Leer32(cab + 16));
  win::HWND remitente = Leer32(cab + 20);
  auto obj_remitente = static_cast<std::int32_t>(Leer32(cab + 24));
  modMem::Traza("Recibidos Hwnd:" + std::to_string(remitente) + "Obj:" + std::to_string(destino) +
                    " Tam:" + std::to_string(tam) + "PFilemap:" + std::to_string(handle),
                {}, modMem::kArchivoIntercom);
  bool fallo_lectura = false;
  bool error = false;
  // A record for another object id is not read, and still reaches the free message below.
  if (destino == 0 || destino == m_IdObjeto) {
    // A header of zeros or a record without text is a failure, as is a text that lies
    // outside the block.
    if (tam <= kCabecera || direccion_texto < ptr || direccion_texto - ptr != kCabecera) {
      error = true;
    } else if (modMem::IsBadReadPtr(ptr, tam)) {
      fallo_lectura = true;
    } else {
      std::vector<std::uint8_t> bytes(tam - kCabecera);
      modMem::Traza("Pre lectura PlazformID:" + std::to_string(modMem::PlataformaID()), {}, modMem::kArchivoIntercom);
      if (!modMem::ReadMem(ptr, kCabecera, tam - kCabecera, bytes.data())) {
        fallo_lectura = true;
      } else {
        std::string texto = DesdeUtf16(bytes.data(), bytes.size());
        ++m_Contador;
        modMem::Traza("Post lectura:" + texto, {}, modMem::kArchivoIntercom);
        m_Recibidos.push_back(texto);
        m_Remitentes.push_back(std::to_string(remitente) + " " + std::to_string(obj_remitente) + " " +
                               std::to_string(m_Contador));
        m_Tmr->Interval(5);
      }
    }
  }
  if (error) {
    if (remitente != 0) win::PostMessage(remitente, m_MsgError, wParam, lParam);
    return;
  }
  if (!fallo_lectura) {
    modMem::Traza("PreFreemem:" + std::to_string(modMem::PlataformaID()), {}, modMem::kArchivoIntercom);
    win::PostMessage(remitente, m_MsgLibera, wParam, lParam);
  } else if (remitente != 0) {
    modMem::Traza("PreFreemem ERR lectura:" + std::to_string(modMem::PlataformaID()), {}, modMem::kArchivoIntercom);
    win::PostMessage(remitente, m_MsgError, wParam, lParam);
  }
}

win::LRESULT clsIntercom::WindowProc(win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == m_MsgEnvia) RecibirEnvio(wParam, lParam);
  else if (msg == m_MsgLibera) AnotarRespuesta("OK", wParam, lParam);
  else if (msg == m_MsgError) AnotarRespuesta("ERR", wParam, lParam);
  return 0;
}

void clsIntercom::PasoTimer() {
  // Stopped first, so that any answer or text queued by a handler restarts it at 5 ms, since 5 now
  // differs from 0.
  m_Tmr->Interval(0);
  std::shared_ptr<bool> vivo = m_Vivo;  // a handler may end this object
  while (!m_Recibidos.empty() || !m_Respuestas.empty()) {
    // An exception ends the pass with the timer stopped until the next message restarts it. A
    // received text is already dequeued at that point; an answer stays at the front for the next
    // pass.
    try {
      if (!m_Recibidos.empty()) {
        std::string texto = m_Recibidos.front();
        std::string entrada = m_Remitentes.empty() ? std::string() : m_Remitentes.front();
        m_Recibidos.pop_front();
        if (!m_Remitentes.empty()) m_Remitentes.pop_front();
        auto partes = PartirBlancos(entrada);
        auto hwnd = static_cast<win::HWND>(Numero(partes.size() > 0 ? partes[0] : ""));
        auto obj = static_cast<std::int32_t>(Numero(partes.size() > 1 ? partes[1] : ""));
        if (auto h = Recibido) h(hwnd, obj, texto);
        // A handler may have destroyed this object; nothing of it may be touched after that.
        if (!*vivo) return;
        continue;
      }
      auto [clave, entrada] = m_Respuestas.front();
      auto partes = PartirBlancos(entrada);
      std::string tipo = partes.empty() ? "" : partes[0];
      // The id is the key written into the entry by AnotarRespuesta; an answer whose send is no
      // longer pending is dropped.
      auto id = static_cast<std::uint32_t>(Numero(partes.size() > 1 ? partes[1] : ""));
      auto pit = m_Pendientes.find(id);
      if (pit == m_Pendientes.end()) {
        m_Respuestas.pop_front();
        continue;
      }
      clsMemInfo info = pit->second;
      bool reintentar = false;
      if (tipo == "OK") {
        if (auto h = EnviandoOK) h(info.HwndDST, info.IdObjeto, info.Datos);
      } else {
        auto envio = static_cast<std::int32_t>(id);
        bool no_existe = false;
        if (auto h = ErrorEnviando) h(info.HwndDST, info.IdObjeto, info.Datos, envio, no_existe, reintentar);
      }
      if (!*vivo) return;
      // The block is freed only after the handler has run. A retry through Enviar gets a new block
      // and a new pending entry.
      modMem::FreeMem(info.FileMap, info.Ptr, info.Tam);
      m_Pendientes.erase(id);
      m_OrdenPendientes.erase(std::remove(m_OrdenPendientes.begin(), m_OrdenPendientes.end(), id),
                              m_OrdenPendientes.end());
      if (!m_Respuestas.empty()) m_Respuestas.pop_front();
      if (!info.Datos.empty() && reintentar && info.HwndDST != 0 && win::IsWindow(info.HwndDST))
        Enviar(info.HwndDST, info.IdObjeto, info.Datos);
    } catch (...) {
      // An error in a handler ends the pass; the timer waits for the next message.
      return;
    }
  }
  bool vencidos = false;
  // Each pending send past its timeout queues an ERR answer whose lParam is the handle.
  // AnotarRespuesta skips keys already queued, so a repeated sweep adds nothing.
  std::int64_t ahora = Segundos();
  for (std::uint32_t id : m_OrdenPendientes) {
    auto it = m_Pendientes.find(id);
    if (it == m_Pendientes.end() || ahora <= it->second.Timeout) continue;
    AnotarRespuesta("ERR", id, it->second.FileMap);
    vencidos = true;
  }
  // Expired sends are handled within 5 ms; otherwise the pending sends are checked again in a
  // second.
  m_Tmr->Interval(vencidos ? 5 : 1000);
}

}  // namespace tlripao
