// The schema driver, its dispatch per database kind, the version functions and the
// entry points.
#include "data/schema/mod_Generar_Bases.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "data/BloqueoBase.h"
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "platform/jet/DBEngine.h"
#include "platform/vb/Strings.h"
#include "util/MUncName.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

namespace mod_Generar_Bases {

namespace {

// A function-local static, so the single Contexto is built on first use; SetContexto merges into
// it and ContextoActual reads it.
Contexto& ContextoGuardado() {
    static Contexto c;
    return c;
}

// Holds the working object of the run in progress: Generar_Base sets it and Liberar resets it,
// which is why BaseEnCurso returns nullptr outside a run.
std::shared_ptr<cls_Db_Control>& Trabajo() {
    static std::shared_ptr<cls_Db_Control> db;
    return db;
}

// The reports step's second object, opened by the run before its write transaction.
std::shared_ptr<cls_Db_Control>& SegundaAbierta() {
    // Filled only by runs of the reports kind; SegundaBase moves the object out, so it is handed
    // out at most once per run.
    static std::shared_ptr<cls_Db_Control> db;
    return db;
}

// The driver's files open in a workspace of their own, so its transaction spans only
// the file being generated and never the role databases the data context holds.
std::shared_ptr<jet::Workspace> EspacioEsquema() {
    // Created on the first call and shared by every later run; each BeginTrans and CommitTrans of
    // Generar_Base happens on this workspace.
    static std::shared_ptr<jet::Workspace> ws = jet::DBEngine::Default().CreateWorkspace("Esquema");
    return ws;
}

// Reads the key from the "Bases" section of the main settings file. Any exception gives an empty
// string, which ArchivoConfigurado treats as not configured, so the link groups that use the key
// do nothing and succeed.
std::string RutaDefecto(std::string_view clave) {
    try {
        return Servicios::IniActual().Cargar(Servicios::Ruta_INI_Principal(), "Bases", clave, "");
    } catch (...) {
        return {};
    }
}

// When the context supplies ruta_base it replaces the settings lookup entirely: an empty answer
// from it does not fall back to the settings file.
std::string RutaDe(std::string_view clave) {
    const auto& c = ContextoActual();
    return c.ruta_base ? c.ruta_base(clave) : RutaDefecto(clave);
}

// One step of a kind: a generator reached by name, or one of the driver's own blocks.
struct Paso {
    // Used only in the log messages of a failed or throwing step.
    std::string nombre;
    std::function<bool(cls_Db_Control&)> cuerpo;
    bool cuenta = true;            // its result enters the flag
    bool fuera_transaccion = false;  // links other files: runs after the commit
};

// Captures the name and arguments by value, so the step can run long after PasosDe returns. The
// generator is looked up when the step runs, not when it is built, so a missing generator is
// logged and returns false then; because cuenta defaults to true, that fails the run.
Paso G(std::string nombre, std::vector<vb::Variant> args = {}) {
    Paso p;
    p.nombre = nombre;
    p.cuerpo = [nombre, args](cls_Db_Control& db) {
        const Esquema::Generador* g = Esquema::Buscar(nombre);
        if (!g) {
            Esquema::Registro("Falta el generador " + nombre);
            return false;
        }
        // The span points into the captured vector, which lives as long as the lambda does.
        return (*g)(db, std::span<const vb::Variant>(args.data(), args.size()));
    };
    return p;
}

// Wraps one of the driver's own blocks; with cuenta false the block still runs and logs, but its
// result leaves the run's flag untouched.
Paso Propio(std::string nombre, std::function<bool(cls_Db_Control&)> cuerpo, bool cuenta = true) {
    Paso p;
    p.nombre = std::move(nombre);
    p.cuerpo = std::move(cuerpo);
    p.cuenta = cuenta;
    return p;
}

// Reuses the body G builds, but under Propio with cuenta false. A missing or failing
// Borrar_Campos_Sync is still logged by that body, yet it neither logs "Paso fallido" nor fails
// the run.
Paso Sync() { return Propio("Borrar_Campos_Sync", G("Borrar_Campos_Sync").cuerpo, false); }

// --- inline declarations of the driver ---------------------------------------------------

bool TablasEmpresas(cls_Db_Control& db) {
    using namespace Esquema;
    // Each call comes before "&& ok", so every table is declared even after an earlier failure.
    // Written as "ok && ..." the later declarations would be skipped once one failed.
    bool ok = DeclararColumnas(db, "EMPRESAS", {{"Id_Empresa", kLong, N(0), kAuto}, {"Nombre", kText, E}, {"Ruta", kText, E}});
    ok = DeclararColumnas(db, "TERMINALES",
                          {{"Id_Empresa", kLong, N(1)},
                           {"Id_Terminal", kLong, N(1)},
                           {"Nombre", kText, E},
                           {"Ruta", kText, E},
                           {"Ruta_Datos", kText, E}}) &&
         ok;
    ok = DeclararColumnas(db, "Infomes",
                          {{"Id", kLong, N(0), kAuto},
                           {"Nombre", kText, E},
                           {"APP", kText, E},
                           {"Ruta_Base", kText, E},
                           {"Paquete", kMemo, E}}) &&
         ok;
    ok = DeclararColumnas(db, "Infomes_Rutas", {{"Id", kLong, N(0)}, {"Rutas", kText, E}}) && ok;
    return ok;
}

bool TablaPersonas(cls_Db_Control& db) {
    using namespace Esquema;
    // A single table, so its declaration result is returned directly.
    return DeclararColumnas(db, "Personas",
                            {{"Nombre", kText, E},
                             {"DNI", kText, E},
                             {"DATO1", kText, E},
                             {"Direccion", kText, E},
                             {"CPostal", kText, E},
                             {"Localidad", kText, E},
                             {"Provincia", kText, E}});
}

bool TablasImportarArticulos(cls_Db_Control& db) {
    using namespace Esquema;
    bool ok = DeclararColumnas(db, "Articulos",
                               {{"Id_Articulo", kLong, N(0)}, {"Nombre", kText, E}, {"IvaVenta", kLong, N(0)}, {"PLU", kText, E}});
    ok = DeclararColumnas(db, "Articulos_Tipos", {{"Id_Articulo", kLong, N(0)}, {"Tipo", kLong, N(2)}}) && ok;
    ok = DeclararColumnas(db, "Articulos_Familias", {{"Id_Articulo", kLong, N(0)}, {"Id_Familia", kLong, N(2)}}) && ok;
    ok = DeclararColumnas(db, "Articulos_Familias_Nombres", {{"Id_Familia", kLong, N(0)}, {"Nombre", kText, N(2)}}) && ok;
    ok = DeclararColumnas(db, "Articulos_Codigos", {{"Id_Articulo", kLong, N(0)}, {"Codigo", kText, N(2)}}) && ok;
    ok = DeclararColumnas(db, "Articulos_Precios_Turnos",
                          {{"Id_Articulo", kLong, N(0)}, {"Turno", kLong, N(0)}, {"Precio", kCurrency, N(0)}}) &&
         ok;
    // These calls come after all six declarations, so the tables and columns they name have been
    // declared first; their results are ANDed the same way.
    ok = db.ArreglarComitaEnTabla("Articulos", "Nombre") && ok;
    ok = db.ArreglarComitaEnTabla("Articulos_Familias_Nombres", "Nombre") && ok;
    ok = db.ArreglarComitaEnTabla("Articulos_Codigos", "Codigo") && ok;
    return ok;
}

// An origin database for links: the configured file, opened on its own object.
std::shared_ptr<cls_Db_Control> AbrirOrigen(const std::string& ruta) {
    // Opened with no workspace, so the origin stays outside the run's schema transaction. Returns
    // nullptr when the open leaves no current database, and callers pass that on to Enlazar.
    auto origen = std::make_shared<cls_Db_Control>();
    origen->OpenDatabase(ruta, 0, nullptr, true);
    return origen->DBActual() ? origen : nullptr;
}

// Each pair is (local name, table in the origin). With a null origin every link counts as failed;
// the short-circuit avoids dereferencing it, and the loop still visits every pair and pauses. For
// example, a null origin with two pairs and pausa_ms 100 returns false after about 200 ms. One
// failed link makes the result false while the rest are still attempted.
bool Enlazar(cls_Db_Control* origen, cls_Db_Control& db, std::initializer_list<std::pair<const char*, const char*>> enlaces,
             int pausa_ms = 0) {
    bool ok = true;
    for (const auto& [local, tabla] : enlaces) {
        ok = (origen && db.VincularTablaExterna(*origen, db, tabla, local, true, false)) && ok;
        // The pause also follows the last link.
        if (pausa_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pausa_ms));
    }
    return ok;
}

// A path that is empty or names no existing file means there is nothing to link. The groups then
// return true, so a run whose role file is not configured does not fail.
bool ArchivoConfigurado(const std::string& ruta) { return !ruta.empty() && modGFArchFunciones::gfArch_ExisteArchivo(ruta); }

// Links through the UNC form of the configured master path only, with no retry on the plain path.
// The variable is written only when all four links succeed.
bool GrupoArticulos(cls_Db_Control& db) {
    const std::string ruta = RutaDe("Base_Tpv");
    if (!ArchivoConfigurado(ruta)) return true;
    auto origen = AbrirOrigen(MUncName::Ruta_UNC(ruta));
    bool ok = Enlazar(origen.get(), db,
                      {{"kolmet_arti", "articulos"},
                       {"kolmet_arti_fam", "Articulos_Familias"},
                       {"kolmet_arti_tipos", "articulos_tipos"},
                       {"kolmet_Menus", "Menus"}});
    if (ok) db.ValorVariable("Vinculos_Articulos", vb::Variant(std::string("SI")));
    return ok;
}

// Tries the UNC form first and, if any link fails, retries every link from the path as configured.
// With avisar set, it pauses 100 ms after each link, shows a 5-second message before the retry and
// writes "NO" when the retry also fails; without avisar a failure leaves the variable as it was.
// For example, Base_Ventas failing via UNC but working locally shows the message, writes "SI" and
// returns true.
bool GrupoVentas(cls_Db_Control& db, const char* clave, const char* variable, const char* ordavista, const char* venta,
                 bool avisar) {
    const std::string ruta = RutaDe(clave);
    if (!ArchivoConfigurado(ruta)) return true;
    const int pausa = avisar ? 100 : 0;
    const std::string unc = MUncName::Ruta_UNC(ruta);
    auto origen = AbrirOrigen(unc);
    bool ok = Enlazar(origen.get(), db, {{ordavista, "Ordavista"}, {venta, "ventadia"}}, pausa);
    if (!ok) {
        if (avisar) {
            Servicios::PeticionMsgBox q;
            q.texto = Servicios::Traducir("No se puede enlazar ruta a DB via UNC ") + unc;
            q.timeout_segundos = 5;
            Servicios::MsgBox(q);
        }
        // Reassigning origen drops this function's hold on the object opened on the UNC path.
        origen = AbrirOrigen(ruta);
        ok = Enlazar(origen.get(), db, {{ordavista, "Ordavista"}, {venta, "ventadia"}}, pausa);
    }
    // The variable is written on the file being generated, not on the origin.
    if (ok)
        db.ValorVariable(variable, vb::Variant(std::string("SI")));
    else if (avisar)
        db.ValorVariable(variable, vb::Variant(std::string("NO")));
    return ok;
}

// Prefers the context's master object when it has a current database with a non-empty name.
// Otherwise it opens the configured Base_Tpv through its UNC form, and returns nullptr when that
// file is not configured or missing.
std::shared_ptr<cls_Db_Control> OrigenTPV() {
    auto ctx = BaseTPVContexto();
    if (ctx && ctx->DBActual() && !ctx->DBActual()->Name().empty()) return ctx;
    const std::string ruta = RutaDe("Base_Tpv");
    if (!ArchivoConfigurado(ruta)) return nullptr;
    return AbrirOrigen(MUncName::Ruta_UNC(ruta));
}

// The configured path is checked even when the context holds an open master object, so without a
// configured Base_Tpv nothing is linked and the group returns true.
bool GrupoTPV(cls_Db_Control& db) {
    const std::string ruta = RutaDe("Base_Tpv");
    if (!ArchivoConfigurado(ruta)) return true;
    auto origen = OrigenTPV();
    bool ok = Enlazar(origen.get(), db,
                      {{"TPV_Arti", "Articulos"},
                       {"TPV_Arti_Fam", "Articulos_Familias"},
                       {"TPV_Arti_Tipos", "Articulos_tipos"},
                       {"TPV_Menus", "Menus"},
                       {"TPV_TCamarero", "TCamarero"}});
    if (ok) db.ValorVariable("Vinculos_Articulos_TPV", vb::Variant(std::string("SI")));
    return ok;
}

// The saved query built by the Pedidos_Domicilio_sent step. sent_state takes the first matching
// case: 4 when the joined venta_ordavista row has procesado_ok = 0, then 3 when cerrado = -1, then
// 2 on the fecha_salida test, then 1 when Recoger = 0, else 0. Both sides of the join go through
// clng('0' & id), so a Null or empty id compares as 0 instead of failing the conversion.
constexpr const char* kPedidosDomicilioSent =
    "SELECT Pedidos.Id_Pedido AS Numero, IIf(Recoger=-1,'Recoger','Llevar') AS Tipo, "
    "IIf(fecha_salida=#12/30/1899#,'Pendiente','Enviado') AS Estado , IIf( clng('0' & Ordavista_id) <>0,'Ordavista','TPV') "
    "AS Origen, Id_Cliente & ' ' & Ped_Cliente & ' ' & Ped_Telefono & ' ' & Ped_Direccion AS Cliente , "
    "Format(Pedidos.Hora,'hh:nn') AS Tomado,Pedidos.Ped_Agente_Envio AS Motero , Pedidos.QVX_Hora_Entrega AS [Entrega "
    "Prevista], Format(Hora_Salida,'hh:nn') AS [Hora envio] , Pedidos.Ped_Agente AS [Agente Toma],  "
    "Pedidos.Cerrado,Pedidos.Ordavista_id, Pedidos.Id_Agente , Pedidos.Id_Agente_Envio, IIf(venta_ordavista.procesado_ok "
    "= 0, 4, IIf(cerrado = -1, 3, IIf(fecha_salida <> #00:00:00#, 2, IIf(Recoger = 0, 1, 0)))) AS sent_state , "
    "Pedidos.Ped_Agente_Envio, Pedidos.Recoger, Pedidos.Ordavista_id,Pedidos.cliguid, venta_ordavista.procesado_ok FROM "
    "Pedidos LEFT JOIN venta_ordavista ON clng(0 &  Pedidos.Ordavista_id) = clng(0 &  venta_ordavista.qvx_id);";

// A group of links. Its result is ANDed like any step: a run whose generators failed is
// not made good by the links that follow.
Paso Enlaces(std::string nombre, std::function<bool(cls_Db_Control&)> cuerpo) {
    // Only fuera_transaccion changes here; cuenta stays true.
    Paso p = Propio(std::move(nombre), std::move(cuerpo));
    p.fuera_transaccion = true;
    return p;
}

// Builds the ordered step list of one kind; nothing runs here, and the list is rebuilt for each
// run. Ventas and Informes share one list, differing in its first step and the final customers
// link, and so do TPV and TPVAct. A kind with no case gets an empty list.
std::vector<Paso> PasosDe(std::int32_t tipo, std::string_view ruta, bool sin_tactil) {
    using V = vb::Variant;
    const V si(true), no(false);
    std::vector<Paso> p;
    switch (tipo) {
        case kEmpresas:
            p.push_back(Propio("Tablas de empresas", TablasEmpresas));
            p.push_back(Sync());
            break;
        case kImpresoras:
            p.push_back(G("Generar_Tablas_Router"));
            p.push_back(G("Generar_T_Escandallo"));
            p.push_back(Sync());
            break;
        case kVentas:
        case kInformes:
            // The reports kind starts from Generar_Base_Informes, given the file's own path; the
            // sales kind starts from Generar_Clientes instead.
            if (tipo == kInformes)
                p.push_back(G("Generar_Base_Informes", {V(std::string(ruta))}));
            else
                p.push_back(G("Generar_Clientes"));
            p.push_back(G("Generar_Ordavista"));
            p.push_back(G("Generar_Idiomas", {si}));
            p.push_back(G("Generar_Impuestos"));
            p.push_back(G("Generar_Dosificadores_articulos"));
            p.push_back(G("Generar_Alquileres", {V(std::string("Alquileres"))}));
            // One Generar_Tabla_Ventas step per table name, each given the name and true.
            for (const char* t : {"VentaDia", "VentaDiaEx", "OperacionesDia", "CompraDia", "InventarioDia", "TraspasoDia"})
                p.push_back(G("Generar_Tabla_Ventas", {V(std::string(t)), si}));
            for (const char* g : {"Generar_PedidosCentral", "Generar_Botellas", "Generar_X_PENDIENTES",
                                  "Generar_Pendiente_Cobro", "Generar_Tickets", "Generar_Ventas_Totales",
                                  "Generar_Cierres_Local", "Generar_Precios_Coste", "Generar_Ventas_Totales",
                                  "Generar_FormaDePago", "Generar_VentasHoras", "Generar_Ventas_Consumos"})
                p.push_back(G(g));
            p.push_back(G("Generar_Mesas_Estado", {V(std::string("Mesas_Estado"))}));
            p.push_back(G("Generar_Mesas_Estado", {V(std::string("Reservas_Estado"))}));
            p.push_back(Propio("Tabla Personas", TablaPersonas));
            for (const char* g : {"Generar_Tickets", "Generar_Consumos_Producto", "Generar_Consumos_Real",
                                  "Generar_Ventas_Consumos", "Generar_Act_Precios", "Crear_QRY_Articulos_Pendientes_Almacen",
                                  "Crear_QRY_Movimientos", "Crear_QRY_Tickets_Anulados", "Crear_QRY_Formas_De_Pago",
                                  "Crear_QRY_Tickets_FDP", "Crear_QRY_IVA_Subtotales", "Crear_QRY_IVA_Subtotales"})
                p.push_back(G(g));
            p.push_back(G("Generar_Pedidos", {V(std::string("Pedidos"))}));
            p.push_back(Sync());
            // Only the reports kind links the customers database. The link runs after the commit,
            // and a failure does not fail the run.
            if (tipo == kInformes) {
                // The link of a shared customers database; its result does not count.
                Paso v = G("Vincular_Clientes");
                v.cuenta = false;
                v.fuera_transaccion = true;
                p.push_back(v);
            }
            break;
        case kMesas:
            p.push_back(G("Generar_Mesas_Nombres"));
            p.push_back(G("Generar_Idiomas", {si}));
            p.push_back(G("Generar_Monitor_Cocina"));
            p.push_back(G("Generar_AditivosPorMesa"));
            for (const char* t : {"Alquileres", "Alquileres_Devueltos", "Ultimos_Movimientos_Alquileres"})
                p.push_back(G("Generar_Alquileres", {V(std::string(t))}));
            p.push_back(G("Generar_Anulaciones"));
            p.push_back(G("Generar_Mesas"));
            p.push_back(G("Generar_Dosificadores_articulos"));
            p.push_back(G("Generar_Mesas_Estado", {V(std::string("Mesas_Estado"))}));
            p.push_back(G("Generar_Mesas_Estado", {V(std::string("Reservas_Estado"))}));
            for (const char* g : {"Generar_Mesas_Pagos"})
                p.push_back(G(g));
            p.push_back(G("Generar_Pedidos", {V(std::string("Pedidos"))}));
            for (const char* g : {"Generar_PedidosCentral", "Generar_Pendiente_Cobro", "Generar_Pendientes",
                                  "Generar_TurnosEspeciales", "Generar_PLUAnadir", "Generar_Coordinadores",
                                  "Crear_QRY_TotalesPorMesas"})
                p.push_back(G(g));
            // Each link group is flagged to run after the commit. From the first of them on, every
            // later step of this kind, including the saved query, runs outside the transaction.
            p.push_back(Enlaces("Vínculos de artículos", GrupoArticulos));
            p.push_back(Enlaces("Vínculos de ventas", [](cls_Db_Control& db) {
                return GrupoVentas(db, "Base_Ventas", "Vinculos_venta", "venta_ordavista", "venta_venta", true);
            }));
            p.push_back(Enlaces("Vínculos de ventas de prueba", [](cls_Db_Control& db) {
                return GrupoVentas(db, "Base_Ventap", "Vinculos_ventap", "ventap_ordavista", "ventap_venta", false);
            }));
            p.push_back(Enlaces("Vínculos del TPV", GrupoTPV));
            {
                // Creates the saved query from the SQL above. cuenta is false, so a failure to
                // create it leaves the run's result as it is.
                Paso q = Propio("Pedidos_Domicilio_sent", [](cls_Db_Control& db) {
                    return db.CrearQueryDef(kPedidosDomicilioSent, "Pedidos_Domicilio_sent", true, false);
                }, false);
                q.fuera_transaccion = true;
                p.push_back(q);
            }
            break;
        case kTPV:
        case kTPVAct: {
            // True only for the master kind and false for TPVAct; it is passed to
            // Generar_AditivosPorFamilia, Generar_FamiliasDeAditivos and Generar_TCamarero.
            const V es7(tipo == kTPV);
            p.push_back(G("Generar_VentaGuiada"));
            p.push_back(G("Generar_Idiomas", {si}));
            p.push_back(G("Generar_T_Almacenes"));
            p.push_back(G("Generar_IVAS_REQ"));
            p.push_back(G("Generar_AditivosPorFamilia", {es7}));
            for (const char* g : {"Generar_AditivosRangos", "Generar_AditivosPreciosTurnos", "Generar_Articulos",
                                  "Generar_Dosificadores", "Generar_Articulos_Codigos", "Generar_Articulos_Con_Articulos",
                                  "Generar_Articulos_Familias", "Generar_Articulos_Familias_Grupos", "Generar_Promociones"})
                p.push_back(G(g));
            p.push_back(G("Generar_Idiomas", {si}));
            for (const char* g : {"Generar_Articulos_Familias_Nombres", "Generar_Familias_Orden_TPV",
                                  "Generar_Familias_Invisibles_TPV", "Generar_Articulos_Orden_TPV",
                                  "Generar_Articulos_Invisibles_TPV", "Generar_IVAS_REQ", "Generar_T_Escandallo",
                                  "Generar_Articulos_Tipos", "Generar_ArticulosFamiliasDeAditivos",
                                  "Generar_Articulos_Familias_Reprogramar_Tactil",
                                  "Generar_Articulos_Familias_NO_Reprogramar_Tactil", "Generar_ArticulosRecomendaciones"})
                p.push_back(G(g));
            p.push_back(G("Generar_FamiliasDeAditivos", {es7}));
            for (const char* g : {"Generar_FamiliasRecomendaciones", "Generar_Formas_De_Pago", "Generar_Ofertas",
                                  "Generar_Ofertas_Nombres", "Generar_PLU_PLU2", "Generar_Menus",
                                  "Generar_Menus_Grupos_Nombre", "Generar_T_Facturas", "Generar_T_Facturas_Datos",
                                  "Generar_Agentes", "Generar_T_TPV", "Generar_T_Precios"})
                p.push_back(G(g));
            p.push_back(G("Generar_TCamarero", {es7}));
            p.push_back(G("Generar_Teclado", {V(std::string("Teclado"))}));
            p.push_back(G("Generar_Teclado", {V(std::string("Teclado2"))}));
            for (const char* g : {"Generar_Funciones", "Generar_TIngreso", "Generar_TProveedor", "Generar_Surtidos"})
                p.push_back(G(g));
            for (const char* t : {"ConfigTactil", "TmpConfigTactil", "PRGTactil1", "PRGTactil2", "PRGTactil3", "PRGTactil4",
                                  "PRGTactil5", "PRGTactil_Familias1", "PRGTactil_Familias2", "PRGTactil_Familias3",
                                  "PRGTactil_Familias4", "PRGTactil_Familias5"})
                p.push_back(G("Generar_Tabla_Tactil", {V(std::string(t))}));
            // sin_tactil skips only the step that receives the path; the twelve
            // Generar_Tabla_Tactil steps above still run.
            if (!sin_tactil) p.push_back(G("Generar_Bases_Tactil", {V(std::string(ruta))}));
            for (const char* g : {"Generar_DatosExtra", "Generar_FuncionesTPV", "Generar_Iconos",
                                  "Crear_QRY_Id_Articulo_Menu", "Crear_QRY_Id_Tipo_Id_Articulo",
                                  "Crear_QRY_Id_Familias_Menus_Totales"})
                p.push_back(G(g));
            p.push_back(Sync());
            break;
        }
        case kClientes:
            for (const char* g : {"Generar_Clientes", "Generar_Pendiente_Cobro", "Generar_Tarjeta_Dinero",
                                  "Mover_Pendiente_Cobro"})
                p.push_back(G(g));
            {
                // Its result does not count, so the customers file is still stamped when this step
                // fails.
                Paso q = G("Quitar_Direcciones_Clientes");
                q.cuenta = false;
                p.push_back(q);
            }
            p.push_back(Sync());
            break;
        case kAlmacenes: {
            p.push_back(G("Generar_Almacenes"));
            p.push_back(G("Generar_Almacenes_Traspasos"));
            // The first step of this kind flagged to run after the commit, so only the two
            // generators before it run inside the transaction.
            Paso v = G("Vincular_Tablas_Articulos");
            v.fuera_transaccion = true;
            p.push_back(v);
            p.push_back(Enlaces("Vínculos de almacén", [](cls_Db_Control& db) {
                // With no master object and no configured master file, the group fails; since it
                // counts, the stock file is not stamped and the run repeats.
                auto origen = OrigenTPV();
                if (!origen) return false;
                // A table the master does not declare cannot be linked; failing for it
                // would keep the stock file from ever being stamped.
                bool ok = true;
                for (const char* t : {"Almacenes", "T_Almacenes", "T_TPV"}) {
                    if (!origen->ExisteTabla(t)) {
                        Esquema::Registro(std::string("Sin tabla de origen para el vínculo: ") + t);
                        continue;
                    }
                    ok = db.VincularTablaExterna(*origen, db, t, t, true, false) && ok;
                }
                return ok;
            }));
            for (const char* g : {"Crear_QRY_Almacen_Estado_Ex_Pack", "Crear_QRY_Almacen_Estado_Ex_Pack_Sin",
                                  "Crear_QRY_Almacen_Estado", "Crear_QRY_Almacen_Prevision_Proveedor",
                                  "Crear_QRY_Almacen_Estado_TRC", "Crear_QRY_Almacen_Estado_Inmovil",
                                  "Crear_QRY_Almacen_Estado_Inmovil_TRC", "Crear_QRY_Almacen_Estado_Inmovil_EUR",
                                  "Crear_QRY_Almacen_Estado_Inmovil_EUR_TRC", "Crear_QRY_Almacen_Estado_Minimo",
                                  "Crear_QRY_Almacen_Estado_Minimo_TRC", "Crear_QRY_Almacen_Estado_Necesario",
                                  "Crear_QRY_Almacen_Estado_Necesario_TRC"}) {
                Paso q = G(g);
                q.fuera_transaccion = true;  // they read the links made just before
                p.push_back(q);
            }
            {
                Paso s = Sync();
                s.fuera_transaccion = true;
                p.push_back(s);
            }
            break;
        }
        case kSalones:
            p.push_back(G("Generar_Salas", {si}));
            p.push_back(Sync());
            break;
        case kImportarArticulos:
            p.push_back(G("Generar_Idiomas", {si}));
            p.push_back(Propio("Tablas de importación de artículos", TablasImportarArticulos));
            p.push_back(Sync());
            break;
        // These two kinds run a single generator each and no Borrar_Campos_Sync step.
        case kInformesTPV:
            p.push_back(G("Generar_Info_Cierres"));
            break;
        case kCashless:
            p.push_back(G("Generar_Cashless"));
            break;
        // An empty list: a run then only opens the file, writes TPVVERSION, commits and returns
        // true.
        default:
            break;
    }
    return p;
}

// Writes TPVVERSION only while it is empty. When the upper-cased PESETAS variable is "SI" or "NO"
// the text is "16.0"; otherwise it is the context's version_programa, "17.0" unless set. For
// example, PESETAS "si" becomes "SI" and gives "16.0".
void EscribirVersionTexto(cls_Db_Control& db) {
    const std::string pesetas = vb::UCase(Esquema::TextoVariable(db, "PESETAS"));
    if (!Esquema::TextoVariable(db, "TPVVERSION").empty()) return;
    const std::string texto = (pesetas == "SI" || pesetas == "NO") ? std::string("16.0") : ContextoActual().version_programa;
    db.ValorVariable("TPVVERSION", vb::Variant(texto));
}

// Releases the working object on every way out of a run.
struct Liberar {
    // Resets the second object before the working one, so BaseEnCurso and SegundaBase both see
    // empty holders after the run.
    ~Liberar() {
        SegundaAbierta().reset();
        Trabajo().reset();
    }
};

}  // namespace

