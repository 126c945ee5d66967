// Start-up cost of the settings: every settings group loaded from a complete
// rovor.ini (hundreds of keys, all present), and the same load over files padded with
// sections the program does not know, to show that the cost grows with the file size
// and not with its square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/config/Cls_TPV_Cadenas.h"
#include "app/config/ModIniColores.h"
#include "app/config/Modulo_Configuracion.h"
#include "app/config/OpcionesTerminal.h"
#include "app/config/RutasEmpresa.h"
#include "app/config/clsPizzaCfg.h"
#include "platform/os/Paths.h"

namespace {

namespace fs = std::filesystem;

fs::path Carpeta() {
    static const fs::path carpeta = [] {
        fs::path c = fs::temp_directory_path() / ("bench_config_" + std::to_string(::getpid()));
        fs::remove_all(c);
        fs::create_directories(c);
        os::SetDataRoot(c / "datos");
        Mod_Global_Ferolt::Establecer_Carpeta_Empresa(c / "empresa");
        Mod_Global_Ferolt::Establecer_Carpeta_App(c / "app");
        Mod_Global_Ferolt::Reiniciar_INI();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("bench_config_" + std::to_string(::getpid())), ec);
        });
        return c;
    }();
    return carpeta;
}

// Everything the start-up sequence loads from the main INI file.
void CargarTodo() {
    using namespace Modulo_Configuracion;
    clsPizzaCfg cfg;
    cfg.Inicializar("", "");
    Cargar_Modo_Funcionamiento();
    Cls_TPV_Cadenas cadenas;
    cadenas.Cargar_Grabar_Textos_Varios(false);
    Mod_Global_Ferolt::Cargar_Opciones_Terminal();
    Cargar_Grabar_Servidor_Android(true);
    Cargar_Grabar_Android(false);
    Cargar_Archivos_Sonidos();
    Cargar_Grabar_Reconfigurar_Perfil(true);
    Cargar_Grabar_Preguntas(false);
    Cargar_Grabar_Dosificador(true);
    Cargar_Grabar_Banda_Magnetica(false);
    Cargar_Grabar_Cajon_Inteligente(false);
    ModIniColores::Cargar_Colores();
}

// The complete file of a first start, padded with `extra` sections of 20 unknown keys.
const std::string& Completo() {
    static const std::string texto = [] {
        CargarTodo();
        std::ifstream in(Mod_Global_Ferolt::Ruta_INI_Principal(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return texto;
}

void Preparar(int extra) {
    Carpeta();
    std::string texto = Completo();
    for (int s = 0; s < extra; ++s) {
        texto += "\n[Ajena" + std::to_string(s) + "]\n";
        for (int k = 0; k < 20; ++k) texto += "Clave" + std::to_string(k) + "=valor de relleno " + std::to_string(k) + "\n";
    }
    std::ofstream(Mod_Global_Ferolt::Ruta_INI_Principal(), std::ios::binary) << texto;
}

void BM_CargarConfiguracionCompleta(benchmark::State& state) {
    Preparar(static_cast<int>(state.range(0)));
    for (auto _ : state) CargarTodo();
    state.counters["bytes"] = static_cast<double>(fs::file_size(Mod_Global_Ferolt::Ruta_INI_Principal()));
    std::ifstream in(Mod_Global_Ferolt::Ruta_INI_Principal());
    std::size_t claves = 0;
    for (std::string linea; std::getline(in, linea);) claves += linea.find('=') != std::string::npos;
    state.counters["claves"] = static_cast<double>(claves);
}
BENCHMARK(BM_CargarConfiguracionCompleta)->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
