#pragma once
// What the window systems of the processes of one machine (and one user) share: unique
// window handles, registered message numbers, posting to another process's window, and
// blocks of memory that one process writes into another process.
//
// Everything lives in a private folder of the user ($XDG_RUNTIME_DIR/tillora-win, else
// /tmp/tillora-win-<uid>, mode 0700): a counter file and a message-name file guarded by
// file locks, one small file per block of handles (its owner's pid and which handles are
// alive), and one datagram socket per process. Datagrams from a process of another user
// are dropped: the socket checks the sender's credentials, which the kernel supplies.
// The first process to use the folder after another ended without cleaning up (killed, or
// a forked child that left with _exit) removes that process's files.
// A block written into our own process is stored at once, never sent through our socket,
// so that a message posted right after it cannot overtake it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/Types.h"

namespace win::machine {

// The folder of the shared files ("" when it cannot be made safe: then nothing is shared
// and every function below works for this process only).
const std::string& RuntimeDir();

// A new window handle, never 0 and never handed out twice on this machine while the
// files live. Marks it alive for the other processes.
HWND AllocateHandle();
// Marks a handle of this process dead.
void ReleaseHandle(HWND hwnd);
// The pid of the process that owns the handle's block, 0 when unknown or not alive.
int OwnerPid(HWND hwnd);
// True when the handle was handed to a live process and that process keeps it alive.
bool IsLiveHandle(HWND hwnd);

// The number of a message name, the same in every process; names compare without regard
// to case. 0 for an empty name.
UINT RegisterMessage(std::string_view name);

// Receives datagrams of other processes. The window system installs the handler that
// delivers posted messages; it runs on the UI thread.
void SetPostHandler(std::function<void(HWND, UINT, WPARAM, LPARAM)> handler);
// Posts to a window of another process; false when that process cannot be reached.
bool PostToProcess(int pid, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Memory written into another process. A block is named by a number chosen by the
// writer, unique on the machine; the reader finds it in its own table.
std::uint32_t AllocateBlockId();
// Sends the bytes to the process as block `id` (replacing a block of that number).
bool WriteBlock(int pid, std::uint32_t id, const std::vector<std::uint8_t>& bytes);
// Asks the process to drop block `id`.
bool FreeBlock(int pid, std::uint32_t id);
// Blocks other processes wrote into this one: size (0 when absent) and contents.
std::size_t LocalBlockSize(std::uint32_t id);
bool ReadLocalBlock(std::uint32_t id, std::size_t offset, std::size_t count, std::uint8_t* out);
std::size_t LocalBlockCount();

// Processes received datagrams now (the event loop does this when the socket is ready).
void PumpSocket();

}  // namespace win::machine