// Actualizar compares the stored version with these values: raising one makes every file of that
// kind with a lower stored version run the driver once. kImportarArticulos and kTPVAct fall to 0.
std::int32_t VersionObjetivo(std::int32_t tipo) {
    switch (tipo) {
        case kEmpresas: return 5;
        case kImpresoras: return 64;
        case kVentas: return 171;
        case kMesas: return 157;
        case kTPV: return 177;
        case kInformes: return 126;
        case kClientes: return 78;
        case kAlmacenes: return 62;
        case kSalones: return 62;
        case kInformesTPV: return 6;
        case kCashless: return 1;
        default: return 0;
    }
}

// Merges rather than replaces: only non-empty members overwrite, so a member once set cannot be
// cleared back to its default. For example, an empty version_programa leaves "17.0" in place.
void SetContexto(Contexto contexto) {
    auto& c = ContextoGuardado();
    if (contexto.ruta_base) c.ruta_base = std::move(contexto.ruta_base);
    if (contexto.db_tpv) c.db_tpv = std::move(contexto.db_tpv);
    if (!contexto.version_programa.empty()) c.version_programa = std::move(contexto.version_programa);
}

const Contexto& ContextoActual() { return ContextoGuardado(); }

// nullptr when no provider is set; otherwise whatever the provider returns, which may also be
// null.
std::shared_ptr<cls_Db_Control> BaseTPVContexto() {
    const auto& c = ContextoActual();
    return c.db_tpv ? c.db_tpv() : nullptr;
}

