/*
 * Exercises clsArchivoTexto, a list of lines with a 1-based cursor that Load fills from a file and
 * Save writes back. Each test writes bytes into the CarpetaPrueba scratch folder (Escribir, R,
 * Leer, Existe), runs Load or Save, and checks the lines, the bytes on disk, and ErrorNum and
 * ErrorMsg. Load splits at CR LF, CR and LF alike and turns single-byte text into UTF-8. Save
 * turns it back into single bytes, as "dós" becoming "\xf3" shows, and puts the given terminator
 * after every line, the last included.
 */
#include "util/clsArchivoTexto.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "tests/util/CarpetaPrueba.h"

namespace {

class clsArchivoTextoTest : public CarpetaPrueba {
protected:
    // Reads every line by moving the cursor from 1 to LineCount. This leaves the cursor on the
    // last line.
    std::vector<std::string> Lineas(clsArchivoTexto& a) {
        std::vector<std::string> r;
        for (std::int32_t i = 1; i <= a.LineCount(); ++i) {
            a.CurLine(i);
            r.push_back(a.Text());
        }
        return r;
    }
};

using V = std::vector<std::string>;

// A trailing terminator adds no empty last line ("a\r\nb\r\n" gives two lines), while leading LFs
// do give empty lines.
TEST_F(clsArchivoTextoTest, LoadSplitsAtEveryKindOfLineEnd) {
    struct Caso {
        std::string bytes;
        V lineas;
    } casos[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\n\nx", {"", "", "x"}},
        {"s\xf3lo\xf1", {"s\xc3\xb3lo\xc3\xb1"}},  // CP1252 bytes read into UTF-8
        {"caf\xc3\xa9\r\n", {"caf\xc3\xa9"}},           // valid UTF-8 stays UTF-8
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        Escribir("f.txt", casos[i].bytes);
        clsArchivoTexto a;
        a.Load(R("f.txt"));
        EXPECT_EQ(a.ErrorNum, 0);
        EXPECT_EQ(Lineas(a), casos[i].lineas) << i;
    }
}

// With BlockSize 1000, the 70000-character line is read across about seventy blocks. It must still
// come back as one line, with its CR before it and its CR LF after it counted as single line ends.
TEST_F(clsArchivoTextoTest, ALineLongerThanABlockStaysWhole) {
    const std::string larga(70000, 'x');
    Escribir("largo.txt", "a\r" + larga + "\r\nb");
    clsArchivoTexto a;
    a.BlockSize = 1000;
    a.Load(R("largo.txt"));
    EXPECT_EQ(Lineas(a), (V{"a", larga, "b"}));
}

// An empty file gives the same error code and text as a missing one, and the lines already held
// are kept.
TEST_F(clsArchivoTextoTest, LoadingNothingKeepsTheLines) {
    Escribir("vacio.txt", "");
    clsArchivoTexto a;
    a.AppendLine("previa");
    for (const std::string& ruta : {R("vacio.txt"), R("no_existe.txt")}) {
        a.Load(ruta);
        EXPECT_EQ(a.ErrorNum, clsArchivoTexto::kErrNoExiste);
        // kErrNoExiste is pinned to this exact bit pattern, read as a signed 32-bit value.
        EXPECT_EQ(a.ErrorNum, static_cast<std::int32_t>(0x80040001u));
        EXPECT_EQ(a.ErrorMsg, "File Does Not Exist");
        EXPECT_EQ(Lineas(a), V{"previa"});
    }
}

TEST_F(clsArchivoTextoTest, SaveWritesEveryLineWithItsTerminator) {
    clsArchivoTexto a;
    a.AppendLine("uno");
    a.AppendLine("dós");
    a.AppendLine("tres");
    // A BlockSize smaller than a line still writes every line whole.
    a.BlockSize = 4;
    a.Save(R("salida.csv"), "\r\n");
    EXPECT_EQ(a.ErrorNum, 0);
    EXPECT_EQ(Leer("salida.csv"), "uno\r\nd\xf3s\r\ntres\r\n");

    // The old 500-byte file is fully replaced, with none of its tail left after the shorter new
    // content.
    Escribir("salida2.csv", std::string(500, 'z'));
    a.Save(R("salida2.csv"), "\n");
    EXPECT_EQ(Leer("salida2.csv"), "uno\nd\xf3s\ntres\n");
    // Saving under a Windows path as the program writes it.
    a.Save("C:\\salida3.txt", ";");
    EXPECT_EQ(a.ErrorNum, 0);
    // Leer finds the file as "salida3.txt" inside the scratch folder, so the drive path lands
    // there.
    EXPECT_EQ(Leer("salida3.txt"), "uno;d\xf3s;tres;");
}

TEST_F(clsArchivoTextoTest, SaveFailures) {
    clsArchivoTexto a;
    // Saving with no lines gives kErrNadaQueGrabar and creates no file. An empty path gives
    // kErrSinArchivo. A missing folder gives kErrNoSeEscribe with the path appended to the
    // message.
    a.Save(R("x.txt"), "\r\n");
    EXPECT_EQ(a.ErrorNum, clsArchivoTexto::kErrNadaQueGrabar);
    EXPECT_EQ(a.ErrorMsg, "Save: There is nothing to save");
    EXPECT_FALSE(Existe("x.txt"));

    a.AppendLine("l");
    a.Save("", "\r\n");
    EXPECT_EQ(a.ErrorNum, clsArchivoTexto::kErrSinArchivo);
    EXPECT_EQ(a.ErrorMsg, "Save: No File Specified");

    const std::string ruta = R("nueva/sin/carpeta.txt");
    a.Save(ruta, "\r\n");
    EXPECT_EQ(a.ErrorNum, clsArchivoTexto::kErrNoSeEscribe);
    EXPECT_EQ(a.ErrorMsg, "Save: Could Not Write File " + ruta);

    // A successful save resets both ErrorNum and ErrorMsg left by the earlier failure.
    a.Save(R("ok.txt"), "\r\n");
    EXPECT_EQ(a.ErrorNum, 0);
    EXPECT_EQ(a.ErrorMsg, "");
}

// A write that fails half-way (the disk fills up) must not leave a cut file in place of
// the old one. The file-size limit makes the failure happen for root as for anyone.
TEST_F(clsArchivoTextoTest, AFailedSaveLeavesTheOldFile) {
    Escribir("datos.txt", "antiguo");
    clsArchivoTexto a;
    for (int i = 0; i < 200; ++i) a.AppendLine(std::string(100, 'n'));
    a.BlockSize = 1000;

    // 200 lines of 100 characters plus CR LF come to 20400 bytes, well past the 4096-byte soft
    // limit set here. SIGXFSZ is ignored so the write fails with an error instead of ending the
    // process. Both settings are restored right after Save, before any EXPECT runs.
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit limite = antes;
    limite.rlim_cur = 4096;
    void (*senal_antes)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    a.Save(R("datos.txt"), "\r\n");
    ::setrlimit(RLIMIT_FSIZE, &antes);
    ::signal(SIGXFSZ, senal_antes);

    EXPECT_EQ(a.ErrorNum, clsArchivoTexto::kErrNoSeEscribe);
    EXPECT_EQ(a.ErrorMsg, "Save: Could Not Write File " + R("datos.txt"));
    EXPECT_EQ(Leer("datos.txt"), "antiguo");
    // Nothing half-written is left beside it either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_raiz), std::filesystem::directory_iterator()), 1);

    // A target that is a folder cannot be replaced: the folder and its content stay.
    Escribir("carpeta/dentro.txt", "x");
    a.Save(R("carpeta"), "\r\n");
    EXPECT_EQ(a.ErrorNum, clsArchivoTexto::kErrNoSeEscribe);
    EXPECT_EQ(Leer("carpeta/dentro.txt"), "x");
    // The two entries are datos.txt and the folder itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_raiz), std::filesystem::directory_iterator()), 2);
}

// With no lines, CurLine is 0, Text reads empty, and setting Text has no effect. CreateNew
// replaces the content with that many empty lines.
TEST_F(clsArchivoTextoTest, CursorAndLines) {
    clsArchivoTexto a;
    EXPECT_EQ(a.CurLine(), 0);
    EXPECT_EQ(a.Text(), "");
    a.Text("ignorado");
    a.CreateNew(3);
    EXPECT_EQ(Lineas(a), (V{"", "", ""}));
    a.CreateNew(5);
    // A position past LineCount is clamped to the last line, 5.
    a.CurLine(10);
    EXPECT_EQ(a.CurLine(), 5);
    a.CurLine(0);
    EXPECT_EQ(a.Text(), "");
    // Zero and negative positions are stored as given rather than clamped, and Text reads empty
    // there.
    a.CurLine(-2);
    EXPECT_EQ(a.CurLine(), -2);
    a.CurLine(2);
    a.Text("dos");
    a.CreateNew(0);
    EXPECT_EQ(a.ErrorNum, clsArchivoTexto::kErrCrear);
    EXPECT_EQ(a.ErrorMsg, "Error");
    EXPECT_EQ(a.LineCount(), 5);
    a.CurLine(2);
    EXPECT_EQ(a.Text(), "dos");
    a.AddLine();
    EXPECT_EQ(a.CurLine(), 6);
    EXPECT_EQ(a.Text(), "");
}

}  // namespace
