#include "platform/win/EventLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

namespace win {

EventLoop& EventLoop::Instance() {
  static EventLoop loop;
  return loop;
}

EventLoop::EventLoop() { m_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

EventLoop::~EventLoop() {
  if (m_wake_fd >= 0) close(m_wake_fd);
}

std::int64_t EventLoop::NowMs() const {
  if (m_virtual) return m_virtual_now;
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void EventLoop::UseVirtualClock(bool on) {
  if (on == m_virtual) return;
  std::int64_t now = NowMs();
  m_virtual = on;
  if (on) m_virtual_now = now;
  // Keep pending timers at the same distance from "now" on the new clock.
  std::int64_t new_now = NowMs();
  for (auto& [id, t] : m_timers) t.due = t.due - now + new_now;
}

void EventLoop::AdvanceClock(std::int64_t ms) {
  if (m_virtual && ms > 0) m_virtual_now += ms;
}

TimerId EventLoop::AddTimer(std::uint32_t interval_ms, std::function<void(TimerId)> tick) {
  if (interval_ms == 0) interval_ms = 1;
  TimerId id = m_next_timer++;
  if (m_next_timer == 0) m_next_timer = 1;
  while (id == 0 || m_timers.count(id)) id = m_next_timer++;
  Timer t;
  t.interval = interval_ms;
  t.due = NowMs() + interval_ms;
  t.serial = m_next_serial++;
  t.tick = std::make_shared<std::function<void(TimerId)>>(std::move(tick));
  m_timers.emplace(id, std::move(t));
  return id;
}

bool EventLoop::ResetTimer(TimerId id, std::uint32_t interval_ms) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return false;
  if (interval_ms == 0) interval_ms = 1;
  it->second.interval = interval_ms;
  it->second.due = NowMs() + interval_ms;
  it->second.serial = m_next_serial++;
  return true;
}

bool EventLoop::KillTimer(TimerId id) { return m_timers.erase(id) > 0; }

bool EventLoop::HasTimer(TimerId id) const { return m_timers.count(id) > 0; }

WatchId EventLoop::WatchFd(int fd, short events, std::function<void(short)> ready) {
  WatchId id = m_next_watch++;
  m_watches[id] = Watch{fd, events, std::make_shared<std::function<void(short)>>(std::move(ready))};
  return id;
}

void EventLoop::UnwatchFd(WatchId id) { m_watches.erase(id); }

void EventLoop::Post(std::function<void()> work) { m_posted.push_back(std::move(work)); }

void EventLoop::PostFromThread(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(m_thread_mutex);
    m_from_threads.push_back(std::move(work));
  }
  if (m_wake_fd >= 0) {
    std::uint64_t one = 1;
    (void)!write(m_wake_fd, &one, sizeof one);
  }
}

void EventLoop::SetInputSource(std::function<void()> poll, int poll_ms) {
  m_input = std::move(poll);
  m_input_poll_ms = poll_ms > 0 ? poll_ms : 10;
}

void EventLoop::SetIdleHandler(std::function<void()> idle) { m_idle = std::move(idle); }

void EventLoop::DrainWakeFd() {
  if (m_wake_fd >= 0) {
    std::uint64_t n = 0;
    while (read(m_wake_fd, &n, sizeof n) > 0) {
    }
  }
  std::vector<std::function<void()>> moved;
  {
    std::lock_guard<std::mutex> lock(m_thread_mutex);
    moved.swap(m_from_threads);
  }
  for (auto& w : moved) m_posted.push_back(std::move(w));
}

bool EventLoop::RunTimers() {
  std::int64_t now = NowMs();
  // Collect first: ticks may add, kill or reset timers, and nested passes may deliver some.
  std::vector<std::pair<TimerId, std::uint64_t>> due;
  for (auto& [id, t] : m_timers)
    if (t.due <= now) due.emplace_back(id, t.serial);
  std::sort(due.begin(), due.end(), [this](auto& a, auto& b) {
    return m_timers.at(a.first).due < m_timers.at(b.first).due;
  });
  bool any = false;
  for (auto& [id, serial] : due) {
    auto it = m_timers.find(id);
    // Killed, reset or already delivered by a nested pass: not this tick.
    if (it == m_timers.end() || it->second.serial != serial || it->second.due > NowMs()) continue;
    it->second.due = NowMs() + it->second.interval;
    it->second.serial = m_next_serial++;
    auto tick = it->second.tick;  // keeps the callback alive if the tick kills its timer
    any = true;
    (*tick)(id);
  }
  return any;
}

bool EventLoop::RunPosted() {
  std::size_t n = m_posted.size();
  bool any = n > 0;
  for (std::size_t i = 0; i < n && !m_posted.empty(); ++i) {
    auto work = std::move(m_posted.front());
    m_posted.pop_front();
    if (work) work();
  }
  return any;
}

int EventLoop::NextTimerWait() const {
  if (m_timers.empty()) return -1;
  std::int64_t now = NowMs();
  std::int64_t best = INT64_MAX;
  for (auto& [id, t] : m_timers) best = std::min(best, t.due);
  std::int64_t wait = best - now;
  if (wait < 0) return 0;
  return wait > INT_MAX ? INT_MAX : static_cast<int>(wait);
}

bool EventLoop::PollFds(int timeout_ms) {
  std::vector<pollfd> fds;
  std::vector<WatchId> ids;
  if (m_wake_fd >= 0) {
    fds.push_back(pollfd{m_wake_fd, POLLIN, 0});
    ids.push_back(0);
  }
  for (auto& [id, w] : m_watches) {
    fds.push_back(pollfd{w.fd, w.events, 0});
    ids.push_back(id);
  }
  int r = poll(fds.data(), fds.size(), timeout_ms);
  if (r <= 0) return false;
  bool any = false;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (!fds[i].revents) continue;
    if (ids[i] == 0) {
      DrainWakeFd();
      any = true;
      continue;
    }
    auto it = m_watches.find(ids[i]);
    if (it == m_watches.end()) continue;  // unwatched by an earlier callback of this pass
    auto ready = it->second.ready;
    any = true;
    (*ready)(fds[i].revents);
  }
  return any;
}

