#include "util/ModGFSys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <map>
#include <set>

#include "platform/vb/Strings.h"
#include "tests/util/CarpetaPrueba.h"
#include "util/Servicios.h"

namespace {

using namespace ModGFSys;

// Real processes: copies of sleep under a name no other process has, so that finding
// and ending by name can only touch what the test started.
class ModGFSysProcesos : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        m_nombre = "tlrduerme" + std::to_string(::getpid()) + "xzq";
        m_programa = m_raiz / m_nombre;
        std::filesystem::copy_file("/bin/sleep", m_programa);
        std::filesystem::permissions(m_programa, std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        for (std::int32_t pid : m_hijos) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        gfSys_SetProcesarMensajes(nullptr);
        CarpetaPrueba::TearDown();
    }
    std::int32_t Dormir(std::int32_t flags = kPrioridadNormal) {
        const InformacionProceso info = gfSys_EjecutarProceso(m_programa.string(), m_nombre + " 60", 1, false, flags);
        EXPECT_NE(info.dwProcessId, 0);
        if (info.dwProcessId != 0) m_hijos.push_back(info.dwProcessId);
        return info.dwProcessId;
    }
    // Waits for the child and tells whether SIGKILL ended it.
    static bool MatadoConKill(std::int32_t pid) {
        int estado = 0;
        return ::waitpid(pid, &estado, 0) == pid && WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL;
    }
    static bool Vivo(std::int32_t pid) {
        std::int32_t h = pid;
        return !gfSys_ProcesoTerminado(h);
    }

    std::string m_nombre;
    std::filesystem::path m_programa;
    std::vector<std::int32_t> m_hijos;
};

TEST_F(ModGFSysProcesos, FindingByNameWithoutEnding) {
    const std::int32_t a = Dormir();
    const std::int32_t b = Dormir();
    const std::set<std::int32_t> nuestros{a, b};
    // Inside the name, neither its start nor its end, and holding the whole process id:
    // copies started by other test processes running at the same time never match it.
    const std::string fragmento = m_nombre.substr(3, m_nombre.size() - 5);
    struct Caso {
        std::string nombre;
        bool contiene;
        bool encuentra;
    } casos[] = {
        {m_nombre, false, true},
        {vb::UCase(m_nombre), false, true},
        {m_nombre + ".exe", false, true},
        {m_nombre.substr(2), false, true},  // the file name ends with it
        {fragmento, true, true},
        {fragmento, false, false},
        {m_nombre + "zz", false, false},
    };
    for (const auto& c : casos) {
        const std::int32_t pid = gfSys_BuscarProceso(c.nombre, 0, 4, c.contiene);
        if (c.encuentra) {
            EXPECT_TRUE(nuestros.count(pid)) << c.nombre;
        } else {
            EXPECT_EQ(pid, 0) << c.nombre;
        }
    }
    EXPECT_TRUE(Vivo(a));
    EXPECT_TRUE(Vivo(b));
}

TEST_F(ModGFSysProcesos, EndingEveryInstanceButOne) {
    const std::int32_t propio = Dormir();
    const std::int32_t otro = Dormir();
    EXPECT_EQ(gfSys_BuscarProceso(m_nombre, propio, 2, false), -1);
    EXPECT_TRUE(MatadoConKill(otro));
    EXPECT_TRUE(Vivo(propio));
    // With no other instance left the spared one still counts as a match.
    EXPECT_EQ(gfSys_BuscarProceso(m_nombre, propio, 2, false), -1);
    EXPECT_TRUE(Vivo(propio));
    // Mode 3 ends only the one named.
    EXPECT_EQ(gfSys_BuscarProceso(m_nombre, propio, 3, false), -1);
    EXPECT_TRUE(MatadoConKill(propio));
    EXPECT_EQ(gfSys_BuscarProceso(m_nombre, 0, 0, false), 0);
}

TEST_F(ModGFSysProcesos, EndingTheFirstOrAll) {
    const std::int32_t a = Dormir();
    const std::int32_t b = Dormir();
    const std::int32_t primero = gfSys_BuscarProceso(m_nombre, 0, 1, false);
    ASSERT_TRUE(primero == a || primero == b);
    EXPECT_TRUE(MatadoConKill(primero));
    const std::int32_t segundo = primero == a ? b : a;
    EXPECT_TRUE(Vivo(segundo));
    EXPECT_EQ(gfSys_BuscarProceso(m_nombre, 0, 0, false), -1);
    EXPECT_TRUE(MatadoConKill(segundo));
}

TEST_F(ModGFSysProcesos, EndingByIdAndWatching) {
    const std::int32_t pid = Dormir();
    EXPECT_FALSE(gfSys_TerminarProcesoId(0));
    EXPECT_FALSE(gfSys_TerminarProcesoId(-1));
    std::int32_t h = pid;
    EXPECT_FALSE(gfSys_ProcesoTerminado(h));
    EXPECT_TRUE(gfSys_TerminarProcesoId(pid, 3));
    while (!gfSys_ProcesoTerminado(h)) {
    }
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(gfSys_TerminarProcesoId(pid));  // collected: nothing left to end
}

