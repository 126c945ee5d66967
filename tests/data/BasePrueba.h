#pragma once
// A private data root per test with the service seams at their defaults, the questions
// answered from a list the test gives, and helpers to make database objects on files in it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/config/RutasEmpresa.h"
#include "data/cls_Db_Control.h"
#include "platform/jet/Recordset.h"
#include "platform/os/Paths.h"
#include "platform/vb/Convert.h"
#include "util/Servicios.h"

// Every row of a recordset from where it stands, fields joined by "|", Null as "<null>".
inline std::vector<std::string> FilasComoTexto(jet::Recordset& rs) {
    std::vector<std::string> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string linea;
        bool primero = true;
        for (const auto& f : rs.Fields()) {
            const vb::Variant v = f->Value();
            linea += (primero ? "" : "|") + (v.IsNull() ? std::string("<null>") : vb::CStr(v));
            primero = false;
        }
        r.push_back(linea);
    }
    return r;
}

class BasePrueba : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_raiz = std::filesystem::path(::testing::TempDir()) /
                 (std::string("data_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_raiz);
        std::filesystem::create_directories(m_raiz);
        m_raiz_anterior = os::DataRoot();
        os::SetDataRoot(m_raiz);
        Servicios::RestaurarPorDefecto();
        // Per-user settings and the company folder inside the test's own folder.
        ::setenv("XDG_CONFIG_HOME", (m_raiz / "config").c_str(), 1);
        Mod_Global_Ferolt::Establecer_Carpeta_Empresa(m_raiz / "FEROLT");
        Mod_Global_Ferolt::Reiniciar_INI();
        Servicios::SetMsgBox([this](const Servicios::PeticionMsgBox& p) {
            m_preguntas.push_back(p.texto);
            if (m_respuestas.empty()) return Servicios::kRespuestaOK;
            int r = m_respuestas.front();
            m_respuestas.pop_front();
            return r;
        });
    }
    void TearDown() override {
        Servicios::RestaurarPorDefecto();
        os::SetDataRoot(m_raiz_anterior);
        std::error_code ec;
        std::filesystem::remove_all(m_raiz, ec);
    }
    std::string R(const std::string& nombre) const { return (m_raiz / nombre).string(); }
    bool Existe(const std::string& nombre) const { return std::filesystem::exists(m_raiz / nombre); }

    // A database object with the file open (created when missing).
    std::shared_ptr<cls_Db_Control> Abrir(const std::string& nombre, bool exclusivo = false) {
        auto db = std::make_shared<cls_Db_Control>();
        db->OpenDatabase(R(nombre), 0, nullptr, true, false, exclusivo);
        return db;
    }

    // Runs body in a child process; the child's exit status is body's result (0 = good).
    static pid_t EnHijo(const std::function<int()>& body) {
        pid_t pid = ::fork();
        if (pid == 0) {
            int r = 1;
            try {
                r = body();
            } catch (...) {
                r = 2;
            }
            ::_exit(r);
        }
        return pid;
    }
    static int Esperar(pid_t pid) {
        int estado = 0;
        ::waitpid(pid, &estado, 0);
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : 100;
    }

    std::filesystem::path m_raiz;
    std::filesystem::path m_raiz_anterior;
    std::deque<int> m_respuestas;
    std::vector<std::string> m_preguntas;
};
