/*
 * These tests cover the file-backed counter: how a counter's working file name is built, how the
 * next value follows the start, maximum, reset and fixed values, how a yearly file continues the
 * plain one and restarts in a new year, and where the wrappers put their files. The `Contadores`
 * fixture fixes the year so that yearly names are predictable. The last two tests start real
 * processes to check that a held lock file makes a call fail instead of returning a number, and
 * that concurrent callers never get the same value.
 */
#include "util/ModBuscaUltimoArchivo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "CarpetaPrueba.h"

namespace {

using namespace ModBuscaUltimoArchivo;

// `Siguiente` passes false for the first flag and for the yearly flag and 0 for the last argument,
// so these tests exercise only the series rules.
class Contadores : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // The year is fixed, so yearly names such as `ZZZC1P2026.TXT` do not depend on the clock.
        SetAnioParaPruebas(2026);
    }
    std::optional<std::int32_t> Siguiente(const std::string& archivo, bool soloLeer = false, int start = 1,
                                          int maximo = 0, bool reset = false, int fijar = 0) {
        return Contador_Archivo_Siguiente(false, archivo, soloLeer, start, maximo, false, reset, fijar, 0);
    }
};

TEST_F(Contadores, NamesOfTheWorkingFile) {
    // The terminal service answers 3, which is the value the first, second and fourth cases pass
    // as their terminal.
    Servicios::SetNumeroTerminal([] { return 3; });
    struct Caso {
        bool p;
        const char* archivo;
        bool anual;
        int terminal;
        const char* nombre;
    };
    // Every name comes out uppercased. With the first flag and yearly on, P and the year go before
    // the extension. Terminal 0 adds `_0000` when the flag is off. A trailing P in the given name
    // is dropped when the flag is off. `ped.dat` with both flags on and terminal 0 keeps its name.
    const Caso casos[] = {
        {false, "/srv/zzzC1.txt", false, 3, "/srv/ZZZC1.TXT"},
        {true, "/srv/zzzC1.txt", true, 3, "/srv/ZZZC1P2026.TXT"},
        {false, "/srv/zzzC1.txt", false, 0, "/srv/ZZZC1_0000.TXT"},
        {false, "/srv/zzzC1P.txt", false, 3, "/srv/ZZZC1.TXT"},
        {true, "/srv/ped.dat", true, 0, "/srv/PED.DAT"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreContador(c.p, c.archivo, c.anual, c.terminal, 2026), c.nombre) << c.archivo;
}

TEST_F(Contadores, SeriesRules) {
    std::string f = R("c.txt");
    EXPECT_EQ(Siguiente(f), 1);  // created with the start number
    EXPECT_EQ(Siguiente(f), 2);
    // The stored value is followed by CR LF.
    EXPECT_EQ(Leer("C.TXT"), "2\r\n");
    // Read-only returns the current value without advancing it.
    EXPECT_EQ(Siguiente(f, true), 2);

    Escribir("CERO.TXT", "0\r\n");
    EXPECT_EQ(Siguiente(R("cero.txt")), 2);  // 0 counts as the start, then advances

    Escribir("MAX.TXT", "998");
    // The stored 998 would become 999, which reaches the maximum of 999, so the series wraps back
    // to the start, 1.
    EXPECT_EQ(Siguiente(R("max.txt"), false, 1, 999), 1);

    Escribir("TURNO.TXT", " 41 \r\n");
    // With a maximum of -1, the stored 41 is not continued and the start, 1, comes back.
    EXPECT_EQ(Siguiente(R("turno.txt"), false, 1, -1), 1);

    // A fixed value of 25 is both returned and stored.
    EXPECT_EQ(Siguiente(R("fijo.txt"), false, 1, 0, false, 25), 25);
    EXPECT_EQ(Leer("FIJO.TXT"), "25\r\n");
    // A reset returns the start and ignores the stored 25.
    EXPECT_EQ(Siguiente(R("fijo.txt"), false, 1, 0, true), 1);

    EXPECT_EQ(Siguiente(R("nuevo.txt"), true, 7), 7);  // read-only still creates it
    EXPECT_TRUE(Existe("NUEVO.TXT"));
}

TEST_F(Contadores, YearlyFileContinuesThePlainOneThenRestarts) {
    Escribir("lineas.txt", "41\r\n");
    auto f = R("lineas.txt");
    // No yearly file exists yet, so the first yearly value continues from the plain file's 41. The
    // next call gives 42 and is written to `LINEAS2026.TXT`.
    EXPECT_EQ(Contador_Archivo_Siguiente(false, f, false, -1, 0, true, false, 0, 0), 41);
    EXPECT_EQ(Contador_Archivo_Siguiente(false, f, false, -1, 0, true, false, 0, 0), 42);
    EXPECT_TRUE(Existe("LINEAS2026.TXT"));
    SetAnioParaPruebas(2027);
    // In 2027 there is no yearly file, so the series restarts at the start, -1, and then advances
    // to 0.
    EXPECT_EQ(Contador_Archivo_Siguiente(false, f, false, -1, 0, true, false, 0, 0), -1);
    EXPECT_FALSE(Existe("lineas.txt"));  // last year's file exists: the plain one goes
    EXPECT_EQ(Contador_Archivo_Siguiente(false, f, false, -1, 0, true, false, 0, 0), 0);
}

TEST_F(Contadores, WrappersUseTheServerFolderAndSettings) {
    std::filesystem::create_directories(m_raiz / "srv");
    // Only the server folder is provided; the wrappers resolve their files there.
    Servicios::SetCarpetas({.temporal = {}, .aplicacion = {}, .datos = {}, .servidor = [this] { return R("srv"); }});
    EXPECT_EQ(Contador_Archivo_Pedido(false, "1", true), 1);
    EXPECT_EQ(Contador_Archivo_Pedido(false, "1", true), 2);
    EXPECT_TRUE(Existe("srv/PED1.TXT"));
    EXPECT_EQ(Contador_Archivo_ZzzC(false, vb::Variant::Long(1), false), 1);
    EXPECT_TRUE(Existe("srv/ZZZC1.TXT"));
    // A counter value of 0 leaves the number out of the file name: `ZZZ.TXT` instead of
    // `ZZZ0.TXT`.
    EXPECT_EQ(Contador_Archivo_ZzzC(false, vb::Variant::Long(0), true), 1);
    EXPECT_TRUE(Existe("srv/ZZZ.TXT"));
    // The lines counter starts at -1, as in the yearly test.
    EXPECT_EQ(Contador_Archivo_Lineas(), -1);
    EXPECT_EQ(Contador_Archivo_Lineas(), 0);
    EXPECT_EQ(Contador_Archivo_Global(true), 1);
}

TEST_F(Contadores, LockHeldElsewhereIsAFailureNotANumber) {
    Escribir("OCUPADO.TXT", "5\r\n");
    // The lock sits next to the counter as a `.lck` file. The child opens it itself, so its own
    // `flock` conflicts with the exclusive lock the parent holds here.
    int fd = ::open(R("OCUPADO.TXT.lck").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    pid_t hijo = fork();
    if (hijo == 0) {
        // Another process: the lock is not obtained within its attempts.
        auto r = Contador_Archivo_Siguiente(false, R("ocupado.txt"), false, 1, 0, false, false, 0, 0);
        // Exit code 0 means the call returned an empty optional.
        _exit(r.has_value() ? 1 : 0);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    ::close(fd);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    // The failed call left the stored 5 untouched. Once the lock is released, the next call
    // advances it to 6.
    EXPECT_EQ(Leer("OCUPADO.TXT"), "5\r\n");
    EXPECT_EQ(Siguiente(R("ocupado.txt")), 6);
}

// Several processes draw from one counter at once: every number once, none missing,
// also when some calls give up waiting.
TEST_F(Contadores, ConcurrentProcessesNeverShareANumber) {
    // 4 processes times 40 calls must yield exactly the numbers 1 to 160.
    constexpr int kProcesos = 4, kVeces = 40;
    std::string f = R("compartido.txt");
    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    std::vector<pid_t> hijos;
    for (int i = 0; i < kProcesos; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            ::close(tubo[0]);
            for (int v = 0; v < kVeces; ++v) {
                // A call that gives up waiting for the lock reports a failure and takes no
                // number; the caller may try again. Under a loaded machine that happens, so
                // the test retries instead of depending on timing.
                std::optional<std::int32_t> n;
                for (int intento = 0; !n && intento < 1000; ++intento)
                    n = Contador_Archivo_Siguiente(false, f, false, 1, 0, false, false, 0, 0);
                // -999 marks a caller that ran out of retries; it would break the final 1-to-160
                // check.
                std::int32_t valor = n.value_or(-999);
                // Each 4-byte write to the pipe is shorter than `PIPE_BUF`, so values from
                // different children never interleave.
                if (::write(tubo[1], &valor, sizeof valor) != sizeof valor) _exit(2);
            }
            _exit(0);
        }
        hijos.push_back(pid);
    }
    ::close(tubo[1]);
    std::vector<std::int32_t> numeros;
    std::int32_t valor;
    while (::read(tubo[0], &valor, sizeof valor) == sizeof valor) numeros.push_back(valor);
    ::close(tubo[0]);
    for (pid_t h : hijos) {
        int estado = 0;
        waitpid(h, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    ASSERT_EQ(numeros.size(), static_cast<std::size_t>(kProcesos * kVeces));
    std::sort(numeros.begin(), numeros.end());
    // After sorting, a duplicate or a gap shifts some position away from i + 1.
    for (std::size_t i = 0; i < numeros.size(); ++i) ASSERT_EQ(numeros[i], static_cast<std::int32_t>(i + 1));
}

}  // namespace
