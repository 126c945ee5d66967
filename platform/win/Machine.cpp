/*
 * Gives windows handles and message numbers that all processes of one user agree on, and carries
 * posted messages and memory blocks between those processes. Handles come from blocks of 4096,
 * each backed by a memory-mapped file in a private runtime folder that records the owner pid and
 * one alive bit per handle, so another process can read a handle's owner and liveness straight
 * from the file. Shared counters and registered message names live in flock-locked files in the
 * same folder. Each process binds a datagram socket named after its pid and watched by the UI
 * event loop, and PumpSocket checks and dispatches what arrives there. The state belongs to one
 * process, and a forked child resets it on first use.
 */
#include "platform/win/Machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/EventLoop.h"

namespace win::machine {
namespace {

// A handle is block number * 4096 + index: block 3, index 5 is handle 12293.
constexpr std::uint32_t kHandlesPerBlock = 4096;
constexpr std::uint32_t kMagic = 0x544C5257;  // "TLRW"
// The block file holds 4 bytes of owner pid and 4 reserved bytes, then one bit per handle: 8 + 512
// = 520 bytes.
constexpr std::size_t kBlockFileSize = 8 + kHandlesPerBlock / 8;

enum Kind : std::uint32_t { kPost = 1, kWrite = 2, kFree = 3 };

// Sent as one fixed-size record; the receiver takes only datagrams of exactly this size.
struct Datagram {
  std::uint32_t magic = kMagic;
  std::uint32_t kind = 0;
  std::uint32_t hwnd = 0;
  std::uint32_t msg = 0;
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
  std::uint32_t id = 0;
  std::uint32_t size = 0;
};

std::string MakeRuntimeDir() {
  std::string base;
  if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x) base = std::string(x) + "/tillora-win";
  else base = "/tmp/tillora-win-" + std::to_string(getuid());
  // The result is not checked because the folder may already exist; the lstat below decides
  // whether it can be used.
  mkdir(base.c_str(), 0700);
  struct stat st {};
  // Only a real folder of ours, closed to others, is trusted with handles and sockets.
  if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return "";
  // Looser permissions are tightened. If that fails the path is empty, and since RuntimeDir keeps
  // its first result, the process then works without shared files or sockets.
  if ((st.st_mode & 077) != 0 && chmod(base.c_str(), 0700) != 0) return "";
  return base;
}

// A file under the runtime folder, locked for the life of the object.
class LockedFile {
 public:
  // Without a runtime folder the object holds -1. Otherwise the constructor waits until it holds
  // the exclusive lock, so two processes cannot read and update the file at once.
  explicit LockedFile(const std::string& name) {
    if (RuntimeDir().empty()) return;
    m_fd = open((RuntimeDir() + "/" + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0) flock(m_fd, LOCK_EX);
  }
  ~LockedFile() {
    if (m_fd >= 0) {
      flock(m_fd, LOCK_UN);
      close(m_fd);
    }
  }
  int fd() const { return m_fd; }

 private:
  int m_fd = -1;
};

// Reads and increments a 32-bit counter at an offset of the counter file.
std::uint32_t NextCounter(off_t offset, std::uint32_t first) {
  // Used when the counter file cannot be opened: numbers then come from this process alone and are
  // not shared.
  static std::uint32_t local = 0;
  LockedFile f("counters");
  if (f.fd() < 0) return first + local++;
  std::uint32_t value = 0;
  // A missing or short value, or one below first, starts at first: on a fresh file NextCounter(0,
  // 1) returns 1 and stores 2.
  if (pread(f.fd(), &value, sizeof value, offset) != sizeof value || value < first) value = first;
  std::uint32_t next = value + 1;
  // After 0xFFFFFFFF the stored value would wrap to 0, so it goes back to first.
  if (next < first) next = first;  // wrapped
  (void)!pwrite(f.fd(), &next, sizeof next, offset);
  return value;
}

struct HandleBlock {
  std::uint32_t number = 0;
  std::uint8_t* map = nullptr;  // pid (int32), reserved (int32), bitmap
  // Indices start at 1 because of the pre-increment, so index 0 of a block is never handed out.
  std::uint32_t used = 0;       // handles handed out from this block
};

struct State {
  std::mutex mutex;  // datagrams are read on the UI thread, but the table may be asked from tests' threads
  std::vector<HandleBlock> blocks;
  std::map<std::string, UINT> messages;  // upper-cased name -> number (cache)
  // Blocks written into this process, by id, whether stored directly or received through the
  // socket.
  std::map<std::uint32_t, std::vector<std::uint8_t>> local_blocks;
  std::function<void(HWND, UINT, WPARAM, LPARAM)> post_handler;
  int recv_fd = -1;
  int send_fd = -1;
  bool socket_tried = false;
  std::string socket_path;
  int owner = getpid();
  WatchId watch = 0;
  // Made first, so that the folder's name outlives this object at exit.
  std::string dir = RuntimeDir();

