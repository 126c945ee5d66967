/*
 * Tests clsSemaforos, a lock kept as a file at the path given to Nombre. CrearSemaforo returns 0
 * when it takes the lock and 1 when it is already taken. BorrarSemaforo removes the file and
 * returns 0, or 1 when there was none. Tests use the CarpetaPrueba scratch folder to check the
 * file, a lock held open and seen by a second object, the empty-name message, and a race between
 * forked processes. Then clsFileCheck is tested, which polls a list of files on its timer and
 * reports those new or changed through ColModified.
 */
#include "util/clsSemaforos.h"

#include <sys/wait.h>
#include <unistd.h>

#include "CarpetaPrueba.h"
#include "platform/vb/Convert.h"
#include "util/clsFileCheck.h"

namespace {

using Semaforos = CarpetaPrueba;

TEST_F(Semaforos, TakeTwiceThenRelease) {
    clsSemaforos s;
    s.Nombre(R("Actual.sem"));
    EXPECT_EQ(s.CrearSemaforo(false), 0);
    // The lock file starts with "Sem:" and ends with CR LF.
    EXPECT_EQ(Leer("Actual.sem").substr(0, 4), "Sem:");
    EXPECT_EQ(Leer("Actual.sem").substr(Leer("Actual.sem").size() - 2), "\r\n");
    // A second take by the same object also returns 1.
    EXPECT_EQ(s.CrearSemaforo(false), 1);
    EXPECT_EQ(vb::CLng(s.BorrarSemaforo()), 0);
    EXPECT_FALSE(Existe("Actual.sem"));
    EXPECT_EQ(vb::CLng(s.BorrarSemaforo()), 1);
}

TEST_F(Semaforos, KeptOpenUntilReleased) {
    clsSemaforos s;
    s.Nombre(R("x.sem"));
    // Taken with true, the lock stays held until BorrarSemaforo, and only then can the other
    // object take it.
    EXPECT_EQ(s.CrearSemaforo(true), 0);
    clsSemaforos otro;
    otro.Nombre(R("x.sem"));
    EXPECT_EQ(otro.CrearSemaforo(false), 1);
    EXPECT_EQ(vb::CLng(s.BorrarSemaforo()), 0);
    EXPECT_EQ(otro.CrearSemaforo(false), 0);
}

TEST_F(Semaforos, EmptyNameShowsTheMessage) {
    std::vector<std::string> mensajes;
    // Message boxes go to this lambda. Each empty-name call shows the text once, with a 10-second
    // timeout.
    Servicios::SetMsgBox([&](const Servicios::PeticionMsgBox& p) {
        mensajes.push_back(p.texto);
        EXPECT_EQ(p.timeout_segundos, 10);
        return Servicios::kRespuestaOK;
    });
    clsSemaforos s;
    // With an empty name, CrearSemaforo returns 0 and BorrarSemaforo an empty Variant.
    EXPECT_EQ(s.CrearSemaforo(), 0);
    EXPECT_TRUE(s.BorrarSemaforo().IsEmpty());
    EXPECT_EQ(mensajes, (std::vector<std::string>{"Nombre de semaforo incorrecto", "Nombre de semaforo incorrecto"}));
}

// Many processes race for one semaphore, over and over: at no moment do two hold it.
TEST_F(Semaforos, NeverHeldByTwoProcesses) {
    // Four children run 200 rounds each.
    constexpr int kProcesos = 4, kRondas = 200;
    std::string sem = R("carrera.sem");
    std::string marca = R("dentro");
    std::vector<pid_t> hijos;
    for (int i = 0; i < kProcesos; ++i) {
        pid_t pid = fork();
        // In the child, _exit ends the process without running atexit handlers or flushing stdio
        // buffers copied from the parent. Codes: 3 means two processes held the lock at once, 4
        // means the marker could not be made, 5 means the child never took the lock, and 0 means
        // it took it at least once.
        if (pid == 0) {
            clsSemaforos s;
            s.Nombre(sem);
            int tomas = 0;
            for (int r = 0; r < kRondas; ++r) {
                // A failed take skips the round with no wait.
                if (s.CrearSemaforo(false) != 0) continue;
                ++tomas;
                // Inside: the marker must not exist; make it, then remove it.
                if (::access(marca.c_str(), F_OK) == 0) _exit(3);
                FILE* f = std::fopen(marca.c_str(), "w");
                if (!f) _exit(4);
                std::fclose(f);
                ::unlink(marca.c_str());
                s.BorrarSemaforo();
            }
            _exit(tomas > 0 ? 0 : 5);
        }
        hijos.push_back(pid);
    }
    for (pid_t h : hijos) {
        int estado = 0;
        // Every child is reaped, and it must have exited normally rather than by a signal.
        waitpid(h, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado));
        EXPECT_NE(WEXITSTATUS(estado), 3) << "two processes held the semaphore";
        // 0 or 5 (never got it under contention) are the only clean ends; anything
        // else is a failure inside the child, a sanitizer report included.
        const int codigo = WEXITSTATUS(estado);
        EXPECT_TRUE(codigo == 0 || codigo == 5) << "child ended with " << codigo;
    }
}

