// cls_Db_Control: opening, paths, execution, temporary databases and the end of the object.
#include "data/cls_Db_Control.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "data/ProbadorBase.h"
#include "data/clsRSControl.h"
#include "platform/jet/JetErrors.h"
#include "platform/os/Paths.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"
#include "util/modGFC_SQL.h"

namespace fs = std::filesystem;

namespace {
// Memory file systems (statfs magic numbers).
constexpr unsigned long kTmpfs = 0x01021994;
constexpr unsigned long kRamfs = 0x858458f6;
}  // namespace
using namespace modGFArchFunciones;

namespace {

// Locale string passed to CreateDatabase for new files.
constexpr std::string_view kLocale = ";LANGID=0x040A;CP=1252;COUNTRY=0";
// Connect string used for shared opens.
constexpr std::string_view kConnect = "UID=admin; PWD=";
// Lock refusals are retried silently this many times before the user is asked; at 50 ms each, that
// is about one second.
constexpr int kIntentosSinPreguntar = 20;
// Jet spent its own lock wait in every attempt; a refusal here is immediate, so each
// attempt waits this long instead of spinning.
constexpr auto kPausaIntento = std::chrono::milliseconds(50);

// Counter that gives each object its own m_numero, starting at 1.
std::atomic<std::uint64_t> g_numero{0};

// Companion locks of objects that ended while recordsets still kept their database
// open: the file stays "in use" until the last of them closes, so no compaction
// replaces it under a live connection.
struct Pendiente {
    // Held weakly, so a parked entry does not keep the database alive.
    std::weak_ptr<jet::Database> db;
    BloqueoBase::Bloqueo ldb;
};
std::vector<Pendiente>& Pendientes() {
    static std::vector<Pendiente> p;
    return p;
}
// Releases the lock of each parked entry whose database is gone or closed. It runs whenever an
// object is built or destroyed, so a lock is freed at the next such event, not at the moment the
// last recordset closes.
void BarrerPendientes() {
    auto& p = Pendientes();
    for (auto it = p.begin(); it != p.end();) {
        auto db = it->db.lock();
        if (!db || !db->IsOpen()) {
            it->ldb.Soltar(true);
            it = p.erase(it);
        } else {
            ++it;
        }
    }
}

// A drive form ("X:...") whose drive root does not exist under the data root.
bool UnidadInexistente(std::string_view ruta) {
    // Only the "X:" form is checked; any other path counts as having an existing drive.
    if (ruta.size() < 2 || ruta[1] != ':') return false;
    std::error_code ec;
    return !fs::is_directory(os::MapPath(std::string(1, ruta[0]) + ":\\"), ec);
}

}  // namespace

// Installs ProbadorBase and sweeps parked locks.
cls_Db_Control::cls_Db_Control() : m_numero(++g_numero) {
    ProbadorBase::Instalar();
    BarrerPendientes();
}

// QuitarControlesRS is called with this object's identifier. A temporary database is closed, its
// lock released, and the file with its -wal and -shm companions deleted. With no recordset open
// the database is simply closed. With recordsets still open and the lock held, the database stays
// open and the lock is parked until it closes. Errors are discarded.
cls_Db_Control::~cls_Db_Control() {
    try {
        m_variables_abierta = false;
        if (QuitarControlesRS) QuitarControlesRS(Identificador());
        if (m_db) {
            if (m_borrar_al_final) {
                std::string archivo = m_db->File().string();
                m_db->Close();
                m_db.reset();
                m_ldb.Soltar(true);
                if (!archivo.empty()) {
                    KillNoErr(archivo);
                    KillNoErr(archivo + "-wal");
                    KillNoErr(archivo + "-shm");
                }
            } else if (m_db->RecordsetCount() == 0) {
                m_db->Close();
            } else if (m_ldb.Tomado()) {
                Pendientes().push_back({m_db, std::move(m_ldb)});
            }
        }
        m_db.reset();
        m_ldb.Soltar(true);
        BarrerPendientes();
    } catch (...) {
    }
}

std::string cls_Db_Control::Identificador() const { return std::to_string(m_numero); }

std::string cls_Db_Control::RutaLocal(std::string_view path) { return gfArch_RutaLocal(path); }

