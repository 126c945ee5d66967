#pragma once
// A fresh database file per test and readers of what a generator left in it: the
// columns of a table in declaration order, its indexes, the stored queries, and a
// snapshot of the whole schema to compare two runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../BasePrueba.h"
#include "data/cls_Db_Control.h"
#include "platform/jet/QueryDef.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"

struct ColumnaLeida {
    std::string nombre;
    int tipo = 0;
    int atributos = 0;
    std::string defecto;
};

class Generadores : public BasePrueba {
protected:
    void SetUp() override {
        BasePrueba::SetUp();
        db = Abrir("base.mdb");
        ASSERT_TRUE(db->DBActual());
    }
    void TearDown() override {
        db.reset();
        BasePrueba::TearDown();
    }

    std::vector<ColumnaLeida> Columnas(const std::string& tabla) {
        std::vector<ColumnaLeida> r;
        db->DBActual()->TableDefs().Refresh();
        auto td = db->TAbla(tabla);
        if (!td) return r;
        for (const auto& f : td->Fields())
            r.push_back({f->Name(), static_cast<int>(f->Type()), f->Attributes(), f->DefaultValue()});
        return r;
    }
    std::vector<std::string> Nombres(const std::string& tabla) {
        std::vector<std::string> r;
        for (const auto& c : Columnas(tabla)) r.push_back(c.nombre);
        return r;
    }
    // "nombre:campo1,campo2" plus " P" when primary and " U" when unique.
    std::vector<std::string> Indices(const std::string& tabla) {
        std::vector<std::string> r;
        auto td = db->TAbla(tabla);
        if (!td) return r;
        for (const auto& ix : td->Indexes()) {
            std::string t = ix->Name() + ":";
            bool primero = true;
            for (const auto& f : ix->Fields()) {
                t += (primero ? "" : ",") + f->Name();
                primero = false;
            }
            if (ix->Primary()) t += " P";
            else if (ix->Unique()) t += " U";
            r.push_back(t);
        }
        return r;
    }
    std::string TextoConsulta(const std::string& nombre) {
        db->DBActual()->QueryDefs().Refresh();
        auto q = db->DBActual()->QueryDefs().Find(nombre);
        return q ? q->SQL() : std::string("<sin consulta>");
    }
    int CuantasConsultas(const std::string& nombre) {
        int n = 0;
        db->DBActual()->QueryDefs().Refresh();
        for (const auto& q : db->DBActual()->QueryDefs())
            if (vb::UCase(q->Name()) == vb::UCase(nombre)) ++n;
        return n;
    }
    // Every user table with its columns, defaults and indexes, and every stored query
    // with its text (only those named in solo, when given): two equal snapshots mean a
    // run changed nothing.
    std::string Instantanea(const std::vector<std::string>& solo = {}) {
        const auto incluida = [&](const std::string& nombre) {
            if (solo.empty()) return true;
            for (const auto& n : solo)
                if (vb::UCase(n) == vb::UCase(nombre)) return true;
            return false;
        };
        std::string s;
        auto& base = *db->DBActual();
        base.TableDefs().Refresh();
        std::vector<std::string> tablas;
        for (const auto& td : base.TableDefs())
            if (td->Name().rfind("MSys", 0) != 0 && td->Name().rfind("TLRSys", 0) != 0 && incluida(td->Name()))
                tablas.push_back(td->Name());
        for (const auto& t : tablas) {
            s += "T " + t + "\n";
            for (const auto& c : Columnas(t))
                s += "  " + c.nombre + " " + std::to_string(c.tipo) + " " + std::to_string(c.atributos) + " [" +
                     c.defecto + "]\n";
            for (const auto& i : Indices(t)) s += "  I " + i + "\n";
        }
        base.QueryDefs().Refresh();
        for (const auto& q : base.QueryDefs())
            if (incluida(q->Name())) s += "Q " + q->Name() + " " + q->SQL() + "\n";
        return s;
    }
    // The rows of a table or query as text, one line per row, fields joined by '|'.
    std::vector<std::string> Filas(const std::string& fuente) {
        return FilasComoTexto(*db->DBActual()->OpenRecordset(fuente, jet::RecordsetType::Snapshot));
    }
    std::vector<std::string> NombresCampos(const std::string& fuente) {
        std::vector<std::string> r;
        auto rs = db->DBActual()->OpenRecordset(fuente, jet::RecordsetType::Snapshot);
        for (const auto& f : rs->Fields()) r.push_back(f->Name());
        return r;
    }
    void Ejecutar(const std::string& sql) { db->DBActual()->Execute(sql); }

    std::shared_ptr<cls_Db_Control> db;
};
