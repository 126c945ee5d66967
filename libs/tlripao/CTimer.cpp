#include "libs/tlripao/CTimer.h"

#include <unordered_map>

#include "platform/win/Window.h"

namespace tlripao {
namespace {

struct Slot {
  CTimer* objeto = nullptr;
  std::uint64_t firma = 0;
  std::uintptr_t id = 0;
};

struct Tabla {
  Slot slots[MTimer::kSlots + 1];  // 1-based, as the slot numbers
  std::int16_t maximo = 0;
  std::int16_t activos = 0;
  // Every live CTimer with its signature: a slot whose object is not here (or carries
  // another signature, an address reused by a new object) is stale.
  std::unordered_map<const CTimer*, std::uint64_t> vivos;
  std::uint64_t siguiente_firma = 1;
};

Tabla& T() {
  static Tabla t;
  return t;
}

void TickProc(win::HWND, win::UINT, std::uintptr_t id, std::uint32_t) { MTimer::Tick(id); }

void Liberar(int i) {
  Tabla& t = T();
  Slot& s = t.slots[i];
  if (s.id) win::KillTimer(0, s.id);
  s = Slot{};
  --t.activos;
}

// Free (true) or live (false); a stale slot is released and counts as free.
bool Libre(int i) {
  Tabla& t = T();
  Slot& s = t.slots[i];
  if (!s.objeto) return true;
  auto it = t.vivos.find(s.objeto);
  if (it == t.vivos.end() || it->second != s.firma) {
    Liberar(i);
    return true;
  }
  return false;
}

}  // namespace

std::int32_t MTimer::Activos() { return T().activos; }
std::int32_t MTimer::MaximoSlot() { return T().maximo; }

void MTimer::Nace(CTimer* t) { T().vivos[t] = T().siguiente_firma++; }
void MTimer::Muere(CTimer* t) { T().vivos.erase(t); }

void MTimer::CrearTimer(CTimer& timer) {
  Tabla& t = T();
  timer.m_TimerId = win::SetTimer(0, 0, static_cast<std::uint32_t>(timer.m_Interval), &TickProc);
  if (timer.m_TimerId == 0) {
    timer.Interval(0);
    return;
  }
  for (int i = 1; i <= kSlots; ++i) {
    if (!Libre(i)) continue;
    t.slots[i] = Slot{&timer, t.vivos[&timer], timer.m_TimerId};
    if (t.maximo < i) t.maximo = static_cast<std::int16_t>(i);
    ++t.activos;
    return;
  }
  // All slots hold live timers: this one never ticks; its system timer dies at its first tick.
}

void MTimer::DestruirTimer(CTimer& timer) {
  Tabla& t = T();
  if (timer.m_TimerId == 0) return;
  for (int i = 1; i <= t.maximo; ++i) {
    if (t.slots[i].id == timer.m_TimerId) {
      Liberar(i);
      return;
    }
  }
}

void MTimer::Tick(std::uintptr_t id) {
  Tabla& t = T();
  for (int i = 1; i <= t.maximo; ++i) {
    if (t.slots[i].id != id) continue;
    if (Libre(i)) continue;
    t.slots[i].objeto->PulseTimer();
    return;
  }
  win::KillTimer(0, id);
}

CTimer::CTimer() { MTimer::Nace(this); }

CTimer::~CTimer() {
  Interval(0);
  MTimer::Muere(this);
}

void CTimer::Interval(std::int32_t value) {
  if (value > 0) {
    if (value == m_Interval) return;
    if (m_Interval != 0) MTimer::DestruirTimer(*this);
    m_Interval = value;
    MTimer::CrearTimer(*this);
  } else if (m_Interval > 0) {
    m_Interval = 0;
    MTimer::DestruirTimer(*this);
  }
}

void CTimer::PulseTimer() {
  // A copy: the handler may destroy this object (and with it the member) while it runs.
  auto handler = ThatTime;
  if (handler) handler();
}

}  // namespace tlripao
