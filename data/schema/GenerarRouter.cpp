// Generators of the kitchen-routing configuration database and the removal of the
// synchronisation columns every database may still carry.
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"
#include "platform/jet/Database.h"
#include "platform/vb/Convert.h"

using namespace Esquema;

namespace {

// Columns of T_Impresoras in the order DeclararColumnas receives them through kTablasRouter. Each
// entry gives a name, a type and a default. Setting's default text carries its own double quotes,
// while Puerto's "2" does not.
constexpr Columna kT_Impresoras[] = {
    {"Id_Impresora", kLong, N(1)},
    {"Id_Impresora_Remota", kLong, N(1)},
    {"Id_Servidor", kLong, N(1)},
    {"Id_Impresora_Temp", kLong, N(1)},
    {"Nombre", kText, E},
    {"Nombre_POS", kText, E},
    {"Tipo_NO_Pos", kBoolean, B(false)},
    {"Tipo_IP", kBoolean, B(false)},
    {"IP_Conexion", kText, E},
    {"Puerto", kText, S("2")},
    {"Setting", kText, S("\"9600,8,n,1\"")},
    {"Descripcion", kMemo, E},
    {"Pos_X", kDouble, N(0)},
    {"Pos_Y", kDouble, N(0)},
    {"Tipo_Funciones", kBoolean, E},
    {"Tipo_Resgistro", kBoolean, E},
    {"Tipo_Slip", kBoolean, E},
    {"Tipo_Win", kBoolean, B(false)},
    {"Tipo_Virtual", kBoolean, B(false)},
    {"Tipo_Monitor", kBoolean, B(false)},
    {"Tipo_Monitor_Ex", kBoolean, B(false)},
    {"Tipo_Corta_Antes", kBoolean, E},
    {"Num_Sp_Antes", kDouble, N(0)},
    {"Tipo_Corta_Antes_Cab", kBoolean, E},
    {"Num_Sp_Antes_Cab", kDouble, N(0)},
    {"Tipo_Cab_Antes", kBoolean, E},
    {"Tipo_Cab_Despues", kBoolean, E},
    {"Tipo_Corta_Despues", kBoolean, E},
    {"Num_Sp_Despues", kDouble, N(0)},
    {"Tipo_Corta_Despues_Cab", kBoolean, E},
    {"Num_Sp_Despues_Cab", kDouble, N(0)},
    {"Num_Caracteres", kDouble, N(0)},
    {"Tipo_Cab_Ticket", kBoolean, E},
    {"Tipo_Logo", kBoolean, N(0)},
    {"Ruta_Logo", kText, E},
    {"Tipo_Por_Radio", kBoolean, E},
    {"Impresora_Termica", kBoolean, B(false)},
    {"Zezi_RAV", kDouble, N(0)},
    {"Por_Corte", kDouble, N(100)},
    {"Id_Formato_Ticket", kLong, E},
    {"Id_Formato_Ticket_Ped", kLong, E},
    {"Id_Formato_Ticket_ProForma", kLong, N(0)},
    {"Id_Formato_Ticket_Compra", kLong, N(0)},
    {"Id_Formato_Ticket_Inventario", kLong, N(0)},
    {"Id_Formato_Ticket_Traspaso", kLong, N(0)},
    {"Impresora_De_Pedidos_A_Domicilio", kBoolean, B(false)},
    {"DNI_NIF", kText, E},
    {"NUM_IMP_CL", kText, E},
    {"CLAVE", kText, E},
    {"Tipo_Archivo", kBoolean, N(0)},
    {"Tipo_Antigua", kBoolean, N(0)},
    {"Ruta_Archivo", kText, E},
    {"Comienzo_Archivo", kText, E},
};
// Columns of T_Servidores. Id_Servidor defaults to 1, the same default T_Impresoras and T_Cajones
// give their own Id_Servidor column.
constexpr Columna kT_Servidores[] = {
    {"Id_Servidor", kLong, N(1)},
    {"Nombre", kText, E},
    {"Descripcion", kMemo, E},
    {"Raiz_Datos", kText, E},
    {"Raiz_Entrada", kText, E},
    {"Raiz_Entrada_Puesto", kText, E},
    {"Raiz_Entrada_Puesto_Desde_SRV", kText, E},
    {"Pos_X", kDouble, N(0)},
    {"Pos_Y", kDouble, N(0)},
    {"Tipo_Principal", kBoolean, B(false)},
    {"Tipo_Mi_PC", kBoolean, B(false)},
    {"Tipo_Red", kBoolean, B(false)},
    {"Tipo_Remoto", kBoolean, B(false)},
};
// Columns of T_Cajones. Tipo_NO_Pos is Text here, with a numeric default, whereas T_Impresoras
// declares a column of that name as Boolean.
constexpr Columna kT_Cajones[] = {
    {"ID_Cajon", kLong, N(1)},
    {"Id_Servidor", kLong, N(1)},
    {"Nombre", kText, E},
    {"Nombre_Pos", kText, E},
    {"Tipo_NO_Pos", kText, N(0)},
    {"Pos_X", kDouble, N(0)},
    {"Pos_Y", kDouble, N(0)},
};
// Columns of T_Cajones_TPV, one row per ID_Cajon and ID_TPV pair, with ID_Camarero_Tipo defaulting
// to 0.
constexpr Columna kT_Cajones_TPV[] = {
    {"ID_Cajon", kLong, N(1)},
    {"ID_TPV", kLong, N(1)},
    {"ID_Camarero_Tipo", kLong, N(0)},
};
// Columns of T_TPV_IMP; both ids default to 0 rather than 1, unlike most id columns in this file.
constexpr Columna kT_TPV_IMP[] = {
    {"Id_TPV", kLong, N(0)},
    {"ID_Impresora", kLong, N(0)},
    {"Generica", kBoolean, B(false)},
};
// Columns of T_Estados; a new row's Nombre defaults to the text written in S.
constexpr Columna kT_Estados[] = {
    {"ID_Estado", kLong, N(0)},
    {"Nombre", kText, S("Generico")},
};
// Columns of T_Envios; Copias is a Double defaulting to 1, and Id_Estado defaults to 0.
constexpr Columna kT_Envios[] = {
    {"Id_Envio", kLong, N(1)},
    {"Id_Impresora", kLong, N(1)},
    {"Copias", kDouble, N(1)},
    {"Id_Formato", kLong, N(1)},
    {"Id_Estado", kLong, N(0)},
    {"Pedidos_Domicilio", kBoolean, B(false)},
    {"Wiz", kBoolean, B(false)},
};
// Columns of T_Envios_Nombre, keyed by Id_Envio like T_Envios.
constexpr Columna kT_Envios_Nombre[] = {
    {"Id_Envio", kLong, N(1)},
    {"Nombre", kText, E},
    {"Descripcion", kMemo, E},
    {"Tipo_Generico", kBoolean, B(false)},
    {"Wiz", kBoolean, B(false)},
};
// Columns of T_Formatos: a name plus six Memo columns for format strings.
constexpr Columna kT_Formatos[] = {
    {"Id_Formato", kLong, N(1)},
    {"Nombre", kText, E},
    {"Cad_Formato_1", kMemo, E},
    {"Cad_Formato_2", kMemo, E},
    {"Cad_Formato_3", kMemo, E},
    {"Cad_Formato_4", kMemo, E},
    {"Cad_Formato_5", kMemo, E},
    {"Cad_Formato_6", kMemo, E},
};
// Columns of T_Formatos_Ticket. Its Copias is a Long with no default given, unlike the Double
// Copias of T_Envios.
constexpr Columna kT_Formatos_Ticket[] = {
    {"Id_Formato", kLong, N(1)},
    {"Nombre", kText, E},
    {"Copias", kLong, E},
    {"Cad_Cabecera", kMemo, E},
    {"Cad_Cuello", kMemo, E},
    {"Cad_Cuerpo", kMemo, E},
    {"Cad_Cuerpo_PLL", kMemo, E},
    {"Cad_Cuerpo_SBY", kMemo, E},
    {"Cad_Cuerpo_PLL_SBY", kMemo, E},
    {"Cad_Aditivos", kMemo, E},
    {"Cad_Antes_Final", kMemo, E},
    {"Cad_Final", kMemo, E},
    {"Cad_Cabecera_Factura", kMemo, E},
    {"Cad_Cuello_Factura", kMemo, E},
    {"Cad_Cuerpo_Factura", kMemo, E},
    {"Cad_Final_Factura", kMemo, E},
    {"Cad_Envios_Domicilio", kMemo, E},
    {"No_Total", kBoolean, B(false)},
};
// Columns of T_Mesas. Id_Impresora defaults to 1 and Id_Impresora_Proforma to 0.
constexpr Columna kT_Mesas[] = {
    {"Id_Mesa", kLong, N(1)},
    {"Id_Impresora", kLong, N(1)},
    {"Id_Impresora_Proforma", kLong, N(0)},
    {"Pos_X", kDouble, N(0)},
    {"Pos_Y", kDouble, N(0)},
    {"Ubicacion", kDouble, N(0)},
};
// Columns of T_Plantas; Ubicacion shares its name and Double type with the column in T_Mesas.
constexpr Columna kT_Plantas[] = {
    {"Ubicacion", kDouble, N(0)},
    {"Nombre", kText, N(0)},
    {"NombreArchivo", kText, E},
    {"Pintar", kBoolean, N(0)},
};
// Columns of T_Pedidos. Id_P is the only column in this file marked kAuto.
constexpr Columna kT_Pedidos[] = {
    {"Id_P", kLong, N(1), kAuto},
    {"Id_Tpv", kLong, N(1)},
    {"Id_Articulo", kLong, N(0)},
    {"Id_Familia", kLong, N(0)},
    {"PLU", kText, E},
    {"PLUCOD", kText, E},
    {"ID_Envio", kLong, N(1)},
    {"No_Imprime", kBoolean, B(false)},
    {"Tipo_Familia", kBoolean, B(false)},
    {"Mesa_Fin", kDouble, N(0)},
    {"Mesa_Ini", kDouble, N(0)},
};

// One entry of the routing table list: a table name and a span over one of the constexpr column
// arrays above. The span views storage that lasts for the whole program, so no columns are copied.
struct TablaRouter {
    const char* nombre;
    std::span<const Columna> columnas;
};

// The fixed order in which a routing database receives its tables.
const TablaRouter kTablasRouter[] = {
    {"T_Estados", kT_Estados},       {"T_TPV_IMP", kT_TPV_IMP},         {"T_Cajones", kT_Cajones},
    {"T_Cajones_TPV", kT_Cajones_TPV}, {"T_Envios", kT_Envios},         {"T_Envios_Nombre", kT_Envios_Nombre},
    {"T_Formatos", kT_Formatos},     {"T_Impresoras", kT_Impresoras},   {"T_Mesas", kT_Mesas},
    {"T_Plantas", kT_Plantas},       {"T_Pedidos", kT_Pedidos},         {"T_Servidores", kT_Servidores},
    {"T_Formatos_Ticket", kT_Formatos_Ticket}};

}  // namespace