std::string RutaBase(std::string_view clave) { return RutaDe(clave); }

std::shared_ptr<cls_Db_Control> BaseEnCurso() { return Trabajo(); }

// Takes the held object out first, so a second call always opens a new object. The held one is
// reused only when it is on the same file as ruta, compared with std::filesystem::equivalent; the
// error_code form yields false instead of throwing for a missing path. A newly opened object is
// returned even when the open failed, so callers must check DBActual.
std::shared_ptr<cls_Db_Control> SegundaBase(std::string_view ruta) {
    auto db = std::move(SegundaAbierta());
    SegundaAbierta().reset();
    std::error_code ec;
    if (db && db->DBActual() && std::filesystem::equivalent(db->DBActual()->File(), modGFArch::RutaNativa(ruta), ec))
        return db;
    db = std::make_shared<cls_Db_Control>();
    db->OpenDatabase(ruta, 0, nullptr, true);
    return db;
}

bool Generar_Base(std::int32_t tipo, std::string_view ruta, bool sin_tactil, bool reparar) {
    // Registers the driver's own generators before any step looks one up by name.
    Esquema::RegistrarPropios();
    // A failed repair ends the run before the file is opened.
    if (reparar && !Reparar_Base(tipo, ruta, sin_tactil)) return false;

    // Declared before Trabajo is set, so every return, including the failed open just below,
    // releases both held objects.
    Liberar liberar;
    auto ws = EspacioEsquema();
    auto db = std::make_shared<cls_Db_Control>();
    Trabajo() = db;
    // Opened in the schema workspace, so the transaction begun below covers this file alone.
    db->OpenDatabase(ruta, 0, ws, true);
    if (!db->DBActual()) {
        Esquema::Registro("No se pudo abrir " + std::string(ruta) + ": " + db->ErrAperturaDescripcion());
        return false;
    }
    // Written before BeginTrans, outside the transaction; any error here is ignored and does not
    // affect the result.
    try {
        EscribirVersionTexto(*db);
    } catch (...) {
    }
    if (tipo == kInformes) {
        // Opening a database object writes the file's upkeep variables: inside the run's
        // write transaction that open would wait on the run itself.
        SegundaAbierta() = std::make_shared<cls_Db_Control>();
        // Opened with no workspace, so this object stays outside the schema workspace's
        // transaction.
        SegundaAbierta()->OpenDatabase(ruta, 0, nullptr, true);
    }

    bool resultado = true;
    bool en_transaccion = false;
    try {
        // When BeginTrans throws, the run continues with every step writing directly to the file;
        // this alone does not fail the run.
        ws->BeginTrans();
        en_transaccion = true;
    } catch (const std::exception& e) {
        Esquema::Registro("Sin transacción para " + std::string(ruta) + ": " + e.what());
    }
    // Commits at most once: en_transaccion is cleared before CommitTrans, so a commit that throws
    // is not attempted again. Its failure is logged and fails the run.
    auto confirmar = [&] {
        if (!en_transaccion) return;
        en_transaccion = false;
        try {
            ws->CommitTrans();
        } catch (const std::exception& e) {
            Esquema::Registro("No se pudo confirmar el esquema de " + std::string(ruta) + ": " + e.what());
            resultado = false;
        }
    };

    // Every step runs, even after earlier ones failed. The first step flagged fuera_transaccion
    // commits, and every later step runs without a transaction whether flagged or not. In kMesas,
    // for example, the steps up to Crear_QRY_TotalesPorMesas share the transaction, which is
    // committed before "Vínculos de artículos".
    for (const auto& paso : PasosDe(tipo, ruta, sin_tactil)) {
        if (paso.fuera_transaccion) confirmar();
        bool r = false;
        try {
            r = paso.cuerpo(*db);
        } catch (const std::exception& e) {
            Esquema::Registro("Error en " + paso.nombre + " (" + std::string(ruta) + "): " + e.what());
            r = false;
        } catch (...) {
            Esquema::Registro("Error en " + paso.nombre + " (" + std::string(ruta) + ")");
            r = false;
        }
        // A step with cuenta false still has its exceptions logged above, but it writes no "Paso
        // fallido" entry and leaves resultado alone.
        if (paso.cuenta && !r) {
            Esquema::Registro("Paso fallido: " + paso.nombre + " (" + std::string(ruta) + ")");
            resultado = false;
        }
    }
    // Commits kinds that have no flagged step; after an earlier commit it does nothing.
    confirmar();
    return resultado;
}

