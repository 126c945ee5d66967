// The stock database through the driver: every step of its kind against a small master
// database, the catalogue it leaves, a stock query read through the links, and a second
// run that changes nothing.
#include <sstream>

#include "ExistenciasPequenas.h"
#include "data/schema/ConsultasVentas.h"
#include "data/schema/Generadores.h"
#include "data/schema/RegistroTablasYConsultas.h"
#include "tests/data/schema/EsquemaPrueba.h"

using namespace mod_Generar_Bases;

namespace {

class BaseDeExistencias : public EsquemaPrueba {
protected:
    void SetUp() override {
        EsquemaPrueba::SetUp();
        Esquema::RegistrarTablasYConsultas();
        Mod_Generar_Bases_Tablas_QRY::Mascara_Importes = [] { return std::string("0.00"); };
        m_tpv = Abrir("tpv.mdb");
        for (const char* sql : kExistenciasPequenas) m_tpv->DBActual()->Execute(sql, jet::option::kFailOnError);
        // The rest of what the stock database links, empty.
        for (const char* t : {"Articulos_Precios_Turnos", "Articulos_Codigos", "Articulos_Tipos_Nombres", "Grupos_Colores",
                              "Grupos_Colores_Nombre", "Grupos_Tallas", "Grupos_Tallas_Nombre", "T_TPV"})
            m_tpv->DBActual()->Execute(std::string("CREATE TABLE ") + t + " (Id LONG)", jet::option::kFailOnError);
        // The master's stock table as its own generator declares it.
        EXPECT_TRUE(Generar_Almacenes(*m_tpv));
        SetContexto({{}, [this] { return m_tpv; }, {}});
    }
    void TearDown() override {
        SetContexto({{}, [] { return std::shared_ptr<cls_Db_Control>(); }, {}});
        m_tpv.reset();
        EsquemaPrueba::TearDown();
    }
    // The first line of every object of the dump, a stored query by its name alone.
    static std::vector<std::string> Objetos(const std::string& volcado) {
        std::vector<std::string> r;
        std::istringstream in(volcado);
        for (std::string linea; std::getline(in, linea);) {
            if (linea.empty() || linea[0] == ' ') continue;
            const auto dos_puntos = linea.find(':');
            r.push_back(dos_puntos == std::string::npos ? linea : linea.substr(0, dos_puntos));
        }
        return r;
    }
    // One table's block of the dump.
    static std::string Bloque(const std::string& volcado, const std::string& cabecera) {
        const auto inicio = volcado.find(cabecera + "\n");
        if (inicio == std::string::npos) return {};
        auto fin = inicio + cabecera.size() + 1;
        while (fin < volcado.size() && volcado[fin] == ' ') fin = volcado.find('\n', fin) + 1;
        return volcado.substr(inicio, fin - inicio);
    }
    // Every row of a stored query of the stock database, fields joined by "|".
    std::vector<std::string> Filas(const std::string& consulta) {
        auto db = jet::DBEngine::Default().OpenDatabase(R("Almacenes.mdb"), false, true);
        const auto r = FilasComoTexto(*db->OpenRecordset(consulta, jet::RecordsetType::Snapshot));
        db->Close();
        return r;
    }
    std::shared_ptr<cls_Db_Control> m_tpv;
};

TEST_F(BaseDeExistencias, CadaPasoPorElConductorYUnaSegundaPasadaNoCambiaNada) {
    const std::string ruta = R("Almacenes.mdb");
    EXPECT_TRUE(Generar_Base(kAlmacenes, ruta, true));
    const std::string primera = Catalogo("Almacenes.mdb");
    std::vector<std::string> esperados{"LINK Almacenes -> Almacenes IN tpv.mdb", "TABLE Almacenes_Traspasos"};
    for (const char* t : {"Articulos", "Articulos_Codigos", "Articulos_con_articulos", "Articulos_Familias",
                          "Articulos_Familias_Nombres", "Articulos_Precios_Turnos", "Articulos_Tipos",
                          "Articulos_Tipos_Nombres", "Colores", "Grupos_Colores", "Grupos_Colores_Nombre", "Grupos_Tallas",
                          "Grupos_Tallas_Nombre", "Tallas"})
        esperados.push_back(std::string("LINK ") + t + " -> " + t + " IN tpv.mdb");
    for (const char* t : {"TABLE TLRSysConfig [system]", "TABLE TLRSysVariables [system]",
                          "TABLE TLRSysVersionDBEngine [system]", "LINK T_Almacenes -> T_Almacenes IN tpv.mdb",
                          "LINK T_TPV -> T_TPV IN tpv.mdb"})
        esperados.push_back(t);
    for (const char* q : {"ALMACEN_ESTADO", "ALMACEN_ESTADO_EX_PACK", "ALMACEN_ESTADO_EX_PACK_SIN", "ALMACEN_ESTADO_INMOVIL",
                          "ALMACEN_ESTADO_INMOVIL_EUR", "ALMACEN_ESTADO_INMOVIL_EUR_TRC", "ALMACEN_ESTADO_INMOVIL_TRC",
                          "ALMACEN_ESTADO_MINIMO", "ALMACEN_ESTADO_MINIMO_TRC", "ALMACEN_ESTADO_NECESARIO",
                          "ALMACEN_ESTADO_NECESARIO_TRC", "ALMACEN_ESTADO_TRC", "ALMACEN_PREVISION_PROVEEDOR"})
        esperados.push_back(std::string("QUERY ") + q);
    EXPECT_EQ(Objetos(primera), esperados);
    // The transfers stay local; the article column is ID_Articulos, so the index request
    // naming Id_Articulo holds the two other columns.
    EXPECT_EQ(Bloque(primera, "TABLE Almacenes_Traspasos"),
              "TABLE Almacenes_Traspasos\n"
              "  COLUMN Id_Compra Long 4 default=1\n"
              "  COLUMN Id_Almacen Long 4 default=1\n"
              "  COLUMN ID_Articulos Long 4 default=1\n"
              "  COLUMN ID_Talla Long 4 default=0\n"
              "  COLUMN ID_Color Long 4 default=0\n"
              "  COLUMN Cantidad Double 8 default=0\n"
              "  COLUMN Fecha Date 8 default=0\n"
              "  COLUMN Fecha_Confirmacion Date 8 default=0\n"
              "  COLUMN Confirmado Boolean 1 default=0\n"
              "  COLUMN Precio_Compra Double 8 default=0\n"
              "  INDEX Ix_Cnf (Confirmado)\n"
              "  INDEX Ix_Ind (Id_Compra, Id_Almacen)\n");
    // The stock of the master, read through the links by a stored crosstab.
    const std::vector<std::string> minimos{"AGUA|18|6|12", "SERVICIO|0|<null>|0", "VINO|10|<null>|10"};
    EXPECT_EQ(Filas("ALMACEN_ESTADO_MINIMO_TRC"), minimos);

    // The next start: the link in place of the local stock table does not fail the run.
    EXPECT_TRUE(Generar_Base(kAlmacenes, ruta, true));
    EXPECT_EQ(Catalogo("Almacenes.mdb"), primera);
    EXPECT_EQ(Filas("ALMACEN_ESTADO_MINIMO_TRC"), minimos);
}

}  // namespace
