/*
 * Tests the os path helpers NormalizeSlashes, MapPath and ResolveExisting. PathsTest points the
 * data root at a fresh per-test temp folder and restores the previous root afterwards, so
 * expectations can be written as paths under m_root. Files made with Touch give ResolveExisting
 * real entries to match. The tables show drive-letter paths landing inside the data root, while
 * native absolute, relative and UNC paths keep their own form.
 */
#include "platform/os/Paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::path(::testing::TempDir()) / ("paths_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        // The old root is saved before it is replaced, so TearDown puts back whatever root was in
        // place before this test.
        m_saved = os::DataRoot();
        os::SetDataRoot(m_root);
    }
    void TearDown() override {
        os::SetDataRoot(m_saved);
        fs::remove_all(m_root);
    }
    // Creates any missing parent folders and writes a one-byte file, because these tests only care
    // that the entry exists.
    void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    fs::path m_root;
    fs::path m_saved;
};

// Runs of mixed separators collapse to one '/', except a leading pair, which stays as the UNC
// prefix "//". An empty input stays empty.
TEST(NormalizeSlashesTest, FoldsSeparatorsAndKeepsUnc) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\FEROLT\\rovor.ini", "C:/FEROLT/rovor.ini"},
        {"a\\\\b//c", "a/b/c"},
        {"\\\\server\\share\\x", "//server/share/x"},
        {"/tmp/x", "/tmp/x"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(os::NormalizeSlashes(in), out) << in;
}

TEST_F(PathsTest, WindowsRootsMapUnderTheDataRoot) {
    // The drive letter is matched in either case and then dropped. "C:" and "C:\\" both give the
    // root itself, and a trailing separator keeps an empty last element. Any ".." segments that
    // would climb above the root are discarded, and "." and "a\\.." cancel out inside it.
    const std::pair<const char*, fs::path> cases[] = {
        {"C:\\FEROLT\\rovor.ini", m_root / "FEROLT" / "rovor.ini"},
        {"c:\\tlrtmp\\ferolt.ini", m_root / "tlrtmp" / "ferolt.ini"},
        {"D:/datos/x.mdb", m_root / "datos" / "x.mdb"},
        {"C:", m_root},
        {"C:\\", m_root},
        {"C:\\FEROLT\\", m_root / "FEROLT" / ""},
        {"\\tpv_e.lck", m_root / "tpv_e.lck"},
        {"C:\\..\\..\\etc\\passwd", m_root / "etc" / "passwd"},
        {"C:\\FEROLT\\.\\a\\..\\b.txt", m_root / "FEROLT" / "b.txt"},
        {"/tmp/native", fs::path("/tmp/native")},
        {"relativo\\x.txt", fs::path("relativo/x.txt")},
        {"\\\\server\\share", fs::path("//server/share")},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(os::MapPath(in), out) << in;
}

TEST_F(PathsTest, ExistingFilesAreFoundWithoutRegardToCase) {
    // Each component is matched without regard to case, including non-ASCII letters such as Ñ and
    // ñ. The cases also show that a path whose tail is missing keeps the real spelling of the
    // folders that do exist.
    Touch(m_root / "ferolt" / "TPV.Mdb");
    Touch(m_root / "Año" / "Señal.txt");
    const std::pair<const char*, fs::path> cases[] = {
        {"C:\\FEROLT\\tpv.mdb", m_root / "ferolt" / "TPV.Mdb"},
        {"c:\\Ferolt\\TPV.MDB", m_root / "ferolt" / "TPV.Mdb"},
        {"C:\\AÑO\\SEÑAL.TXT", m_root / "Año" / "Señal.txt"},
        // What does not exist keeps the name given, inside the folder that does.
        {"C:\\FEROLT\\nuevo.txt", m_root / "ferolt" / "nuevo.txt"},
        {"C:\\FEROLT\\sub\\nuevo.txt", m_root / "ferolt" / "sub" / "nuevo.txt"},
        {"C:\\otra\\x.txt", m_root / "otra" / "x.txt"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(os::ResolveExisting(std::string_view(in)), out) << in;
}

TEST_F(PathsTest, SeveralCandidatesResolveToTheSameOne) {
    Touch(m_root / "dir" / "tpv.MDB");
    Touch(m_root / "dir" / "TPV.mdb");
    fs::path first = os::ResolveExisting(std::string_view("C:\\dir\\Tpv.Mdb"));
    EXPECT_EQ(first, m_root / "dir" / "TPV.mdb");  // name order: upper case sorts first
    // When two entries differ only in case, every spelling of the name resolves to the same winner
    // that the first call returned.
    EXPECT_EQ(os::ResolveExisting(std::string_view("C:\\dir\\tpv.mdb")), first);
}

}  // namespace
