// The reports database (its tables come from the generators of other groups, then the
// link of a shared customers database) and the touch-keyboard image databases beside
// a master database.
#include <filesystem>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"
#include "data/schema/mod_Generar_Bases.h"
#include "platform/jet/Database.h"
#include "platform/vb/Strings.h"
#include "util/MUncName.h"
#include "util/modGFArchFunciones.h"

using namespace Esquema;

bool Vincular_Clientes(cls_Db_Control& db) {
    const std::string ruta = mod_Generar_Bases::RutaBase("Base_Clientes");
    // Only a shared customers database is linked, and only one that exists: opening a
    // missing one would leave an empty file where the customers should be.
    if (ruta.empty() || vb::InStr(vb::UCase(ruta), "CLIENTESG") == 0) return true;
    if (!modGFArchFunciones::gfArch_ExisteArchivo(ruta)) {
        Registro("Base de clientes compartida no encontrada: " + ruta);
        return false;
    }
    cls_Db_Control clientes;
    clientes.OpenDatabase(MUncName::Ruta_UNC(ruta), 0, nullptr, false);
    if (!clientes.DBActual()) return false;
    const bool primera = TextoVariable(db, "Vinculos_Clientes") != "SI";
    bool ok = true;
    if (primera) {
        // The local customer tables give way to the link; any that hold rows are kept
        // aside under another name, never dropped.
        for (const char* t : {"Clientes", "Direcciones", "Clientes_Direcciones", "Clientes_Grupos", "Grupos"})
            ok = QuitarTabla(db, t) && ok;
    }
    ok = db.VincularTablaExterna(clientes, db, "Clientes", "Clientes", true, false) && ok;
    if (primera && ok) db.ValorVariable("Vinculos_Clientes", vb::Variant(std::string("SI")));
    return ok;
}

bool Generar_Base_Informes(cls_Db_Control& db, std::string_view ruta) {
    // A second object on the file for the whole step, as any program that opens the
    // reports database holds one; the driver opened it before its transaction.
    auto segunda = mod_Generar_Bases::SegundaBase(ruta);
    if (!segunda->DBActual())
        Registro("Informes: segunda apertura de " + std::string(ruta) + " sin base: " + segunda->ErrAperturaDescripcion());
    bool ok = Ejecutar("Generar_Alquileres", db, {vb::Variant(std::string("Alquileres"))});
    for (const char* t : {"VentaDiaEx", "VentaDia", "CompraDia", "InventarioDia", "TraspasoDia"})
        ok = Ejecutar("Generar_Tabla_Ventas", db, {vb::Variant(std::string(t)), vb::Variant(true)}) && ok;
    ok = Generar_PedidosCentral(db) && ok;
    for (const char* g : {"Generar_FormaDePago", "Generar_VentasHoras", "Generar_Comensales", "Generar_Ventas_Totales",
                          "Generar_Tickets", "Generar_Impuestos", "Generar_Consumos_Producto", "Generar_Consumos_Real",
                          "Generar_Ventas_Consumos", "Crear_QRY_Formas_De_Pago", "Crear_QRY_Movimientos"}) {
        try {
            ok = Ejecutar(g, db) && ok;
        } catch (const std::exception& e) {
            Registro(std::string("Error en ") + g + ": " + e.what());
            ok = false;
        }
    }
    return ok;
}

bool Generar_Bases_Tactil(cls_Db_Control& db) {
    auto base = db.DBActual();
    if (!base) return false;
    const std::filesystem::path carpeta = base->File().parent_path();
    bool ok = true;
    for (const char* nombre : {"ConfigTactil.mdb", "PRGTactil1.mdb", "PRGTactil2.mdb", "PRGTactil3.mdb", "PRGTactil4.mdb",
                               "PRGTactil5.mdb", "PRGTactil_Familias1.mdb", "PRGTactil_Familias2.mdb",
                               "PRGTactil_Familias3.mdb", "PRGTactil_Familias4.mdb", "PRGTactil_Familias5.mdb"}) {
        const std::string ruta = (carpeta / nombre).string();
        ok = Ejecutar("Actualizar_Base_Logos", db, {vb::Variant(ruta)}) && ok;
    }
    return ok;
}
