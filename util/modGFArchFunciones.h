#pragma once
// Path functions over path texts: roots, folder part, validity, existence, folder
// chains and deletion. Paths are native with '/'; every function also accepts '\' and
// the drive forms of the original ("C:\FEROLT\x"), which map under the data root
// (os::MapPath). Texts these functions build use '/'. None raises an error: each
// answers with the failure value its comment gives.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace modGFArchFunciones {

// A shared folder of this computer, as the share table gives it.
struct Compartido {
    std::string nombre;
    std::int32_t tipo = 0;   // 0: a plain disk share; others are skipped
    std::string carpeta;     // local folder
};
// The share table of this computer. Default: no shares (no UNC path resolves).
void SetProveedorCompartidos(std::function<std::vector<Compartido>()> fn);

// The local form of a path that names a share of this very computer (by its name or
// one of its IPv4 addresses): "//CAJA1/DATOS/x" → "<folder of DATOS>/x". Drive paths
// and paths of other computers come back unchanged; an empty path gives "".
std::string gfArch_RutaLocal(std::string_view ruta);

// Syntactic test of a path: drive form ("C:", "C:\", "C:dir", "C:\a\b"), UNC form or
// an absolute native path; no wildcard, no empty element, and every element made only
// of letters A-Z (any case), digits, space, '.', and ! # $ % & ' ( ) - @ ^ _ { } ~ `.
// unidad: the drive put in front of a path that starts with a separator ("" is "c:").
bool gfArch_RutaValida(std::string_view ruta, std::string_view unidad = {});

// Root of a path: "C:/" (rest "a/b") for "C:\a\b", "//SRV/SHR/" for "\\SRV\SHR\a\b",
// "/" for a native absolute path. A UNC text without a share's closing separator is
// its own root and leaves resto unchanged.
std::string gfArch_RaizRuta(std::string_view ruta, std::string& resto);

// Folder part. A path holding '.' or '*' is a file path or pattern: everything before
// the last separator. Otherwise it is a folder: one trailing separator removed. With
// conBarra a final '/' is added.
std::string gfArch_Carpeta(std::string_view ruta, bool conBarra);

// A file or folder of that name exists (hidden ones too).
bool gfArch_Existe(std::string_view ruta);
// A visible regular file (not a folder, not a hidden ".name") of that name exists.
bool gfArch_ExisteArchivo(std::string_view ruta);

// Creates every missing folder of the path (with BorrarArchivoTerminal the last
// element is a file name and is left out). True when the folder exists afterwards.
bool gfArch_CrearCarpetas(std::string_view ruta, bool BorrarArchivoTerminal);

// Deletes the files matching the name or pattern ('*' and '?'); folders, hidden files
// and read-only files are not deleted. True when every match is gone or none matched;
// false when one could not be deleted (a read-only file stays).
bool gfArch_Borrar(std::string_view patron);

// Deletes a folder tree (argument ending in a separator) or the files matching a
// pattern (argument holding '*'). Reports nothing.
void gfArch_BorrarCarpetaRecursiva(std::string_view carpeta);

}  // namespace modGFArchFunciones