// Derives the lock file name by replacing every ".mdb", in any case, with ".ldb":
// "C:\Datos\Ventas.MDB" becomes "C:\Datos\Ventas.ldb". InStr is 1-based, hence pos - 1, and the
// search resumes past the four replaced characters.
std::int32_t Dime_Version_Base(std::string_view ruta) {
    constexpr std::int32_t kNoTocar = 99999;
    std::string ldb(ruta);
    for (auto pos = vb::InStr(1, ldb, ".mdb", vb::CompareMethod::Text); pos > 0;
         pos = vb::InStr(pos + 4, ldb, ".mdb", vb::CompareMethod::Text))
        ldb.replace(static_cast<std::size_t>(pos - 1), 4, ".ldb");
    if (!modGFArch::gfArch_BaseDatosAccesible(ruta, true, false)) return kNoTocar;
    // The lock check applies only to paths that are not local.
    if (!modGFApp::gfApp_EsRutaLocal(ldb) && BloqueoBase::Retenido(modGFArch::RutaNativa(ldb).string())) return kNoTocar;
    cls_Db_Control db;
    db.OpenDatabase(ruta, 0, nullptr, true);
    if (!db.DBActual()) return kNoTocar;
    std::int32_t v = db.DimeVersionActual();
    // A file moved since its last read reports 0, so every entry point regenerates it in full.
    if (db.VersionDBPathHaCambiado(true)) v = 0;
    return v;
}

