/*
 * Builds the native paths of the machine profile, the machine registry file and the per-user
 * settings files. Only the per-user path reads the environment.
 */
#include "app/config/Almacenes.h"

#include <cstdlib>
#include <string>

#include "platform/os/Paths.h"

namespace Almacenes {

std::filesystem::path PerfilMaquina() { return os::DataRoot() / "win.ini"; }

std::filesystem::path RegistroMaquina() { return os::DataRoot() / "registro.ini"; }

std::filesystem::path ConfiguracionUsuario(std::string_view aplicacion) {
    std::filesystem::path base;
    // An unset variable and an empty one are both skipped, falling through to HOME and then to the
    // data root.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = os::DataRoot() / "config";
    }
    std::string nombre(aplicacion);
    // Separators would otherwise create subfolders, so "A\B" becomes the file A_B.ini.
    for (char& c : nombre)
        if (c == '\\' || c == '/') c = '_';
    return base / "tillora" / (nombre + ".ini");
}

}  // namespace Almacenes
