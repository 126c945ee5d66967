/*
 * Gives each test its own data root. SetUp makes a folder under gtest's temporary directory, named
 * from the suite, the test and the process id. It points the data root, XDG_CONFIG_HOME, the
 * company folder and the application folder into that folder, then resets the INI state, the
 * closing flag and the language module. TearDown resets languages again and deletes the folder.
 * Helpers write and read whole files and give the path of the company's rovor.ini, which most
 * tests inspect. Derived fixtures call this SetUp before their own work and this TearDown after
 * it.
 */
#pragma once
// A private data root per test: company folder, application folder, machine stores and
// the per-user store all live under one temporary folder removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/config/ArchivoINI.h"
#include "app/config/Mod_Idiomas.h"
#include "app/config/RutasEmpresa.h"
#include "platform/os/Paths.h"

class EntornoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the same test at once from sharing a folder.
        m_raiz = std::filesystem::path(::testing::TempDir()) /
                 ("cfg_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        // Clears anything an earlier run with the same name left behind, so every test starts from
        // empty folders.
        std::filesystem::remove_all(m_raiz);
        std::filesystem::create_directories(m_raiz);
        os::SetDataRoot(m_raiz / "datos");
        ::setenv("XDG_CONFIG_HOME", (m_raiz / "config").c_str(), 1);
        Mod_Global_Ferolt::Establecer_Carpeta_Empresa(m_raiz / "empresa");
        Mod_Global_Ferolt::Establecer_Carpeta_App(m_raiz / "app");
        // Runs after the folders are set, so the INI state is rebuilt against the new company and
        // application folders.
        Mod_Global_Ferolt::Reiniciar_INI();
        Mod_Global_Ferolt::g_AplicacionCerrando = false;
        Mod_Idiomas::Reiniciar();
    }
    void TearDown() override {
        Mod_Idiomas::Reiniciar();
        std::error_code ec;
        // The error_code overload reports a failed removal in ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(m_raiz, ec);
    }

    std::filesystem::path Ruta(const std::string& nombre) const { return m_raiz / nombre; }

    static void EscribirArchivo(const std::filesystem::path& ruta, const std::string& contenido) {
        std::filesystem::create_directories(ruta.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the caller reads or loads it. Binary mode writes "\n" as it is.
        std::ofstream(ruta, std::ios::binary) << contenido;
    }
    static std::string LeerArchivo(const std::filesystem::path& ruta) {
        std::ifstream in(ruta, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path RovorIni() const { return m_raiz / "empresa" / "rovor.ini"; }

    std::filesystem::path m_raiz;
};