  // Runs at process exit: it unmaps and deletes this process's block files, closes both sockets
  // and removes its socket file.
  ~State() {
    // A forked child that never exec'd must not remove its parent's files.
    if (getpid() != owner) return;
    for (auto& b : blocks) {
      if (b.map) munmap(b.map, kBlockFileSize);
      unlink((dir + "/blk-" + std::to_string(b.number)).c_str());
    }
    if (recv_fd >= 0) close(recv_fd);
    if (send_fd >= 0) close(send_fd);
    if (!socket_path.empty()) unlink(socket_path.c_str());
  }
};

State& S() {
  static State state;
  // A pid that differs from the recorded owner means this is a forked child using the table for
  // the first time.
  if (state.owner != getpid()) {
    // A forked child starts its own table: the parent's handles, socket and blocks are
    // the parent's.
    for (auto& b : state.blocks)
      if (b.map) munmap(b.map, kBlockFileSize);
    state.blocks.clear();
    // The watch is dropped before the descriptor is closed, so the loop never polls a descriptor
    // this table has closed.
    if (state.watch) EventLoop::Instance().UnwatchFd(state.watch);
    state.watch = 0;
    if (state.recv_fd >= 0) close(state.recv_fd);
    if (state.send_fd >= 0) close(state.send_fd);
    state.recv_fd = state.send_fd = -1;
    // Clearing this lets the next EnsureSocket bind a fresh socket under the child's pid.
    state.socket_tried = false;
    state.socket_path.clear();
    state.local_blocks.clear();
    state.owner = getpid();
  }
  return state;
}

std::string SocketPath(int pid) { return RuntimeDir() + "/proc-" + std::to_string(pid) + ".sock"; }

// Removes what processes that ended without cleaning up left behind (killed, or forked
// children that left with _exit): handle blocks whose owner is gone and their sockets.
void SweepDeadFiles() {
  DIR* d = opendir(RuntimeDir().c_str());
  if (!d) return;
  // A process counts as dead only when kill reports ESRCH. A process of another user (EPERM)
  // counts as alive, and pids of 0 or below are never dead.
  auto dead = [](long pid) { return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; };
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    std::string path = RuntimeDir() + "/" + name;
    if (name.rfind("blk-", 0) == 0) {
      int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      std::int32_t pid = 0;
      // A block being made has no owner written yet (0): it is left alone.
      bool read_ok = pread(fd, &pid, sizeof pid, 0) == sizeof pid;
      close(fd);
      if (read_ok && dead(pid)) unlink(path.c_str());
    } else if (name.rfind("proc-", 0) == 0 && name.size() > 10 && name.compare(name.size() - 5, 5, ".sock") == 0) {
      if (dead(std::strtol(name.c_str() + 5, nullptr, 10))) unlink(path.c_str());
    }
  }
  closedir(d);
}

void EnsureSocket() {
  State& s = S();
  // Tried once per process: after a failure recv_fd stays -1 and the process receives nothing.
  if (s.socket_tried) return;
  s.socket_tried = true;
  if (RuntimeDir().empty()) return;
  SweepDeadFiles();
  s.recv_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s.recv_fd < 0) return;
  int one = 1;
  // Makes the kernel attach the sender's credentials to every datagram, which PumpSocket needs to
  // check the sender's user.
  setsockopt(s.recv_fd, SOL_SOCKET, SO_PASSCRED, &one, sizeof one);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = SocketPath(getpid());
  // The path, with its terminator, must fit the fixed sun_path field, or no socket is bound.
  if (path.size() >= sizeof addr.sun_path) {
    close(s.recv_fd);
    s.recv_fd = -1;
    return;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  unlink(path.c_str());  // left by a dead process that had our pid
  if (bind(s.recv_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(s.recv_fd);
    s.recv_fd = -1;
    return;
  }
  s.socket_path = path;
  // The loop calls PumpSocket whenever the socket is readable.
  s.watch = EventLoop::Instance().WatchFd(s.recv_fd, POLLIN, [](short) { PumpSocket(); });
}

// Returns true only when the whole datagram was sent. A descriptor passed with SCM_RIGHTS arrives
// in the receiver as its own descriptor.
bool Send(int pid, const Datagram& d, int fd_to_pass) {
  State& s = S();
  if (RuntimeDir().empty() || pid <= 0) return false;
  // One unbound socket, made on first use, sends to every process.
  if (s.send_fd < 0) s.send_fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s.send_fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = SocketPath(pid);
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  iovec iov{const_cast<Datagram*>(&d), sizeof d};
  msghdr mh{};
  mh.msg_name = &addr;
  mh.msg_namelen = sizeof addr;
  mh.msg_iov = &iov;
  mh.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (fd_to_pass >= 0) {
    std::memset(control, 0, sizeof control);
    mh.msg_control = control;
    mh.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&mh);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd_to_pass, sizeof(int));
  }
  // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE. Sending fails when the target process
  // has no bound socket.
  return sendmsg(s.send_fd, &mh, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof d);
}

}  // namespace