TEST_F(ModGFSysProcesos, AStartedProgramHoldsNoneOfOurFiles) {
    // A pipe without close-on-exec, as any file or socket the program opens may be: while
    // a child holds its write end, the read end never sees the end of the data.
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const std::int32_t pid = Dormir();
    ASSERT_NE(pid, 0);
    ::close(tubo[1]);
    ::fcntl(tubo[0], F_SETFL, O_NONBLOCK);
    char c;
    EXPECT_EQ(::read(tubo[0], &c, 1), 0) << "the child kept our descriptor open";
    ::close(tubo[0]);
    EXPECT_TRUE(Vivo(pid));
}

TEST_F(ModGFSysProcesos, PriorityClassesBecomeNiceValues) {
    const std::int32_t pid = Dormir(kPrioridadInactiva);
    errno = 0;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 19);
}

TEST_F(ModGFSysProcesos, StartFailuresGiveZeros) {
    for (const auto& [app, linea] : std::vector<std::pair<std::string, std::string>>{
             {R("no_existe"), ""}, {"", ""}, {"", "programa-que-no-existe-en-path"}}) {
        const InformacionProceso info = gfSys_EjecutarProceso(app, linea);
        EXPECT_EQ(info.hProcess, 0) << app << linea;
        EXPECT_EQ(info.dwProcessId, 0) << app << linea;
        EXPECT_FALSE(gfSys_EjecutarYEsperar(app, linea));
    }
}

TEST_F(ModGFSysProcesos, ArgumentsAreSplitLikeACommandLineAndNeverGoThroughAShell) {
    const std::string d = m_raiz.string();
    // Every name below would make a shell run something or split the word; each must
    // reach touch as one argument, byte for byte.
    struct Caso {
        std::string linea;  // what follows "touch " on the command line
        std::vector<std::string> creados;
    } casos[] = {
        {"\"" + d + "/a b.txt\"", {"a b.txt"}},
        {d + "/$(id) " + d + "/`id`", {"$(id)", "`id`"}},
        {d + "/c;d " + d + "/e&&f", {"c;d", "e&&f"}},
        {"\"" + d + "/$(echo z) > y\"", {"$(echo z) > y"}},
        {d + "/comilla\\\"dentro", {"comilla\"dentro"}},
    };
    for (const auto& c : casos) {
        EXPECT_TRUE(gfSys_EjecutarYEsperar("", "touch " + c.linea)) << c.linea;
        for (const std::string& nombre : c.creados) EXPECT_TRUE(Existe(nombre)) << c.linea << " -> " << nombre;
    }
    EXPECT_FALSE(Existe("z"));
    EXPECT_FALSE(Existe("y"));
    // With comspec the whole command is in the first argument, still without a shell.
    EXPECT_TRUE(gfSys_EjecutarYEsperar("touch " + d + "/e|f", "", 0, true));
    EXPECT_TRUE(Existe("e|f"));
    // With the program named apart, the line is its argument list with argv[0] first.
    EXPECT_TRUE(gfSys_EjecutarYEsperar("/usr/bin/touch", "touch " + d + "/g$HOME"));
    EXPECT_TRUE(Existe("g$HOME"));
}

TEST_F(ModGFSysProcesos, WaitingStopsAfterTheTimeAndLeavesTheProgramRunning) {
    int mensajes = 0;
    gfSys_SetProcesarMensajes([&] { ++mensajes; });
    EXPECT_TRUE(gfSys_EjecutarYEsperar(m_programa.string(), m_nombre + " 60", 0, false, kPrioridadNormal, 1, ""));
    EXPECT_GT(mensajes, 0);
    const std::int32_t pid = gfSys_BuscarProceso(m_nombre, 0, 4, false);
    ASSERT_NE(pid, 0);
    m_hijos.push_back(pid);
    EXPECT_TRUE(Vivo(pid));
}

TEST_F(ModGFSysProcesos, TheQuestionDecidesWhetherToWaitOn) {
    std::vector<Servicios::PeticionMsgBox> preguntas;
    Servicios::SetMsgBox([&](const Servicios::PeticionMsgBox& p) {
        preguntas.push_back(p);
        return preguntas.size() == 1 ? Servicios::kRespuestaOK : Servicios::kRespuestaCancelar;
    });
    EXPECT_TRUE(gfSys_EjecutarYEsperar(m_programa.string(), m_nombre + " 60", 0, false, kPrioridadNormal, 1,
                                       "Actualizando"));
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[0].texto, "Actualizando\r\n¿Desea continuar el proceso?");
    EXPECT_EQ(preguntas[0].titulo, "Ejecutando proceso");
    EXPECT_EQ(preguntas[0].estilo, 1 + 256);
    EXPECT_EQ(preguntas[0].timeout_segundos, 10);
    const std::int32_t pid = gfSys_BuscarProceso(m_nombre, 0, 4, false);
    if (pid != 0) m_hijos.push_back(pid);
}

