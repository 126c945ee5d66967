/*
 * Opens the role databases of the data context. Inicializar reads the configuration, then prepares
 * each role whose bit is set in carga. Preparar waits for the file and checks its format. It then
 * compacts on the role's interval, runs the installed schema upgrade, checks and recovers the
 * file, and opens it. Some roles skip part of this path, and PizzaGlobal holds the shared
 * instance.
 */
#include "data/clsPizza.h"

#include <filesystem>

#include "app/config/RutasEmpresa.h"
#include "data/ActualizarBasesPizza.h"
#include "platform/vb/Convert.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "util/modGFApp.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

using namespace ActualizarBasesPizza;

// A function-local static, empty until the start-up load sets it.
std::shared_ptr<clsPizza>& PizzaGlobal() {
    static std::shared_ptr<clsPizza> global;
    return global;
}

clsPizza::~clsPizza() {
    // In this order, so the files other roles copy from close last.
    for (auto* rol : {&m_almacenes, &m_clientes, &m_informes, &m_informes_tpv, &m_totales, &m_ventas, &m_mesas,
                      &m_tpv, &m_imp_tpv, &m_zorararir})
        rol->reset();
    // The configuration is released after the roles; roles missing from the list are released
    // later with the members.
    m_cfg.reset();
}

std::string clsPizza::ArchivoTPVact(std::string_view nombre) {
    return Mod_Global_Ferolt::Ruta_Empresa(true) + "TPVact/" + std::string(nombre);
}

void clsPizza::Actualizar(int tipo, const std::string& ruta) {
    // Without an installed hook, the schema step is skipped.
    if (Esquema.Actualizar) Esquema.Actualizar(tipo, ruta);
}

void clsPizza::RutasDesdeINI(const std::string& ini) {
    const std::string carpeta = modGFArch::RutaNativa(ini).parent_path().string() + "/";
    // Letter case is ignored. Example: "/srv/pizza/data/emp1/x.ini" gives folder
    // "/srv/pizza/data/emp1/" and base "/srv/pizza". A "data" folder at the root (pos 0) is
    // refused.
    const auto pos = vb::UCase(carpeta).find("/DATA/");
    if (pos == std::string::npos || pos == 0) return;
    const std::string base = carpeta.substr(0, pos);
    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec)) return;
    if (Establecer_Rutas) {
        Establecer_Rutas(base, carpeta);
        return;
    }
    // When the company folder is already the INI folder, nothing changes and the INI is not
    // reloaded.
    if (std::filesystem::path(Mod_Global_Ferolt::Ruta_Empresa(false)) == std::filesystem::path(carpeta).parent_path())
        return;
    Mod_Global_Ferolt::Establecer_Carpeta_Empresa(std::filesystem::path(carpeta).parent_path());
    Mod_Global_Ferolt::Reiniciar_INI();
}

void clsPizza::Preparar(std::shared_ptr<cls_Db_Control>& rol, const std::string& P, std::int32_t intervalo, int tipo,
                        bool otra_vez, bool trazar) {
    // The previous object is dropped first, so its file is closed before preparation.
    rol.reset();
    rol = std::make_shared<cls_Db_Control>();
    auto traza = [&](std::string_view marca) {
        if (trazar) modGFApp::gfApp_TrazaPaso(std::string(marca) + P);
    };
    Esperar_Base_Libre(P);
    traza("2");
    Verificar_Formato_Base(P, true);
    traza("3");
    // An interval of 0 skips compaction.
    if (intervalo > 0) Compactar_Base(P, P, intervalo);
    traza("4");
    Actualizar(tipo, P);
    traza("5");
    Comprobar_Base_Y_Recuperar(P, P);
    traza("Pre act");
    // The second upgrade runs on whatever file the recovery step left.
    if (otra_vez) Actualizar(tipo, P);
    traza("Post act ");
    rol->OpenDatabase(P, 0, nullptr, true, false, false, m_revisar, false, false, false);
    traza("Open  ");
}

