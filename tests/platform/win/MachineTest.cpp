// Messages between the processes of the machine: only processes of our own user reach our
// windows. The other process here is a forked child that connects to our socket and then,
// for the foreign case, takes another user's identity before it writes.
#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/win/Machine.h"
#include "tests/platform/win/WinFixture.h"

namespace {

using namespace win;
using wintest::Log;

class MachineTest : public wintest::WinTest {};

// A posted message as it travels between processes (the window system's datagram).
struct PostDatagram {
  std::uint32_t magic = 0x544C5257;
  std::uint32_t kind = 1;
  std::uint32_t hwnd = 0;
  std::uint32_t msg = 0;
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
  std::uint32_t id = 0;
  std::uint32_t size = 0;
};

// Forks a process that posts `msg` to `hwnd` through our socket as user `uid`; true when
// the child managed to send it.
bool PostFromChild(HWND hwnd, UINT msg, uid_t uid) {
  int result[2];
  if (pipe(result) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    char ok = 0;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = machine::RuntimeDir() + "/proc-" + std::to_string(getppid()) + ".sock";
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // Connected first: the folder is closed to the other user, the socket then is not.
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      bool became = uid == getuid() ||
                    (setgroups(0, nullptr) == 0 && setresgid(uid, uid, uid) == 0 && setresuid(uid, uid, uid) == 0);
      PostDatagram d;
      d.hwnd = hwnd;
      d.msg = msg;
      d.wparam = 7;
      if (became && send(fd, &d, sizeof d, 0) == static_cast<ssize_t>(sizeof d)) ok = 1;
    }
    (void)!write(result[1], &ok, 1);
    _exit(0);
  }
  char ok = 0;
  bool got = read(result[0], &ok, 1) == 1;
  waitpid(pid, nullptr, 0);
  close(result[0]);
  close(result[1]);
  return got && ok == 1;
}

TEST_F(MachineTest, OnlyProcessesOfOurUserReachOurWindows) {
  struct Case {
    const char* what;
    bool foreign;
    bool delivered;
  };
  const Case cases[] = {
      {"a process of our user", false, true},
      {"a process of another user", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.foreign && geteuid() != 0) {
      std::printf("(another user's process needs root to be made; case skipped)\n");
      continue;
    }
    HWND target = Top(0, 0, 10, 10);
    const UINT kHello = WM_USER + 77;
    Log().clear();
    ASSERT_TRUE(PostFromChild(target, kHello, c.foreign ? 65534 : getuid()));
    // The datagram waits in our socket; a few passes read it.
    for (int i = 0; i < 3; ++i) EventLoop::Instance().RunOnce(0);
    bool heard = false;
    for (auto& l : Log())
      if (l.hwnd == target && l.msg == kHello && l.wParam == 7) heard = true;
    EXPECT_EQ(heard, c.delivered);
    DestroyWindow(target);
  }
}

// A window made in a child process that leaves with _exit (no clean-up at all).
HWND WindowOfChildThatVanishes() {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    HWND h = CreateWindowEx(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, 0);
    (void)!write(fds[1], &h, sizeof h);
    _exit(0);
  }
  HWND h = 0;
  if (read(fds[0], &h, sizeof h) != static_cast<ssize_t>(sizeof h)) h = 0;
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  return h;
}

TEST_F(MachineTest, FilesOfVanishedProcessesAreSweptByTheNextProcess) {
  HWND gone = WindowOfChildThatVanishes();
  ASSERT_NE(gone, 0u);
  std::string block = machine::RuntimeDir() + "/blk-" + std::to_string(gone / 4096);
  ASSERT_EQ(access(block.c_str(), F_OK), 0);
  EXPECT_FALSE(IsWindow(gone));
  // The next process to start its window system clears what the vanished one left.
  HWND other = WindowOfChildThatVanishes();
  ASSERT_NE(other, 0u);
  EXPECT_NE(access(block.c_str(), F_OK), 0);
}

}  // namespace