// Declares every table of kTablasRouter, in list order, then runs the generator registered as
// Generar_Anulaciones. Writing the declaration before "&& ok" means a failed table never skips the
// later ones. For example, if T_Cajones fails, ok becomes false, the remaining nine tables and
// Generar_Anulaciones still run, and the result is false.
bool Generar_Tablas_Router(cls_Db_Control& db) {
    bool ok = true;
    for (const auto& t : kTablasRouter) ok = DeclararColumnas(db, t.nombre, t.columnas) && ok;
    // Ejecutar stands before "&& ok", so it runs even after a failure. It finds
    // Generar_Anulaciones only once RegistrarTablasYConsultas has registered that name.
    return Ejecutar("Generar_Anulaciones", db) && ok;
}

// Removes the four synchronisation columns from every table carrying guid_sync, but only while the
// numeric variable SyncVer is above zero. Setting SyncVer back to 0 makes the next call skip the
// work. For example, with SyncVer 3 the columns go and SyncVer becomes 0; a second call finds 0 >
// 0 false and does nothing.
bool Borrar_Campos_Sync(cls_Db_Control& db) {
    if (db.ValorVariableNumerica("SyncVer", false) > vb::Currency(0)) {
        std::vector<std::string> tablas;
        // Names are gathered first, so the column removals below never run while the catalogue's
        // TableDefs collection is being walked.
        for (const auto& td : db.DBActual()->TableDefs()) tablas.push_back(td->Name());
        for (const auto& t : tablas) {
            // A table without guid_sync is left alone even if it holds one of the crc columns.
            if (!db.ExisteCampo(t, "guid_sync", {}, "DBO")) continue;
            // BorrarCampo's result is not read, so a table lacking one of the crc columns does not
            // stop the removal of the others.
            for (const char* c : {"guid_sync", "guid_sync_crc_1", "guid_sync_crc_2", "guid_sync_crc_ppal"}) db.BorrarCampo(t, c);
        }
        db.ValorVariable("SyncVer", vb::Variant::Integer(0));
    }
    // Runs whether or not anything was removed, and the function returns true in every case.
    WizInfoCerrar();
    return true;
}