// The pattern goes through BuscarEntradas, including hidden entries; folders are skipped. Returns
// true when every removal succeeded, which includes the case where nothing matched; any exception
// gives false.
bool cls_Db_Control::KillNoErr(std::string_view patron) {
    try {
        auto entradas = modGFArch::BuscarEntradas(patron, modGFArch::kAtribOculto, 0);
        bool ok = true;
        for (const auto& e : entradas) {
            if (e.atributos & modGFArch::kAtribCarpeta) continue;
            std::error_code ec;
            fs::remove(e.ruta, ec);
            if (ec) ok = false;
        }
        return ok;
    } catch (...) {
        return false;
    }
}

// The database is closed only when no recordset of it is open; the reference is dropped either way
// and the lock released.
void cls_Db_Control::CerrarActual() {
    m_variables_abierta = false;
    if (m_db) {
        try {
            if (m_db->RecordsetCount() == 0) m_db->Close();
        } catch (...) {
        }
        m_db.reset();
    }
    m_ldb.Soltar(true);
}

// The last two bools are ignored. The returned reference is set only on the caller's-workspace
// path; the other paths leave it null and hold the opened database in m_db. Every failure is
// recorded in m_err_apertura and m_err_apertura_desc.
jet::DatabaseRef cls_Db_Control::OpenDatabase(std::string_view path0, std::int32_t opciones,
                                              const std::shared_ptr<jet::Workspace>& workspace,
                                              bool crear_si_falta, bool borrar_si_existe, bool exclusivo,
                                              bool revisar, bool rapido, bool, bool) {
    jet::DatabaseRef resultado;
    m_err_apertura = 0;
    m_err_apertura_desc.clear();
    auto fallo = [&](int numero, std::string texto) {
        m_err_apertura = numero;
        m_err_apertura_desc = std::move(texto);
        vb::ReportTrapped("cls_Db_Control::OpenDatabase", vb::VbError(numero, m_err_apertura_desc));
    };
    auto paso = [](auto&& body) {
        try {
            body();
        } catch (...) {
        }
    };

    // 1. Whatever was held goes first; until the open succeeds nothing usable is held.
    if (m_apertura_intentada && m_db) CerrarActual();
    // From here until an open succeeds, nothing usable is held.
    m_db.reset();
    m_ldb.Soltar(true);
    m_variables_abierta = false;

    const std::string P = RutaLocal(path0);
    m_dao = true;
    // It becomes true again only after one of the open paths has run; the early returns on failure
    // leave it false.
    m_apertura_intentada = false;

    if (P.empty()) {
        fallo(jet::err::kNotValidFileName, "ruta de base de datos vacía");
        return nullptr;
    }
    const std::string nativa = modGFArch::RutaNativa(P).string();
    // For a drive-letter path whose drive root is missing, folder creation is skipped and the user
    // is asked before the file is created.
    const bool sin_unidad = UnidadInexistente(P);

    // 4. Delete when asked (never for an exclusive open).
    if (borrar_si_existe && !exclusivo && gfArch_Existe(P)) {
        // The main file must be deletable, or the open fails as in use; the -wal and -shm
        // companions are removed on a best-effort basis.
        if (!KillNoErr(P)) {
            fallo(jet::err::kFileInUse, "no se pudo borrar " + P);
            return nullptr;
        }
        KillNoErr(P + "-wal");
        KillNoErr(P + "-shm");
    }
    // 5. A read-only file is made writable.
    paso([&] {
        if (gfArch_Existe(P)) {
            auto a = modGFArch::gfArch_LeerAtributos(P);
            if (a > 0 && (a & modGFArch::kAtribSoloLectura)) modGFArch::gfArch_PonerAtributos(P, a - 1);
        }
    });
    // 6. Its folder.
    if (!sin_unidad) paso([&] {
        std::string carpeta = gfArch_Carpeta(P, false);
        if (!carpeta.empty() && !gfArch_Existe(carpeta)) gfArch_CrearCarpetas(carpeta, false);
    });

    std::error_code ec;
    // A zero-length file counts as missing, so it is recreated when crear_si_falta is set.
    const bool existe = fs::exists(nativa, ec) && fs::file_size(nativa, ec) > 0;
    if (!existe) {
        // 8. Missing file.
        if (!crear_si_falta) {
            fallo(jet::err::kFileNotFound, "no se encuentra " + P);
            return nullptr;
        }
        // The question has a 10 second timeout. Any answer other than yes fails the open and calls
        // FinalizarApp when it is set.
        if (sin_unidad) {
            Servicios::PeticionMsgBox q;
            q.texto = "¬¬" + Servicios::Traducir("Es posible que no exista la unidad") + " " + P +
                      Servicios::Traducir("¿Desea continuar?");
            q.estilo = 260;
            q.timeout_segundos = 10;
            SinoMsg = Servicios::MsgBox(q);
            if (SinoMsg != Servicios::kRespuestaSi) {
                fallo(jet::err::kNotValidFileName, "no existe la unidad de " + P);
                if (FinalizarApp) FinalizarApp();
                return nullptr;
            }
        } else {
            paso([&] { gfArch_CrearCarpetas(P, true); });
        }
        // Creation errors are discarded; the accessibility test and the open below report what
        // remains.
        try {
            auto nueva = jet::DBEngine::Default().CreateDatabase(P, kLocale);
            nueva->Close();
        } catch (const vb::VbError& e) {
            // The open below reports what remains of the failure.
            (void)e;
        }
    }

    // 9. The file must pass the engine's test (a locked file is not a failed one).
    if (!modGFArch::gfArch_BaseDatosAccesible(P, true, false)) {
        fallo(jet::err::kNotADatabase, "la base de datos " + P + " no es accesible");
        return nullptr;
    }

    // 10. Open.
    const std::string ldb = BloqueoBase::Companero(nativa, ".ldb");
    if (workspace) {
        try {
            std::string p = P;
            resultado = AbreDB(p, workspace, opciones, exclusivo);
            m_db = resultado;
            if (m_db && !m_ldb.Tomar(ldb, exclusivo)) {
                // Through a caller's workspace the file is shared with that workspace's
                // owner; the companion lock is only advisory here.
            }
        } catch (const vb::VbError& e) {
            fallo(e.Number(), e.Description());
        }
    } else if (exclusivo) {
        try {
            // The exclusive lock must be taken before the open, and a refusal is not retried; the
            // lock is released on any failure.
            if (!m_ldb.Tomar(ldb, true)) jet::Raise(jet::err::kCouldNotLock, P);
            m_db = jet::DBEngine::Default().Workspaces(0)->OpenDatabase(P, true, false);
        } catch (const vb::VbError& e) {
            m_ldb.Soltar();
            fallo(e.Number(), e.Description());
        }
    } else {
        // Only kCouldNotLock repeats the loop; success (number 0) or any other error ends it.
        // After more than 20 refusals, each further refusal asks the user: yes records the failure
        // and stops, and any other answer retries after the pause.
        int fallidos = 0;
        for (;;) {
            int numero = 0;
            std::string texto;
            try {
                if (!m_ldb.Tomar(ldb, false)) jet::Raise(jet::err::kCouldNotLock, P);
                m_db = jet::DBEngine::Default().Workspaces(0)->OpenDatabase(P, static_cast<int>(opciones), false,
                                                                              kConnect);
            } catch (const vb::VbError& e) {
                m_ldb.Soltar();
                numero = e.Number();
                texto = e.Description();
            }
            if (numero != jet::err::kCouldNotLock) {
                if (numero != 0) fallo(numero, texto);
                break;
            }
            ++fallidos;
            if (fallidos > kIntentosSinPreguntar) {
                Servicios::PeticionMsgBox q;
                q.texto = Servicios::Traducir("No se puede abrir el archivo ¿Desea continuar?") + P;
                q.estilo = 4 + 16;
                SinoMsg = Servicios::MsgBox(q);
                if (SinoMsg == Servicios::kRespuestaSi) {
                    fallo(numero, texto);
                    break;
                }
            }
            std::this_thread::sleep_for(kPausaIntento);
        }
    }

    // 11.-13.
    m_apertura_intentada = true;
    if (!m_db) return resultado;
    // rapido skips preparing the counters table, checking the counters (or repairing them when
    // revisar is set) and opening the variables table. Identity registration runs on every
    // successful open. Each step is guarded separately.
    if (!rapido) {
        paso([&] { PrepararTablaContadores(); });
        paso([&] {
            if (revisar)
                RepararContadores({});
            else
                RevisarContadores();
        });
        paso([&] { AbrirTablaVariables(); });
    }
    paso([&] { RegistrarIdentidadBase(); });
    return resultado;
}

