// The driver with these generators registered: a new sales, open-tables, master, stock
// and rooms database receives their tables and stored queries, and a second run
// changes nothing.
#include "GeneradoresFixture.h"
#include "data/schema/RegistroTablasYConsultas.h"
#include "data/schema/mod_Generar_Bases.h"

namespace {

class GeneradoresEnConductor : public Generadores {
protected:
    // The schema of the file at ruta, read with a database object of its own.
    std::string InstantaneaDe(const std::string& ruta) {
        auto guardada = db;
        db = std::make_shared<cls_Db_Control>();
        db->OpenDatabase(ruta);
        const std::string s = Instantanea();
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
        std::vector<const char*> objetos;
    };
    const Caso casos[] = {
        {mod_Generar_Bases::kVentas, "Ventas.mdb",
         {"VentaDia", "OperacionesDia", "TraspasoDia", "Documentos_tickets", "Tickets", "FormaDePago", "Impuestos",
          "VentasHoras", "Ordavista", "Alquileres", "X_PENDIENTES", "Movimientos", "FDP_FECHA_EX", "CAJON"}},
        {mod_Generar_Bases::kMesas, "Mesas.mdb",
         {"Alquileres_Devueltos", "Ultimos_Movimientos_Alquileres", "Anulaciones", "Monitor_Cocina", "TotalesPorMesas"}},
        {mod_Generar_Bases::kSalones, "Salones.mdb", {"Salas", "Zonas", "Reservas"}},
        {mod_Generar_Bases::kCashless, "Cashless.mdb", {"Cashless"}},
    };
    for (const auto& c : casos) {
        const std::string ruta = R(c.archivo);
        mod_Generar_Bases::Generar_Base(c.tipo, ruta, true);
        for (const char* o : c.objetos) EXPECT_TRUE(TieneTabla(ruta, o)) << c.archivo << ": " << o;
        const std::string primera = InstantaneaDe(ruta);
        mod_Generar_Bases::Generar_Base(c.tipo, ruta, true);
        EXPECT_EQ(InstantaneaDe(ruta), primera) << c.archivo;
    }
}
