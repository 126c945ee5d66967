#pragma once
// Enumerations published by the library.
namespace tlripao {

// What the window's previous procedure does around the subclassing clients.
enum EMsgResponse : int {
  emrConsume = 0,      // not called: the clients' result is the message's result
  emrPostProcess = 1,  // called after the clients (asked of the last client); its result counts
  emrPreprocess = 2,   // called before the clients (asked of the first client)
};

// Published error numbers of the timers; the library raises none of them.
enum EErrorTimer : int {
  eeBaseTimer = 13650,
  eeTooManyTimers = 13651,
  eeCantCreateTimer = 13652,
};

}  // namespace tlripao
