/*
 * Checks Ruta_UNC, which rewrites a path on a mapped drive, a mount or a shared folder into a UNC
 * name. It uses the table given to ConfigurarTablaUNC: drives or mounts to remote roots, and
 * shares with their local folders, which become \\equipo\share under Nombre_Equipo. TearDown sets
 * an empty table so each test starts from none. Recursos_Compartidos lists the shares of this
 * computer only. LeerTablaUNC parses the text of the setting into the same table.
 */
#include "util/MUncName.h"

#include <gtest/gtest.h>

namespace {

using namespace MUncName;

class MUncNameTest : public ::testing::Test {
protected:
    void TearDown() override { ConfigurarTablaUNC({}); }
    // Builds a share; tipo 0 is the ordinary kind.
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
    // ADMIN$ carries a tipo other than 0, and its folder is never rewritten, as the C:\Windows
    // case shows.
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
    // Drive letters ignore case and slash direction; a remote root loses its trailing backslash.
    // Folders match ignoring case but only as whole components, so C:\Database stays, and a root
    // share keeps the rest of the path.
    for (const auto& c : casos) EXPECT_EQ(Ruta_UNC(c.ruta), c.esperado) << c.ruta;
}

TEST_F(MUncNameTest, WithoutShareFoldersLocalPathsStay) {
    TablaUNC t;
    t.recursos = {Recurso("DATA", "C:\\Data")};
    // With con_carpetas false, no folder is known, so local paths stay and the list gives -1 with
    // names but empty folders.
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
    // The computer name is at most 15 characters.
    EXPECT_LE(Nombre_Equipo().size(), 15u);
}

// The table as the setting holds it, with mounted shares on native folders as a Linux
// terminal has them.
TEST_F(MUncNameTest, TableFromTheSettingWithNativeMounts) {
    // Entries split on '|', CR LF or LF, with the spaces around them trimmed. Drive and native
    // folder names go to unidades and plain names to recursos. "sin igual" with no '=', "=x" with
    // no name and "Y:=" with no value are dropped.
    const TablaUNC t = LeerTablaUNC(
        " Z: = \\\\srv\\data |/mnt/caja2=\\\\CAJA2\\TPV\r\nDATOS=/srv/tillora\nsin igual|=x|Y:=|DATA=C:\\Data");
    ASSERT_EQ(t.unidades.size(), 2u);
    EXPECT_EQ(t.unidades[0].unidad, "Z:");
    EXPECT_EQ(t.unidades[0].remoto, "\\\\srv\\data");
    EXPECT_EQ(t.unidades[1].unidad, "/mnt/caja2");
    ASSERT_EQ(t.recursos.size(), 2u);
    EXPECT_EQ(t.recursos[0].nombre, "DATOS");
    EXPECT_EQ(t.recursos[0].carpeta, "/srv/tillora");
    EXPECT_EQ(t.recursos[0].tipo, 0);
    EXPECT_EQ(t.recursos[1].carpeta, "C:\\Data");
    ConfigurarTablaUNC(t);
    const std::string equipo = Nombre_Equipo();
    struct Caso {
        std::string ruta;
        std::string esperado;
    } casos[] = {
        {"Z:\\Ventas\\x.mdb", "\\\\srv\\data\\Ventas\\x.mdb"},
        {"z:Ventas\\x.mdb", "\\\\srv\\data\\Ventas\\x.mdb"},
        {"Z:\\", "\\\\srv\\data"},
        {"/mnt/caja2/Ventas/x.mdb", "\\\\CAJA2\\TPV\\Ventas\\x.mdb"},
        {"/mnt/caja2", "\\\\CAJA2\\TPV"},
        {"/mnt/caja22/x.mdb", "/mnt/caja22/x.mdb"},  // another folder that only begins alike
        {"/MNT/caja2/x.mdb", "/MNT/caja2/x.mdb"},    // native paths compare exactly
        {"/srv/tillora/x.mdb", "\\\\" + equipo + "\\DATOS\\x.mdb"},
        {"/srv/tillorax/x.mdb", "/srv/tillorax/x.mdb"},
        {"C:\\DATA\\x.mdb", "\\\\" + equipo + "\\DATA\\x.mdb"},
        {"//srv/data/x.mdb", "//srv/data/x.mdb"},
        {"tillora/x.mdb", "tillora/x.mdb"},
    };
    for (const auto& c : casos) EXPECT_EQ(Ruta_UNC(c.ruta), c.esperado) << c.ruta;
    // Empty setting text gives an empty table.
    EXPECT_TRUE(LeerTablaUNC("").unidades.empty());
    EXPECT_TRUE(LeerTablaUNC("").recursos.empty());
}

}  // namespace
