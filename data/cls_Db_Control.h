#pragma once
// cls_Db_Control: one database file reached through our Jet layer.
//
// Every role database of the data context, every temporary database and every file
// another subsystem opens for a while is one instance. It opens or creates the file
// (Spanish locale), waits out another process that holds it, runs SQL, hands out
// recordsets, declares the schema column by column, keeps the system tables every file
// carries (TLRSysVariables, TLRSysVersion, TLRSysVersionDBEngine, TLRSysConfig), builds
// INSERT and UPDATE texts and compacts.
//
// Contract: members run on the user-interface thread. Members that "pass failures over"
// report only through their result; those that let an engine error (vb::VbError with
// Jet's number) reach the caller say so. While the object holds a database it keeps a
// shared lock on the file's ".ldb" companion (an exclusive one for an exclusive open),
// which is what the housekeeping and the compaction look at (BloqueoBase.h).
//
// Questions go through Servicios::MsgBox, so a test answers them.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/BloqueoBase.h"
#include "platform/jet/Database.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Variant.h"

class clsRSControl;
class CollEx;

class cls_Db_Control : public std::enable_shared_from_this<cls_Db_Control> {
public:
    cls_Db_Control();
    ~cls_Db_Control();
    cls_Db_Control(const cls_Db_Control&) = delete;
    cls_Db_Control& operator=(const cls_Db_Control&) = delete;

    // --- public state ---------------------------------------------------------------
    std::int32_t SinoMsg = 0;               // answer of the last yes/no question (6 yes, 7 no)
    std::int32_t ErrUltimo = 0;             // error left by the last OpenRecordset
    std::string ErrUltimoDescripcion;
    // Raised when the user declines to go on (missing drive) or a compaction gives up.
    std::function<void()> FinalizarApp;

    // Why the last OpenDatabase ended without a database (0 / empty after a good open).
    // A role left without its file is a visible error state, never a silent one.
    std::int32_t ErrApertura() const { return m_err_apertura; }
    const std::string& ErrAperturaDescripcion() const { return m_err_apertura_desc; }

    // Shared stock objects drop the recordset controls they keep for a database object
    // when it ends; the owner of those objects installs this (argument: Identificador()).
    static inline std::function<void(const std::string&)> QuitarControlesRS;
    std::string Identificador() const;

    // --- opening, paths and execution ----------------------------------------------------
    // Never raises. The result is the database only when opened through a caller's
    // workspace; callers read the database through DBActual().
    jet::DatabaseRef OpenDatabase(std::string_view path, std::int32_t opciones = 0,
                                  const std::shared_ptr<jet::Workspace>& workspace = nullptr,
                                  bool crear_si_falta = true, bool borrar_si_existe = false,
                                  bool exclusivo = false, bool revisar = false, bool rapido = false,
                                  bool = false, bool = false);
    // Upper-cases path; a file already open in the workspace is used again. Engine
    // errors reach the caller. None with no workspace or an unnamed one.
    jet::DatabaseRef AbreDB(std::string& path, const std::shared_ptr<jet::Workspace>& workspace,
                            std::int32_t opciones = 0, bool exclusivo = false);
    // Closes and opens the same file again (compacting it first when asked).
    void ReOpenDB(bool compactar = false);
    const jet::DatabaseRef& DBActual() const { return m_db; }
    // Hands over an open database; errors reach the caller.
    void DBActual(const jet::DatabaseRef& db);
    bool DAO() const { return m_dao; }

