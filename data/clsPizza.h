#pragma once
// clsPizza: the data context. One database object per role database, opened by
// Inicializar from the path settings; each file is first waited for, checked, compacted
// on its interval, brought to its schema, recovered from its automatic copy when
// damaged, and then opened shared.
//
// The schema generators build on this library, so they reach the data context through
// the EsquemaBases seam below, which they fill in when they start; until then the
// preparation skips the schema steps and OpenDatabase creates an empty file.
//
// A role whose file cannot be opened keeps a database object without a database, whose
// ErrApertura() says why and whose writes fail (never a silent success).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/config/clsPizzaCfg.h"
#include "data/cls_Db_Control.h"

// Database kinds of the schema driver.
namespace TipoBase {
inline constexpr int kImpresoras = 3;
inline constexpr int kVentas = 5;
inline constexpr int kMesas = 6;
inline constexpr int kTPV = 7;
inline constexpr int kInformes = 10;
inline constexpr int kClientes = 12;
inline constexpr int kAlmacenes = 13;
inline constexpr int kSalones = 14;
inline constexpr int kInformesTPV = 20;
inline constexpr int kCashless = 22;
}  // namespace TipoBase

// Load-set bits of Inicializar.
namespace CargaBases {
inline constexpr std::int32_t kTPV = 0x1;
inline constexpr std::int32_t kClientes = 0x2;
inline constexpr std::int32_t kInformes = 0x8;
inline constexpr std::int32_t kTotales = 0x10;
inline constexpr std::int32_t kMesas = 0x20;
inline constexpr std::int32_t kVentas = 0x40;
inline constexpr std::int32_t kIMPTPV = 0x80;
inline constexpr std::int32_t kImpresoras = 0x100;
inline constexpr std::int32_t kAlmacenes = 0x800;
inline constexpr std::int32_t kClientesG = 0x1000;
inline constexpr std::int32_t kSalones = 0x4000;
inline constexpr std::int32_t kCashless = 0x10000;
}  // namespace CargaBases

struct EsquemaBases {
    // The schema upgrade of a kind of database (creates the file when needed).
    std::function<void(int tipo, const std::string& ruta)> Actualizar;
    // Generates a database of a kind from nothing.
    std::function<void(int tipo, const std::string& ruta)> Generar_Base;
};

class clsPizza {
public:
    clsPizza() = default;
    ~clsPizza();
    clsPizza(const clsPizza&) = delete;
    clsPizza& operator=(const clsPizza&) = delete;

    static inline EsquemaBases Esquema;
    // The three-choice question of an unreachable tables database (1 retry, 2 shut down,
    // 3 open the local file). Default without a screen: the local file, then retry.
    static inline std::function<int(const std::string& titulo, const std::string& pregunta)> SeleccionarEntre3;
    // Ends the program at once (choice 2). Default: nothing; Inicializar stops.
    static inline std::function<void()> FinalizarAplicacion;
    // Sets the program's root folders from a main INI path that lies under a "data"
    // folder: base is the part before that folder, carpeta_ini the INI file's folder.
    // Installed by the start-up shell; empty: the company folder becomes carpeta_ini
    // (the main INI file lives in the company folder).
    static inline std::function<void(const std::string& base, const std::string& carpeta_ini)> Establecer_Rutas;

    // Always False. carga gains the bit 0x100. Errors of the configuration or of a
    // schema upgrade reach the caller; the roles prepared before stay open.
    bool Inicializar(std::string_view ini = {}, bool revisar = false, std::int32_t* carga = nullptr,
                     std::string_view ini_router = {}, bool secundario = false, bool = false);
    void Pasar_Datos_Almacen(cls_Db_Control& origen, std::string_view version);

    const std::shared_ptr<cls_Db_Control>& DBTPV() const { return m_tpv; }
    const std::shared_ptr<cls_Db_Control>& DBMesas() const { return m_mesas; }
    const std::shared_ptr<cls_Db_Control>& DBVentas() const { return m_ventas; }
    const std::shared_ptr<cls_Db_Control>& DBVentasP() const { return m_ventas_p; }
    const std::shared_ptr<cls_Db_Control>& DBClientes() const { return m_clientes; }
    const std::shared_ptr<cls_Db_Control>& DBAlmacenes() const { return m_almacenes; }
    const std::shared_ptr<cls_Db_Control>& DBSalones() const { return m_salones; }
    const std::shared_ptr<cls_Db_Control>& DBCashless() const { return m_cashless; }
    const std::shared_ptr<cls_Db_Control>& DBInformes() const { return m_informes; }
    const std::shared_ptr<cls_Db_Control>& DBInformesTPV() const { return m_informes_tpv; }
    const std::shared_ptr<cls_Db_Control>& DBIMPTPV() const { return m_imp_tpv; }
    const std::shared_ptr<cls_Db_Control>& dbZorararir() const { return m_zorararir; }
    const std::shared_ptr<cls_Db_Control>& DBTotales() const { return m_totales; }
    // The test sales database while test mode is on.
    const std::shared_ptr<cls_Db_Control>& DBVentasModo() const { return m_modo_pruebas ? m_ventas_p : m_ventas; }
    bool ModoPruebasActivo() const { return m_modo_pruebas; }
    void ModoPruebasActivo(bool v) { m_modo_pruebas = v; }
    const std::shared_ptr<clsPizzaCfg>& Cfg() const { return m_cfg; }
    bool EleccionMoneda() const { return m_eleccion_moneda; }

    // --- names of tables, customers of tables, alternative currency (open-tables database) ---
    std::string NombreMesa(std::int32_t numero, bool* manual = nullptr);
    void NombreMesa(std::int32_t numero, bool manual, std::string_view nombre);
    bool TPVBotoneraVacia();
    vb::Variant MesaVaciaPrimera(std::int32_t subtipo, bool de_abiertas = false, std::int32_t inicio = 0);
    // cliente: the customer's key as its GUID (bare, braced or as the Jet literal).
    std::string MesaDeCliente(std::int32_t subtipo, std::string_view cliente);
    std::string ClienteDeMesa(std::int32_t subtipo, std::int32_t numero = 0);
    vb::Currency CorregirAMonedaAlternativa(vb::Currency importe);
    std::string CaretaMonedaAlternativa() const;
    double FactorMonedaActualAAlternativa() const { return m_eleccion_moneda ? 166.386 : 0.00601; }
    // The money mask of the active currency ("0.00" until the settings say otherwise).
    static inline std::string MascaraMonedaActiva = "0.00";

    // The article-update folder's file of that name.
    static std::string ArchivoTPVact(std::string_view nombre);

private:
    void Preparar(std::shared_ptr<cls_Db_Control>& rol, const std::string& ruta, std::int32_t intervalo, int tipo,
                  bool actualizar_otra_vez, bool trazar = false);
    void Actualizar(int tipo, const std::string& ruta);
    // The root folders from a main INI path under a "data" folder (see Establecer_Rutas).
    static void RutasDesdeINI(const std::string& ini);
    void Crear_Filas_Por_Defecto(cls_Db_Control& db);

    std::shared_ptr<cls_Db_Control> m_tpv, m_mesas, m_ventas, m_ventas_p, m_clientes, m_almacenes, m_salones,
        m_cashless, m_informes, m_informes_tpv, m_imp_tpv, m_zorararir, m_totales;
    std::shared_ptr<clsPizzaCfg> m_cfg;
    bool m_modo_pruebas = false;
    bool m_eleccion_moneda = false;
    bool m_revisar = false;
};

// The program's data context, made by the database load at start.
std::shared_ptr<clsPizza>& PizzaGlobal();