// Uses its own object, separate from any run. A file that cannot be opened is left unstamped, with
// no error reported.
void Grabar_Version_Base(std::string_view ruta, std::int32_t version) {
    cls_Db_Control db;
    db.OpenDatabase(ruta, 0, nullptr, true);
    if (!db.DBActual()) return;
    // Reading first makes sure the version row exists: the change only updates it.
    db.DimeVersionActual();
    db.CambiaVersion(version, true);
    // Stamped here, so this is the path the stamp belongs to: the next read must not
    // take the file for a moved one.
    db.VersionDBPathHaCambiado(true);
}

namespace {

// When generar_si_falta is set and the file is missing, the version check is skipped and the file
// is generated. Otherwise a stored version at or above the target returns true without a run, and
// 99999 is above every target. For example, a sales file stored at 170 against target 171 runs the
// driver and is stamped 171 on success.
bool Actualizar(std::int32_t tipo, std::string_view ruta, bool generar_si_falta) {
    const std::int32_t objetivo = VersionObjetivo(tipo);
    if (!(generar_si_falta && !modGFArchFunciones::gfArch_ExisteArchivo(ruta))) {
        if (Dime_Version_Base(ruta) >= objetivo) return true;
    }
    // Always without repair, and with the touch-keyboard files allowed.
    const bool r = Generar_Base(tipo, ruta, false, false);
    if (r)
        Grabar_Version_Base(ruta, objetivo);
    else
        Esquema::Registro("Esquema de " + std::string(ruta) + " sin terminar: se queda en su versión anterior");
    return r;
}

}  // namespace