bool EventLoop::RunOnce(int max_wait_ms) {
  bool any = false;
  if (m_input) m_input();
  DrainWakeFd();
  any |= RunPosted();
  any |= RunTimers();
  any |= PollFds(0);
  if (!any && !m_quit && max_wait_ms != 0) {
    int wait = NextTimerWait();
    if (max_wait_ms >= 0 && (wait < 0 || wait > max_wait_ms)) wait = max_wait_ms;
    if (m_input && (wait < 0 || wait > m_input_poll_ms)) wait = m_input_poll_ms;
    if (m_virtual) {
      // Virtual time: the sleep passes at once. Descriptors get one look; the clock then
      // moves by the whole wait (to the next timer when that comes sooner), so a caller
      // that runs passes until some virtual time has gone by always gets there. Only an
      // endless wait with no timer at all waits for descriptors in real time.
      if (wait < 0) {
        any |= PollFds(-1);
      } else {
        any |= PollFds(0);
        if (!any) {
          AdvanceClock(wait);
          any |= RunTimers();
        }
      }
    } else {
      any |= PollFds(wait);
      any |= RunTimers();
    }
    any |= RunPosted();
  }
  if (m_idle) m_idle();
  return any;
}

void EventLoop::DoEvents() {
  // Everything pending now, but not what the delivered work posts for later passes:
  // bounded, so a handler that keeps posting cannot trap the caller here.
  RunOnce(0);
}

bool EventLoop::RunModal(const std::function<bool()>& done) {
  while (!m_quit) {
    if (done && done()) return true;
    RunOnce(-1);
  }
  return done && done();
}

int EventLoop::Run() {
  while (!m_quit) RunOnce(-1);
  return m_quit_code;
}

void EventLoop::Quit(int code) {
  m_quit = true;
  m_quit_code = code;
}

}  // namespace win
