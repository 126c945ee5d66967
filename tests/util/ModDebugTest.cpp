/*
 * These tests cover the trace writer in `ModDebug`: depth-based indentation driven by the step
 * argument, area switches and the master switch, extra lines, the raw UTF-16 mode, the daily and
 * simple log files, loading debug switches from the ini file, the key-press log with its display
 * warning, and the step trace in `modGFApp`. `ModDebug` keeps shared state such as the depth and
 * the switches. The `DebugLog` fixture therefore resets it before and after each test and points
 * the temporary, program and data folders into the test folder. The last test checks which paths
 * count as local to this computer.
 */
#include "util/ModDebug.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "CarpetaPrueba.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "platform/vb/Strings.h"
#include "util/modGFApp.h"
#include "util/modGFArch.h"

namespace {

class DebugLog : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        // Resetting returns the depth to 0 and the switches to their start, so no test inherits
        // indentation or flags from another.
        ModDebug::Reiniciar();
        Servicios::SetCarpetas({.temporal = [this] { return R("tmp/"); },
                                .aplicacion = [this] { return R("app/"); },
                                .datos = [this] { return R("datos/"); },
                                .servidor = {}});
        std::filesystem::create_directories(R("tmp"));
        std::filesystem::create_directories(R("app"));
        std::filesystem::create_directories(R("datos"));
    }
    void TearDown() override {
        ModDebug::Reiniciar();
        // The error sink, step trace mode and trace path are cleared so later tests start without
        // them.
        vb::SetErrorSink({});
        modGFApp::gfApp_ConfigurarTraza(0, "");
        CarpetaPrueba::TearDown();
    }
    // The records of a file written by Log_Debug / Log_Simple, quotes removed.
    std::vector<std::string> Registros(const std::string& ruta) {
        // A record starts at a double quote and ends at the next quote followed by CR LF, so a CR
        // LF inside a record does not split it. An unterminated tail is ignored.
        std::ifstream in(ruta, std::ios::binary);
        std::string todo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        std::size_t i = 0;
        while ((i = todo.find('"', i)) != std::string::npos) {
            std::size_t j = todo.find("\"\r\n", i + 1);
            if (j == std::string::npos) break;
            out.push_back(todo.substr(i + 1, j - i - 1));
            i = j + 3;
        }
        return out;
    }
    // The body after the stamp: from the program tag on.
    static std::string Cuerpo(const std::string& registro) { return registro.substr(registro.find("[TLR]")); }
    std::string Ini(const std::string& clave) {
        // `<falta>` is returned only when the key is absent, which lets tests tell a missing key
        // from any written value.
        return Servicios::IniActual().Cargar(R("tmp/ferolt.ini"), "PRX", clave, "<falta>");
    }
};

TEST_F(DebugLog, StepsIndentAndTheDepthReturns) {
    std::string f = R("traza.txt");
    // A step of 1 marks the line with `->` and raises the depth. A step of 0 indents three spaces
    // per level. A step of -1 marks `<-` and lowers the depth before writing. Trace: depth 1 gives
    // `dentro` three spaces, and after `sale` the depth is 0 again.
    ModDebug::Log_Debug("entra", {}, true, f, 1);
    ModDebug::Log_Debug("dentro", {}, true, f, 0);
    ModDebug::Log_Debug("sale", {}, true, f, -1);
    ModDebug::Log_Debug("sin sangria", {}, true, f, 0);
    auto r = Registros(f);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(Cuerpo(r[0]), "[TLR]->entra");
    EXPECT_EQ(Cuerpo(r[1]), "[TLR]   dentro");
    EXPECT_EQ(Cuerpo(r[2]), "[TLR]<-sale");
    EXPECT_EQ(Cuerpo(r[3]), "[TLR]sin sangria");
    EXPECT_EQ(ModDebug::Profundidad(), 0);
}

TEST_F(DebugLog, OffAreasWriteNothingUnlessTheMasterAreaIsOn) {
    std::string f = R("traza.txt");
    // An area switch that is off writes no file and leaves the depth unchanged.
    ModDebug::Log_Debug("apagado", {}, false, f, 1);
    EXPECT_FALSE(std::filesystem::exists(f));
    EXPECT_EQ(ModDebug::Profundidad(), 0);  // the depth is not touched either
    // `Debug_Android` on acts as the master area and lets the line through despite the false area.
    ModDebug::Debug_Android = true;
    ModDebug::Log_Debug("con android", {}, false, f, 0);
    EXPECT_EQ(Registros(f).size(), 1u);
}

