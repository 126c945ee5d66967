#pragma once
// A private folder per test and an engine of its own, so test binaries can run in parallel.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/jet/Values.h"
#include "platform/vb/VbError.h"
#include "tests/platform/vb/ErrorNumber.h"

namespace jet::testing {

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const std::string& file) const { return (m_dir / file).string(); }
    // A new database file with table "Articulos" (ID autonumber, Nombre Text(20), Precio
    // Currency, Alta Date, Activo Yes/No) and the rows given as (Nombre, Precio).
    DatabaseRef MakeArticulos(const std::string& file, const std::vector<std::pair<std::string, double>>& rows);

    DBEngine m_engine;
    std::filesystem::path m_dir;
};

// The Jet number of the error body raises; 0 when it raises nothing.
inline constexpr auto& JetErrorOf = vbtest::ErrorOf;

}  // namespace jet::testing
