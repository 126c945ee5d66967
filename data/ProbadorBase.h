#pragma once
// The database engine's test and repair of a database file, installed into the file
// utilities (modGFArch::gfArch_BaseDatosAccesible) by the first database object.
//
// A file passes when it opens as a database, its structure checks out and a write
// transaction can begin. A file that another process holds exclusively cannot be
// tested now and is not called broken: it passes, and the open that follows waits for it.
//
// The repair rebuilds a damaged file that nobody holds: every table, index, trigger and
// view is declared again in a new file as the damaged one declares it (the Jet layer's
// own catalogue tables included), and the rows are copied one by one, passing over
// those that can no longer be read. Only a rebuilt file that passes the engine's check
// takes the damaged file's place; the damaged file is kept beside it as
// "<name>_Averiada_<n><extension>" (with its journal), n the first number not yet
// used, so an earlier kept copy is never overwritten.
#include <string>

namespace ProbadorBase {

void Instalar();
bool Probar(const std::string& ruta);
// True when a rebuilt file is in place. False, with the file as it was, when the file
// is missing, held by another process, or too damaged to read its declarations.
bool Reparar(const std::string& ruta);
// The path the damaged file is kept under at the n-th repair.
std::string RutaAveriada(const std::string& ruta, int n);

}  // namespace ProbadorBase