class Vigilancia : public CarpetaPrueba {};

TEST_F(Vigilancia, ReportsNewAndChangedFiles) {
    Escribir("a.txt", "uno");
    Escribir("b.txt", "dos");
    clsFileCheck fc;
    std::vector<std::vector<std::string>> avisos;
    // The changed paths arrive as a 1-based CollEx read with ItemString; the second collection is
    // not used here.
    fc.ColModified = [&](CollEx& rutas, CollEx&) {
        std::vector<std::string> r;
        for (int p = 1; p <= rutas.count(); ++p) r.push_back(rutas.ItemString(vb::Variant::Long(p)));
        avisos.push_back(r);
    };
    // The first tick comes at 50 ms and reports both existing files, but not the missing one.
    // After it, the interval is 1000.
    fc.CheckState(5, {R("a.txt"), R("b.txt"), R("falta.txt")});
    EXPECT_EQ(fc.Temporizador().Interval(), 50);
    fc.Tick();
    EXPECT_EQ(fc.Temporizador().Interval(), 1000);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0], (std::vector<std::string>{R("a.txt"), R("b.txt")}));
    // Unchanged files are not reported again.
    fc.Tick();
    EXPECT_EQ(avisos.size(), 1u);

    // Same second, other size: still reported.
    Escribir("b.txt", "doscientos");
    fc.Tick();
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[1], std::vector<std::string>{R("b.txt")});

    // REescanFile makes a watched file report on the next tick, and an unwatched path adds
    // nothing.
    fc.REescanFile(R("a.txt"));
    fc.REescanFile(R("nunca.txt"));
    fc.Tick();
    ASSERT_EQ(avisos.size(), 3u);
    EXPECT_EQ(avisos[2], std::vector<std::string>{R("a.txt")});

    // ReescanFiles reports both files at once, without waiting for a tick.
    fc.ReescanFiles();
    ASSERT_EQ(avisos.size(), 4u);
    EXPECT_EQ(avisos[3].size(), 2u);

    fc.ClearFiles();
    fc.Tick();
    EXPECT_EQ(avisos.size(), 4u);
}

TEST_F(Vigilancia, TimeEventEveryTicksPlusOne) {
    clsFileCheck fc;
    int eventos = 0;
    fc.TickTime = [&](vb::OleDate anterior, vb::OleDate ahora) {
        if (eventos == 0) {
            EXPECT_EQ(anterior, vb::FromParts({2000, 1, 1, 0, 0, 0}));
        }
        EXPECT_GE(ahora, anterior);
        ++eventos;
    };
    // With 0, every tick raises TickTime, giving 3 events. With 2, every third tick does, so 6
    // ticks add 2 more: 3 + 2 = 5.
    fc.CheckState(0, {});
    for (int i = 0; i < 3; ++i) fc.Tick();
    EXPECT_EQ(eventos, 3);
    fc.CheckState(2, {});
    for (int i = 0; i < 6; ++i) fc.Tick();
    EXPECT_EQ(eventos, 5);
}

}  // namespace
