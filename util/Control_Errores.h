#pragma once
// The shared report of database errors. The error handlers of the code that reads and
// writes the databases call Mensaje_Error_BaseDatos first with the error they caught;
// it keeps the error in the two last-error texts and tells the user in a message box
// that answers OK by itself after a minute. The caller then goes on with its own
// clean-up and failure result; nothing is raised back.
#include <string>

#include "platform/vb/VbError.h"

// The last error of the whole program: its description and its number as decimal text
// ("-1" with a text of its own when a procedure reports a failure of its own). Nothing
// clears them; they keep the last value written.
inline std::string g_UltimoErrorDescripcion;
inline std::string g_UltimoErrorNumero;

namespace Control_Errores {

// Stores the error in the last-error texts and shows its description, CR LF and, for
// 3159 and 3021, a line of advice, titled with the number. Never throws.
void Mensaje_Error_BaseDatos(const vb::VbError& error);
// The same for an error known by number and description (no error pending: 0 and "").
void Mensaje_Error_BaseDatos(int numero, const std::string& descripcion);

}  // namespace Control_Errores
