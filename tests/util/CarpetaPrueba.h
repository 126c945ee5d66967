#pragma once
// A private folder per test (under the test temp dir, named after the test and the
// process), made the data root for the test's duration and removed afterwards, with
// the utilities' service seams back at their defaults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/Paths.h"
#include "util/Servicios.h"

class CarpetaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_raiz = std::filesystem::path(::testing::TempDir()) /
                 (std::string("util1_") + info->test_suite_name() + "_" + info->name() + "_" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(m_raiz);
        std::filesystem::create_directories(m_raiz);
        m_raiz_anterior = os::DataRoot();
        os::SetDataRoot(m_raiz);
        Servicios::RestaurarPorDefecto();
    }
    void TearDown() override {
        Servicios::RestaurarPorDefecto();
        os::SetDataRoot(m_raiz_anterior);
        std::error_code ec;
        std::filesystem::permissions(m_raiz, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_raiz, ec);
    }
    // Native path of a name inside the folder.
    std::string R(const std::string& nombre) const { return (m_raiz / nombre).string(); }
    void Escribir(const std::string& nombre, const std::string& bytes) const {
        std::filesystem::create_directories((m_raiz / nombre).parent_path());
        std::ofstream(m_raiz / nombre, std::ios::binary) << bytes;
    }
    std::string Leer(const std::string& nombre) const {
        std::ifstream in(m_raiz / nombre, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Existe(const std::string& nombre) const { return std::filesystem::exists(m_raiz / nombre); }

    std::filesystem::path m_raiz;
    std::filesystem::path m_raiz_anterior;
};