// Worked out on the first call and kept: empty when no usable folder could be made.
const std::string& RuntimeDir() {
  static const std::string dir = MakeRuntimeDir();
  return dir;
}

HWND AllocateHandle() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The socket is set up before the first handle exists, so posts to this process's windows can be
  // received.
  EnsureSocket();
  for (auto& b : s.blocks) {
    // A block gives out indices 1 to 4095 and then a new block is started.
    if (b.used + 1 < kHandlesPerBlock) {
      std::uint32_t idx = ++b.used;
      // Marks the handle alive in the shared bitmap: index 13 sets bit 5 of byte 8 + 1.
      if (b.map) b.map[8 + idx / 8] |= static_cast<std::uint8_t>(1u << (idx % 8));
      return b.number * kHandlesPerBlock + idx;
    }
  }
  HandleBlock b;
  b.number = NextCounter(0, 1);
  // Keeps block number * 4096 + index within 32 bits by starting block numbers again at 1.
  if (b.number >= (0xFFFFFFFFu / kHandlesPerBlock)) b.number = 1;
  if (!RuntimeDir().empty()) {
    std::string path = RuntimeDir() + "/blk-" + std::to_string(b.number);
    // O_TRUNC clears a file left under this number. If no file can be mapped, the block still
    // gives out handles, but other processes cannot look them up.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (ftruncate(fd, kBlockFileSize) == 0) {
        void* m = mmap(nullptr, kBlockFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m != MAP_FAILED) {
          b.map = static_cast<std::uint8_t*>(m);
          std::int32_t pid = getpid();
          // The pid goes in after the file is mapped. Until then it reads 0, which SweepDeadFiles
          // and ReadBlockFile treat as no owner.
          std::memcpy(b.map, &pid, sizeof pid);
        }
      }
      close(fd);
    }
  }
  std::uint32_t idx = ++b.used;
  if (b.map) b.map[8 + idx / 8] |= static_cast<std::uint8_t>(1u << (idx % 8));
  s.blocks.push_back(b);
  return b.number * kHandlesPerBlock + idx;
}

void ReleaseHandle(HWND hwnd) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::uint32_t number = hwnd / kHandlesPerBlock, idx = hwnd % kHandlesPerBlock;
  // Only the alive bit is cleared.
  for (auto& b : s.blocks)
    if (b.number == number && b.map) b.map[8 + idx / 8] &= static_cast<std::uint8_t>(~(1u << (idx % 8)));
}