bool clsPizza::Inicializar(std::string_view ini0, bool revisar, std::int32_t* carga_ptr, std::string_view ini_router,
                           bool secundario, bool) {
    std::int32_t carga_local = CargaBases::kClientes;
    // Without a caller variable, the load set is customers only; with bit 0x100 added it becomes
    // 0x102. A caller's variable is updated in place.
    std::int32_t& carga = carga_ptr ? *carga_ptr : carga_local;
    carga |= CargaBases::kImpresoras;
    m_revisar = revisar;
    std::string I(ini0);
    // An INI path under "<root>/data/" names the program's root folders; without one the
    // folders stay as they are.
    if (I.empty() || I == "-")
        I = Mod_Global_Ferolt::Ruta_INI("-");
    else
        RutasDesdeINI(I);
    std::string J(ini_router);
    if (J.empty()) J = Mod_Global_Ferolt::Ruta_INI_Principal();
    m_eleccion_moneda = true;
    if (!m_cfg) m_cfg = std::make_shared<clsPizzaCfg>();
    m_cfg->Inicializar(I, J);
    const auto& bases = *m_cfg->DatosBases;

    if (carga & CargaBases::kTPV) {
        // The TPV update file in TPVact goes through the same steps but is not kept open; default
        // rows go into m_tpv only when it has a database.
        Preparar(m_tpv, bases.PathTPV(), 10, TipoBase::kTPV, false);
        const std::string A = ArchivoTPVact("tpv.mdb");
        Esperar_Base_Libre(A);
        Verificar_Formato_Base(A, true);
        Actualizar(TipoBase::kTPV, A);
        if (m_tpv->DBActual()) Crear_Filas_Por_Defecto(*m_tpv);
        Comprobar_Base_Y_Recuperar(A, A);
    }
    if (carga & CargaBases::kAlmacenes) {
        Preparar(m_almacenes, bases.PathAlmacenes(), 10, TipoBase::kAlmacenes, false);
        // A warehouse database with no version mark receives the TPV data with version "0", but
        // only when TPV was loaded.
        if (vb::NzStr(m_almacenes->ValorVariable("VersionEnvioAlmacenes")).empty() && m_tpv)
            Pasar_Datos_Almacen(*m_tpv, "0");
    }
    if (carga & CargaBases::kVentas) {
        Preparar(m_ventas, bases.PathVentas(), 3, TipoBase::kVentas, false);
        Preparar(m_ventas_p, bases.PathVentasP(), 3, TipoBase::kVentas, false);
    }
    if (carga & CargaBases::kTotales) {
        m_totales = std::make_shared<cls_Db_Control>();
        // The current year's totals file opens directly, with none of the preparation steps.
        m_totales->OpenDatabase(bases.PathTotales() + "Tot" + std::to_string(vb::Date().Year()) + ".mdb");
    }
    if (carga & CargaBases::kIMPTPV) Preparar(m_imp_tpv, ArchivoTPVact("TPVIMP.MDB"), 10, TipoBase::kTPV, true);
    if (carga & CargaBases::kImpresoras) {
        const std::string P = secundario ? Mod_Global_Ferolt::Ruta_Servidor(true) + "ImpSec.mdb"
                                         : m_cfg->DatosBasesIMP->PathZorArarir();
        // A missing file is generated from nothing. An existing file that fails the format check
        // is generated again, and only existing files are upgraded.
        const bool nueva = !modGFArchFunciones::gfArch_ExisteArchivo(P);
        auto generar = [&] {
            if (Esquema.Generar_Base) Esquema.Generar_Base(TipoBase::kImpresoras, P);
        };
        if (nueva) generar();
        Esperar_Base_Libre(P);
        if (!Verificar_Formato_Base(P, true) && !nueva) generar();
        Compactar_Base(P, P, 10);
        if (!nueva) Actualizar(TipoBase::kImpresoras, P);
        Comprobar_Base_Y_Recuperar(P, P);
        m_zorararir = std::make_shared<cls_Db_Control>();
        m_zorararir->OpenDatabase(P, 0, nullptr, true, false, false, m_revisar);
    }
    if (carga & CargaBases::kCashless) Preparar(m_cashless, bases.PathCashless(), 10, TipoBase::kCashless, true);
    if (carga & CargaBases::kSalones) Preparar(m_salones, bases.PathSalones(), 10, TipoBase::kSalones, true);
    if (carga & CargaBases::kMesas) {
        modGFApp::gfApp_TrazaPaso("1" + bases.PathMesas());
        std::string P = bases.PathMesas();
        // Choice 1 retries, 2 ends the program and 3 sets the local flag and retries. With no
        // question installed, the first pass picks 3 and later passes pick 1.
        while (!modGFArchFunciones::gfArch_RutaValida(P)) {
            int eleccion = SeleccionarEntre3
                               ? SeleccionarEntre3("Abrir base de datos local",
                                                   "No se puede abrir la base dee datos de mesas, ¿que desea hacer?")
                               : (g_AbrirMesasLocal ? 1 : 3);
            if (eleccion == 2) {
                if (FinalizarAplicacion) FinalizarAplicacion();
                return false;
            }
            if (eleccion == 3) g_AbrirMesasLocal = true;
            P = bases.PathMesas();
            if (eleccion == 3) continue;
        }
        Preparar(m_mesas, P, 10, TipoBase::kMesas, true, true);
        Preparar(m_informes_tpv, bases.PathInformesTPV(), 10, TipoBase::kInformesTPV, true);
    }
    if (carga & CargaBases::kClientes) Preparar(m_clientes, bases.PathClientes(), 10, TipoBase::kClientes, true);
    if (carga & CargaBases::kClientesG) {
        // The whole path is upper-cased: "/d/Clientes.mdb" becomes "/D/ClientesG.MDB". The result
        // replaces the customers role when both bits are set.
        std::string P = vb::Replace(vb::UCase(bases.PathClientes()), "CLIENTES.MDB", "ClientesG.MDB");
        Preparar(m_clientes, P, 10, TipoBase::kClientes, true);
    }
    if (carga & CargaBases::kInformes) Preparar(m_informes, bases.PathInformes(), 3, TipoBase::kInformes, false);
    return false;
}

