/*
 * Keeps the company and application folders and the two program-wide INI objects, each filled in
 * on first use. The folders default to os::MapPath of a fixed path and to the "aplicacion"
 * subfolder of the data root unless the setters ran first, and every folder string passes through
 * ConBarra. Each INI object keeps the file name it was given when created, so after the company
 * folder changes Reiniciar_INI must run for the objects to follow it.
 */
#include "app/config/RutasEmpresa.h"

#include <memory>
#include <optional>

#include "app/config/ArchivoINI.h"
#include "platform/os/Paths.h"

namespace Mod_Global_Ferolt {
namespace {

std::optional<std::filesystem::path> g_empresa;
std::optional<std::filesystem::path> g_app;
std::unique_ptr<ArchivoINI> g_ini_principal;
std::unique_ptr<ArchivoINI> g_ini_ticket;

// Normalises the path, then strips trailing '/' but never the only character: "/srv/emp/" gives
// "/srv/emp", or "/srv/emp/" with con_barra. Only '/' is stripped, not '\'.
std::string ConBarra(std::filesystem::path p, bool con_barra) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    if (con_barra) s += '/';
    return s;
}

std::filesystem::path Empresa() {
    // The first call fixes the default. Establecer_Carpeta_Empresa overwrites it at any time,
    // before or after.
    if (!g_empresa) g_empresa = os::MapPath("C:\\FEROLT");
    return *g_empresa;
}

}  // namespace

void Establecer_Carpeta_Empresa(const std::filesystem::path& carpeta) { g_empresa = carpeta; }
void Establecer_Carpeta_App(const std::filesystem::path& carpeta) { g_app = carpeta; }

std::string Ruta_Empresa(bool con_barra) { return ConBarra(Empresa(), con_barra); }
std::string Ruta_TPV(bool con_barra) { return ConBarra(Empresa() / "tpv", con_barra); }
std::string Ruta_Servidor(bool con_barra) { return ConBarra(Empresa() / "servidor", con_barra); }

std::string Ruta_App(bool con_barra) {
    if (!g_app) g_app = os::DataRoot() / "aplicacion";
    return ConBarra(*g_app, con_barra);
}

std::string Ruta_INI(std::string_view nombre) {
    // "-" and empty both select the main file, so Ruta_INI_Principal() and Ruta_INI("") give the
    // same path.
    if (nombre.empty() || nombre == "-") nombre = "rovor.ini";
    return Ruta_Empresa(true) + std::string(nombre);
}

std::string Ruta_INI_Principal() { return Ruta_INI("-"); }

void Crear_INI_Principal() {
    if (!g_ini_principal) {
        g_ini_principal = std::make_unique<ArchivoINI>();
        g_ini_principal->NombreArchivo(Ruta_INI_Principal());
    }
}

ArchivoINI& INI_Principal() {
    Crear_INI_Principal();
    return *g_ini_principal;
}

ArchivoINI& INI_Ticket() {
    if (!g_ini_ticket) {
        g_ini_ticket = std::make_unique<ArchivoINI>();
        g_ini_ticket->NombreArchivo(Ruta_TPV(true) + "tpvtlr.Ini");
    }
    return *g_ini_ticket;
}

void Reiniciar_INI() {
    INI_Principal().NombreArchivo(Ruta_INI_Principal());
    INI_Ticket().NombreArchivo(Ruta_TPV(true) + "tpvtlr.Ini");
}

}  // namespace Mod_Global_Ferolt
