#include "util/MUncName.h"

#include <gtest/gtest.h>

namespace {

using namespace MUncName;

class MUncNameTest : public ::testing::Test {
protected:
    void TearDown() override { ConfigurarTablaUNC({}); }
    static RecursoCompartido Recurso(std::string nombre, std::string carpeta, std::int32_t tipo = 0) {
        RecursoCompartido r;
        r.nombre = std::move(nombre);
        r.carpeta = std::move(carpeta);
        r.tipo = tipo;
        return r;
    }
};

TEST_F(MUncNameTest, DrivePathsBecomeUncNames) {
    TablaUNC t;
    t.unidades = {{"Z:", "\\\\srv\\data"}, {"y:", "\\\\srv2\\otros\\"}};
    t.recursos = {Recurso("ADMIN$", "C:\\Windows", 2147483647), Recurso("DATA", "C:\\Data"), Recurso("ROOT", "D:\\")};
    ConfigurarTablaUNC(t);
    const std::string equipo = Nombre_Equipo();
    struct Caso {
        std::string ruta;
        std::string esperado;
    } casos[] = {
        {"\\\\srv\\data\\x.mdb", "\\\\srv\\data\\x.mdb"},
        {"Ventas\\x.mdb", "Ventas\\x.mdb"},
        {"Z:\\Ventas\\x.mdb", "\\\\srv\\data\\Ventas\\x.mdb"},
        {"z:/Ventas/x.mdb", "\\\\srv\\data\\Ventas\\x.mdb"},
        {"Y:\\a.mdb", "\\\\srv2\\otros\\a.mdb"},
        {"c:\\data\\x.mdb", "\\\\" + equipo + "\\DATA\\x.mdb"},
        {"C:\\Data", "\\\\" + equipo + "\\DATA"},
        {"C:\\Database\\x.mdb", "C:\\Database\\x.mdb"},
        {"D:\\Data\\x.mdb", "\\\\" + equipo + "\\ROOT\\Data\\x.mdb"},
        {"C:\\Windows\\x.ini", "C:\\Windows\\x.ini"},  // administrative shares are skipped
        {"E:\\x.mdb", "E:\\x.mdb"},
    };
    for (const auto& c : casos) EXPECT_EQ(Ruta_UNC(c.ruta), c.esperado) << c.ruta;
}

TEST_F(MUncNameTest, WithoutShareFoldersLocalPathsStay) {
    TablaUNC t;
    t.recursos = {Recurso("DATA", "C:\\Data")};
    t.con_carpetas = false;
    ConfigurarTablaUNC(t);
    EXPECT_EQ(Ruta_UNC("C:\\Data\\x.mdb"), "C:\\Data\\x.mdb");
    std::vector<RecursoCompartido> r;
    EXPECT_EQ(Recursos_Compartidos(r), -1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].nombre, "DATA");
    EXPECT_EQ(r[0].carpeta, "");
}

TEST_F(MUncNameTest, ShareListOfThisComputerOnly) {
    TablaUNC t;
    t.recursos = {Recurso("A", "C:\\a"), Recurso("B", "C:\\b")};
    ConfigurarTablaUNC(t);
    std::vector<RecursoCompartido> r;
    EXPECT_EQ(Recursos_Compartidos(r), 2);
    EXPECT_EQ(r[1].carpeta, "C:\\b");
    EXPECT_EQ(Recursos_Compartidos(r, "\\\\" + Nombre_Equipo()), 2);
    EXPECT_EQ(Recursos_Compartidos(r, "otro-servidor-que-no-existe"), 0);
    EXPECT_TRUE(r.empty());
    EXPECT_LE(Nombre_Equipo().size(), 15u);
}

}  // namespace
