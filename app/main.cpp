// The program's entry point. Start-up proper (edition, switches, load sequence) is
// not built yet: for now the program makes sure its data root exists and says so.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/os/Paths.h"

int main() {
    std::error_code ec;
    const auto root = os::DataRoot();
    std::filesystem::create_directories(root, ec);
    if (ec) {
        std::fprintf(stderr, "Tillora: no se puede crear la carpeta de datos %s: %s\n", root.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::printf("Tillora: carpeta de datos preparada en %s\n", root.c_str());
    std::printf("Tillora: el arranque del punto de venta aún no está construido; el programa termina aquí.\n");
    return 0;
}