namespace {
// Reads the owner and the alive bit of a handle from its block file.
bool ReadBlockFile(HWND hwnd, int* pid, bool* alive) {
  // Block numbers start at 1, so a handle below 4096 has no block file.
  if (RuntimeDir().empty() || hwnd < kHandlesPerBlock) return false;
  std::uint32_t number = hwnd / kHandlesPerBlock, idx = hwnd % kHandlesPerBlock;
  int fd = open((RuntimeDir() + "/blk-" + std::to_string(number)).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::int32_t p = 0;
  std::uint8_t bits = 0;
  bool ok = pread(fd, &p, sizeof p, 0) == sizeof p && pread(fd, &bits, 1, 8 + idx / 8) == 1;
  close(fd);
  // An owner of 0 means the block is still being made.
  if (!ok || p <= 0) return false;
  // A process that died without cleaning up keeps no window.
  if (kill(p, 0) != 0 && errno != EPERM) return false;
  *pid = p;
  *alive = (bits >> (idx % 8)) & 1;
  return true;
}
}  // namespace

// Returns the owner even when the handle's alive bit is cleared, but 0 when the owner has died or
// the block cannot be read.
int OwnerPid(HWND hwnd) {
  int pid = 0;
  bool alive = false;
  return ReadBlockFile(hwnd, &pid, &alive) ? pid : 0;
}

// True only when the owner is alive and the handle's bit is set.
bool IsLiveHandle(HWND hwnd) {
  int pid = 0;
  bool alive = false;
  return ReadBlockFile(hwnd, &pid, &alive) && alive;
}

UINT RegisterMessage(std::string_view name) {
  if (name.empty()) return 0;
  std::string key;
  // Names are compared without regard to ASCII case: "foo" and "FOO" get one number.
  for (char c : name) key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (auto it = s.messages.find(key); it != s.messages.end()) return it->second;
  UINT number = 0;
  LockedFile f("messages");
  if (f.fd() >= 0) {
    std::string all;
    char buf[4096];
    ssize_t n;
    lseek(f.fd(), 0, SEEK_SET);
    while ((n = read(f.fd(), buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
    std::size_t index = 0, start = 0;
    bool found = false;
    while (start < all.size()) {
      std::size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      if (all.compare(start, end - start, key) == 0) {
        found = true;
        break;
      }
      ++index;
      start = end + 1;
    }
    if (!found) {
      // Names are kept one a line; a name with a line break would shift every number.
      std::string line = key;
      for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
      line += '\n';
      lseek(f.fd(), 0, SEEK_END);
      (void)!write(f.fd(), line.data(), line.size());
    }
    // The number is the name's line index: with "FOO\nBAR\n" in the file, "bar" gets
    // kFirstRegisteredMessage + 1 and a new name gets + 2.
    number = kFirstRegisteredMessage + static_cast<UINT>(index);
  } else {
    // Without the shared file, numbers are counted from this process's cache alone and may differ
    // in other processes.
    number = kFirstRegisteredMessage + static_cast<UINT>(s.messages.size());
  }
  s.messages[key] = number;
  return number;
}

// Also sets up the socket, so posts can arrive before this process has allocated any handle.
void SetPostHandler(std::function<void(HWND, UINT, WPARAM, LPARAM)> handler) {
  State& s = S();
  s.post_handler = std::move(handler);
  EnsureSocket();
}

// True means only that the datagram was sent, not that a window received it.
bool PostToProcess(int pid, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Datagram d;
  d.kind = kPost;
  d.hwnd = hwnd;
  d.msg = msg;
  d.wparam = wparam;
  d.lparam = lparam;
  return Send(pid, d, -1);
}

// Offset 4 of the shared counter file, next to the handle block numbers at offset 0, so ids are
// unique across processes.
std::uint32_t AllocateBlockId() { return NextCounter(4, 1); }

bool WriteBlock(int pid, std::uint32_t id, const std::vector<std::uint8_t>& bytes) {
  // Into our own process the block is stored at once: going through our own socket would
  // let a message posted right after it (queued in-process) arrive before the block.
  if (pid == getpid()) {
    S().local_blocks[id] = bytes;
    return true;
  }
  // The bytes travel in an anonymous memory file, so a block is not limited by the size
  // of a datagram.
  int fd = memfd_create("tillora-block", MFD_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  Datagram d;
  d.kind = kWrite;
  d.id = id;
  d.size = static_cast<std::uint32_t>(bytes.size());
  // The receiver gets its own copy of the descriptor, so this process closes its own after
  // sending.
  ok = ok && Send(pid, d, fd);
  close(fd);
  return ok;
}

bool FreeBlock(int pid, std::uint32_t id) {
  if (pid == getpid()) {
    S().local_blocks.erase(id);
    return true;
  }
  Datagram d;
  d.kind = kFree;
  d.id = id;
  return Send(pid, d, -1);
}

// Returns 0 both for an unknown id and for an empty block.
std::size_t LocalBlockSize(std::uint32_t id) {
  auto& blocks = S().local_blocks;
  auto it = blocks.find(id);
  return it == blocks.end() ? 0 : it->second.size();
}

bool ReadLocalBlock(std::uint32_t id, std::size_t offset, std::size_t count, std::uint8_t* out) {
  auto& blocks = S().local_blocks;
  auto it = blocks.find(id);
  // Checking count against size - offset avoids an overflowing offset + count: size 10, offset 8,
  // count 3 fails because 3 > 2.
  if (it == blocks.end() || offset > it->second.size() || count > it->second.size() - offset) return false;
  std::memcpy(out, it->second.data() + offset, count);
  return true;
}

std::size_t LocalBlockCount() { return S().local_blocks.size(); }

void PumpSocket() {
  State& s = S();
  if (s.recv_fd < 0) return;
  // Reads without blocking until the queue is empty (recvmsg fails), retrying only after an
  // interrupt.
  for (;;) {
    Datagram d;
    iovec iov{&d, sizeof d};
    // Room for the credentials and up to four descriptors; more control data sets MSG_CTRUNC and
    // the datagram is rejected.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(sizeof(int) * 4)];
    msghdr mh{};
    mh.msg_iov = &iov;
    mh.msg_iovlen = 1;
    mh.msg_control = control;
    mh.msg_controllen = sizeof control;
    ssize_t n = recvmsg(s.recv_fd, &mh, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bool have_cred = false;
    ucred cred{};
    std::vector<int> fds;
    for (cmsghdr* c = CMSG_FIRSTHDR(&mh); c; c = CMSG_NXTHDR(&mh, c)) {
      if (c->cmsg_level != SOL_SOCKET) continue;
      if (c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
        std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
        have_cred = true;
      } else if (c->cmsg_type == SCM_RIGHTS) {
        // The number of descriptors in the SCM_RIGHTS payload.
        std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
          int fd;
          std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
          fds.push_back(fd);
        }
      }
    }
    // Only the first descriptor is used; any others are just closed below.
    int passed = fds.empty() ? -1 : fds.front();
    // Only processes of our own user may post to our windows or write into our memory.
    bool accepted = have_cred && cred.uid == getuid() && n == static_cast<ssize_t>(sizeof d) && d.magic == kMagic &&
                    !(mh.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
    if (accepted) {
      switch (d.kind) {
        case kPost:
          if (s.post_handler) s.post_handler(d.hwnd, d.msg, d.wparam, d.lparam);
          break;
        case kWrite: {
          // A write datagram without a descriptor is ignored.
          if (passed < 0) break;
          std::vector<std::uint8_t> bytes(d.size);
          std::size_t done = 0;
          bool ok = true;
          while (ok && done < bytes.size()) {
            // Reads from offset 0 with pread, because the sender's writes left the file position
            // at the end. A short file stops the read and the block is dropped.
            ssize_t r = pread(passed, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (r <= 0) ok = false;
            else done += static_cast<std::size_t>(r);
          }
          // A block with the same id is replaced.
          if (ok) s.local_blocks[d.id] = std::move(bytes);
          break;
        }
        case kFree:
          s.local_blocks.erase(d.id);
          break;
        default:
          break;
      }
    }
    // Every descriptor received is closed, including those of rejected datagrams, so none stays
    // open in this process.
    for (int fd : fds) close(fd);
  }
}

}  // namespace win::machine
