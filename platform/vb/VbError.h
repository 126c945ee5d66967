#pragma once
// The one error type of the runtime layer: a VB or Jet error number with its text.
// Callers branch on numbers (9 subscript, 13 type mismatch, 91 object not set,
// 3021 no current record, 3050 file locked, 3167 record deleted, ...), exactly as
// the original code branched on Err.Number.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// Numbers used by the runtime itself; Jet numbers live with the database layer.
namespace err {
inline constexpr int kInvalidProcedureCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathNotFound = 76;
inline constexpr int kObjectNotSet = 91;
inline constexpr int kInvalidUseOfNull = 94;
}  // namespace err

class VbError : public std::runtime_error {
public:
    VbError(int number, std::string description, std::string source = {});

    int Number() const { return m_number; }
    const std::string& Description() const { return m_description; }
    const std::string& Source() const { return m_source; }

    // The standard VB text for a runtime number ("Overflow", "Type mismatch", ...),
    // or "Application-defined or object-defined error" when the number is unknown.
    static std::string StandardText(int number);

private:
    int m_number = 0;
    std::string m_description;
    std::string m_source;
};

// Throws VbError(number) with the standard text.
[[noreturn]] void Raise(int number, std::string description = {}, std::string source = {});

// Where "a procedure traps its own errors and writes a debug log line" ends up.
// The debug log installs itself here; until then trapped errors go to stderr.
using ErrorSink = std::function<void(std::string_view procedure, const VbError& error)>;
void SetErrorSink(ErrorSink sink);
void ReportTrapped(std::string_view procedure, const VbError& error);

// The "trap, log, return the failure value" style of the original procedures:
//   return vb::Trap("Cls_Totales::Calcular", false, [&] { ...; return true; });
// Any exception thrown by body is reported to the error sink under procedure's name,
// and failure_value is returned instead. std::exception texts become error 5 (VbError
// keeps its own number).
template <class T, class F>
T Trap(std::string_view procedure, T failure_value, F&& body) {
    try {
        return body();
    } catch (const VbError& e) {
        ReportTrapped(procedure, e);
    } catch (const std::exception& e) {
        ReportTrapped(procedure, VbError(err::kInvalidProcedureCall, e.what()));
    }
    return failure_value;
}

// For bodies that return nothing: true when the body ran to its end.
template <class F>
bool TrapVoid(std::string_view procedure, F&& body) {
    return Trap(procedure, false, [&] { body(); return true; });
}

}  // namespace vb