// path is upper-cased in place, so the caller's string changes. A workspace with no name gives
// null. A database already open in the workspace under the same name, compared upper-cased, is
// reused; otherwise the file is opened exclusively or with opciones.
jet::DatabaseRef cls_Db_Control::AbreDB(std::string& path, const std::shared_ptr<jet::Workspace>& workspace,
                                        std::int32_t opciones, bool exclusivo) {
    path = vb::UCase(path);
    if (!workspace || workspace->Name().empty()) return nullptr;
    for (const auto& db : workspace->Databases()) {
        if (vb::UCase(db->Name()) == path) return db;
    }
    if (exclusivo) return workspace->OpenDatabase(RutaLocal(path), true, false);
    return workspace->OpenDatabase(RutaLocal(path), static_cast<int>(opciones), false);
}

// Closes the file and reopens it shared with options 0. With compactar, it compacts only when
// gfArch_Borrar of the lck-extension file reports success. If the lock cannot be taken, it returns
// with nothing open. Errors are stored as in OpenDatabase.
void cls_Db_Control::ReOpenDB(bool compactar) {
    try {
        if (!m_db || m_db->Name().empty()) return;
        const std::string archivo = m_db->Name();
        const bool exclusivo_ldb = false;
        m_variables_abierta = false;
        m_db->Close();
        m_db.reset();
        m_ldb.Soltar(true);
        if (compactar && gfArch_Borrar(modGFArch::gfArch_CambiarExtension(archivo, "lck")))
            Compact_Data_Base(archivo, true);
        const std::string nativa = modGFArch::RutaNativa(archivo).string();
        if (!m_ldb.Tomar(BloqueoBase::Companero(nativa, ".ldb"), exclusivo_ldb)) return;
        m_db = jet::DBEngine::Default().Workspaces(0)->OpenDatabase(archivo, 0, false);
        AbrirTablaVariables();
    } catch (const vb::VbError& e) {
        m_err_apertura = e.Number();
        m_err_apertura_desc = e.Description();
        vb::ReportTrapped("cls_Db_Control::ReOpenDB", e);
    }
}

