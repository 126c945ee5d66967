#pragma once
// File names, extensions, joins and whole-file operations (read, write, copy, move,
// dates, attributes), file checks, listings and free file names. Path texts follow the
// rules of modGFArchFunciones.h ('/' native, '\' and drive forms accepted).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/OleDate.h"

class CollEx;
class Collection;
namespace vb {
class Variant;
}

namespace modGFArch {

// --- Names --------------------------------------------------------------------------
// The part after the last separator ('/' or '\'); the whole text without one.
std::string gfArch_NombreArchivo(std::string_view ruta);
// The part before the last '.', with the dot unless sinPunto; the part after it goes to
// extension. A name without '.' gives "" and leaves extension untouched.
std::string gfArch_SepararExtension(std::string_view nombre, bool sinPunto, std::string& extension);
// "a.txt" + "bak" → "a.bak"; a name without '.' gives the new extension alone.
std::string gfArch_CambiarExtension(std::string_view nombre, std::string_view extension);
// The last '.' stands after the last separator.
bool gfArch_TieneExtension(std::string_view ruta);
// Folder and name joined by exactly one '/' (one trailing separator of the folder and
// one leading separator of the name are removed); an empty folder gives "/" + name.
std::string gfArch_UnirRuta(std::string_view carpeta, std::string_view nombre);
// Without one trailing '/' or '\'.
std::string gfArch_SinBarraFinal(std::string_view ruta);
// This computer's name (at most 15 characters), or "".
std::string gfArch_NombreEquipo();

// The native path a path text names: drive roots mapped under the data root, the
// existing file found without regard to case.
std::filesystem::path RutaNativa(std::string_view ruta);

// --- Directory lookups ------------------------------------------------------------------
inline constexpr std::int32_t kAtribSoloLectura = 1;
inline constexpr std::int32_t kAtribOculto = 2;
inline constexpr std::int32_t kAtribSistema = 4;
inline constexpr std::int32_t kAtribCarpeta = 16;
inline constexpr std::int32_t kAtribArchivo = 32;

struct EntradaDir {
    std::string nombre;                 // name as stored on disk
    std::filesystem::path ruta;         // native full path
    std::int32_t atributos = 0;
};
// Entries of the pattern's folder whose names match its last element ('*', '?',
// without regard to case; "*.*" matches every name), in directory order. Visible files
// always; folders when atributos has 16; hidden entries (".name") when it has 2.
// At most limite entries (0: no limit).
std::vector<EntradaDir> BuscarEntradas(std::string_view patron, std::int32_t atributos = 0, std::size_t limite = 0);
// The first visible file matching the pattern, "" when none.
std::string PrimerArchivo(std::string_view patron);

// --- Reading ------------------------------------------------------------------------------
// Length in bytes. Raises VbError 53 for a missing file.
std::int32_t gfArch_TamanoArchivo(std::string_view ruta);
// The file's bytes from posicion (0: the whole file). A missing, empty or unreadable
// file, or an empty path, gives one byte holding 0.
std::vector<std::uint8_t> gfArch_LeerBytes(std::string_view ruta, std::int32_t posicion = 0);
// gfArch_LeerBytes as text (UTF-8 kept, otherwise read as CP1252).
std::string gfArch_LeerTextoDesde(std::string_view ruta, std::int32_t posicion = 0);
// The file read line by line (a line ends at CR or CR LF; a lone LF stays inside), each
// line followed by CR LF. With mostrarProgreso the information box shows
// caption + " " + percentage + "%" each time the percentage changes. "" on error.
std::string gfArch_LeerTexto(std::string_view ruta, std::string_view caption = {}, bool mostrarProgreso = false);
// The whole file as text. Raises VbError 53/70 when it cannot be read.
std::string gfArch_LeerArchivoCompleto(std::string_view ruta);

// --- Writing (failures are silent) ----------------------------------------------------------
// Text as CP1252 bytes appended (comoBytes, no line end added), or the file replaced by
// the text and CR LF. No folder is created. Returns ruta.
std::string gfArch_GrabarTexto(std::string_view texto, std::string_view ruta, bool borrarAntes = false,
                               bool comoBytes = false);
// Bytes appended at the end of the file (after borrarAntes, the file holds only them).
void gfArch_GrabarBytes(const std::vector<std::uint8_t>& bytes, std::string_view ruta, bool borrarAntes = false);
// texto + CR LF appended (anexar) or as the file's only content.
void gfArch_GrabarLinea(std::string_view texto, std::string_view ruta, bool borrarAntes = false, bool anexar = true);
// Creates the file empty when missing; an existing file keeps its content.
void gfArch_CrearVacio(std::string_view ruta);

// --- Copy, move, rename ------------------------------------------------------------------------
// False when the source is missing, the target exists, or the rename fails.
bool gfArch_Renombrar(std::string_view viejo, std::string_view nuevo);
// Copies every file matching the pattern into the destination folder (or onto the
// destination file when it names one), creating the folders on the way. After a
// successful copy the source is renamed to extension extOrigen, or deleted when
// extOrigen is empty. extCopia renames the copies' extension. A failed copy leaves its
// source untouched.
void gfArch_CopiarArchivos(std::string_view patronOrigen, std::string_view destino, std::string_view extOrigen = {},
                           std::string_view extCopia = {}, bool fallarSiExiste = false);
// Copies (or moves) a file, or the files and subfolders a pattern matches, to the
// destination. An empty destination, or one equal to the source, does nothing and
// answers true. False when nothing matches, when the source ends in a separator, or
// when a copy fails.
bool gfArch_CopiarCarpeta(std::string_view origen, std::string_view destino, bool borrarDestinoAntes = false,
                          bool mover = false);

// --- State of a file ----------------------------------------------------------------------
// True when another process holds a lock on the file or it is read-only; false for a
// missing or hidden file.
bool gfArch_SoloLectura(std::string_view ruta);
// Attribute bits (read-only 1, hidden 2, folder 16, archive 32), -1 when missing.
std::int32_t gfArch_LeerAtributos(std::string_view ruta);
// Sets the read-only bit (the only one the file system keeps). Reports nothing.
void gfArch_PonerAtributos(std::string_view ruta, std::int32_t atributos);

struct tFechasArchivo {
    vb::OleDate Creacion;
    vb::OleDate Modificacion;
    vb::OleDate Acceso;
};
// The three dates in local time, to the second; zero dates when the path cannot be
// read (and the box "Ocurrio un error leyendo las fechas" when mostrarError).
tFechasArchivo gfArch_FechasArchivo(std::string_view ruta, bool mostrarError = false);
// Last-write date and time as the general date text, "" on error.
std::string gfArch_FechaArchivoTexto(std::string_view ruta);

// Waits for a file matching the pattern; the name found (without folder) or "" once
// twice the time-out has passed.
std::string gfArch_EsperarArchivo(std::string_view patron, std::int32_t timeoutMs);

// Replaces the occurrences of buscar at or after inicio (1-based), at most cuenta of them
// (-1 all); unlike vb::Replace the text before inicio is kept. Raises VbError 5 for
// inicio below 1.
std::string gfArch_ReemplazarTexto(std::string_view texto, std::string_view buscar, std::string_view reemplazo,
                                   std::int64_t inicio = 1, std::int64_t cuenta = -1, int comparar = 0);

// --- Checks, listings, free names -----------------------------------------------------------
// Adler-32 of the file's bytes except its last one (after skipping the first 159391 bytes
// of a longer file when saltarCabecera), as a signed 32-bit number; 1 for a missing,
// empty or one-byte file.
std::int32_t gfArch_ChecksumArchivo(std::string_view ruta, bool saltarCabecera = false);

// The open-and-write test (and repair) of a database file. Default: the Jet layer opens
// it shared for reading and writing, creates the test table "tlrSysPruebas" (one Long
// field "tlrFldPruebas") when missing and queries it; the repair replaces the file by
// a compacted copy when one can be made. Tests may install their own.
struct ProbadorBaseDatos {
    std::function<bool(const std::string& ruta)> probar;
    std::function<void(const std::string& ruta)> reparar;
};
void SetProbadorBaseDatos(ProbadorBaseDatos probador);
// True when the database file opens for reading and writing; a path that passed once is
// answered from a cache unless forzar. With reparar a failed test repairs and tests once more.
bool gfArch_BaseDatosAccesible(std::string_view ruta, bool reparar = false, bool forzar = false);

// Where the files to delete at an orderly shutdown are registered. Default: nowhere.
void SetRegistrarBorrarAlSalir(std::function<void(const std::string&)> fn);

// A free file name: rutaCompleta → carpeta itself; a nombre → carpeta/nombre, or
// base(n).ext for n = 1..200 when taken ("" when all are taken); otherwise
// carpeta/prefijo + unique digits + "." + extension. A free name is created empty (with
// its folders) unless noCrear, which deletes it instead; borrarAlSalir registers it.
std::string gfArch_NombreArchivoLibre(std::string_view carpeta, std::string_view prefijo = {},
                                      std::string_view extension = {}, std::string_view nombre = {},
                                      bool borrarAlSalir = false, bool noCrear = false, bool rutaCompleta = false);

// Lists the entries matching the pattern into the collection (key and item = full path,
// item + "," + date text when conFecha); entries already there are skipped. atributos 16
// lists folders too and skips every name holding '.'. limite >= 1 keeps only the last
// entries (limite + 1 of them when more match). At most 20000 entries are looked at.
void gfArch_ListarArchivosColEx(std::string_view patron, CollEx& col, std::int32_t limite = 0, bool conFecha = false,
                                std::int32_t atributos = 0);
// The same into a standard collection.
void gfArch_ListarArchivosCol(std::string_view patron, Collection& col, std::int32_t limite = 0, bool conFecha = false,
                              std::int32_t atributos = 0);

// True when the collection holds the key; the item then goes to item (shared when it is
// an object). A missing collection, and every error, give false.
bool gfArch_ExisteEnColeccion(const vb::Variant& clave, const Collection* col, vb::Variant* item = nullptr);
bool gfArch_ExisteEnColeccion(const vb::Variant& clave, const CollEx* col, vb::Variant* item = nullptr);
// Removes every item, last position first. A missing collection does nothing.
void gfArch_VaciarColeccion(Collection* col);
void gfArch_VaciarColeccion(CollEx* col);

}  // namespace modGFArch
