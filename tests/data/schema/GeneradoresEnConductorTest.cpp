// The driver with these generators registered: a new sales, open-tables, master, rooms
// and cashless database receives their tables and stored queries, and a second run
// changes nothing.
#include "GeneradoresFixture.h"
#include "data/schema/RegistroTablasYConsultas.h"
#include "data/schema/mod_Generar_Bases.h"

namespace {

struct Caso {
    std::int32_t tipo;
    const char* archivo;
    std::vector<std::string> objetos;
};

// Every table and query these generators give each kind.
const Caso kCasos[] = {
    {mod_Generar_Bases::kVentas, "Ventas.mdb",
     {"VentaDia", "VentaDiaEx", "OperacionesDia", "CompraDia", "InventarioDia", "TraspasoDia", "Documentos_tickets",
      "Ordavista", "Impuestos", "Alquileres", "X_PENDIENTES", "Tickets", "Ventas_Totales", "Cierres_Local",
      "Precios_Coste", "FormaDePago", "VentasHoras", "Ventas_Consumos", "Consumos_Producto", "Consumos_Real",
      "Act_Precios", "ARTICULOS_PENDIENTES_DE_CONFIRMAR_ALMACEN", "Movimientos", "Seguimiento",
      "Tickets_anulados_anular", "TicketAnulaNoAlbaran", "TicketAnulaNoAlbarancVenta", "Ticket_FDP_ESP",
      "Ticket_FDP_ESP_SA", "Tickets_FDP_ESP_EFE", "FDP_FECHA_EX", "TICKETS_FDP", "IVA_Subtotales",
      "iva_subtotales_totales", "iva_subtotales_trc", "iva_subtotales_trc_1", "Tickets_Pendientes", "CAJON",
      "Mis_Ivas"}},
    {mod_Generar_Bases::kMesas, "Mesas.mdb",
     {"Alquileres", "Alquileres_Devueltos", "Ultimos_Movimientos_Alquileres", "Anulaciones", "Monitor_Cocina",
      "TotalesPorMesas", "Composturas_todo"}},
    {mod_Generar_Bases::kSalones, "Salones.mdb",
     {"Salas", "Zonas", "Asientos", "Sesiones", "Reservas", "Salones_Sesiones", "Config", "Reservas_Estado"}},
    {mod_Generar_Bases::kCashless, "Cashless.mdb", {"Cashless"}},
    {mod_Generar_Bases::kTPV, "tpv.mdb",
     {"ConfigTactil", "ConfigTactilArbol", "TmpConfigTactil", "PRGTactil1", "PRGTactil5Arbol",
      "PRGTactil_Familias5", "PRGTactil_Familias5Arbol", "Articulos_Familias_Reprogramar_Tactil",
      "Articulos_Familias_NO_Reprogramar_Tactil", "DatosExtra", "VentaGuiada", "IVAS_REQ", "taxes",
      "Promociones", "Menus", "Menus_Grupos_Nombre", "Surtidos", "Surtidos_Datos", "Tallas", "Colores",
      "Grupos_Tallas", "Grupos_Colores", "Grupos_Tallas_Nombre", "Grupos_Colores_Nombre", "TyCGeneral",
      "TyCParcialPrecios", "FuncionesTPV", "Iconos", "Id_Articulo_Menu", "id_tipo_id_articulo",
      "id_tipo_id_articulo_compra", "Id_Familias_Menus", "Id_Familias_Menus_Totales"}},
};

class GeneradoresEnConductor : public Generadores, public ::testing::WithParamInterface<Caso> {
protected:
    // The schema of the named objects of the file at ruta, read with a database object
    // of its own.
    std::string InstantaneaDe(const std::string& ruta, const std::vector<std::string>& objetos) {
        auto guardada = db;
        db = std::make_shared<cls_Db_Control>();
        db->OpenDatabase(ruta);
        const std::string s = Instantanea(objetos);
        db = guardada;
        return s;
    }
    bool TieneTabla(const std::string& ruta, const std::string& nombre) {
        cls_Db_Control d;
        d.OpenDatabase(ruta);
        return d.ExisteTabla(nombre);
    }
};

}  // namespace

TEST_P(GeneradoresEnConductor, RecibeSusTablasYConsultasYUnaSegundaPasadaNoCambiaNada) {
    Esquema::RegistrarTablasYConsultas();
    db.reset();
    const Caso& c = GetParam();
    const std::string ruta = R(c.archivo);
    mod_Generar_Bases::Generar_Base(c.tipo, ruta, true);
    for (const auto& o : c.objetos) EXPECT_TRUE(TieneTabla(ruta, o)) << c.archivo << ": " << o;
    // Only these generators' objects are compared: the others are not this test's business.
    const std::string primera = InstantaneaDe(ruta, c.objetos);
    mod_Generar_Bases::Generar_Base(c.tipo, ruta, true);
    EXPECT_EQ(InstantaneaDe(ruta, c.objetos), primera) << c.archivo;
}

// One test per kind, so they run side by side.
INSTANTIATE_TEST_SUITE_P(PorTipo, GeneradoresEnConductor, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             std::string n = i.param.archivo;
                             return n.substr(0, n.find('.'));
                         });