// Adopts a database opened elsewhere; null is ignored. No companion lock is taken. Errors from
// preparing the counters and variables tables reach the caller.
void cls_Db_Control::DBActual(const jet::DatabaseRef& db) {
    if (!db) return;
    m_apertura_intentada = true;
    m_db = db;
    m_variables_abierta = false;
    PrepararTablaContadores();
    AbrirTablaVariables();
}

// Returns the rows affected. With tabla and campo given, it instead returns campo of the row this
// connection just inserted, found by its last rowid. On failure it returns 0 and fills resultado
// when given, so a 0 is told apart from a failure by resultado.fallo.
std::int32_t cls_Db_Control::ExecuteSQL(std::string_view sql, ResultadoSQL* resultado, std::string_view tabla,
                                        std::string_view campo) {
    ResultadoSQL local;
    ResultadoSQL& r = resultado ? *resultado : local;
    // Clearing the result first means a previous failure is not carried over.
    r = {};
    try {
        if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
        m_db->Execute(sql);
        std::int32_t valor = 0;
        if (!tabla.empty() && !campo.empty()) {
            // The key of the row this statement inserted, never another terminal's.
            auto& c = m_db->Conn();
            // A statement that added no row is an error, rather than an old rowid's key being
            // returned.
            if (c.Changes() < 1) jet::Raise(jet::err::kNoCurrentRecord, "la instrucción no añadió ninguna fila");
            auto st = c.Prepare("SELECT " + jet::QuoteIdentifier(campo) + " FROM " + jet::QuoteIdentifier(tabla) +
                                " WHERE rowid = ?1");
            st->Bind(1, vb::Variant(static_cast<double>(c.LastInsertId())));
            if (!st->Step() || st->IsNull(0)) jet::Raise(jet::err::kNoCurrentRecord, "sin clave nueva");
            // The key is narrowed to 32 bits.
            valor = static_cast<std::int32_t>(st->Int64(0));
        } else {
            valor = static_cast<std::int32_t>(m_db->RecordsAffected());
        }
        return valor;
    } catch (const vb::VbError& e) {
        r.fallo = true;
        r.descripcion = e.Description();
        r.numero = e.Number();
    } catch (const std::exception& e) {
        r.fallo = true;
        r.descripcion = e.what();
        r.numero = vb::err::kInvalidProcedureCall;
    }
    modGFApp::gfApp_TrazaPaso(std::to_string(r.numero) + " " + r.descripcion + " SQL:" + std::string(sql));
    // The failure is always traced, but reported as trapped only when no database was open.
    if (!m_db) vb::ReportTrapped("cls_Db_Control::ExecuteSQL", vb::VbError(r.numero, r.descripcion));
    return 0;
}

