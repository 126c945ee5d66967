// The driver with these generators registered: a new sales, open-tables, master, stock
// and rooms database receives their tables and stored queries, and a second run
// changes nothing.
#include "GeneradoresFixture.h"
#include "data/schema/RegistroTablasYConsultas.h"
#include "data/schema/mod_Generar_Bases.h"

namespace {

class GeneradoresEnConductor : public Generadores {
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

TEST_F(GeneradoresEnConductor, CadaTipoDeBaseRecibeSusTablasYConsultasYUnaSegundaPasadaNoCambiaNada) {
    Esquema::RegistrarTablasYConsultas();
    db.reset();
    struct Caso {
        std::int32_t tipo;
        const char* archivo;
        std::vector<std::string> objetos;
    };
    const Caso casos[] = {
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
    };
    for (const auto& c : casos) {
        const std::string ruta = R(c.archivo);
        mod_Generar_Bases::Generar_Base(c.tipo, ruta, true);
        for (const auto& o : c.objetos) EXPECT_TRUE(TieneTabla(ruta, o)) << c.archivo << ": " << o;
        // Only these generators' objects are compared: the others are not this test's business.
        const std::string primera = InstantaneaDe(ruta, c.objetos);
        mod_Generar_Bases::Generar_Base(c.tipo, ruta, true);
        EXPECT_EQ(InstantaneaDe(ruta, c.objetos), primera) << c.archivo;
    }
}
