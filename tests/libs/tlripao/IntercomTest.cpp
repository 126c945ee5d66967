/*
 * Exercises clsIntercom, which carries text from an object registered on one window to an object
 * on another. The sender hears EnviandoOK when the receiver acknowledges, or ErrorEnviando, which
 * may ask for a retry. Every test runs on a headless window system, mostly on a virtual clock, so
 * timeouts of seconds pass at once. Each test has its own data root, where the trace files land.
 * Listen wires the three events into a Heard record. The last three tests fork a real peer process
 * that prints its window and object number, then either echoes or stays silent.
 */
#include "libs/tlripao/clsIntercom.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libs/tlripao/modMem.h"
#include "platform/os/Paths.h"
#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"

namespace {

using tlripao::clsIntercom;
using win::HWND;

// What one object heard.
struct Heard {
  // Each entry is the sender's window, the sender's object number and the text, joined by single
  // spaces.
  std::vector<std::string> recibido;  // "<from window> <from object> <text>"
  std::vector<std::string> ok;
  std::vector<std::string> error;  // "<text> <transfer>"
};

// The lambdas keep h by reference, so h must outlive every event ic can raise. ErrorEnviando
// expects no_existe and reintentar to arrive false. retry receives the number of failures so far
// (1 for the first) and decides whether to set reintentar.
void Listen(clsIntercom& ic, Heard& h, std::function<bool(int)> retry = nullptr) {
  ic.Recibido = [&h](HWND& from, std::int32_t& obj, std::string& text) {
    h.recibido.push_back(std::to_string(from) + " " + std::to_string(obj) + " " + text);
  };
  ic.EnviandoOK = [&h](HWND&, std::int32_t&, std::string& text) { h.ok.push_back(text); };
  ic.ErrorEnviando = [&h, retry](HWND&, std::int32_t&, std::string& text, std::int32_t& id, bool& no_existe,
                                 bool& reintentar) {
    EXPECT_FALSE(no_existe);
    EXPECT_FALSE(reintentar);
    h.error.push_back(text + " " + std::to_string(id));
    if (retry) reintentar = retry(static_cast<int>(h.error.size()));
  };
}

class IntercomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::UseHeadless({});
    // With the virtual clock, RunUntil's 20000 ms budget costs no real time.
    loop().UseVirtualClock(true);
    win::WNDCLASS c;
    c.name = "Buzon";
    c.proc = &win::DefWindowProc;
    // "Buzon" windows use the default procedure. They only host intercom objects.
    win::RegisterClass(c);
    // The folder is named after the process id and the test name, so runs do not share trace
    // files. SetDataRoot makes MapPath("c:\\...") resolve inside it.
    home = std::filesystem::path(::testing::TempDir()) /
           ("tlripao-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(home);
    os::SetDataRoot(home);
  }
  void TearDown() override {
    tlripao::modMem::DebugIPAO(false);
    win::Shutdown();
    loop().UseVirtualClock(false);
    std::filesystem::remove_all(home);
  }
  static win::EventLoop& loop() { return win::EventLoop::Instance(); }
  HWND Window() { return win::CreateWindowEx(0, "Buzon", "", win::WS_POPUP, 0, 0, 10, 10, 0); }
  // Runs the loop until done() or `virtual_ms` of loop time have passed.
  void RunUntil(const std::function<bool()>& done, std::int64_t virtual_ms = 20000) {
    // The deadline is fixed once. Each pass waits at most 100 ms of loop time, and done() is
    // checked before every pass.
    std::int64_t until = loop().NowMs() + virtual_ms;
    while (!done() && loop().NowMs() < until) loop().RunOnce(100);
  }
  std::filesystem::path home;
};