TEST_F(ModGFSysProcesos, WaitingWithoutLimitEndsWithTheProgram) {
    EXPECT_TRUE(gfSys_EjecutarYEsperar(m_programa.string(), m_nombre + " 0", 1, false, kPrioridadNormal, 0, "x"));
    EXPECT_EQ(gfSys_BuscarProceso(m_nombre, 0, 4, false), 0);
}

class ModGFSysCarpetas : public CarpetaPrueba {};

TEST_F(ModGFSysCarpetas, TemporaryFolders) {
    Servicios::Carpetas c;
    c.temporal = [this] { return R("tlrtmp") + "/"; };
    Servicios::SetCarpetas(c);
    EXPECT_EQ(gfSys_CarpetaTemporal("", true), R("tlrtmp") + "/temp/");
    EXPECT_TRUE(std::filesystem::is_directory(m_raiz / "tlrtmp" / "temp"));
    EXPECT_EQ(gfSys_CarpetaTemporal("x.txt", true), R("tlrtmp") + "/temp/x.txt");
    const std::string sistema = gfSys_CarpetaTemporal();
    ASSERT_FALSE(sistema.empty());
    EXPECT_EQ(sistema.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(sistema));
}

TEST(ModGFSys, JoiningPaths) {
    const std::pair<std::pair<const char*, const char*>, const char*> casos[] = {
        {{"C:\\tmp\\", "a.txt"}, "C:\\tmp\\a.txt"},
        {{"C:\\tmp", "a.txt"}, "C:\\tmp\\a.txt"},
        {{"C:/tmp/", "a.txt"}, "C:/tmp/a.txt"},
        {{"/tmp", "a.txt"}, "/tmp/a.txt"},
    };
    for (const auto& [e, r] : casos) EXPECT_EQ(gfSys_UnirRuta(e.first, e.second), r);
}

TEST(ModGFSys, SystemQuestions) {
    EXPECT_EQ(gfSys_VersionWindows(), 3);
    EXPECT_EQ(gfSys_UnidadVolumen(), "");
    EXPECT_NO_THROW(gfSys_FirewallAutorizar(""));
    EXPECT_NO_THROW(gfSys_ActivarSalvapantallas(true));
    std::vector<bool> pedidos;
    gfSys_SetSalvapantallas([&](bool activo) { pedidos.push_back(activo); });
    gfSys_ActivarSalvapantallas(false);
    gfSys_SetSalvapantallas(nullptr);
    EXPECT_EQ(pedidos, std::vector<bool>{false});
}

}  // namespace

namespace {

// A window tree as the window system would show it: handle -> (class, parent).
TEST(ModGFSys, TheFormHostingAControl) {
    const std::map<std::uint32_t, std::pair<std::string, std::uint32_t>> ventanas = {
        {1, {"TlrMDIForm", 0}},  {2, {"MDIClient", 1}},   {3, {"TlrFormDC", 2}},  {4, {"TlrMarco", 3}},
        {5, {"TlrBoton", 4}},    {10, {"TlrFormDC", 0}},  {11, {"", 10}},         {12, {"TlrLista", 11}},
        {20, {"TlrMarco", 0}},   {21, {"TlrBoton", 20}},  {30, {"TlrMDIForm", 0}}, {31, {"TlrBoton", 30}},
    };
    ArbolVentanas arbol;
    arbol.clase = [&](std::uint32_t h) { return ventanas.count(h) ? ventanas.at(h).first : std::string(); };
    arbol.padre = [&](std::uint32_t h) { return ventanas.count(h) ? ventanas.at(h).second : 0u; };
    arbol.clases_formulario = {"tlrform"};
    arbol.clases_mdi = {"TlrMDIForm"};
    EXPECT_EQ(gfSys_VentanaFormulario(5, 6), 0u) << "no tree installed yet";
    gfSys_SetArbolVentanas(arbol);
    struct Caso {
        std::uint32_t hwnd;
        std::int32_t niveles;
        std::uint32_t forma;
    } casos[] = {
        {5, 6, 3},    // a button in a frame in an MDI child form
        {3, 6, 3},    // the form itself
        {5, 2, 0},    // the levels run out before the form
        {5, 3, 3},
        {12, 6, 10},  // a window whose class cannot be read is passed over
        {21, 6, 0},   // the chain ends without a form
        {31, 6, 31},  // whatever sits right under an MDI parent counts as its child form
        {2, 6, 0},    // MDICLIENT itself: no child visited before it
        {0, 6, 0},
    };
    for (const auto& c : casos) EXPECT_EQ(gfSys_VentanaFormulario(c.hwnd, c.niveles), c.forma) << c.hwnd;
    // The MDI parent class also marks the level above an MDI child.
    arbol.clases_formulario = {"TlrFormDC"};
    gfSys_SetArbolVentanas(arbol);
    EXPECT_EQ(gfSys_VentanaFormulario(4, 6), 3u);
    gfSys_SetArbolVentanas({});
}

}  // namespace
