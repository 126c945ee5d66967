#pragma once
// The database engine's test of a database file, installed into the file utilities
// (modGFArch::gfArch_BaseDatosAccesible) by the first database object.
//
// A file passes when it opens as a database, its structure checks out and a write
// transaction can begin. A file that another process holds exclusively cannot be
// tested now and is not called broken: it passes, and the open that follows waits for it.
// There is no repair: a damaged file is recovered from its automatic copy instead.
#include <string>

namespace ProbadorBase {

void Instalar();
bool Probar(const std::string& ruta);

}  // namespace ProbadorBase