    struct ResultadoSQL {
        bool fallo = false;
        std::string descripcion;
        std::int32_t numero = 0;
    };
    // The new row's key (when tabla and campo are given) or the rows changed; 0 after a
    // failure, reported in the outputs and the start-up step trace. Never raises.
    std::int32_t ExecuteSQL(std::string_view sql, ResultadoSQL* resultado = nullptr, std::string_view tabla = {},
                            std::string_view campo = {});
    // Always a control; a failed open leaves it without a recordset and the error in ErrUltimo.
    std::shared_ptr<clsRSControl> OpenRecordset(std::string_view sql);
    // None when it cannot be opened; records nothing.
    jet::RecordsetRef OpenRSDAO(std::string_view sql, jet::RecordsetType tipo = jet::RecordsetType::Dynaset);
    // A new file "<prefijo><decimal GUID>.tlr" in the program's temporary folder; with
    // ram in CarpetaRAM() when there is one.
    void OpenDBTemporal(std::string_view prefijo = "tmpDB", bool conservar = false, bool exclusivo = false,
                        bool ram = false);
    // A private folder (with its final '/') on a memory file system for temporary
    // databases: under $XDG_RUNTIME_DIR, else under /dev/shm; empty when neither is one.
    static std::string CarpetaRAM();
    // True when deleting the files the name or pattern names raised no error.
    static bool KillNoErr(std::string_view patron);

    // --- schema ------------------------------------------------------------------------------
    // Makes the file agree with one column declaration; never raises (see the source).
    // A GUID column (type 15) with the auto-increment bit 16 is an engine-filled key:
    // GUID type, the bit, default GenGUID(), whether the table or only the column is new;
    // every row lacking a GUID gets one. A GUID column without the bit and without a
    // default stays Null where no value was written.
    bool Generar(std::string_view tabla, std::string_view campo, std::int32_t tipo, const vb::Variant& defecto,
                 std::int32_t atributos = 0, bool recomprobar_tipo = false, std::int32_t tamano = 0,
                 std::string_view = {}, std::string_view = {}, std::int32_t tipo_campo = -1, std::int32_t = 0,
                 std::int32_t = 0);
    jet::TableDefRef TAbla(std::string_view tabla);
    jet::FieldRef CAmpo(const jet::TableDefRef& tabla, std::string_view campo);
    bool ExisteTabla(std::string_view tabla, std::string_view = {});
    bool ExisteCampo(std::string_view tabla, std::string_view campo, std::string_view = {}, std::string_view = {});
    bool ExisteQUERY(std::string_view nombre);
    bool BorrarTabla(std::string_view tabla);
    bool BorrarCampo(std::string_view tabla, std::string_view campo);  // errors reach the caller
    bool CambiaCampo(std::string_view tabla, std::string_view viejo, std::string_view nuevo, bool borrar_nuevo = true);
    bool RenombraCampo(std::string_view tabla, std::string_view viejo, std::string_view nuevo, bool borrar_nuevo = true);
    bool CrearQueryDef(std::string_view sql, std::string_view nombre, bool borrar_otro, bool actualiza_si_distinto = false);
    void BorrarIndice(std::string_view tabla, std::string_view indice);
    bool HacerIndice(std::string_view tabla, std::string_view campo, std::string_view indice, bool primario = false);
    bool CrearIndice(std::string_view tabla, std::string_view indice, bool primario, const std::vector<std::string>& campos);
    bool CrearIndiceUnico(std::string_view tabla, std::string_view indice, bool primario,
                          const std::vector<std::string>& campos);
    // Renames the table to nuevo and moves its counter row; errors reach the caller.
    std::string CambiarNombreATabla(std::string_view tabla, std::string_view nuevo);

    // --- system variables and versions -------------------------------------------------------
    vb::Variant ValorVariable(std::string_view nombre);
    void ValorVariable(std::string_view nombre, const vb::Variant& valor);
    // With incrementar the value is raised by one and stored in one step that no other
    // process can interleave; the new value is returned.
    vb::Currency ValorVariableNumerica(std::string_view nombre, bool incrementar);
    void ValorVariableNumerica(std::string_view nombre, bool incrementar, vb::Currency valor);
    bool ExisteVariable(std::string_view nombre, vb::Variant* valor = nullptr);
    std::vector<std::string> VariablesConValor(std::string_view patron);
    std::int32_t DimeVersionActual();
    // Writes the version (never lowering it unless permitir_menor); a table without its
    // row receives one holding the version.
    void CambiaVersion(std::int32_t version, bool permitir_menor = false);
    bool VersionDBPathHaCambiado(bool reiniciar = true);

