// Another program instance for the messaging tests: opens a headless screen and one
// window, prints "<window> <object number>" on a line, and serves until its standard input
// closes or it receives "adios".
//   intercom_peer eco     answers every text with "eco:" + text to its sender
//   intercom_peer mudo    has a window but nobody listening on it: never answers
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "libs/tlripao/clsIntercom.h"
#include "platform/win/EventLoop.h"
#include "platform/win/Window.h"

int main(int argc, char** argv) {
  std::string modo = argc > 1 ? argv[1] : "eco";
  win::UseHeadless({});
  win::WNDCLASS c;
  c.name = "IntercomPeer";
  c.proc = &win::DefWindowProc;
  win::RegisterClass(c);
  win::HWND hwnd = win::CreateWindowEx(0, "IntercomPeer", "peer", win::WS_POPUP, 0, 0, 10, 10, 0);
  auto& loop = win::EventLoop::Instance();
  std::unique_ptr<tlripao::clsIntercom> ic;
  std::int32_t numero = 0;
  if (modo == "eco") {
    ic = std::make_unique<tlripao::clsIntercom>();
    numero = ic->Inicializar(hwnd);
    ic->Recibido = [&](win::HWND& de, std::int32_t& obj, std::string& texto) {
      if (texto == "adios") {
        loop.Quit(0);
        return;
      }
      std::string respuesta = "eco:" + texto;
      ic->Enviar(de, obj, respuesta);
    };
  }
  std::printf("%u %d\n", hwnd, numero);
  std::fflush(stdout);
  loop.WatchFd(0, POLLIN, [&](short) {
    char buf[64];
    if (read(0, buf, sizeof buf) <= 0) loop.Quit(0);
  });
  loop.Run();
  ic.reset();
  win::Shutdown();
  return 0;
}
