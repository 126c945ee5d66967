#pragma once
// What every table generator shares: column tables declared in one call, the result
// rule (the AND of every step, carrying on after a failed one), the registry through
// which the driver reaches generators by name, and the schema log.
//
// A generator takes the database object of the file being created or upgraded and
// returns true when every step it counts succeeded. Declarations are additive: a second
// run declares nothing new. Errors of the database object pass to the caller (the
// driver catches them and counts the step as failed).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

class cls_Db_Control;

namespace Esquema {

// Engine type codes as the database object's Generar takes them.
enum Tipo : std::int32_t {
    kBoolean = 1, kByte = 2, kInteger = 3, kLong = 4, kCurrency = 5, kSingle = 6, kDouble = 7,
    kDate = 8, kText = 10, kLongBinary = 11, kMemo = 12, kGuid = 15
};
inline constexpr std::int32_t kAuto = 16;  // auto-increment attribute
inline constexpr bool R = true;            // declare with the type re-check

// A column default as a generator hands it over: nothing (the empty text), a number,
// or a text.
struct Defecto {
    enum Clase { Vacio, Numero, Texto, Booleano } clase = Vacio;
    double numero = 0;
    const char* texto = "";
    vb::Variant Valor() const;
};
constexpr Defecto N(double n) { return {Defecto::Numero, n, ""}; }
constexpr Defecto S(const char* t) { return {Defecto::Texto, 0, t}; }
constexpr Defecto B(bool b) { return {Defecto::Booleano, b ? 1.0 : 0.0, ""}; }
inline constexpr Defecto E{};

struct Columna {
    std::string_view nombre;
    std::int32_t tipo;
    Defecto defecto;
    std::int32_t atributos = 0;
    bool recomprobar = false;
    std::int32_t tamano = 0;
};

// Declares the columns in order; the AND of the declarations (it carries on after a
// failed one).
bool DeclararColumnas(cls_Db_Control& db, std::string_view tabla, std::span<const Columna> columnas);
inline bool DeclararColumnas(cls_Db_Control& db, std::string_view tabla, std::initializer_list<Columna> columnas) {
    return DeclararColumnas(db, tabla, std::span<const Columna>(columnas.begin(), columnas.size()));
}

// The same for a table with a known primary index: a table the file lacks is made with
// it at once (a primary index added afterwards rebuilds the whole table), so the index
// request that follows finds it made as asked.
struct Primario {
    std::string_view nombre;
    std::span<const std::string_view> campos;
};
bool DeclararColumnas(cls_Db_Control& db, std::string_view tabla, std::span<const Columna> columnas,
                      const Primario& primario);
// Any other index of a table by its name and columns.
using Indice = Primario;

// Makes a table the file lacks in one step: its columns (those of several declarations
// that follow, in their order), the primary index and the other, non-unique indexes
// its generator asks for next, each over the columns it names that the table has. The
// declarations and index requests that follow then find everything made as asked. A
// table the file has is left alone; a failure leaves the work to those declarations.
// Returns whether the table was missing.
bool CrearTablaEntera(cls_Db_Control& db, std::string_view tabla, std::span<const Columna> columnas,
                      const Primario* primario = nullptr, std::span<const Indice> indices = {});

// --- removals that never lose rows ------------------------------------------------------
// Drops a table the schema no longer declares. A table that still holds rows is kept
// instead under the first free name tabla + "_Antigua" (then "_Antigua2", ...) and the
// log says so. True in every case where nothing was lost.
bool QuitarTabla(cls_Db_Control& db, std::string_view tabla);

// Makes a unique index over columns that may hold repeated values: the rows that would
// break it (every row of a repeated key but the one with the lowest autonumber /
// first in table order) are first moved to tabla + "_Duplicados" (a table of the same
// columns, created when missing) and removed from tabla; the log counts them. Then the
// index is made by CrearIndiceUnico (or CrearIndice with primario). False when the
// index could not be made.
bool IndiceUnicoApartandoDuplicados(cls_Db_Control& db, std::string_view tabla, std::string_view indice, bool primario,
                                    const std::vector<std::string>& campos);

// --- registry of generators ---------------------------------------------------------------
// A generator reached by name: the driver's steps and the generators of other groups
// find each other here, so a group not yet built is a missing name, not a link error.
using Generador = std::function<bool(cls_Db_Control&, std::span<const vb::Variant> argumentos)>;
// An empty generador removes the name.
void Registrar(std::string_view nombre, Generador generador);
// nullptr when no generator of that name is registered (case-insensitive).
const Generador* Buscar(std::string_view nombre);
// Runs a registered generator; a missing one is logged ("Falta el generador " + name)
// and answers false, exactly as a failed step.
bool Ejecutar(std::string_view nombre, cls_Db_Control& db, std::initializer_list<vb::Variant> argumentos = {});
// Registers this library's own generators (idempotent; the driver calls it).
void RegistrarPropios();

// --- schema log -----------------------------------------------------------------------------
// Every line goes to the debug log file (Log_Simple) and to an in-memory list that
// tests and the repair screen can read.
void Registro(std::string_view texto);
std::vector<std::string> LineasRegistro();
void VaciarRegistro();

// --- the information box --------------------------------------------------------------------
// The schema steps show their progress through Servicios::Info; this closes the box
// again. The wizard layer installs its close when it starts; the default does nothing.
void SetWizInfoCerrar(std::function<void()> cerrar);  // empty: back to the default
void WizInfoCerrar();

// The text of a database variable ("" when missing), and whether it holds "SI".
std::string TextoVariable(cls_Db_Control& db, std::string_view nombre);

}  // namespace Esquema
