/*
 * Tests the open and save file dialog wrappers by way of a hook set with SetMostrarDialogo, and
 * tests the one-by-one file search. Each dialog test installs a hook with Elegir and then calls
 * Dialogo_Abrir_Archivo or Dialogo_Guardar_Archivo. It then checks both the request the hook
 * received and the outputs written back into the caller's variables. The search tests use the
 * CarpetaPrueba fixture, whose Escribir makes files and whose R builds paths inside its folder.
 * They walk the matches with BuscarArchivos and BuscarSiguienteArchivoEX.
 */
#include "util/mCommonDialog.h"

#include <gtest/gtest.h>

#include <optional>

#include "CarpetaPrueba.h"
#include "util/clsFuncionesArchBuscar.h"

namespace {

using namespace mCommonDialog;
using namespace std::string_literals;

class Dialogos : public ::testing::Test {
protected:
    // Removes the hook so each later test starts with no dialog installed, which is the state in
    // which every call is a cancel.
    void TearDown() override { SetMostrarDialogo(nullptr); }
    // A user who picks a file: path, name, filter pair and returned flags.
    void Elegir(std::string ruta, std::string nombre, std::int32_t indice, std::int32_t flagsExtra = 0) {
        // The hook copies the request into m_vista before changing it, so tests see what the
        // wrapper sent and not what the hook returned. ruta and nombre must be no longer than
        // kLargoBuffer, because the padding length is kLargoBuffer minus their size.
        SetMostrarDialogo([=, this](PeticionDialogo& p) {
            m_vista = p;
            // Padding with NULs to the full buffer length fills the fixed-size field the way a
            // dialog would. The expected outputs show that the wrapper keeps only the text before
            // the padding.
            p.archivo = ruta + std::string(kLargoBuffer - ruta.size(), '\0');
            p.tituloArchivo = nombre + std::string(kLargoBuffer - nombre.size(), '\0');
            p.indiceFiltro = indice;
            p.flags |= flagsExtra;
            return true;
        });
    }
    // Stays empty until a hook runs, so ASSERT_TRUE(m_vista) proves the dialog was actually
    // reached.
    std::optional<PeticionDialogo> m_vista;
};

TEST_F(Dialogos, FilterReachesTheDialogAndTheChosenPairComesBack) {
    Elegir("/datos/informe.txt", "informe.txt", 2);
    std::string archivo = "inicial.txt", titulo, filtro = "Text|*.txt|All|*.*";
    bool soloLectura = false;
    // The input flags mix the hook and template bits with 0x80000. The request is expected to drop
    // the first two and keep the extra bit.
    std::int32_t indice = 1, flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | 0x80000;
    ASSERT_TRUE(Dialogo_Abrir_Archivo(archivo, titulo, true, false, soloLectura, true, filtro, indice, "/datos",
                                      "Abrir", "txt", -1, flags));
    ASSERT_TRUE(m_vista);
    // The bar-separated pairs reach the dialog NUL-separated, ending with a double NUL.
    EXPECT_EQ(m_vista->filtro, "Text\0*.txt\0All\0*.*\0\0"s);
    EXPECT_EQ(m_vista->propietario, 0);  // -1: no owner window
    EXPECT_EQ(m_vista->archivo.size(), kLargoBuffer);
    // The request's file buffer starts with the initial name followed by its terminating NUL.
    EXPECT_EQ(m_vista->archivo.substr(0, 12), "inicial.txt\0"s);
    EXPECT_EQ(m_vista->flags, OFN_SHAREAWARE | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | 0x80000);
    EXPECT_EQ(archivo, "/datos/informe.txt");
    EXPECT_EQ(titulo, "informe.txt");
    EXPECT_EQ(indice, 2);
    // Afterwards filtro holds only the chosen pair: index 2 selects "All" and "*.*", joined by one
    // NUL.
    EXPECT_EQ(filtro, "All\0*.*"s);
    EXPECT_FALSE(soloLectura);
}

TEST_F(Dialogos, OpenFlagsAndTheReadOnlyBox) {
    // OFN_READONLY in the flags the hook returns is what turns soloLectura to true.
    Elegir("/a.txt", "a.txt", 1, OFN_READONLY);
    std::string archivo, titulo, filtro = "Todo:*.*";
    bool soloLectura = false;
    std::int32_t indice = 1, flags = 0;
    ASSERT_TRUE(Dialogo_Abrir_Archivo(archivo, titulo, false, true, soloLectura, false, filtro, indice, "", "", "",
                                      1234, flags));
    EXPECT_EQ(m_vista->flags, OFN_SHAREAWARE | OFN_ALLOWMULTISELECT);
    EXPECT_EQ(m_vista->propietario, 1234);
    EXPECT_TRUE(soloLectura);
    EXPECT_EQ(filtro, "Todo\0*.*"s);

    // An index beyond the pairs gives an empty filter.
    Elegir("/a.txt", "a.txt", 5);
    filtro = "Todo|*.*";
    ASSERT_TRUE(Dialogo_Abrir_Archivo(archivo, titulo, false, false, soloLectura, false, filtro, indice, "", "", "",
                                      -1, flags));
    EXPECT_EQ(filtro, "");
}

TEST_F(Dialogos, SaveFlags) {
    Elegir("/b.mdb", "b.mdb", 1);
    std::string archivo, titulo, filtro = "Access|*.mdb";
    std::int32_t indice = 1, flags = OFN_ENABLEHOOK;
    ASSERT_TRUE(Dialogo_Guardar_Archivo(archivo, titulo, true, filtro, indice, "", "Guardar", "mdb", -1, flags));
    // The save wrapper marks the request with guardar, and flags passed in are replaced by the
    // ones it sets.
    EXPECT_TRUE(m_vista->guardar);
    EXPECT_EQ(m_vista->flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_EQ(archivo, "/b.mdb");
}

TEST_F(Dialogos, CancelClearsTheOutputs) {
    // A hook returning false and a hook that throws must both act as a cancel. Each clears the
    // texts and flags, but the index ends as 0 for save and -1 for open.
    for (bool guardar : {false, true}) {
        SCOPED_TRACE(guardar);
        SetMostrarDialogo(guardar ? MostrarDialogoFn([](PeticionDialogo&) { return false; })
                                  : MostrarDialogoFn([](PeticionDialogo&) -> bool { throw std::runtime_error("x"); }));
        std::string archivo = "x", titulo = "y", filtro = "A|*.a";
        bool soloLectura = true;
        std::int32_t indice = 1, flags = 7;
        bool r = guardar ? Dialogo_Guardar_Archivo(archivo, titulo, false, filtro, indice, "", "", "", -1, flags)
                         : Dialogo_Abrir_Archivo(archivo, titulo, false, false, soloLectura, false, filtro, indice,
                                                 "", "", "", -1, flags);
        EXPECT_FALSE(r);
        EXPECT_EQ(archivo, "");
        EXPECT_EQ(titulo, "");
        EXPECT_EQ(filtro, "");
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(indice, guardar ? 0 : -1);
    }
    // Without a dialog installed every call is a cancel.
    SetMostrarDialogo(nullptr);
    std::string a, t, f;
    std::int32_t i = 1, fl = 0;
    EXPECT_FALSE(Dialogo_Guardar_Archivo(a, t, false, f, i, "", "", "", -1, fl));
}

class BuscarArchivos : public CarpetaPrueba {};

// Matching ignores case, so uno.TXT is found, and the expected order is by name: dos, tres, uno.
// Passing 0 moves to the next match and gives nullptr after the last one; passing 1 starts again
// from the first.
TEST_F(BuscarArchivos, MatchesOneByOne) {
    Escribir("uno.TXT", "1");
    Escribir("dos.txt", "2");
    Escribir("tres.txt", "3");
    Escribir("otro.dat", "4");
    clsArchivo patron;
    patron.RutaCompleta(R("*.txt"));
    clsFuncionesArchBuscar b;
    auto primero = b.BuscarArchivos(patron);
    ASSERT_TRUE(primero);
    EXPECT_EQ(primero->Nombre(), "dos.txt");
    EXPECT_EQ(primero->Ruta(), patron.Ruta());
    EXPECT_EQ(b.BuscarSiguienteArchivoEX(0)->Nombre(), "tres.txt");
    EXPECT_EQ(b.BuscarSiguienteArchivoEX(0)->RutaCompleta(), R("uno.TXT"));
    EXPECT_EQ(b.BuscarSiguienteArchivoEX(0), nullptr);
    EXPECT_EQ(b.BuscarSiguienteArchivoEX(1)->Nombre(), "dos.txt");
    EXPECT_EQ(b.BuscarSiguienteArchivoEX(0)->Nombre(), "tres.txt");
}

// With no match, the first call still returns an object that carries the folder and an empty name,
// and the next call returns nullptr.
TEST_F(BuscarArchivos, NoMatchGivesTheFolderAndNoName) {
    clsArchivo patron;
    patron.RutaCompleta(R("*.xyz"));
    clsFuncionesArchBuscar b;
    auto r = b.BuscarArchivos(patron);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Ruta(), patron.Ruta());
    EXPECT_EQ(r->Nombre(), "");
    EXPECT_EQ(b.BuscarSiguienteArchivoEX(0), nullptr);
}

}  // namespace
