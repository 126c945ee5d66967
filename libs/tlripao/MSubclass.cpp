/*
 * Subclasses windows on behalf of ISubclass clients. The first attachment on a window swaps in
 * ProcedimientoLibreria, which runs the clients listed for the incoming message in attachment
 * order and, when the first or last client asks, the window's previous procedure. All state lives
 * in one static store keyed by window. The store also holds the message and previous procedure of
 * the dispatch in progress, which CurrentMessage and CallOldWindowProc read. The attachment count,
 * not the client lists, decides when the previous procedure goes back.
 */
#include "libs/tlripao/MSubclass.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/win/Window.h"

namespace tlripao {

namespace {

struct Ventana {
  win::WNDPROC anterior = nullptr;  // previous procedure, while subclassed
  bool subclasificada = false;      // the previous-procedure and count entries exist
  // Counts every AttachMessage call, null and repeated clients included, so each one needs its own
  // DetachMessage before the procedure is restored.
  std::int32_t enganches = 0;       // AttachMessage calls minus DetachMessage calls
  std::map<win::UINT, std::vector<ISubclass*>> clientes;
};

struct Almacen {
  std::map<win::HWND, Ventana> ventanas;
  win::UINT mensaje_actual = 0;
  win::WNDPROC anterior_actual = nullptr;
};

Almacen& A() {
  static Almacen a;
  return a;
}

bool Contiene(const std::vector<ISubclass*>& v, ISubclass* c) { return std::find(v.begin(), v.end(), c) != v.end(); }

void BorrarSiVacia(win::HWND hwnd) {
  auto it = A().ventanas.find(hwnd);
  if (it != A().ventanas.end() && !it->second.subclasificada && it->second.clientes.empty()) A().ventanas.erase(it);
}

// The message's result is that of the last client called, unless the previous procedure runs
// afterwards: clients returning 1 then 2 give 2.
win::LRESULT ProcedimientoLibreria(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  Almacen& a = A();
  auto vit = a.ventanas.find(hwnd);
  // Without a record or a previous procedure the message gets 0 and nothing runs.
  if (vit == a.ventanas.end() || !vit->second.anterior) return 0;
  win::WNDPROC anterior = vit->second.anterior;
  auto cit = vit->second.clientes.find(msg);
  if (cit == vit->second.clientes.end() || cit->second.empty())
    return win::CallWindowProc(anterior, hwnd, msg, wParam, lParam);
  // The clients as they stand now; one that detaches or ends during the dispatch is
  // skipped from then on.
  std::vector<ISubclass*> lista = cit->second;
  win::LRESULT resultado = 0;
  bool anterior_ejecutado = false;
  ISubclass* ultimo_llamado = nullptr;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    // The window is looked up again on each turn, because a client's WindowProc may detach and
    // erase the record, which would leave an earlier iterator invalid.
    auto v = a.ventanas.find(hwnd);
    if (v == a.ventanas.end()) break;
    auto c = v->second.clientes.find(msg);
    if (c == v->second.clientes.end() || !Contiene(c->second, lista[i])) continue;
    ISubclass* cliente = lista[i];
    // Set before every client, because a nested dispatch during an earlier client overwrites both
    // values.
    a.mensaje_actual = msg;
    a.anterior_actual = anterior;
    // Only the client at the head of the snapshot can ask for preprocessing; if it left before its
    // turn, the previous procedure does not run first. The result of that first run is discarded.
    if (i == 0 && cliente->MsgResponse() == emrPreprocess && !anterior_ejecutado) {
      anterior_ejecutado = true;
      win::CallWindowProc(anterior, hwnd, msg, wParam, lParam);
      v = a.ventanas.find(hwnd);
      if (v == a.ventanas.end() || !Contiene(v->second.clientes[msg], cliente)) continue;
    }
    resultado = cliente->WindowProc(hwnd, msg, wParam, lParam);
    ultimo_llamado = cliente;
  }
  // The last client decides about running the previous procedure after the clients. A
  // last client that left during the dispatch hands that decision to the last one called.
  if (ultimo_llamado) {
    auto v = a.ventanas.find(hwnd);
    bool sigue = v != a.ventanas.end() && Contiene(v->second.clientes[msg], ultimo_llamado);
    // The flag limits the previous procedure to one run per message, for example when a lone
    // client answers emrPreprocess and then switches to emrPostProcess inside its WindowProc.
    if (sigue && ultimo_llamado->MsgResponse() == emrPostProcess && !anterior_ejecutado)
      resultado = win::CallWindowProc(anterior, hwnd, msg, wParam, lParam);
  }
  return resultado;
}

}  // namespace