TEST_F(DebugLog, ExtraLinesStandUnderTheLineAndDeepNestingResets) {
    std::string f = R("traza.txt");
    ModDebug::Log_Debug("a", {}, true, f, 1);
    ModDebug::Log_Debug("b", {}, true, f, 1);
    // At depth 2 each extra line after a CR LF gets the same six spaces as the main line.
    ModDebug::Log_Debug("linea", "uno\r\ndos", true, f, 0);
    auto r = Registros(f);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(Cuerpo(r[2]), "[TLR]      linea\r\n      uno\r\n      dos");

    // A step of 1000 writes nothing but resets the depth to 0.
    ModDebug::Log_Debug("reinicia", {}, true, f, 1000);
    EXPECT_EQ(ModDebug::Profundidad(), 0);
    EXPECT_EQ(Registros(f).size(), 3u);

    // After 101 increments the depth is over 100. The next line is written without indentation,
    // followed by a blank line and the note, and the depth drops to 0.
    for (int i = 0; i < 101; ++i) ModDebug::Log_Debug("x", {}, true, f, 1);
    ModDebug::Log_Debug("otra", {}, true, f, 0);
    r = Registros(f);
    EXPECT_EQ(Cuerpo(r.back()), "[TLR]otra\r\n\r\n TABULACION >100 SE PONE 0");
    EXPECT_EQ(ModDebug::Profundidad(), 0);
}

TEST_F(DebugLog, RawModeAppendsUtf16AndTheDailyFileIsInTheProgramFolder) {
    std::string f = R("crudo.bin");
    // The sixth argument selects raw mode. The file receives the line and the extra joined by a
    // space, as UTF-16 little-endian bytes, with no quotes or CR LF.
    ModDebug::Log_Debug("añ", "€", true, f, 0, true);
    EXPECT_EQ(Leer("crudo.bin"), std::string("a\0\xF1\0 \0\xAC\x20", 8));
    // The daily file name begins with the program folder followed by `log`.
    EXPECT_EQ(ModDebug::Archivo_Log_Diario().rfind(R("app/log"), 0), 0u);
    // Without a file argument the line goes to the daily file.
    ModDebug::Log_Debug("al diario", {}, true);
    EXPECT_EQ(Registros(ModDebug::Archivo_Log_Diario()).size(), 1u);
}