void clsPizza::Crear_Filas_Por_Defecto(cls_Db_Control& D) {
    using V = vb::Variant;
    std::string sql = D.SQLEditar("TProveedor", {V("NombreProveedor"), V("OTROS"), V("CodProveedor"), V("0")});
    // Row 0 is updated first; it is inserted only when no SQL comes back or no row changed.
    if (sql.empty() || D.ExecuteSQL(sql + " Where  id_proveedor=0") == 0)
        D.ExecuteSQL(D.SQLInsertar("TProveedor", {V("id_proveedor"), V(0), V("NombreProveedor"), V("OTROS"),
                                                  V("CodProveedor"), V("0")}));
    sql = D.SQLEditar("TIngreso", {V("NombreIngreso"), V("OTROS"), V("CodIngreso"), V("0")});
    if (sql.empty() || D.ExecuteSQL(sql + " Where  Id_Ingreso=0") == 0)
        D.ExecuteSQL(D.SQLInsertar("TIngreso", {V("Id_Ingreso"), V(0), V("NombreIngreso"), V("OTROS"), V("CodIngreso"),
                                                V("0")}));
}

void clsPizza::Pasar_Datos_Almacen(cls_Db_Control& E, std::string_view version) {
    if (!m_almacenes) return;
    // The version mark is stored before any table is copied.
    m_almacenes->ValorVariable("VersionEnvioAlmacenes", vb::Variant(std::string(version)));
    const auto destino = m_almacenes->DBActual();
    if (!destino) return;
    for (const char* t : {"T_Articulos_Almacen", "Articulos", "Articulos_Con_Articulos", "Articulos_Tipos", "Almacenes",
                          "T_Almacenes", "Grupos_Colores", "Grupos_Colores_Nombre", "Grupos_Tallas",
                          "Grupos_Tallas_Nombre", "Tallas", "Colores"})
        E.Pasar_Datos(t, destino);
}
