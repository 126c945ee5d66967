/*
 * Builds VbError values with VB's standard texts, throws them through Raise, and routes trapped
 * errors to a sink that can be replaced at run time. Access to the sink is guarded by a mutex.
 */
#include "platform/vb/VbError.h"

#include <cstdio>
#include <mutex>

namespace vb {

namespace {
std::mutex g_sink_mutex;
ErrorSink g_sink;
}  // namespace

// An empty description is replaced by the standard text in both what() and Description(), so the
// two always agree.
VbError::VbError(int number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? StandardText(number) : description),
      m_number(number),
      m_description(description.empty() ? StandardText(number) : std::move(description)),
      m_source(std::move(source)) {}

std::string VbError::StandardText(int number) {
    switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 94: return "Invalid use of Null";
    case 424: return "Object required";
    case 438: return "Object doesn't support this property or method";
    case 457: return "This key is already associated with an element of this collection";
    default: return "Application-defined or object-defined error";
    }
}

void Raise(int number, std::string description, std::string source) {
    throw VbError(number, std::move(description), std::move(source));
}

void SetErrorSink(ErrorSink sink) {
    std::lock_guard lock(g_sink_mutex);
    g_sink = std::move(sink);
}

// The sink is copied under the lock and called outside it. A sink that calls SetErrorSink
// therefore cannot deadlock, and replacing the sink during a call does not destroy the function
// that is running.
void ReportTrapped(std::string_view procedure, const VbError& error) {
    ErrorSink sink;
    {
        std::lock_guard lock(g_sink_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(procedure, error);
        return;
    }
    // The %.*s format is used because string_view need not be null-terminated. The line has the
    // form "procedure: error 13: Type mismatch".
    std::fprintf(stderr, "%.*s: error %d: %s\n", static_cast<int>(procedure.size()), procedure.data(),
                 error.Number(), error.Description().c_str());
}

}  // namespace vb
