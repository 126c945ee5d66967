#pragma once
// The schema driver: brings one database file of a given kind up to the complete
// schema of this build, the stored schema version of each file, the entry points that
// run the driver only for a file that is behind, and the repair of a damaged file.
//
// A run: open (creating when missing) -> TPVVERSION -> the kind's steps in their fixed
// order, each a generator reached by name (Esquema::Ejecutar) -> AND of the results ->
// close. The steps run inside one write transaction of the file, committed at the end
// (or before the first step that links tables of other files, which the engine cannot
// do inside a transaction), so an interrupted run leaves no half-declared table. A step
// that returns false, raises an error or names a generator not built yet makes the run
// fail; the entry points stamp the target version only after a good run, so a failed
// run is repeated at the next start.
//
// Everything runs on the user-interface thread; one run at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class cls_Db_Control;

namespace mod_Generar_Bases {

// Database kinds.
enum TipoBase : std::int32_t {
    kEmpresas = 1, kImpresoras = 3, kVentas = 5, kMesas = 6, kTPV = 7, kInformes = 10, kClientes = 12,
    kAlmacenes = 13, kSalones = 14, kImportarArticulos = 17, kInformesTPV = 20, kTPVAct = 21, kCashless = 22
};

// Target schema version of each kind with an entry point (0 for the others).
std::int32_t VersionObjetivo(std::int32_t tipo);

// What the driver takes from the data context and the settings. Each member has a
// default: the "Bases" keys of the main settings file, no master database object.
struct Contexto {
    // Path of a role database by its settings key ("Base_Tpv", "Base_Ventas", "Base_Ventap").
    std::function<std::string(std::string_view clave)> ruta_base;
    // The data context's master database object (nullptr when it has none open).
    std::function<std::shared_ptr<cls_Db_Control>()> db_tpv;
    // Major and minor version of the program, written once into TPVVERSION.
    std::string version_programa = "17.0";
};
void SetContexto(Contexto contexto);  // empty members keep their default
const Contexto& ContextoActual();
// The path of a role database by its settings key, through the context.
std::string RutaBase(std::string_view clave);
// The data context's master database object (may be null).
std::shared_ptr<cls_Db_Control> BaseTPVContexto();

// The driver. sin_tactil: do not create the touch-keyboard files beside a master
// database. reparar: rebuild the file first (see Reparar_Base). True when every step
// succeeded; never raises.
bool Generar_Base(std::int32_t tipo, std::string_view ruta, bool sin_tactil = false, bool reparar = false);

// The working database object of the run in progress (nullptr outside a run).
std::shared_ptr<cls_Db_Control> BaseEnCurso();
// A second database object on the file at ruta, for the reports step to hold while it
// runs: the one a run of the reports kind opened before its write transaction (handed
// out once), else one opened now (create-when-missing, no other option).
std::shared_ptr<cls_Db_Control> SegundaBase(std::string_view ruta);

// Rebuilds a damaged file: a new file of the same kind is generated beside it, the rows
// of every local table are copied over, the damaged file is kept as P with ".mdb"
// replaced by "_Corrupta_.mdb" (an earlier kept copy is moved on to "_Corrupta_1.mdb",
// "_Corrupta_2.mdb", ... never overwritten) and the new file takes its place. Refuses
// (false, with a message) while another program or terminal holds the file, and when
// the path has no ".mdb". Rows are copied as they are: a Null stays Null in text
// columns. A table the schema no longer declares is kept under tabla + "_Antigua" when
// it holds rows. Every table that could not be copied is logged.
bool Reparar_Base(std::int32_t tipo, std::string_view ruta, bool sin_tactil);

// The stored schema version; 0 when the file was moved since it was last read (so it
// is generated in full once); 99999 when it must not be touched (missing, unreadable,
// or held on a network path by another computer).
std::int32_t Dime_Version_Base(std::string_view ruta);
// Stamps the version, also when it is lower than the stored one.
void Grabar_Version_Base(std::string_view ruta, std::int32_t version);

// Entry points: run the driver when the stored version is below the kind's target and
// stamp the target after a good run. A missing file is left alone (true) except for the
// two report databases, which are generated.
bool Actualizar_Base_Empresas(std::string_view ruta);
bool Actualizar_Base_Impresoras(std::string_view ruta);
bool Actualizar_Base_Ventas(std::string_view ruta);
bool Actualizar_Base_Mesas(std::string_view ruta);
bool Actualizar_Base_TPV(std::string_view ruta);
void Actualizar_Base_Informes(std::string_view ruta);
bool Actualizar_Base_Clientes(std::string_view ruta);
bool Actualizar_Base_Almacenes(std::string_view ruta);
bool Actualizar_Base_Salones(std::string_view ruta);
void Actualizar_Base_InformesTPV(std::string_view ruta);
bool Actualizar_Base_Cashless(std::string_view ruta);

}  // namespace mod_Generar_Bases
