#pragma once
// The subclassing service behind GIPAO: per window, the previous window procedure, the
// attachment count and, per message, the ordered list of clients.
#include <cstddef>

#include "libs/tlripao/ISubclass.h"

namespace tlripao::MSubclass {

void AttachMessage(ISubclass* client, win::HWND hwnd, win::UINT msg);
void DetachMessage(ISubclass* client, win::HWND hwnd, win::UINT msg);
win::UINT CurrentMessage();
win::LRESULT CallOldWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
// Drops the records of windows that no longer exist.
void Purgar();
// Takes a client out of every list (its end).
void Olvidar(ISubclass* client);
// For tests and diagnostics: whether the service holds records of the window, and the
// number of clients of one of its messages.
bool TieneVentana(win::HWND hwnd);
std::size_t Clientes(win::HWND hwnd, win::UINT msg);

}  // namespace tlripao::MSubclass