// The holder is bound to this object through shared_from_this, so this object must be owned by a
// shared_ptr; the binding lets its Requery reopen the SQL. On failure the holder is still
// returned, bound to a null recordset, with the error in ErrUltimo and ErrUltimoDescripcion. It
// pages in steps of 50.
std::shared_ptr<clsRSControl> cls_Db_Control::OpenRecordset(std::string_view sql) {
    auto control = std::make_shared<clsRSControl>();
    control->DBUsar(shared_from_this());
    jet::RecordsetRef rs;
    ErrUltimo = 0;
    ErrUltimoDescripcion.clear();
    try {
        if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
        rs = m_db->OpenRecordset(sql);
    } catch (const vb::VbError& e) {
        ErrUltimo = e.Number();
        ErrUltimoDescripcion = e.Description();
    }
    control->Inicializar(rs, 50, sql);
    return control;
}

// Returns null when no database is open or on any error, and keeps no error details.
jet::RecordsetRef cls_Db_Control::OpenRSDAO(std::string_view sql, jet::RecordsetType tipo) {
    try {
        if (!m_db) return nullptr;
        return m_db->OpenRecordset(sql, tipo);
    } catch (...) {
        return nullptr;
    }
}

// Prefers a subfolder of XDG_RUNTIME_DIR and then a per-user folder under /dev/shm. Each is
// accepted only on tmpfs or ramfs with write and search access. Returns the folder with a trailing
// '/', or "" when neither qualifies.
std::string cls_Db_Control::CarpetaRAM() {
    auto en_memoria = [](const std::string& carpeta) {
        struct statfs fs_info {};
        if (::statfs(carpeta.c_str(), &fs_info) != 0) return false;
        const auto tipo = static_cast<unsigned long>(fs_info.f_type);
        return (tipo == kTmpfs || tipo == kRamfs) && ::access(carpeta.c_str(), W_OK | X_OK) == 0;
    };
    // Our own folder in a shared memory file system: made private, and used only when
    // it is a real folder of this user (nobody else may have planted it or a link).
    auto propia = [](const std::string& carpeta) {
        ::mkdir(carpeta.c_str(), 0700);
        // lstat does not follow a link. The folder must be a directory owned by this uid with no
        // group or other permission bits; the mkdir result is ignored because an existing folder
        // is fine if it passes these checks.
        struct stat st {};
        return ::lstat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
               (st.st_mode & 077) == 0;
    };
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && en_memoria(runtime)) {
        const std::string carpeta = std::string(runtime) + "/tillora";
        if (propia(carpeta)) return carpeta + "/";
    }
    if (en_memoria("/dev/shm")) {
        const std::string carpeta = "/dev/shm/tillora-" + std::to_string(::getuid());
        if (propia(carpeta)) return carpeta + "/";
    }
    return {};
}

// The file goes in the memory folder when ram is set and one qualifies, and otherwise under temp/
// in the temporary path. Its name is the prefix, a new GUID and ".tlr". It is opened with create
// and delete-if-present. m_borrar_al_final is set after the open, even a failed one, so the
// destructor deletes the file unless conservar is set.
void cls_Db_Control::OpenDBTemporal(std::string_view prefijo, bool conservar, bool exclusivo, bool ram) {
    std::string carpeta = ram ? CarpetaRAM() : std::string();
    if (carpeta.empty()) {
        carpeta = Servicios::Ruta_Temporal() + "temp/";
        gfArch_CrearCarpetas(carpeta, false);
    }
    std::string ruta = modGFArch::gfArch_UnirRuta(carpeta, std::string(prefijo) + modGFC::gfc_NuevoGUID(false) + ".tlr");
    OpenDatabase(ruta, 0, nullptr, true, true, exclusivo, false, false, false, true);
    m_borrar_al_final = !conservar;
}