ISubclass::~ISubclass() { MSubclass::Olvidar(this); }

namespace MSubclass {

void AttachMessage(ISubclass* client, win::HWND hwnd, win::UINT msg) {
  // A handle that is no window, or a window of another process, is recorded all the same
  // and has no effect: nothing is reported.
  Ventana& v = A().ventanas[hwnd];
  if (v.enganches != 0) {
    ++v.enganches;
  } else {
    v.anterior = win::SetWindowProc(hwnd, &ProcedimientoLibreria);
    v.subclasificada = true;
    v.enganches = 1;
  }
  // A null client still subclasses the window and counts, but is listed nowhere.
  if (!client) return;
  auto& lista = v.clientes[msg];
  if (!Contiene(lista, client)) lista.push_back(client);
}

void DetachMessage(ISubclass* client, win::HWND hwnd, win::UINT msg) {
  auto it = A().ventanas.find(hwnd);
  if (it == A().ventanas.end()) return;
  Ventana& v = it->second;
  // Decrements whether or not the client was listed; once the count is 0 the count and procedure
  // stay as they are.
  if (v.enganches == 1) {
    if (v.anterior) win::SetWindowProc(hwnd, v.anterior);
    v.anterior = nullptr;
    v.subclasificada = false;
    v.enganches = 0;
  } else if (v.enganches >= 2) {
    --v.enganches;
  }
  auto cit = v.clientes.find(msg);
  if (cit != v.clientes.end()) {
    auto pos = std::find(cit->second.begin(), cit->second.end(), client);
    if (pos != cit->second.end()) cit->second.erase(pos);
    if (cit->second.empty()) v.clientes.erase(cit);
  }
  BorrarSiVacia(hwnd);
}

win::UINT CurrentMessage() { return A().mensaje_actual; }

// The procedure comes from the latest dispatch, not from hwnd, so a call outside a dispatch
// reaches that earlier dispatch's previous procedure.
win::LRESULT CallOldWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  return win::CallWindowProc(A().anterior_actual, hwnd, msg, wParam, lParam);
}

void Purgar() {
  auto& m = A().ventanas;
  for (auto it = m.begin(); it != m.end();) {
    if (!win::IsWindow(it->first)) it = m.erase(it);
    else ++it;
  }
}

void Olvidar(ISubclass* client) {
  auto& m = A().ventanas;
  // Window records and attachment counts stay, so the windows remain subclassed.
  for (auto it = m.begin(); it != m.end();) {
    for (auto cit = it->second.clientes.begin(); cit != it->second.clientes.end();) {
      auto& l = cit->second;
      l.erase(std::remove(l.begin(), l.end(), client), l.end());
      if (l.empty()) cit = it->second.clientes.erase(cit);
      else ++cit;
    }
    ++it;
  }
}

bool TieneVentana(win::HWND hwnd) { return A().ventanas.count(hwnd) > 0; }

std::size_t Clientes(win::HWND hwnd, win::UINT msg) {
  auto it = A().ventanas.find(hwnd);
  if (it == A().ventanas.end()) return 0;
  auto cit = it->second.clientes.find(msg);
  return cit == it->second.clientes.end() ? 0 : cit->second.size();
}

}  // namespace MSubclass
}  // namespace tlripao