    // --- autonumber counters ------------------------------------------------------------------
    std::string CampoAutonumerico(std::string_view tabla);
    void CampoAutonumerico(std::string_view tabla, std::string_view campo);
    // The next identifier of the table; taking and storing it is one step across
    // processes. Errors reach the caller.
    std::int32_t DameSiguienteValorAutoCount(std::string_view tabla, std::string_view campo,
                                             bool sin_registrar = false, bool solo_actual = false,
                                             std::int32_t forzado = -1);

    // --- SQL statement builders -----------------------------------------------------------------
    // lista: alternating column names and values.
    std::string SQLInsertar(std::string_view tabla, const std::vector<vb::Variant>& lista);
    std::string SQLInsertarSinVerificar(std::string_view tabla, const std::vector<vb::Variant>& lista);
    std::string SQLEditar(std::string_view tabla, const std::vector<vb::Variant>& lista);
    std::string SQLEditarSinVerificar(std::string_view tabla, const std::vector<vb::Variant>& lista);
    std::int32_t SqlInsertarDirecto(bool verificar, std::string_view tabla, const std::vector<vb::Variant>& lista);
    jet::RecordsetRef UtilBuscarDato(std::string_view tabla, std::string_view campo, const vb::Variant& valor);
    bool UtilExisteDato(std::string_view tabla, std::string_view campo, const vb::Variant& valor);
    static std::int32_t gfc_ConvertDaoToTipoDeCampo(std::int32_t tipo_dao);
    static std::string removerAcentos(std::string_view texto);

    // --- table copy and data transfer ------------------------------------------------------
    // modo 1 creates the target from the source, 2 appends; paths in the IN clauses are
    // quoted, so an apostrophe in a folder name is harmless. Engine errors are swallowed.
    bool CopiaTabla(std::string_view origen, std::string_view destino, const jet::DatabaseRef& db_origen,
                    const jet::DatabaseRef& db_destino, bool = false, bool = false, std::int32_t modo = 0,
                    std::string_view clausula_where = {}, bool de_consulta = false,
                    std::string_view vigilar_autonum = {}, bool borrar_where_en_destino = false,
                    bool check_nulls = false);
    bool Pasar_Datos(std::string_view tabla, const jet::DatabaseRef& destino, std::string_view where = {},
                     bool mantener_datos = false, bool = false, bool mantener_si_origen_vacio = false);
    // Errors reach the caller.
    std::string CopiarEstructura(cls_Db_Control& destino, std::string_view tabla = {});

    // --- text import, linked tables, apostrophe repair, quick tables ----------------------------
    // Loads a delimited text file (CP1252) into tabla, rebuilt with text columns; an
    // unchanged file (same date and size) is skipped when asked. Never raises.
    void ImportarTextoDelimitado(std::string_view archivo, std::string_view tabla, bool saltar_si_igual = true,
                                 std::string_view delimitador = ";", bool cabecera = true);
    // Makes in destino a linked table named nombre (tabla when empty) reading tabla of
    // origen's file. An existing table of that name stays when !reemplazar; with it, a
    // link to the same table of the same file stays, another link or an empty local
    // table is replaced, and a local table that holds rows is kept aside under
    // nombre + "_Antigua" (then "_Antigua2", ...), logged, never dropped. With borrar a
    // link of that name in origen's database is removed instead (a local table stays).
    // False when origen or destino has no open database or the link could not be made.
    bool VincularTablaExterna(cls_Db_Control& origen, cls_Db_Control& destino, std::string_view tabla,
                              std::string_view nombre = {}, bool reemplazar = false, bool borrar = false);
    // Every "'" of the column becomes "´" and a Null the empty text, in batches of 500
    // rows; errors reach the caller (the batch in progress is undone).
    bool ArreglarComitaEnTabla(std::string_view tabla, std::string_view campo);
    // A throw-away table of text columns (and an optional id column) filled from values,
    // row after row. Errors outside the row loop reach the caller.
    void InsertarTablaRapida(std::string_view tabla, const std::vector<std::string>& columnas, std::string_view id,
                             const std::vector<vb::Variant>& valores);
    // The same from rows held as keyed collections (the first row's keys name the
    // columns); any error ends it silently.
    void GenerarTablaRapidaFromCol(std::string_view tabla, std::string_view id, const CollEx& filas);