bool Actualizar_Base_Empresas(std::string_view ruta) { return Actualizar(kEmpresas, ruta, false); }
bool Actualizar_Base_Impresoras(std::string_view ruta) { return Actualizar(kImpresoras, ruta, false); }
bool Actualizar_Base_Ventas(std::string_view ruta) { return Actualizar(kVentas, ruta, false); }
bool Actualizar_Base_Mesas(std::string_view ruta) { return Actualizar(kMesas, ruta, false); }
bool Actualizar_Base_TPV(std::string_view ruta) { return Actualizar(kTPV, ruta, false); }
// The two report entry points discard the result; a failure shows only in the log and in the
// unchanged version.
void Actualizar_Base_Informes(std::string_view ruta) { Actualizar(kInformes, ruta, true); }
bool Actualizar_Base_Clientes(std::string_view ruta) { return Actualizar(kClientes, ruta, false); }
bool Actualizar_Base_Almacenes(std::string_view ruta) { return Actualizar(kAlmacenes, ruta, false); }
bool Actualizar_Base_Salones(std::string_view ruta) { return Actualizar(kSalones, ruta, false); }
void Actualizar_Base_InformesTPV(std::string_view ruta) { Actualizar(kInformesTPV, ruta, true); }
bool Actualizar_Base_Cashless(std::string_view ruta) { return Actualizar(kCashless, ruta, false); }

}  // namespace mod_Generar_Bases
