/*
 * Tests the file helper module: splitting and validating paths, mapping this computer's shares to
 * local folders, existence checks, creating and deleting folders, reading and writing text and
 * bytes, copying, locks and dates, text replacement, checksums, the database access probe and free
 * file names. Injected callbacks let tests see the calls: shares, message boxes, progress text,
 * the database probe and the delete-at-exit register. Several tests reset these callbacks when
 * done. File tests run in a CarpetaPrueba folder: R builds a path inside it, and Existe, Escribir
 * and Leer work relative to it.
 */
#include "util/modGFArch.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "CarpetaPrueba.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"
#include "util/clsFuncionesArchivos.h"
#include "util/modGFArchFunciones.h"

namespace {

using namespace modGFArch;
using namespace modGFArchFunciones;

TEST(modGFArchNombres, RootsFoldersNamesAndJoins) {
    std::string resto = "sin tocar";
    // A drive path gives the root with a forward slash, and resto gets the rest with its slashes
    // turned forward.
    EXPECT_EQ(gfArch_RaizRuta("C:\\a\\b", resto), "C:/");
    EXPECT_EQ(resto, "a/b");
    resto = "sin tocar";
    // A UNC path that holds only server and share returns them without a trailing slash and leaves
    // resto untouched. With more after the share, the root ends in a slash.
    EXPECT_EQ(gfArch_RaizRuta("\\\\S\\H", resto), "//S/H");
    EXPECT_EQ(resto, "sin tocar");
    EXPECT_EQ(gfArch_RaizRuta("\\\\SRV\\SHR\\a\\b", resto), "//SRV/SHR/");
    EXPECT_EQ(resto, "a/b");
    EXPECT_EQ(gfArch_RaizRuta("/home/x", resto), "/");

    struct Carpeta {
        const char* ruta;
        bool barra;
        const char* esperado;
    };
    // A last part with a dot is taken as a file name and dropped, so "C:\\Mis.Datos" gives "C:".
    // "C:\\a\\b" has no dot and is kept whole. A name with no separator comes back as it is.
    const Carpeta carpetas[] = {
        {"C:\\a\\b.txt", false, "C:/a"}, {"C:\\a\\b.txt", true, "C:/a/"}, {"C:\\a\\b\\", true, "C:/a/b/"},
        {"C:\\a\\b", false, "C:/a/b"},   {"x.txt", false, "x.txt"},        {"C:\\Mis.Datos", false, "C:"},
        {"", true, ""},                  {"/srv/datos/*", true, "/srv/datos/"},
    };
    for (const auto& c : carpetas) EXPECT_EQ(gfArch_Carpeta(c.ruta, c.barra), c.esperado) << c.ruta;

    std::string ext = "previa";
    // The split is at the last dot. With false the dot stays on the name. With no dot the result
    // is empty and ext keeps its old value.
    EXPECT_EQ(gfArch_SepararExtension("informe.2024.txt", true, ext), "informe.2024");
    EXPECT_EQ(ext, "txt");
    EXPECT_EQ(gfArch_SepararExtension("informe.txt", false, ext), "informe.");
    ext = "previa";
    EXPECT_EQ(gfArch_SepararExtension("README", true, ext), "");
    EXPECT_EQ(ext, "previa");
    EXPECT_EQ(gfArch_CambiarExtension("a.txt", "bak"), "a.bak");
    // A name without a dot yields only the new extension.
    EXPECT_EQ(gfArch_CambiarExtension("a", "bak"), "bak");
    EXPECT_TRUE(gfArch_TieneExtension("C:\\x\\a.txt"));
    EXPECT_FALSE(gfArch_TieneExtension("C:\\x.y\\a"));
    EXPECT_EQ(gfArch_NombreArchivo("C:\\a/b\\c.txt"), "c.txt");
    EXPECT_EQ(gfArch_NombreArchivo("c.txt"), "c.txt");

    EXPECT_EQ(gfArch_UnirRuta("C:\\a\\", "\\b.txt"), "C:/a/b.txt");
    EXPECT_EQ(gfArch_UnirRuta("C:\\a", "b.txt"), "C:/a/b.txt");
    // Only one trailing separator of the base is removed, so a doubled one leaves "//". An empty
    // base still gets the separator.
    EXPECT_EQ(gfArch_UnirRuta("C:\\a\\\\", "b"), "C:/a//b");
    EXPECT_EQ(gfArch_UnirRuta("", "b"), "/b");
    EXPECT_EQ(gfArch_SinBarraFinal("a/b/"), "a/b");
    // Only a trailing forward slash is stripped; a backslash stays.
    EXPECT_EQ(gfArch_SinBarraFinal("a\\b"), "a\\b");
}

TEST(modGFArchNombres, SyntacticValidity) {
    struct Caso {
        const char* ruta;
        bool valida;
    };
    // The cases set these rules: the path must be rooted, and it must not repeat a backslash or
    // hold wildcards, commas or non-ASCII letters. '+' is accepted only in a UNC path, while
    // spaces, parentheses, tildes and braces are accepted.
    const Caso casos[] = {
        {"C:", true},          {"C:\\", true},          {"C:dir", true},          {"c:\\datos\\tpv.mdb", true},
        {"dir\\x", false},     {"C:\\a\\\\b", false},   {"C:\\a*b", false},       {"C:\\año\\x", false},
        {"\\\\srv\\shr\\a+b.txt", true},                {"C:\\x\\a+b.txt", false}, {"\\\\srv\\shr:x", false},
        {"C:\\Mi Empresa (1)\\~x{y}", true},           {"/srv/datos/tpv.mdb", true}, {"/srv/a,b/x", false},
    };
    for (const auto& c : casos) EXPECT_EQ(gfArch_RutaValida(c.ruta), c.valida) << c.ruta;
    // The second argument supplies a drive for a rooted path that has none, and it must include
    // the colon.
    EXPECT_TRUE(gfArch_RutaValida("\\datos", "d:"));
    EXPECT_FALSE(gfArch_RutaValida("\\datos", "d"));
}

TEST(modGFArchNombres, LocalFormOfThisComputersShares) {
    std::string equipo = gfArch_NombreEquipo();
    ASSERT_FALSE(equipo.empty());
    // Only DATOS is expected to map to a local folder; IMPRESORA paths are returned unchanged.
    SetProveedorCompartidos([] {
        return std::vector<Compartido>{{"IMPRESORA", 1, "/no"}, {"DATOS", 0, "/srv/datos"}};
    });
    EXPECT_EQ(gfArch_RutaLocal(""), "");
    EXPECT_EQ(gfArch_RutaLocal("D:\\x"), "D:\\x");
    // Computer and share names match ignoring case, and the remainder is appended with forward
    // slashes.
    EXPECT_EQ(gfArch_RutaLocal("\\\\" + vb::LCase(equipo) + "\\datos\\Empresa\\rovor.ini"),
              "/srv/datos/Empresa/rovor.ini");
    // A bare share with nothing after it is returned unchanged, and so are paths on other
    // computers.
    EXPECT_EQ(gfArch_RutaLocal("\\\\" + equipo + "\\DATOS"), "\\\\" + equipo + "\\DATOS");
    EXPECT_EQ(gfArch_RutaLocal("\\\\OTRO-EQUIPO-X\\DATOS\\x"), "\\\\OTRO-EQUIPO-X\\DATOS\\x");
    // The loopback address also counts as this computer.
    EXPECT_EQ(gfArch_RutaLocal("\\\\127.0.0.1\\DATOS\\y"), "/srv/datos/y");
    EXPECT_EQ(gfArch_RutaLocal("//" + equipo + "/IMPRESORA/x"), "//" + equipo + "/IMPRESORA/x");
    // Clears the provider so later tests see no shares.
    SetProveedorCompartidos({});
}

using Archivos = CarpetaPrueba;

TEST_F(Archivos, ExistenceIgnoresCaseAndTellsFilesFromFolders) {
    Escribir("Datos/TPV.mdb", "x");
    Escribir("Datos/.oculto", "x");
    EXPECT_TRUE(gfArch_ExisteArchivo(R("datos/tpv.MDB")));
    EXPECT_TRUE(gfArch_ExisteArchivo("C:\\DATOS\\tpv.mdb"));  // drive roots map under the data root
    // gfArch_ExisteArchivo rejects folders and the dot file, and it takes a wildcard literally.
    // gfArch_Existe also accepts folders and the dot file, and an empty path gives false.
    EXPECT_FALSE(gfArch_ExisteArchivo(R("Datos")));
    EXPECT_FALSE(gfArch_ExisteArchivo(R("Datos/")));
    EXPECT_FALSE(gfArch_ExisteArchivo(R("Datos/.oculto")));
    EXPECT_FALSE(gfArch_ExisteArchivo(R("Datos/*.mdb")));
    EXPECT_TRUE(gfArch_Existe(R("Datos")));
    EXPECT_TRUE(gfArch_Existe(R("Datos/.oculto")));
    EXPECT_FALSE(gfArch_Existe(""));
}

TEST_F(Archivos, FolderChainsAndDeletion) {
    // With true, the last part is taken as a file name, so only x/y is created. With false, every
    // part becomes a folder, and the drive path is created inside the test folder.
    EXPECT_TRUE(gfArch_CrearCarpetas(R("x/y/z.txt"), true));
    EXPECT_TRUE(Existe("x/y"));
    EXPECT_FALSE(Existe("x/y/z.txt"));
    EXPECT_TRUE(gfArch_CrearCarpetas("C:\\a\\b", false));
    EXPECT_TRUE(Existe("a/b"));

    Escribir("x/uno.txt", "1");
    Escribir("x/dos.TXT", "2");
    Escribir("x/tres.log", "3");
    Escribir("x/fijo.txt", "4");
    gfArch_PonerAtributos(R("x/fijo.txt"), kAtribSoloLectura);
    // Reading back shows the archive attribute added to the read-only one that was set.
    EXPECT_EQ(gfArch_LeerAtributos(R("x/fijo.txt")), kAtribSoloLectura | kAtribArchivo);
    // The pattern matches ignoring case, and the call returns false when any match could not be
    // deleted. A pattern with no matches returns true.
    EXPECT_FALSE(gfArch_Borrar(R("x/*.txt")));  // the read-only file stays
    EXPECT_FALSE(Existe("x/uno.txt"));
    EXPECT_FALSE(Existe("x/dos.TXT"));
    EXPECT_TRUE(Existe("x/fijo.txt"));
    EXPECT_TRUE(Existe("x/tres.log"));
    EXPECT_TRUE(gfArch_Borrar(R("x/*.nada")));

    // The whole tree under x goes, while the separate folder a/b stays.
    gfArch_BorrarCarpetaRecursiva(R("x/"));
    EXPECT_FALSE(Existe("x"));
    EXPECT_TRUE(Existe("a/b"));
}

TEST_F(Archivos, ReadingAndWriting) {
    // A missing file, an empty path and an empty file all read as one zero byte, not as an empty
    // vector.
    EXPECT_EQ(gfArch_LeerBytes(R("falta")), std::vector<std::uint8_t>{0});
    EXPECT_EQ(gfArch_LeerBytes(""), std::vector<std::uint8_t>{0});
    Escribir("vacio", "");
    EXPECT_EQ(gfArch_LeerBytes(R("vacio")), std::vector<std::uint8_t>{0});
    Escribir("diez", "0123456789");
    EXPECT_EQ(gfArch_LeerBytes(R("diez")).size(), 10u);
    EXPECT_EQ(gfArch_TamanoArchivo(R("diez")), 10);
    // Unlike gfArch_LeerBytes, getting the size and reading the whole file raise a VB error for a
    // missing file.
    EXPECT_THROW(gfArch_TamanoArchivo(R("falta")), vb::VbError);
    EXPECT_THROW(gfArch_LeerArchivoCompleto(R("falta")), vb::VbError);

    Escribir("t.txt", "xyz");
    // With the last argument true, the text is appended without a line end; with the defaults, the
    // file is overwritten and CRLF is added.
    gfArch_GrabarTexto("abc", R("t.txt"), false, true);
    EXPECT_EQ(Leer("t.txt"), "xyzabc");
    gfArch_GrabarTexto("abc", R("t.txt"));
    EXPECT_EQ(Leer("t.txt"), "abc\r\n");
    // gfArch_GrabarLinea adds CRLF in both calls: true appends and false overwrites.
    gfArch_GrabarLinea("más", R("t.txt"), false, true);
    EXPECT_EQ(Leer("t.txt"), "abc\r\nm\xE1s\r\n");  // written as CP1252
    // Reading back decodes CP1252 into the original UTF-8 text.
    EXPECT_EQ(gfArch_LeerArchivoCompleto(R("t.txt")), "abc\r\nmás\r\n");
    gfArch_GrabarLinea("solo", R("t.txt"), false, false);
    EXPECT_EQ(Leer("t.txt"), "solo\r\n");
    // The call does not raise when the folder is missing, and it creates no folders.
    gfArch_GrabarTexto("x", R("no/existe/t.txt"));
    EXPECT_FALSE(Existe("no"));

    Escribir("lineas.txt", "uno\r\ndos\rtres\ncuatro");
    std::vector<std::string> avisos;
    Servicios::SetInfo([&](std::string_view t, int) { avisos.emplace_back(t); });
    // A lone CR ends a line and becomes CRLF, a lone LF stays inside its line, and the last line
    // also gets CRLF. Progress goes through Servicios::SetInfo. The file has 20 bytes, 17 of them
    // outside the CR and CRLF ends, and 17/20 gives the final 85%.
    EXPECT_EQ(gfArch_LeerTexto(R("lineas.txt"), "Leyendo", true), "uno\r\ndos\r\ntres\ncuatro\r\n");
    ASSERT_FALSE(avisos.empty());
    EXPECT_EQ(avisos.front().substr(0, 8), "Leyendo ");
    EXPECT_EQ(avisos.back(), "Leyendo 85%");  // line ends are not counted
    // Here a missing file gives an empty string instead of an error.
    EXPECT_EQ(gfArch_LeerTexto(R("falta")), "");

    gfArch_CrearVacio(R("nuevo"));
    EXPECT_TRUE(Existe("nuevo"));
    // An existing file keeps its contents.
    gfArch_CrearVacio(R("diez"));
    EXPECT_EQ(Leer("diez"), "0123456789");
}

TEST_F(Archivos, CopyMoveAndRename) {
    Escribir("in/a.txt", "a");
    Escribir("in/b.txt", "b");
    Escribir("in/c.log", "c");
    // The third argument renames each copied source to that extension, and the destination folder
    // is created. Files that do not match the pattern are untouched.
    gfArch_CopiarArchivos(R("in/*.txt"), R("out"), "old", "");
    EXPECT_EQ(Leer("out/a.txt"), "a");
    EXPECT_EQ(Leer("out/b.txt"), "b");
    EXPECT_TRUE(Existe("in/a.old"));
    EXPECT_FALSE(Existe("in/a.txt"));
    EXPECT_TRUE(Existe("in/c.log"));

    Escribir("in2/a.txt", "nuevo");
    gfArch_CopiarArchivos(R("in2/*.txt"), R("out"), "", "", true);  // a copy is there already
    EXPECT_EQ(Leer("out/a.txt"), "a");
    EXPECT_TRUE(Existe("in2/a.txt"));
    // The fourth argument gives the copy a new extension, and afterwards the source is gone.
    gfArch_CopiarArchivos(R("in2/*.txt"), R("out"), "", "bak");
    EXPECT_EQ(Leer("out/a.bak"), "nuevo");
    EXPECT_FALSE(Existe("in2/a.txt"));

    // A single file with an empty destination succeeds. A folder path with no pattern fails, and
    // so does a pattern with no match.
    EXPECT_TRUE(gfArch_CopiarCarpeta(R("in/c.log"), ""));
    EXPECT_FALSE(gfArch_CopiarCarpeta(R("in/"), R("dest")));
    EXPECT_FALSE(gfArch_CopiarCarpeta(R("in/*.nada"), R("dest")));
    Escribir("src/x.mdb", "x");
    Escribir("src/sub/y.mdb", "y");
    // "*.*" also copies subfolders and keeps their structure.
    EXPECT_TRUE(gfArch_CopiarCarpeta(R("src/*.*"), R("dest/")));
    EXPECT_EQ(Leer("dest/x.mdb"), "x");
    EXPECT_EQ(Leer("dest/sub/y.mdb"), "y");
    // With true as the fourth argument, the file is moved instead of copied.
    EXPECT_TRUE(gfArch_CopiarCarpeta(R("src/x.mdb"), R("movido.mdb"), false, true));
    EXPECT_EQ(Leer("movido.mdb"), "x");
    EXPECT_FALSE(Existe("src/x.mdb"));

    // Renaming fails when the source is missing or the target already exists.
    EXPECT_TRUE(gfArch_Renombrar(R("movido.mdb"), R("renombrado.mdb")));
    EXPECT_FALSE(gfArch_Renombrar(R("movido.mdb"), R("otro.mdb")));
    Escribir("ocupado.mdb", "o");
    EXPECT_FALSE(gfArch_Renombrar(R("renombrado.mdb"), R("ocupado.mdb")));
}

TEST_F(Archivos, InUseReadOnlyAndDates) {
    Escribir("libre.mdb", "x");
    Escribir("fijo.mdb", "x");
    Escribir("usado.mdb", "x");
    Escribir(".oculto.mdb", "x");
    gfArch_PonerAtributos(R("fijo.mdb"), kAtribSoloLectura);
    // The exclusive flock holds until the descriptor is closed, and while it holds, Bloqueado
    // reports the file as locked.
    int fd = ::open(R("usado.mdb").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(gfArch_SoloLectura(R("libre.mdb")));
    EXPECT_TRUE(gfArch_SoloLectura(R("fijo.mdb")));
    clsFuncionesArchivos f;
    EXPECT_TRUE(f.Bloqueado(R("usado.mdb")));
    // A missing file and a dot file are not reported as read-only.
    EXPECT_FALSE(gfArch_SoloLectura(R("falta.mdb")));
    EXPECT_FALSE(gfArch_SoloLectura(R(".oculto.mdb")));
    ::close(fd);
    EXPECT_FALSE(gfArch_SoloLectura(R("usado.mdb")));

    auto fechas = gfArch_FechasArchivo(R("libre.mdb"));
    // Dates are OLE serials: for a file just written, the serial is above 40000 and within an hour
    // (1/24 of a day) of Now.
    EXPECT_GT(fechas.Modificacion.Serial(), 40000);
    EXPECT_LE(std::abs(fechas.Modificacion.Serial() - vb::Now().Serial()), 1.0 / 24);
    EXPECT_FALSE(gfArch_FechaArchivoTexto(R("libre.mdb")).empty());
    int mensajes = 0;
    Servicios::SetMsgBox([&](const Servicios::PeticionMsgBox& p) {
        EXPECT_EQ(p.texto, "Ocurrio un error leyendo las fechas");
        EXPECT_EQ(p.titulo, "Error");
        ++mensajes;
        return 1;
    });
    // With true as the second argument, a missing file shows one error box; with false it is
    // silent. Both calls return empty dates.
    EXPECT_TRUE(gfArch_FechasArchivo(R("falta"), true).Modificacion.IsEmpty());
    EXPECT_TRUE(gfArch_FechasArchivo(R("falta"), false).Acceso.IsEmpty());
    EXPECT_EQ(mensajes, 1);
    EXPECT_EQ(gfArch_FechaArchivoTexto(R("falta")), "");
}

TEST_F(Archivos, WaitForAFile) {
    Escribir("buzon/PEDIDO1.XML", "x");
    // The pattern matches ignoring case, and the name is returned without its folder. With no
    // match the wait ends with an empty string.
    EXPECT_EQ(gfArch_EsperarArchivo(R("buzon/*.xml"), 10), "PEDIDO1.XML");
    EXPECT_EQ(gfArch_EsperarArchivo(R("buzon/*.txt"), 1), "");
}

TEST(modGFArchTexto, FastReplacement) {
    struct Caso {
        const char* texto;
        const char* buscar;
        const char* poner;
        int inicio, cuenta;
        const char* esperado;
    };
    // Positions are 1-based, and -1 replaces every match. Matches do not overlap and are taken
    // from left to right, and an empty search leaves the text as it is. Starting at 3 replaces
    // only from there on but still returns the whole text.
    const Caso casos[] = {
        {"aXbXc", "X", "YY", 1, -1, "aYYbYYc"}, {"aXbXc", "X", "YY", 1, 1, "aYYbXc"},
        {"aXbXc", "X", "YY", 3, -1, "aXbYYc"},  {"aaa", "aa", "b", 1, -1, "ba"},
        {"aXbXc", "X", "Z", 1, -1, "aZbZc"},    {"abc", "", "Z", 1, -1, "abc"},
        {"año", "ñ", "n", 1, -1, "ano"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(gfArch_ReemplazarTexto(c.texto, c.buscar, c.poner, c.inicio, c.cuenta), c.esperado) << c.texto;
    // A sixth argument of 1 makes the match ignore case.
    EXPECT_EQ(gfArch_ReemplazarTexto("aXbx", "x", "-", 1, -1, 1), "a-b-");
    // Start 0 is out of range and raises an error.
    EXPECT_THROW(gfArch_ReemplazarTexto("a", "a", "b", 0), vb::VbError);
}

TEST_F(Archivos, ChecksumSkipsTheLastByte) {
    Escribir("art.dat", "abcdef");
    Escribir("art2.dat", "abcdeX");
    Escribir("art3.dat", "Xbcdef");
    // Changing the last byte leaves the sum the same, while changing the first byte changes it.
    EXPECT_EQ(gfArch_ChecksumArchivo(R("art.dat")), gfArch_ChecksumArchivo(R("art2.dat")));
    EXPECT_NE(gfArch_ChecksumArchivo(R("art.dat")), gfArch_ChecksumArchivo(R("art3.dat")));
    // A missing file and a one-byte file both give 1.
    EXPECT_EQ(gfArch_ChecksumArchivo(R("falta")), 1);
    Escribir("uno", "x");
    EXPECT_EQ(gfArch_ChecksumArchivo(R("uno")), 1);

    // With the head skipped, a long file is summed from byte 159392 on.
    std::string largo(159400, 'a');
    Escribir("largo", largo);
    // The change at byte 5 lies inside the skipped head, so only the full sum notices it.
    largo[5] = 'b';
    Escribir("largo2", largo);
    EXPECT_EQ(gfArch_ChecksumArchivo(R("largo"), true), gfArch_ChecksumArchivo(R("largo2"), true));
    EXPECT_NE(gfArch_ChecksumArchivo(R("largo")), gfArch_ChecksumArchivo(R("largo2")));
}

TEST_F(Archivos, DatabaseAccessTestIsCached) {
    int pruebas = 0, reparaciones = 0;
    bool sana = false;
    // The first callback tests a path and says whether it is healthy; the second repairs it.
    SetProbadorBaseDatos({[&](const std::string&) {
                              ++pruebas;
                              return sana;
                          },
                          [&](const std::string&) {
                              ++reparaciones;
                              sana = true;
                          }});
    // A missing file fails without the test callback being called.
    EXPECT_FALSE(gfArch_BaseDatosAccesible(R("falta.mdb")));
    EXPECT_EQ(pruebas, 0);
    Escribir("tpv.mdb", "x");
    EXPECT_FALSE(gfArch_BaseDatosAccesible(R("tpv.mdb")));
    // With true as the second argument, the repair runs once and the file then passes.
    EXPECT_TRUE(gfArch_BaseDatosAccesible(R("tpv.mdb"), true));
    EXPECT_EQ(reparaciones, 1);
    int antes = pruebas;
    // Results are cached by path ignoring case, so TPV.MDB reuses the earlier answer without a new
    // test.
    EXPECT_TRUE(gfArch_BaseDatosAccesible(R("TPV.MDB")));
    EXPECT_EQ(pruebas, antes);
    // With true as the third argument, the cache is bypassed and the file is tested again.
    EXPECT_TRUE(gfArch_BaseDatosAccesible(R("tpv.mdb"), false, true));
    EXPECT_EQ(pruebas, antes + 1);
    SetProbadorBaseDatos({});
}

TEST_F(Archivos, DatabaseAccessTestOnRealFiles) {
    // With no probe set, the check works on the real file.
    SetProbadorBaseDatos({});
    {
        jet::DBEngine motor;
        motor.CreateDatabase(R("real.mdb"))->Close();
    }
    EXPECT_TRUE(gfArch_BaseDatosAccesible(R("real.mdb"), false, true));
    {
        auto db = jet::DBEngine::Default().OpenDatabase(R("real.mdb"));
        EXPECT_TRUE(db->TableDefs().Find("tlrSysPruebas"));  // left there by the test
        db->Close();
    }
    EXPECT_TRUE(gfArch_BaseDatosAccesible(R("real.mdb"), false, true));  // and used again

    // A file that is no database fails, also after the repair, and is left as it was.
    Escribir("texto.mdb", "esto no es una base de datos");
    // Even with repair requested, a file that is not a database fails, keeps its content and
    // leaves no ".reparando" file behind.
    EXPECT_FALSE(gfArch_BaseDatosAccesible(R("texto.mdb"), true, true));
    EXPECT_EQ(Leer("texto.mdb"), "esto no es una base de datos");
    EXPECT_FALSE(Existe("texto.mdb.reparando"));
}

TEST_F(Archivos, FreeFileNames) {
    Escribir("inf/informe.txt", "");
    Escribir("inf/informe(1).txt", "");
    // Taken names get "(n)" with the lowest free n: (1) is taken here, so (2) is returned, and
    // that file is not created.
    EXPECT_EQ(gfArch_NombreArchivoLibre(R("inf"), "", "", "informe.txt"), R("inf") + "/informe(2).txt");
    EXPECT_FALSE(Existe("inf/informe(2).txt"));

    // In a missing folder, both the folder and the file are created.
    std::string libre = gfArch_NombreArchivoLibre(R("nueva/sub"), "", "", "datos.txt");
    EXPECT_EQ(libre, R("nueva/sub") + "/datos.txt");
    EXPECT_TRUE(Existe("nueva/sub/datos.txt"));

    std::vector<std::string> registrados;
    SetRegistrarBorrarAlSalir([&](const std::string& r) { registrados.push_back(r); });
    // The name starts with the prefix and ends in ".xml". The tmp folder is not created, and the
    // path goes to the delete-at-exit register.
    std::string temporal = gfArch_NombreArchivoLibre(R("tmp"), "req", "xml", "", true, true);
    EXPECT_EQ(temporal.substr(0, R("tmp").size() + 4), R("tmp") + "/req");
    EXPECT_EQ(temporal.substr(temporal.size() - 4), ".xml");
    EXPECT_FALSE(Existe("tmp"));
    EXPECT_EQ(registrados, std::vector<std::string>{temporal});

    // With true as the seventh argument, the given path itself is returned and the file is
    // created.
    std::string bloqueo = gfArch_NombreArchivoLibre(R("tpv_e.lck"), "", "", "", false, false, true);
    EXPECT_EQ(bloqueo, R("tpv_e.lck"));
    EXPECT_TRUE(Existe("tpv_e.lck"));
    SetRegistrarBorrarAlSalir({});
}

TEST_F(Archivos, ListingsIntoACollection) {
    Escribir("x/b.txt", "");
    Escribir("x/a.txt", "");
    Escribir("x/c.log", "");
    Escribir("x/sub/d.txt", "");
    Escribir("x/sub.dir/e.txt", "");
    CollEx col;
    // Entries are full paths ordered by name, read by 1-based index or with the path as key.
    // Listing the same pattern again adds no duplicates.
    gfArch_ListarArchivosColEx(R("x/*.txt"), col);
    ASSERT_EQ(col.count(), 2);
    EXPECT_EQ(col.ItemString(vb::Variant::Long(1)), R("x") + "/a.txt");
    EXPECT_EQ(col.ItemString(R("x") + "/b.txt"), R("x") + "/b.txt");
    gfArch_ListarArchivosColEx(R("x/*.txt"), col);
    EXPECT_EQ(col.count(), 2);

    CollEx carpetas;
    // With kAtribCarpeta only folders are listed, and sub.dir is not among the matches for "*".
    gfArch_ListarArchivosColEx(R("x/*"), carpetas, 0, false, kAtribCarpeta);
    ASSERT_EQ(carpetas.count(), 1);
    EXPECT_EQ(carpetas.ItemString(vb::Variant::Long(1)), R("x") + "/sub");

    CollEx fechas;
    // With true as the fourth argument, each entry gets a comma and the file's date after the
    // path.
    gfArch_ListarArchivosColEx(R("x/a.txt"), fechas, 0, true);
    ASSERT_EQ(fechas.count(), 1);
    EXPECT_EQ(fechas.ItemString(vb::Variant::Long(1)).rfind(R("x") + "/a.txt,", 0), 0u);

    for (int i = 0; i < 5; ++i) Escribir("y/f" + std::to_string(i) + ".txt", "");
    CollEx ultimos;
    // A value of 2 over five files is expected to yield three entries, the first being f4.txt.
    gfArch_ListarArchivosColEx(R("y/*.txt"), ultimos, 2);
    EXPECT_EQ(ultimos.count(), 3);
    EXPECT_EQ(ultimos.ItemString(vb::Variant::Long(1)), R("y") + "/f4.txt");
}

}  // namespace
