#pragma once
// The one event loop of the user-interface thread.
//
// It delivers, in each pass: input of the screen backend, posted work (posted window
// messages are posted work), timers that are due, ready file descriptors, and finally
// idle work (painting of invalidated windows). Every callback runs on the UI thread.
//
// Re-entrancy: a callback may call DoEvents() or RunModal(), which run nested passes;
// timers and descriptor watches keep firing inside them, so a modal dialog does not stop
// the program's timers. A timer may be killed or set again from inside its own tick and
// from any nested pass; a killed timer never ticks again, even if it was already due.
//
// Time: the loop reads a millisecond clock that is steady by default. Tests switch to a
// virtual clock: then a pass that would sleep jumps the clock forward by the time it would
// have slept (to the next timer, or by its maximum wait) and never blocks while a timer
// exists, so timer behaviour is checked without waiting and every bounded wait ends.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <deque>
#include <vector>

namespace win {

using TimerId = std::uint32_t;
using WatchId = std::uint32_t;

class EventLoop {
 public:
  // The loop of the process's UI thread (created on first use).
  static EventLoop& Instance();

  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // A periodic timer. The first tick comes interval_ms after the call, the next ones
  // interval_ms after the previous tick was delivered (late ticks are not caught up).
  // interval_ms 0 is taken as 1. Returns the timer's identifier, never 0.
  TimerId AddTimer(std::uint32_t interval_ms, std::function<void(TimerId)> tick);
  // Changes the period of a running timer and restarts its countdown. False when unknown.
  bool ResetTimer(TimerId id, std::uint32_t interval_ms);
  // Stops a timer; false when it does not exist (already killed or never made).
  bool KillTimer(TimerId id);
  bool HasTimer(TimerId id) const;
  std::size_t TimerCount() const { return m_timers.size(); }

  // Watches a descriptor for poll() events (POLLIN, POLLOUT...). The callback gets the
  // returned events; it may unwatch itself. The loop never closes the descriptor.
  WatchId WatchFd(int fd, short events, std::function<void(short revents)> ready);
  void UnwatchFd(WatchId id);

  // Queues work for a later pass, in order. Work posted while a pass runs waits for the
  // next pass, so a handler that posts to itself cannot starve the loop.
  void Post(std::function<void()> work);
  // The same, callable from any thread; wakes a sleeping loop.
  void PostFromThread(std::function<void()> work);
  std::size_t PendingPosts() const { return m_posted.size(); }

  // Input of a screen backend: polled at the start of every pass. While a backend is
  // set, the loop sleeps at most poll_ms at a time (backends without a descriptor).
  void SetInputSource(std::function<void()> poll, int poll_ms);
  // Idle work, run at the end of every pass (the window system paints here).
  void SetIdleHandler(std::function<void()> idle);

  // One pass. Waits at most max_wait_ms (-1: until something happens) for a descriptor
  // or a timer when there is nothing to do. Returns true if anything was delivered.
  bool RunOnce(int max_wait_ms);
  // Delivers everything that is ready now, without waiting (VB's DoEvents).
  void DoEvents();
  // Runs passes until done() is true (checked before every pass) or Quit() is called.
  // Returns true when done() ended it, false on Quit().
  bool RunModal(const std::function<bool()>& done);
  // Runs until Quit(); returns the code given to Quit.
  int Run();
  void Quit(int code = 0);
  bool QuitRequested() const { return m_quit; }
  // Clears a quit request (after the outermost Run() has returned).
  void ClearQuit() { m_quit = false; }

  // Milliseconds of the loop's clock.
  std::int64_t NowMs() const;
  void UseVirtualClock(bool on);
  bool VirtualClock() const { return m_virtual; }
  // Moves the virtual clock forward (no effect with the real clock).
  void AdvanceClock(std::int64_t ms);

 private:
  struct Timer {
    std::uint32_t interval = 0;
    std::int64_t due = 0;
    std::uint64_t serial = 0;
    std::shared_ptr<std::function<void(TimerId)>> tick;
  };
  struct Watch {
    int fd = -1;
    short events = 0;
    std::shared_ptr<std::function<void(short)>> ready;
  };

  bool RunTimers();
  bool RunPosted();
  bool PollFds(int timeout_ms);
  void DrainWakeFd();
  int NextTimerWait() const;

  std::map<TimerId, Timer> m_timers;
  TimerId m_next_timer = 1;
  std::uint64_t m_next_serial = 1;
  std::map<WatchId, Watch> m_watches;
  WatchId m_next_watch = 1;
  std::deque<std::function<void()>> m_posted;
  std::mutex m_thread_mutex;
  std::vector<std::function<void()>> m_from_threads;
  int m_wake_fd = -1;
  std::function<void()> m_input;
  int m_input_poll_ms = 10;
  std::function<void()> m_idle;
  bool m_quit = false;
  int m_quit_code = 0;
  bool m_virtual = false;
  std::int64_t m_virtual_now = 0;
};

}  // namespace win