TEST_F(IntercomTest, TextReachesOnlyTheObjectItIsFor) {
  HWND shared = Window(), other = Window();
  clsIntercom one, two, sender;
  Heard h1, h2, hs;
  Listen(one, h1);
  Listen(two, h2);
  Listen(sender, hs);
  std::int32_t n1 = one.Inicializar(shared);
  std::int32_t n2 = two.Inicializar(shared);
  std::int32_t ns = sender.Inicializar(other);
  // Objects initialised on the same window get consecutive numbers.
  EXPECT_EQ(n2, n1 + 1);
  std::string text = "Mesa 4: dos cañas";
  sender.Enviar(shared, n2, text);
  RunUntil([&] { return !hs.ok.empty(); });
  // Running another 50 ms after the first OK gives a duplicate acknowledgement time to show up.
  RunUntil([] { return false; }, 50);  // a second OK would come now
  EXPECT_TRUE(h1.recibido.empty());
  ASSERT_EQ(h2.recibido.size(), 1u);
  EXPECT_EQ(h2.recibido[0], std::to_string(other) + " " + std::to_string(ns) + " " + text);
  EXPECT_EQ(hs.ok, (std::vector<std::string>{text}));
  EXPECT_TRUE(hs.error.empty());
  // The transfer is no longer pending once it has been acknowledged.
  EXPECT_EQ(sender.Pendientes(), 0u);
}

TEST_F(IntercomTest, NumberZeroReachesEveryObjectOfTheWindowInOrder) {
  HWND shared = Window(), other = Window();
  clsIntercom one, two, sender;
  std::vector<std::string> order;
  one.Recibido = [&](HWND&, std::int32_t&, std::string& t) { order.push_back("1:" + t); };
  two.Recibido = [&](HWND&, std::int32_t&, std::string& t) { order.push_back("2:" + t); };
  one.Inicializar(shared);
  two.Inicializar(shared);
  sender.Inicializar(other);
  // Number 0 addresses every object on the window, called in the order they were initialised.
  std::int32_t all = 0;
  std::string text = "aviso";
  sender.Enviar(shared, all, text);
  RunUntil([&] { return order.size() == 2; });
  EXPECT_EQ(order, (std::vector<std::string>{"1:aviso", "2:aviso"}));
}

TEST_F(IntercomTest, TextOutsideSingleBytesArrivesUnchanged) {
  HWND a = Window(), b = Window();
  clsIntercom ia, ib;
  Heard ha, hb;
  Listen(ia, ha);
  Listen(ib, hb);
  ia.Inicializar(a);
  std::int32_t nb = ib.Inicializar(b);
  std::string text = "Año € 😀 ½";
  ia.Enviar(b, nb, text);
  RunUntil([&] { return !hb.recibido.empty(); });
  ASSERT_EQ(hb.recibido.size(), 1u);
  // Only the tail is compared, because the entry begins with the sender's window and object
  // numbers. The multi-byte UTF-8 text must survive byte for byte.
  EXPECT_EQ(hb.recibido[0].substr(hb.recibido[0].size() - text.size()), text);
}

