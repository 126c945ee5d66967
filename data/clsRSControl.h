#pragma once
// clsRSControl: the holder through which lists, grids and look-up boxes read a
// recordset. It keeps a base copy (which carries filters) and a working copy (read and
// moved), learns the record count lazily in steps instead of asking for the full count,
// hands out rectangles of cells as texts, positions by value on its display or return
// field, and answers the no-match rule for failed look-ups.
//
// Contract: errors are ignored except where a member says they reach the caller.
// RecordCountChange is raised whenever the count the holder knows of changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jet/Recordset.h"
#include "platform/vb/Variant.h"

class cls_Db_Control;

class clsRSControl {
public:
    clsRSControl();
    ~clsRSControl();
    clsRSControl(const clsRSControl&) = delete;
    clsRSControl& operator=(const clsRSControl&) = delete;

    // (new count, previous count)
    std::function<void(std::int32_t, std::int32_t)> RecordCountChange;

    bool SOObject() const { return m_so_object; }
    void SOObject(bool v) { m_so_object = v; }
    std::int32_t Identificador() const { return m_identificador; }
    const std::string& Sql() const { return m_sql; }
    const std::string& CampoVer() const { return m_campo_ver; }
    void CampoVer(std::string_view v) { m_campo_ver = v; }
    const std::string& CampoDevolver() const { return m_campo_devolver; }
    void CampoDevolver(std::string_view v) { m_campo_devolver = v; }
    std::int32_t Min() const { return m_min; }
    void Min(std::int32_t v) { m_min = v; }
    void DBUsar(const std::shared_ptr<cls_Db_Control>& db) { m_db = db; }

    // Binding.
    void Inicializar(const jet::RecordsetRef& rs, std::int32_t mover, std::string_view sql);
    bool InicializarDesdeSQL(const std::shared_ptr<cls_Db_Control>& db, std::string_view sql, std::string_view campo_ver,
                             std::string_view campo_devolver);
    void CamposVerDesdeArray(const std::vector<std::string>& campos);

    // Moves and reads.
    bool Mover(std::int32_t fila);
    void MoveNext();   // errors reach the caller
    void MoveLast();   // errors reach the caller
    void FindFirst(std::string_view criterio);
    bool NoMatch() const { return m_no_match; }
    vb::Variant ValorCampo(const vb::Variant& campo);
    std::string NombreCampo(const vb::Variant& campo);
    void Fields(const vb::Variant& campo, const vb::Variant& valor);
    jet::FieldRef Fields(const vb::Variant& campo);
    bool ExisteCampo(std::string_view campo);
    std::int32_t OrdinalPosition(std::string_view campo);
    // A (column, row) array of texts over the columns x.. and rows y.. asked for.
    vb::Variant GetRows(std::int32_t x, std::int32_t y, std::int32_t columnas, std::int32_t filas);
    std::int32_t Absoluteposition() const { return m_posicion + m_min; }
    std::int32_t NumerodeCampos();
    const jet::RecordsetRef& rs();
    bool Bof();
    bool Eof();  // DAO's BOF and EOF (EOF is a C library macro)
    std::int32_t Recordcount();
    void Requery(bool* = nullptr);
    // Errors of these reach the caller.
    void Update();
    void Delete();
    void AddNew();
    void PosicionarSegunCampoVer(std::string_view valor, bool = false);
    void PosicionarSegunCampoDevolver(std::string_view valor, bool = false);

    // Filters and table name.
    void SetFilter(std::string_view campo, std::string_view texto);
    void SetFilterDirecto(std::string_view filtro);
    void ClearFilter();
    const std::string& LastFilter() const { return m_ultimo_filtro; }
    bool FiltroActivo() const { return !m_ultimo_filtro.empty(); }
    std::string TAbla();
    // Copies the held rows into tabla of another database (created from these fields).
    void ExportDBData(cls_Db_Control& destino, std::string_view tabla, bool limpiar);

private:
    void Reiniciar();
    void RefrescarEstado();
    void MoverPaginado(std::int32_t fila);
    void PosicionarSegunCampo(const std::string& campo, std::string_view valor);
    void Cambio(std::int32_t nuevo, std::int32_t previo) {
        if (RecordCountChange) RecordCountChange(nuevo, previo);
    }
    jet::FieldRef Campo(const vb::Variant& campo);

    bool m_so_object = false;
    std::string m_campo_filtro;
    std::string m_ultimo_filtro;
    std::int32_t m_identificador = 0;
    jet::RecordsetRef m_base;
    jet::RecordsetRef m_trabajo;
    std::string m_sql;
    std::shared_ptr<cls_Db_Control> m_db;
    std::string m_campo_ver;
    std::string m_campo_devolver;
    std::int32_t m_a_mover = 50;
    vb::Variant m_primero;
    bool m_estado_valido = false;
    std::int32_t m_cuenta = 0;
    bool m_final = false;
    bool m_primero_tomado = false;
    std::int32_t m_posicion = -1;
    bool m_no_match = false;
    bool m_eof = true;
    bool m_bof = true;
    std::int32_t m_min = 0;
    std::vector<std::string> m_campos_ver;
    bool m_refrescando = false;
};
