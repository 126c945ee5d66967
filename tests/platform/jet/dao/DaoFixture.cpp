/*
 * Gives each DAO test its own empty folder and starting engine settings, and builds the Articulos
 * test database there. SetUp names the folder after the suite, the test and the process id, so
 * runs in different processes do not share files. It clears any leftover and sets a 2000 ms busy
 * time-out that tests may lower, and TearDown deletes the folder. MakeArticulos creates the table
 * and then adds the given rows through a dynaset.
 */
#include "tests/platform/jet/dao/DaoFixture.h"

#include <unistd.h>

namespace jet::testing {

void DaoTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::path(::testing::TempDir()) /
            ("jetdao_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_engine.BusyTimeoutMs(2000);
}

void DaoTest::TearDown() {
    std::error_code ec;
    // The error_code form keeps a failed clean-up from throwing in TearDown.
    std::filesystem::remove_all(m_dir, ec);
}

DatabaseRef DaoTest::MakeArticulos(const std::string& file, const std::vector<std::pair<std::string, double>>& rows) {
    auto db = m_engine.CreateDatabase(PathOf(file), ";LANGID=0x040A;CP=1252;COUNTRY=0");
    auto td = db->CreateTableDef("Articulos");
    auto id = td->CreateField("ID", JetType::Long);
    id->Attributes(attr::kAutoIncrField);
    td->Fields().Append(id);
    auto nombre = td->CreateField("Nombre", JetType::Text, 20);
    nombre->AllowZeroLength(true);
    // The default is the expression text of an empty string, which AllowZeroLength permits, for
    // rows that omit Nombre.
    nombre->DefaultValue("\"\"");
    td->Fields().Append(nombre);
    td->Fields().Append(td->CreateField("Precio", JetType::Currency));
    td->Fields().Append(td->CreateField("Alta", JetType::Date));
    td->Fields().Append(td->CreateField("Activo", JetType::Boolean));
    db->TableDefs().Append(td);
    auto rs = db->OpenRecordset("Articulos", RecordsetType::Dynaset);
    // Only Nombre and Precio are set; ID is numbered by the engine, and Alta and Activo are left
    // unset.
    for (const auto& [name, price] : rows) {
        rs->AddNew();
        rs->SetValue("Nombre", vb::Variant(name));
        rs->SetValue("Precio", vb::Variant(vb::Currency::FromDouble(price)));
        rs->Update();
    }
    // Only the recordset is closed; the database is returned open for the caller to use or close.
    rs->Close();
    return db;
}

}  // namespace jet::testing