    // --- export -----------------------------------------------------------------------------
    // Writes the rows of sql to a tab-separated text (kind 32), a workbook sheet (kinds 2
    // and 16, and 64 with a workbook connect string; the content is an .xlsx workbook
    // whatever the name), a dBase III table (kind 4: path is the folder, tabla the file)
    // or a table of another database file (any other kind); path comes back adjusted. An
    // existing sheet or table is told to the user and appended to. Never raises.
    void ExportarHacia(std::string_view sql, std::string& path, std::string_view tabla, std::int32_t tipo,
                       std::string_view connect = {});
    // A flat XML-like text of the rows; errors (a Null value) reach the caller.
    std::string Exportar_XML(std::string_view sql, std::string_view elemento, bool una_fila);

    // --- recordset to JSON ------------------------------------------------------------------
    // The members (no braces) of the current record: values, or type tags in tipos mode.
    // reescribir: pairs of field names and replacement texts. Errors reach the caller.
    std::string Rs_Json(jet::Recordset& rs, bool tipos = false, bool reescribir_valores = false,
                        const std::vector<std::string>& reescribir = {});

    // --- compaction ------------------------------------------------------------------------------
    // True when the checks passed and the compaction ran (the file is replaced only by
    // a compacted copy that passed the test).
    bool Compact_Data_Base(std::string_view path, bool sin_mensajes = false);
    // How often, and how far apart, a compaction tries to remove a marker another
    // compaction holds before it gives up (about ten seconds).
    static inline int IntentosMarcaCompactacion = 100;
    static inline std::chrono::milliseconds PausaMarcaCompactacion{100};

    // Local form of a path (a share of this computer named through its own local folder).
    static std::string RutaLocal(std::string_view path);

private:
    void CerrarActual();
    void AbrirTablaVariables();
    void RegistrarIdentidadBase();
    std::int32_t DimeVersionMotor();
    void CambiaVersionMotor(std::int32_t version);
    std::int32_t LeerVersion(std::string_view tabla);
    // Inserts the version row with the given version when the table has none.
    void AsegurarFilaVersion(std::string_view tabla, std::int32_t version);
    void MarcarSistema(std::string_view tabla);
    void PrepararTablaContadores();
    void RevisarContadores();
    void RepararContadores(std::string_view tabla);
    double MaximoDe(std::string_view tabla, std::string_view campo);
    bool ConstruirIndice(bool unico, std::string_view tabla, std::string_view indice, bool primario,
                         const std::vector<std::string>& campos);
    bool CrearCampoGuidAuto(std::string_view tabla, std::string_view campo);
    // Gives the column the GENGUID() default and a GUID to each row that has none.
    void ConvertirEnGuidAuto(std::string_view tabla, std::string_view campo);
    void LlenarGuids(std::string_view tabla, std::string_view campo);
    // True when the table holds no row at all (false when that cannot be read).
    bool TablaSinFilas(std::string_view tabla);
    std::string ConstruirInsert(std::string_view tabla, const std::vector<vb::Variant>& lista, bool verificar);
    std::string ConstruirUpdate(std::string_view tabla, const std::vector<vb::Variant>& lista, bool verificar);
    // Runs body inside a write transaction of the file (or of the workspace's open one).
    template <class F>
    auto EnTransaccionEscritura(F&& body) -> decltype(body());
    // Batches of bulk writes on this file alone (a workspace transaction would also lock
    // every file linked into another open database). True when this call began one.
    bool IniciarLote();
    void CerrarLote(bool propio);

    jet::DatabaseRef m_db;
    BloqueoBase::Bloqueo m_ldb;
    bool m_variables_abierta = false;
    bool m_apertura_intentada = false;
    bool m_dao = false;
    bool m_borrar_al_final = false;
    std::int32_t m_err_apertura = 0;
    std::string m_err_apertura_desc;
    std::uint64_t m_numero = 0;
};