TEST_F(DebugLog, SimpleLogGoesToTheTemporaryFolder) {
    // The simple log writes to `LogTLR.txt` in the temporary folder. Each record ends with ` LOG->
    // ` plus the text, and an extra appears before it as `* x`.
    ModDebug::Log_Simple("hola");
    ModDebug::Log_Simple("con extra", "x");
    auto r = Registros(R("tmp/LogTLR.txt"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NE(r[0].find(" LOG-> hola"), std::string::npos);
    EXPECT_EQ(r[0].substr(r[0].size() - 11), " LOG-> hola");
    EXPECT_NE(r[1].find("* x LOG-> con extra"), std::string::npos);
}

TEST_F(DebugLog, SwitchesOfTheFirstStartAndTheMasterSwitch) {
    // On a first run the ini file has no switches. Loading writes them, so `Debug_Cajon_Com` is
    // off now and stored as -1 for the next start.
    ModDebug::Cargar_Flags_Debug();
    EXPECT_FALSE(ModDebug::Debug_Cajon_Com);  // off for this first run...
    EXPECT_EQ(Ini("DDebug_Cajon_Com"), "-1");  // ...on from the next
    // The master switch and the other listed switches are written with a value that is neither 1
    // nor -1.
    for (const char* k : {"D", "DDebug_Visor", "DDebugModePINPAD", "DDebug_Android"}) {
        std::string v = Ini(k);
        SCOPED_TRACE(k);
        EXPECT_NE(v, "<falta>");
        EXPECT_NE(v, "1");
        EXPECT_NE(v, "-1");
    }
    EXPECT_FALSE(ModDebug::Debug_TRanslate);

    // Writing `D=1` turns the master on, and the master turns on the switches checked below.
    // `DDebug_Visor=0` keeps the visor switch off anyway.
    Servicios::IniActual().Grabar(R("tmp/ferolt.ini"), "PRX", "D", "1");
    Servicios::IniActual().Grabar(R("tmp/ferolt.ini"), "PRX", "DDebug_Visor", "0");
    // Without the reset, the switches loaded by the first call would remain in the shared state.
    ModDebug::Reiniciar();
    ModDebug::Cargar_Flags_Debug();
    EXPECT_TRUE(ModDebug::Debug_TRanslate);
    EXPECT_TRUE(ModDebug::DebugModeHTTPSRV);
    EXPECT_TRUE(ModDebug::DebugModePINPAD);
    EXPECT_TRUE(ModDebug::Debug_SMTP);
    EXPECT_TRUE(ModDebug::Debug_Intercom);
    EXPECT_TRUE(ModDebug::Debug_Descarga);
    EXPECT_FALSE(ModDebug::Debug_Visor);
    EXPECT_EQ(Ini("DDebug_Visor"), "0");  // an off value stays as written
    EXPECT_TRUE(ModDebug::Debug_Cajon_Com);
}

TEST_F(DebugLog, KeyPressLogAndItsFailure) {
    // While `Log_Pulsaciones_Activo` is off, nothing reaches the data folder.
    ModDebug::Log_TPV("no activo");
    EXPECT_TRUE(std::filesystem::is_empty(R("datos")));
    ModDebug::Log_Pulsaciones_Activo = true;
    ModDebug::Log_TPV("TECLA 5");
    ModDebug::Log_TPV("TECLA 6");
    std::vector<std::string> archivos;
    for (const auto& e : std::filesystem::directory_iterator(R("datos"))) archivos.push_back(e.path().filename());
    ASSERT_EQ(archivos.size(), 1u);
    // Both key presses go into one file whose name starts with `LOGTPV`, each written as an
    // underscore, the text and CR LF.
    EXPECT_EQ(archivos[0].rfind("LOGTPV", 0), 0u);
    std::string texto = Leer("datos/" + archivos[0]);
    EXPECT_NE(texto.find("_TECLA 5\r\n"), std::string::npos);
    EXPECT_NE(texto.find("_TECLA 6\r\n"), std::string::npos);

    std::vector<std::string> visor;
    Servicios::SetVisor([&](std::string_view a, std::string_view b) {
        visor = {std::string(a), std::string(b)};
    });
    std::filesystem::remove_all(R("datos"));  // the fixed file name can no longer be written
    ModDebug::Log_TPV("TECLA 7");
    // When the file cannot be written, the display service receives a two-line warning.
    EXPECT_EQ(visor, (std::vector<std::string>{"NO SE ESTA", "GRABANDO LOG"}));
}

TEST_F(DebugLog, StepTraceToAFileOrABox) {
    std::vector<Servicios::PeticionMsgBox> cajas;
    Servicios::SetMsgBox([&](const Servicios::PeticionMsgBox& p) {
        cajas.push_back(p);
        return Servicios::kRespuestaOK;
    });
    std::int32_t antes = modGFApp::gfApp_PasoActual();
    // A path of only spaces with mode 0 disables the trace, so the step counter does not move.
    modGFApp::gfApp_ConfigurarTraza(0, "   ");
    modGFApp::gfApp_TrazaPaso("nada");
    EXPECT_EQ(modGFApp::gfApp_PasoActual(), antes);

    // With a path, the step is counted and appended as a record ending in ` LOG-> Inicio`, with no
    // message box.
    modGFApp::gfApp_ConfigurarTraza(0, R("pasos.txt"));
    modGFApp::gfApp_TrazaPaso("Inicio");
    EXPECT_EQ(modGFApp::gfApp_PasoActual(), antes + 1);
    auto r = Registros(R("pasos.txt"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].substr(r[0].size() - 13), " LOG-> Inicio");
    EXPECT_TRUE(cajas.empty());

    // Mode 1 shows a message box with a 10-second timeout. Its text is the translated word `Paso`
    // plus the step number (antes + 2 after two counted steps), then CR LF and the text.
    Servicios::SetTraducir([](std::string_view t) { return t == "Paso" ? std::string("Step") : std::string(t); });
    modGFApp::gfApp_ConfigurarTraza(1, "");
    modGFApp::gfApp_TrazaPaso("Cargando");
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].texto, "¬¬Step" + std::to_string(antes + 2) + "\r\nCargando");
    EXPECT_EQ(cajas[0].timeout_segundos, 10);
}

// A UNC path naming this computer counts as local in either case, while a longer name that only
// starts with it does not. Drive-letter and absolute POSIX paths are local; a relative path is
// not.
TEST(modGFApp, PathsOnThisComputer) {
    std::string equipo = modGFArch::gfArch_NombreEquipo();
    ASSERT_FALSE(equipo.empty());
    std::string minus = vb::LCase(equipo);
    struct Caso {
        std::string ruta;
        bool local;
    };
    const Caso casos[] = {
        {"\\\\" + equipo + "\\datos\\x.mdb", true},
        {"\\\\" + minus + "\\datos\\x.mdb", true},
        {"\\\\" + equipo + "OTRO\\datos\\x.mdb", false},
        {"D:\\datos\\x.mdb", true},
        {"datos\\x.mdb", false},
        {"/var/datos/x.mdb", true},
    };
    for (const auto& c : casos) EXPECT_EQ(modGFApp::gfApp_EsRutaLocal(c.ruta), c.local) << c.ruta;
}

}  // namespace
