#pragma once
// A private data root per test (BasePrueba) plus what the schema tests share: the
// catalogue of a file as text, rows put in and read back, and the schema log.
#include <regex>
#include <string>
#include <vector>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/mod_Generar_Bases.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"
#include "tests/data/BasePrueba.h"
#include "tools/esquema/VolcadoEsquema.h"

class EsquemaPrueba : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        Esquema::VaciarRegistro();
        Esquema::RegistrarPropios();
        Esquema::SetWizInfoCerrar([this] { ++m_cierres_info; });
    }

    void TearDown() override {
        // Newest first, so a name replaced twice ends with what it had before the test.
        for (auto it = m_sustituidos.rbegin(); it != m_sustituidos.rend(); ++it)
            Esquema::Registrar(it->first, it->second);
        m_sustituidos.clear();
        Esquema::SetWizInfoCerrar({});
        BasePrueba::TearDown();
    }
    // Puts a generator in place of the registered one for this test only.
    void Sustituir(const std::string& nombre, Esquema::Generador g) {
        const Esquema::Generador* antes = Esquema::Buscar(nombre);
        m_sustituidos.emplace_back(nombre, antes ? *antes : Esquema::Generador());
        Esquema::Registrar(nombre, std::move(g));
    }
    std::vector<std::pair<std::string, Esquema::Generador>> m_sustituidos;
    // How many times the information box was closed.
    int m_cierres_info = 0;

    std::string Catalogo(const std::string& nombre) { return VolcadoEsquema::Volcar(R(nombre)); }
    // The catalogue with the defaults that hold the moment of a declaration (the
    // dispenser readings) written as <momento>, so two runs compare.
    std::string CatalogoSinMomento(const std::string& nombre) {
        return std::regex_replace(Catalogo(nombre), std::regex("default=[0-9/:]+\n"), "default=<momento>\n");
    }
    std::string CatalogoTabla(const std::string& nombre, const std::string& tabla) {
        auto db = jet::DBEngine::Default().OpenDatabase(R(nombre), false, true);
        std::string t = VolcadoEsquema::VolcarTabla(db, tabla);
        db->Close();
        return t;
    }
    // Column names of a table in their order.
    std::vector<std::string> Columnas(const std::string& nombre, const std::string& tabla) {
        std::vector<std::string> r;
        auto db = jet::DBEngine::Default().OpenDatabase(R(nombre), false, true);
        if (auto t = db->Cat().Table(tabla)) {
            auto cols = t->columns;
            std::sort(cols.begin(), cols.end(), [](auto& a, auto& b) { return a.ordinal < b.ordinal; });
            for (const auto& c : cols) r.push_back(c.name);
        }
        db->Close();
        return r;
    }
    void Ejecutar(const std::string& nombre, const std::string& sql) {
        auto db = jet::DBEngine::Default().OpenDatabase(R(nombre), false, false);
        db->Execute(sql, jet::option::kFailOnError);
        db->Close();
    }
    // The first column of every row, as text ("<null>" for Null).
    std::vector<std::string> Valores(const std::string& nombre, const std::string& sql) {
        std::vector<std::string> r;
        auto db = jet::DBEngine::Default().OpenDatabase(R(nombre), false, true);
        auto rs = db->OpenRecordset(sql, jet::RecordsetType::Snapshot);
        while (!rs->Eof()) {
            vb::Variant v = rs->Value(0);
            r.push_back(v.IsNull() ? std::string("<null>") : vb::CStr(v));
            rs->MoveNext();
        }
        rs->Close();
        db->Close();
        return r;
    }
    bool EnRegistro(const std::string& trozo) {
        for (const auto& l : Esquema::LineasRegistro())
            if (l.find(trozo) != std::string::npos) return true;
        return false;
    }
};
