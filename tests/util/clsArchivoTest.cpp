/*
 * Tests that clsArchivo keeps the folder, name, prefix and extension of one path in step whenever
 * any one of them is set. It also checks the paths the class builds from those parts: renamed,
 * retry, auto-numbered and re-rooted. Each test drives one object through its setters and reads
 * the parts back.
 */
#include "util/clsArchivo.h"

#include <gtest/gtest.h>

#include "platform/vb/VbError.h"

namespace {

TEST(clsArchivo, PartsStayConsistent) {
    clsArchivo a;
    a.RutaCompleta("C:\\datos\\ventas.mdb");
    EXPECT_EQ(a.Ruta(), "C:\\datos\\");
    EXPECT_EQ(a.Nombre(), "ventas.mdb");
    EXPECT_EQ(a.Prefijo(), "ventas");
    EXPECT_EQ(a.Extension(), "mdb");
    EXPECT_EQ(a.RutaCompleta(), "C:\\datos\\ventas.mdb");

    a.RutaCompleta("/srv/cola/m1.txt");
    EXPECT_EQ(a.Ruta(), "/srv/cola/");
    EXPECT_EQ(a.Nombre(), "m1.txt");

    a.Nombre("a.b.txt");
    EXPECT_EQ(a.Prefijo(), "a.b");
    EXPECT_EQ(a.Extension(), "txt");
    // Prefijo splits "a.b.txt" at the last dot, but the number is inserted before the first dot,
    // giving "a1.b.txt".
    EXPECT_EQ(a.AutoIncrementarNombre(), "a1.b.txt");

    a.Nombre("cola.txt");
    a.Extension(".lck");
    EXPECT_EQ(a.Extension(), "lck");
    EXPECT_EQ(a.Nombre(), "cola.lck");
    // A dot inside a prefix being set is dropped, so "nu.eva" plus "lck" gives "nueva.lck".
    a.Prefijo("nu.eva");
    EXPECT_EQ(a.Nombre(), "nueva.lck");

    // A dotless name has an empty prefix, and Extension still returns the earlier "lck". Setting
    // an extension then leaves the dotless name as it is.
    a.Nombre("LEEME");
    EXPECT_EQ(a.Prefijo(), "");
    EXPECT_EQ(a.Extension(), "lck");
    a.Extension("txt");
    EXPECT_EQ(a.Nombre(), "LEEME");

    clsArchivo vacio;
    // A missing trailing separator is added, a backslash after "C:\x". One already present is not
    // doubled.
    vacio.Ruta("C:\\x");
    EXPECT_EQ(vacio.Ruta(), "C:\\x\\");
    vacio.Ruta("/x/");
    EXPECT_EQ(vacio.Ruta(), "/x/");
}

TEST(clsArchivo, RenamedAndRetryPaths) {
    clsArchivo a;
    a.RutaCompleta("C:/x/ventas.mdb");
    a.ExtensionRenombrar("bak");
    // Both results swap in the extension given to ExtensionRenombrar. With a folder argument a "/"
    // is put between that folder and the name. Without one, the file's own folder is used.
    EXPECT_EQ(a.RutaCompletaRenombrada("D:/copias"), "D:/copias/ventas.bak");
    EXPECT_EQ(a.RutaCompletaRenombrada(), "C:/x/ventas.bak");
    a.RutaReintento("C:/cola/reintentar/");
    a.Nombre("m1.txt");
    EXPECT_EQ(a.RutaCompletaReintento(), "C:/cola/reintentar/m1.txt");
}

TEST(clsArchivo, NumberedNames) {
    struct Caso {
        const char* nombre;
        int usar;
        const char* esperado;
    };
    // A trailing number in the prefix goes up by one ("Cierre09" gives "Cierre10"), and a name
    // without one gets 1. A non-zero second argument sets the number outright, so 7 with 3 gives
    // "Cierre3".
    const Caso casos[] = {
        {"Cierre.txt", 0, "Cierre1.txt"}, {"Cierre7.txt", 0, "Cierre8.txt"}, {"Cierre09.txt", 0, "Cierre10.txt"},
        {"Cierre7.txt", 3, "Cierre3.txt"}, {"2024.txt", 0, "2025.txt"},      {"sinext", 0, "sinext1"},
    };
    for (const auto& c : casos) {
        clsArchivo a;
        a.Nombre(c.nombre);
        EXPECT_EQ(a.AutoIncrementarNombre(false, c.usar), c.esperado) << c.nombre;
        // With false as the first argument, the stored name is left unchanged.
        EXPECT_EQ(a.Nombre(), c.nombre);
    }
    clsArchivo grande;
    grande.Nombre("x99999999999.txt");
    // An eleven-digit trailing number makes AutoIncrementarNombre throw vb::VbError.
    EXPECT_THROW(grande.AutoIncrementarNombre(), vb::VbError);
}

TEST(clsArchivo, Roots) {
    clsArchivo a;
    struct Caso {
        const char* ruta;
        const char* raiz;
        const char* resto;
    };
    // A UNC path has a root only with both server and share, and the root comes back with forward
    // slashes and a trailing one. When nothing follows the root, or there is no root, resto keeps
    // the "(igual)" it was given.
    const Caso casos[] = {
        {"\\\\srv\\datos\\tpv\\x.mdb", "//srv/datos/", "tpv/x.mdb"},
        {"C:\\datos\\x.mdb", "C:/", "datos/x.mdb"},
        {"C:", "C:/", "(igual)"},
        {"datos\\x.mdb", "", "(igual)"},
        {"\\\\srv", "", "(igual)"},
        {"\\\\srv\\datos", "//srv/datos/", "(igual)"},
    };
    for (const auto& c : casos) {
        std::string resto = "(igual)";
        EXPECT_EQ(a.ExtraerRaiz(c.ruta, resto), c.raiz) << c.ruta;
        EXPECT_EQ(resto, c.resto) << c.ruta;
    }
    // Only the root changes; "datos/tpv/" is kept, with separators that match the stored path in
    // both cases.
    a.Ruta("C:/datos/tpv/");
    a.CambiarRaizEnPath("D:/");
    EXPECT_EQ(a.Ruta(), "D:/datos/tpv/");
    a.Ruta("C:\\datos\\");
    a.CambiarRaizEnPath("E:\\");
    EXPECT_EQ(a.Ruta(), "E:\\datos\\");
}

}  // namespace
