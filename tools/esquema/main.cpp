// esquema [--sin-sistema] [--sin-consultas] <file> [table]
// Prints the catalogue of a database file; with a table name, only that table.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "tools/esquema/VolcadoEsquema.h"

int main(int argc, char** argv) {
    VolcadoEsquema::Opciones opciones;
    std::string ruta, tabla;
    // Flags may appear anywhere; the first other argument is the file, and each later one replaces
    // the table name, so the last one wins.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sin-sistema")
            opciones.sistema = false;
        else if (a == "--sin-consultas")
            opciones.consultas = false;
        else if (ruta.empty())
            ruta = a;
        else
            tabla = a;
    }
    // Without a file, prints the usage and exits with status 2.
    if (ruta.empty()) {
        std::cerr << "uso: esquema [--sin-sistema] [--sin-consultas] <archivo> [tabla]\n";
        return 2;
    }
    try {
        if (tabla.empty()) {
            std::cout << VolcadoEsquema::Volcar(ruta, opciones);
        } else {
            // With a table name, opens the file here and dumps only that table; an unknown table
            // prints nothing and still exits with 0.
            auto db = jet::DBEngine::Default().OpenDatabase(ruta, false, true);
            std::cout << VolcadoEsquema::VolcarTabla(db, tabla);
        }
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception, including open failures, are reported after the
        // file path, with exit status 1.
        std::cerr << ruta << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
