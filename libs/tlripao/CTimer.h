#pragma once
// Timer object: set Interval in milliseconds and receive ThatTime at every tick, on the
// UI thread, from the event loop.
//
// Interval rules: a positive value different from the current one (re)starts the timer
// with a new countdown; the same positive value changes nothing (the next tick keeps its
// time); 0 or a negative value stops it and Interval reads 0. A failed start also reads 0.
// Nothing is ever reported to the caller.
//
// Running timers live in a table of 300 slots (MTimer). A 301st running timer keeps its
// Interval but never ticks. Destroying a CTimer stops it; a timer destroyed (or stopped)
// while one of its ticks is being handled receives no further event.
#include <cstdint>
#include <functional>

#include "platform/vb/Variant.h"

namespace tlripao {

class CTimer {
 public:
  CTimer();
  ~CTimer();
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;

  // A value of the client's; the library never reads it.
  const vb::Variant& Item() const { return m_Item; }
  void Item(const vb::Variant& value) { m_Item = value; }

  std::int32_t Interval() const { return m_Interval; }
  void Interval(std::int32_t value);

  // Raises ThatTime (the tick routing calls it).
  void PulseTimer();

  // The event. The handler may stop, restart or destroy this timer.
  std::function<void()> ThatTime;

 private:
  friend struct MTimer;
  std::int32_t m_Interval = 0;
  std::uintptr_t m_TimerId = 0;  // the event loop's timer, 0 when none
  vb::Variant m_Item;
};

// The slot table's counters, published on GIPAO.
struct MTimer {
  static constexpr int kSlots = 300;
  static std::int32_t Activos();     // slots holding a timer
  static std::int32_t MaximoSlot();  // highest slot number ever used; never lowered
  // Creation and destruction of an object's system timer (see CTimer::Interval).
  static void CrearTimer(CTimer& t);
  static void DestruirTimer(CTimer& t);
  // Tick routing: hands the tick to the live object that holds the timer, else kills it.
  static void Tick(std::uintptr_t id);
  // Objects alive (the liveness check of a slot).
  static void Nace(CTimer* t);
  static void Muere(CTimer* t);
};

}  // namespace tlripao
