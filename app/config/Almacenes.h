#pragma once
// Where the stores that lived outside the company's INI files live on Linux. Each is
// an INI-style file handled by PerfilINI, so it keeps the section/key structure.
//  - machine profile (the old WIN.INI): <data root>/win.ini, shared by every user;
//  - application key of the machine registry: <data root>/registro.ini, one section
//    per key path;
//  - per-user application settings: $XDG_CONFIG_HOME/tillora (or ~/.config/tillora),
//    one file per application name.
#include <filesystem>
#include <string_view>

namespace Almacenes {

std::filesystem::path PerfilMaquina();
std::filesystem::path RegistroMaquina();
// The application name as the callers give it ("FEROLT\TPV_FEROLT"); '\' and '/' become '_'.
std::filesystem::path ConfiguracionUsuario(std::string_view aplicacion);

}  // namespace Almacenes
