#pragma once
// Drive paths turned into their network (UNC) form, so that one database file reached
// through a mapped drive, a local drive or a share name is recognised as one file on
// every terminal; and the list of this computer's shared folders.
//
// There is no Windows networking here: mounted network shares and this computer's own
// shares come from a table that the settings fill (LeerTablaUNC, ConfigurarTablaUNC).
// Paths are texts as the program writes them ("Z:\Ventas\x.mdb") or native absolute
// paths ("/mnt/datos/x.mdb"); '/' is accepted as well as '\'. Drive paths compare
// without regard to case, native paths exactly.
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

// Where a network share is reached on this computer: a drive letter ("Z:") or the
// native folder it is mounted on ("/mnt/datos"), and the share ("\\srv\data").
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

// The table as a setting holds it: entries separated by "|" or line breaks, each
// "where=what". An entry whose left side is a drive ("Z:") or a native folder
// ("/mnt/datos") is a mounted share ("Z:=\\srv\data"); any other is a disk share of
// this computer and its folder ("DATA=C:\Data", "DATOS=/srv/tillora"). Blanks around
// both sides are dropped; entries without "=" or with an empty side are skipped.
TablaUNC LeerTablaUNC(std::string_view texto);

// The UNC form of a drive or native path: a path on a mounted share gives the share +
// the rest of the path; a local path inside a disk share of this computer gives "\\" +
// computer + "\" + share + the rest ("C:\Data\x.mdb" with DATA on "C:\Data" ->
// "\\PC1\DATA\x.mdb"); the first matching entry in table order wins. A path that is
// neither (a UNC name, a relative path) or lies outside every share comes back unchanged.
std::string Ruta_UNC(std::string_view ruta);

// The shares of this computer (servidor empty or this computer's name), from index 0.
// Returns their count, the count negated when their folders are not known, and 0 for
// another server.
std::int32_t Recursos_Compartidos(std::vector<RecursoCompartido>& recursos, std::string_view servidor = {});

// This computer's name (at most 15 characters), or "".
std::string Nombre_Equipo();

}  // namespace MUncName
