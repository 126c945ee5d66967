// Temporary databases, in memory when asked and a memory file system is at hand.
#include <gtest/gtest.h>
#include <sys/statfs.h>

#include <cstdlib>

#include "BasePrueba.h"

namespace {

bool EnMemoria(const std::filesystem::path& carpeta) {
    struct statfs s {};
    if (::statfs(carpeta.c_str(), &s) != 0) return false;
    return static_cast<unsigned long>(s.f_type) == 0x01021994UL || static_cast<unsigned long>(s.f_type) == 0x858458f6UL;
}

}  // namespace

class Temporales : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) m_runtime = r;
    }
    void TearDown() override {
        if (m_runtime)
            ::setenv("XDG_RUNTIME_DIR", m_runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        BasePrueba::TearDown();
    }
    // Opens a temporary database and answers its folder; the file goes with the object.
    std::filesystem::path Carpeta(bool ram) {
        std::filesystem::path archivo;
        {
            cls_Db_Control db;
            db.OpenDBTemporal("tmpPrueba", false, false, ram);
            EXPECT_TRUE(db.DBActual());
            if (!db.DBActual()) return {};
            archivo = db.DBActual()->File();
            EXPECT_EQ(db.ExecuteSQL("CREATE TABLE X (a LONG)"), 0);
            EXPECT_TRUE(db.ExisteTabla("X"));
        }
        EXPECT_FALSE(std::filesystem::exists(archivo));
        return archivo.parent_path();
    }
    std::optional<std::string> m_runtime;
};

TEST_F(Temporales, EnMemoriaSoloSiHayDondeYSiNoEnLaCarpetaTemporal) {
    const std::filesystem::path normal = std::filesystem::path(Servicios::Ruta_Temporal() + "temp/").parent_path();
    EXPECT_EQ(Carpeta(false), normal);

    // A runtime folder on a disk is no memory: it is passed over.
    ::setenv("XDG_RUNTIME_DIR", m_raiz.c_str(), 1);
    const std::string ram = cls_Db_Control::CarpetaRAM();
    EXPECT_EQ(ram.find(m_raiz.string()), std::string::npos);
    if (ram.empty()) {
        EXPECT_EQ(Carpeta(true), normal);
    } else {
        EXPECT_TRUE(EnMemoria(ram));
        EXPECT_EQ(Carpeta(true), std::filesystem::path(ram).parent_path());
        EXPECT_EQ(std::filesystem::status(ram).permissions() & std::filesystem::perms::others_all,
                  std::filesystem::perms::none);
    }
    // A runtime folder in memory is the first choice.
    if (EnMemoria("/dev/shm")) {
        const std::filesystem::path propio = "/dev/shm/tlr-prueba-" + std::to_string(::getpid());
        std::filesystem::create_directories(propio);
        std::filesystem::permissions(propio, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", propio.c_str(), 1);
        EXPECT_EQ(Carpeta(true), propio / "tillora");
        std::filesystem::remove_all(propio);
    }
}
