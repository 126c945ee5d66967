#pragma once
// Drive paths turned into their network (UNC) form, so that one database file reached
// through a mapped drive, a local drive or a share name is recognised as one file on
// every terminal; and the list of this computer's shared folders.
//
// There is no Windows networking here: mapped drives and local shares come from a
// table that the settings fill (ConfigurarTablaUNC). Paths are texts as the program
// writes them ("Z:\Ventas\x.mdb"); '/' is accepted as well as '\'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MUncName {

// One shared folder (the fields of a share record).
struct RecursoCompartido {
    std::string nombre;
    std::int32_t tipo = 0;  // 0: a disk share; special and administrative shares differ
    std::string comentario;
    std::int32_t permisos = 0;
    std::int32_t max_usos = -1;
    std::int32_t usos_actuales = 0;
    std::string carpeta;  // the local folder, "C:\Data"
    std::string clave;
};

// A drive letter mapped to a network share: "Z:" -> "\\srv\data".
struct UnidadRed {
    std::string unidad;
    std::string remoto;
};

struct TablaUNC {
    std::vector<UnidadRed> unidades;
    std::vector<RecursoCompartido> recursos;
    // False when the share folders are not known (as without administrator rights):
    // Recursos_Compartidos then answers with a negative count and local paths stay as
    // they are.
    bool con_carpetas = true;
};

// Replaces the table. Empty until set: no drive is mapped and nothing is shared.
void ConfigurarTablaUNC(TablaUNC tabla);

// The UNC form of a drive path: a mapped drive gives its share + the rest of the path;
// a local path inside a disk share of this computer gives "\\" + computer + "\" +
// share + the rest ("C:\Data\x.mdb" with DATA on "C:\Data" -> "\\PC1\DATA\x.mdb"). A
// path without a drive letter, or outside every share, comes back unchanged.
std::string Ruta_UNC(std::string_view ruta);

// The shares of this computer (servidor empty or this computer's name), from index 0.
// Returns their count, the count negated when their folders are not known, and 0 for
// another server.
std::int32_t Recursos_Compartidos(std::vector<RecursoCompartido>& recursos, std::string_view servidor = {});

// This computer's name (at most 15 characters), or "".
std::string Nombre_Equipo();

}  // namespace MUncName