TEST_F(IntercomTest, SendsThatCannotBeDelivered) {
  struct Case {
    const char* what;
    bool to_window;
    std::string text;
    std::size_t errors;
  };
  // A handle that is not a window raises no event at all. An empty text to a real window raises
  // one ErrorEnviando and is never delivered. Neither case leaves a pending transfer.
  const Case cases[] = {
      {"a handle that is no window: nothing at all", false, "hola", 0},
      {"an empty text: reported as failed, never delivered", true, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND a = Window(), b = Window();
    clsIntercom ia, ib;
    Heard ha, hb;
    Listen(ia, ha);
    Listen(ib, hb);
    ia.Inicializar(a);
    std::int32_t nb = ib.Inicializar(b);
    HWND dest = c.to_window ? b : 4095;  // below every handle ever handed out
    std::string text = c.text;
    ia.Enviar(dest, nb, text);
    RunUntil([] { return false; }, 3000);
    EXPECT_EQ(ha.error.size(), c.errors);
    EXPECT_TRUE(ha.ok.empty());
    EXPECT_TRUE(hb.recibido.empty());
    EXPECT_EQ(ia.Pendientes(), 0u);
  }
}

// deaf hosts no intercom object, so neither send is ever acknowledged. With TimeoutSecs(2), each
// fails; the handler asks for a retry only on failure 1. "uno" is resent under a new transfer id
// and fails again, giving three errors in order: uno, dos, uno.
TEST_F(IntercomTest, UnansweredSendTimesOutAndRetriesOnlyWhenAsked) {
  HWND a = Window();
  HWND deaf = Window();  // a window with nobody listening
  clsIntercom ia;
  Heard ha;
  std::vector<std::int64_t> failed_at;
  std::int64_t start = loop().NowMs();
  // Retry the first failure only; the retry and the second send then fail for good.
  Listen(ia, ha, [&](int nth) {
    failed_at.push_back(loop().NowMs() - start);
    return nth == 1;
  });
  ia.Inicializar(a);
  ia.TimeoutSecs(2);
  std::int32_t any = 0;
  std::string first = "uno", second = "dos";
  ia.Enviar(deaf, any, first);
  ia.Enviar(deaf, any, second);
  // The object's timer starts with the first message its window hears.
  win::PostMessage(a, win::RegisterWindowMessage("TLR.IntercomLiberaMem"), 0, 0);
  RunUntil([&] { return ha.error.size() >= 3; }, 30000);
  // Five more seconds show that no fourth failure follows.
  RunUntil([] { return false; }, 5000);
  ASSERT_EQ(ha.error.size(), 3u);
  EXPECT_EQ(ha.error[0].substr(0, 3), "uno");
  EXPECT_EQ(ha.error[1].substr(0, 3), "dos");
  EXPECT_EQ(ha.error[2].substr(0, 3), "uno");
  // The entries differ only in the transfer id at their end, so the retry did not reuse the first
  // transfer.
  EXPECT_NE(ha.error[2], ha.error[0]);  // the retry is a new transfer
  // About TimeoutSecs + 1 seconds after the send.
  EXPECT_GE(failed_at[0], 2000);
  // The upper bound leaves room for the timer's own tick length.
  EXPECT_LE(failed_at[0], 4000);
  EXPECT_EQ(ia.Pendientes(), 0u);
}

// Numbers are not handed out again: after the first object is destroyed, the next object on the
// same window still gets first + 1.
TEST_F(IntercomTest, ObjectNumbersContinueAfterAnObjectEnds) {
  HWND a = Window();
  std::int32_t first = 0;
  {
    clsIntercom ic;
    first = ic.Inicializar(a);
  }
  clsIntercom next;
  EXPECT_EQ(next.Inicializar(a), first + 1);
  EXPECT_EQ(next.Id_Objeto(), first + 1);
}

// The first Recibido destroys its own object. The second text must then reach no handler, so
// events stays at 1.
TEST_F(IntercomTest, HandlerMayEndItsObject) {
  HWND a = Window(), b = Window();
  auto ia = std::make_unique<clsIntercom>();
  clsIntercom ib;
  int events = 0;
  ia->Recibido = [&](HWND&, std::int32_t&, std::string&) {
    ++events;
    ia.reset();
  };
  ia->Inicializar(a);
  ib.Inicializar(b);
  std::int32_t any = 0;
  std::string one = "uno", two = "dos";
  ib.Enviar(a, any, one);
  ib.Enviar(a, any, two);
  RunUntil([&] { return ia == nullptr; });
  // Two more seconds give the second text time to arrive if it were going to.
  RunUntil([] { return false; }, 2000);
  EXPECT_EQ(events, 1);
}

// No trace file exists until DebugIPAO(true). Switching it on through ia also reads true through
// ib.
TEST_F(IntercomTest, TraceWritesItsLinesOnlyWhenSwitchedOn) {
  HWND a = Window(), b = Window();
  clsIntercom ia, ib;
  Heard ha;
  Listen(ia, ha);
  ia.Inicializar(a);
  std::int32_t nb = ib.Inicializar(b);
  std::string text = "x";
  ia.Enviar(b, nb, text);
  RunUntil([&] { return !ha.ok.empty(); });
  EXPECT_FALSE(std::filesystem::exists(os::MapPath("c:\\Intercom.txt")));
  EXPECT_FALSE(std::filesystem::exists(os::MapPath("c:\\LogTLR.txt")));
  ia.DebugIPAO(true);
  EXPECT_TRUE(ib.DebugIPAO());  // one switch for the library
  ia.Enviar(b, nb, text);
  RunUntil([&] { return ha.ok.size() == 2; });
  auto read = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  std::string intercom = read(os::MapPath("c:\\Intercom.txt"));
  std::string log = read(os::MapPath("c:\\LogTLR.txt"));
  // LogTLR.txt gets a GetMemIni line. Intercom.txt gets a " LOG-> " line for each memory step and
  // for the receipt, and it begins with a double quote.
  EXPECT_NE(log.find(" LOG-> GetMemIni:\"\r\n"), std::string::npos);
  for (const char* start : {"GetMem:", "FreeMem:", "FreeMem End:", "Recibidos Hwnd:", "Post lectura:x"})
    EXPECT_NE(intercom.find(std::string(" LOG-> ") + start), std::string::npos) << start;
  EXPECT_EQ(intercom.front(), '"');
}

// FreeMem returns 0 when either of the first two arguments is zero: process id 0, address 0, or
// both.
TEST_F(IntercomTest, BlockWithoutHandleOrAddressFreesNothing) {
  const std::uint32_t cases[][2] = {{0, 5}, {static_cast<std::uint32_t>(getpid()), 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(tlripao::modMem::FreeMem(c[0], c[1], 40), 0) << c[0] << " " << c[1];
}

// A folder at each trace path makes every trace write fail. The send must still be acknowledged
// and delivered, and the folder must still be there afterwards.
TEST_F(IntercomTest, TraceFileThatCannotBeOpenedLeavesTheSendUnaffected) {
  // A folder where the trace files should be: no line can be written.
  std::filesystem::create_directories(os::MapPath("c:\\Intercom.txt"));
  std::filesystem::create_directories(os::MapPath("c:\\LogTLR.txt"));
  HWND a = Window(), b = Window();
  clsIntercom ia, ib;
  Heard ha, hb;
  Listen(ia, ha);
  Listen(ib, hb);
  ia.Inicializar(a);
  std::int32_t nb = ib.Inicializar(b);
  ia.DebugIPAO(true);
  std::string text = "sin traza";
  ia.Enviar(b, nb, text);
  RunUntil([&] { return !ha.ok.empty(); });
  EXPECT_EQ(ha.ok, (std::vector<std::string>{text}));
  ASSERT_EQ(hb.recibido.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(os::MapPath("c:\\Intercom.txt")));
}

// --- Two real processes -------------------------------------------------------------

// Another program instance (tools/wintest), stopped when its standard input closes.
class Peer {
 public:
  // The child reads its stdin from pipe in and writes its stdout to pipe out, then execs
  // INTERCOM_PEER with mode. _exit(127) stops a child whose exec failed from running the test's
  // own code. If a pipe cannot be made, hwnd stays 0, which the tests assert against.
  explicit Peer(const char* mode) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(INTERCOM_PEER, "intercom_peer", mode, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // The parent keeps only the write end of the child's stdin. Closing it in the destructor is
    // what stops the peer.
    m_stdin = in[1];
    // Its first line: "<window> <object number>".
    std::string line;
    // At most 20 s in all: a peer that never speaks fails the test, it does not hang it.
    pollfd p{out[0], POLLIN, 0};
    char ch;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto left = [&] {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      return static_cast<int>(std::max<std::int64_t>(0, ms.count()));
    };
    while (poll(&p, 1, left()) > 0 && read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
    close(out[0]);
    std::istringstream s(line);
    // An empty or malformed line leaves hwnd and number at 0.
    s >> hwnd >> number;
  }
  // The destructor waits up to 200 × 50 ms = 10 s for the peer to exit after its stdin closes. It
  // then kills the peer and reaps it, so no child outlives the test.
  ~Peer() {
    if (m_stdin >= 0) close(m_stdin);
    if (m_pid > 0) {
      pollfd none{};
      // poll on zero descriptors serves as a 50 ms sleep between checks.
      for (int i = 0; i < 200 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i) poll(&none, 0, 50);
      if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
      }
    }
  }
  HWND hwnd = 0;
  std::int32_t number = 0;

 private:
  pid_t m_pid = -1;
  int m_stdin = -1;
};

TEST_F(IntercomTest, TwoProcessesExchangeTextsWithAcknowledgement) {
  loop().UseVirtualClock(false);  // the peer answers in real time
  Peer peer("eco");
  ASSERT_NE(peer.hwnd, 0u);
  EXPECT_TRUE(win::IsWindow(peer.hwnd));
  HWND mine = Window();
  clsIntercom ic;
  Heard h;
  Listen(ic, h);
  ic.Inicializar(mine);
  std::string text = "pedido nº 7: café";
  ic.Enviar(peer.hwnd, peer.number, text);
  RunUntil([&] { return !h.ok.empty() && !h.recibido.empty(); }, 15000);
  EXPECT_EQ(h.ok, (std::vector<std::string>{text}));
  ASSERT_EQ(h.recibido.size(), 1u);
  // The eco peer answers from its own window and object with "eco:" followed by the text, so this
  // side sees both an OK and a Recibido.
  EXPECT_EQ(h.recibido[0], std::to_string(peer.hwnd) + " " + std::to_string(peer.number) + " eco:" + text);
  EXPECT_TRUE(h.error.empty());
  EXPECT_EQ(ic.Pendientes(), 0u);
}

TEST_F(IntercomTest, ProcessThatNeverAnswersTimesOutThenRetries) {
  Peer peer("mudo");
  ASSERT_NE(peer.hwnd, 0u);
  HWND mine = Window();
  clsIntercom ic;
  Heard h;
  // The mudo peer never acknowledges. With a 1 s timeout, failure 1 is retried and failure 2 is
  // final, so exactly two errors arrive.
  Listen(ic, h, [](int nth) { return nth == 1; });
  ic.Inicializar(mine);
  ic.TimeoutSecs(1);
  std::string text = "¿hay alguien?";
  ic.Enviar(peer.hwnd, peer.number, text);
  win::PostMessage(mine, win::RegisterWindowMessage("TLR.IntercomErrMem"), 0, 0);  // starts the timer
  RunUntil([&] { return h.error.size() >= 2; }, 30000);
  ASSERT_EQ(h.error.size(), 2u);
  EXPECT_TRUE(h.ok.empty());
  EXPECT_EQ(ic.Pendientes(), 0u);
}

TEST_F(IntercomTest, EndedProcessHasNoWindowAndASendToItReportsNothing) {
  HWND gone = 0;
  std::int32_t number = 0;
  {
    Peer peer("eco");
    gone = peer.hwnd;
    number = peer.number;
  }
  ASSERT_NE(gone, 0u);
  // Once Peer's destructor has run, the process has ended and its window no longer exists.
  EXPECT_FALSE(win::IsWindow(gone));
  HWND mine = Window();
  clsIntercom ic;
  Heard h;
  Listen(ic, h);
  ic.Inicializar(mine);
  std::string text = "hola";
  ic.Enviar(gone, number, text);
  RunUntil([] { return false; }, 3000);
  // A send to a handle that is no longer a window raises neither OK nor error, as in the first
  // SendsThatCannotBeDelivered case.
  EXPECT_TRUE(h.error.empty());
  EXPECT_TRUE(h.ok.empty());
}

}  // namespace
