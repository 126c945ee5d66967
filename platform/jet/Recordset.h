#pragma once
// Recordsets of the three kinds DAO offers, over the engine seam.
//
// - Table (a local table by name): walks the table in the order of its current Index;
//   Seek finds by the index's columns. Every move reads the file, so rows written by
//   other terminals are seen as they are committed.
// - Dynaset: the keys (row ids) of the query are taken at open, a first page at once and
//   the rest when a move needs them; each row is read by its key when it becomes current,
//   so another connection's change is seen and a row it deleted raises 3167. Updatable
//   when its columns come from one table (a linked table's rows are written in its own
//   file); otherwise read-only (3027 on AddNew/Edit). A row added or edited here stays
//   in the dynaset even when it no longer meets the query's criteria, as in Jet.
// - Snapshot: a copy of the rows taken at open; read-only.
//
// Errors: 3021 no current record, 3020 Update/field write without AddNew or Edit, 3027
// read-only, 3022 duplicate key, 3163 text too long, 3314 Required field empty, 3315
// zero-length text refused, 3159 bad bookmark, 3167 record deleted, 3251 not for this
// kind of recordset, 3019 Seek without an index, 3265 no such field, 3420 closed.
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Forward.h"
#include "platform/jet/InlineFirstResource.h"
#include "platform/jet/TableDef.h"
#include "platform/vb/Variant.h"

namespace jet {

// Where a recordset's rows come from, in the engine's terms. Column 0 of sql is always
// the row key: the base table's row id for keyed sources, the row's ordinal otherwise.
struct RecordsetSource {
    std::string name;              // the table, query name or Jet text the caller gave
    std::string sql;               // engine text
    std::vector<vb::Variant> parameters;  // stored form, bound as ?1, ?2...
    // The translator's Jet type of each result column (the key column not counted);
    // used for computed columns. Empty when unknown.
    std::vector<std::optional<JetType>> column_types;
    std::string base_table;        // keyed sources: the table the rows belong to
    std::string base_schema;       // its attached file's alias (a linked table); empty: this file
    bool keyed = false;
};

class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    // source is shared, never changed in place: the same text opened again shares it.
    Recordset(DatabaseRef db, std::shared_ptr<const RecordsetSource> source, RecordsetType type, int options);
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    ~Recordset();

    // Opens a recordset; the constructor alone does not read.
    static RecordsetRef Open(DatabaseRef db, RecordsetSource source, RecordsetType type, int options);
    static RecordsetRef Open(DatabaseRef db, std::shared_ptr<const RecordsetSource> source, RecordsetType type,
                             int options);
    static RecordsetRef OpenTable(const DatabaseRef& db, const TableInfo& table, int options);

    RecordsetType Type() const { return m_type; }
    const std::string& Name() const { return m_source->name; }
    bool Updatable() const;

    // DAO's BOF and EOF (EOF is a C library macro, hence the spelling).
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // rows from the current record, or from start (a bookmark) when given.
    void Move(std::int64_t rows, const vb::Variant& start = {});

    bool Bookmarkable() const { return true; }
    vb::Variant Bookmark() const;                 // 3021 without a current record
    void Bookmark(const vb::Variant& bookmark);   // 3159 when it names no row of this recordset
    vb::Variant LastModified() const;

    // Dynaset and snapshot: the 0-based position (-1 without a current record).
    std::int64_t AbsolutePosition() const;
    void AbsolutePosition(std::int64_t position);
    double PercentPosition() const;
    void PercentPosition(double percent);
    // Records accessed so far (all of them after MoveLast); a table-type recordset
    // counts the table.
    std::int64_t RecordCount() const;

    // criteria: a Jet WHERE expression over this recordset's fields (3070 for a name
    // that is none of them).
    void FindFirst(std::string_view criteria);
    void FindLast(std::string_view criteria);
    void FindNext(std::string_view criteria);
    void FindPrevious(std::string_view criteria);
    bool NoMatch() const { return m_no_match; }

    // Table-type: the current index by name (3265 when the table has none by that name).
    const std::string& Index() const { return m_index_name; }
    void Index(std::string_view name);
    // comparison: "=", ">=", ">", "<=", "<"; keys for the first columns of the index.
    void Seek(std::string_view comparison, const std::vector<vb::Variant>& keys);
    template <class... K>
    void Seek(std::string_view comparison, const K&... keys) {
        Seek(comparison, std::vector<vb::Variant>{vb::Variant(keys)...});
    }

    jet::Fields& Fields();
    FieldRef Fields(std::string_view name) { return Fields().Item(name); }
    FieldRef Fields(int index) { return Fields().Item(index); }
    // Shorthands for Fields(name)->Value().
    vb::Variant Value(std::string_view name) const;
    vb::Variant Value(int index) const;
    void SetValue(std::string_view name, const vb::Variant& value);

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    jet::EditMode EditMode() const { return m_edit_mode; }

    // Applied by the next OpenRecordset of this recordset (not to this one), as DAO does.
    const std::string& Filter() const { return m_filter; }
    void Filter(std::string_view criteria) { m_filter = criteria; }
    const std::string& Sort() const { return m_sort; }
    void Sort(std::string_view order) { m_sort = order; }
    RecordsetRef OpenRecordset(RecordsetType type = RecordsetType::Default, int options = 0);

    // Runs the query again; the first record becomes current.
    void Requery();
    // Another recordset over the same rows (a dynaset clone shares no position).
    RecordsetRef Clone();
    // Up to rows records from the current one, as a 2-D array (field, row); the record
    // after the last one read becomes current.
    vb::Variant GetRows(std::int64_t rows);

    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // --- for Field ---
    vb::Variant ColumnValue(int column) const;
    void SetColumnValue(int column, const vb::Variant& value);
    const RecordsetSource& Source() const { return *m_source; }

private:
    friend class Database;  // links the open recordsets through m_tracked_*

    struct Column {
        ColumnInfo info;
        std::string origin;  // the column's name in the base table; empty when not updatable
    };

    struct Description;

    void Load();
    void ForgetRows();  // back to the state of a recordset just made, for Load
    void DescribeColumns(Statement& statement, int first);
    void LoadKeys(std::size_t wanted);
    void CheckOpen() const;
    void CheckCurrent() const;
    // Positions known so far (dynaset/snapshot).
    std::int64_t Count() const {
        return m_source->keyed && m_type == RecordsetType::Dynaset ? static_cast<std::int64_t>(m_keys.size())
                                                                   : static_cast<std::int64_t>(m_row_count);
    }
    void GoTo(std::int64_t position);
    void FetchCurrent() const;
    // Snapshots and unkeyed dynasets hold their rows; the others read the current one.
    bool HoldsRows() const {
        return m_type != RecordsetType::Table && (!m_source->keyed || m_type == RecordsetType::Snapshot);
    }
    // The current record in stored form, after FetchCurrent.
    std::span<const vb::Variant> CurrentRow() const;
    void PrepareFetch();
    void Find(std::string_view criteria, bool forward, bool from_current);
    std::unordered_set<std::int64_t> Matching(std::string_view criteria);
    sql::Translation TranslateOver(const std::string& jet_sql) const;
    std::int64_t KeyAt(std::int64_t position) const;

    Statement& Cached(const std::string& sql);
    int ColumnIndex(std::string_view name) const;
    vb::Variant Shown(int column, const vb::Variant& stored) const;
    std::int64_t CurrentKey() const;
    std::string FetchSql() const;
    std::string BaseTableSql() const;  // the base table, schema-qualified when attached

    // table-type; direction 0 first, 1 next, -1 previous, 2 last
    void TableMove(int direction);
    void TableLoadRow(Statement& st);
    std::string OrderBy(bool reverse) const;
    std::string Beyond(bool after, bool strict, const std::vector<vb::Variant>& values, std::size_t count,
                       std::vector<vb::Variant>& binds) const;
    std::vector<std::pair<int, bool>> IndexColumns() const;
    // " AND ..." leaving out the rows the current index does not hold (an IgnoreNulls
    // index holds no row whose key is all Null); empty otherwise.
    std::string IndexLeavesOut() const;

    DatabaseRef m_db;
    Recordset* m_tracked_prev = nullptr;
    Recordset* m_tracked_next = nullptr;
    std::shared_ptr<const RecordsetSource> m_source;
    RecordsetType m_type;
    int m_options = 0;
    // Shared with the statement's note and with clones: never changed in place.
    std::shared_ptr<const std::vector<Column>> m_columns;
    jet::Fields m_fields;
    bool m_fields_ready = false;

    // dynaset/snapshot
    std::vector<std::int64_t> m_keys;             // dynaset: row ids in query order
    // Rows held (HoldsRows), one after another; a few values fit in the recordset itself.
    InlineFirstResource<8 * sizeof(vb::Variant)> m_rows_memory;
    std::pmr::vector<vb::Variant> m_rows;  // over m_rows_memory
    std::size_t m_row_count = 0;
    bool m_keys_complete = false;
    std::int64_t m_position = -1;                 // -1 before the first, Count() after the last
    bool m_bof = true;
    bool m_eof = true;
    std::unique_ptr<Statement> m_fetch;           // dynaset: one row by key
    bool m_fetch_full_query = false;
    mutable std::unique_ptr<Statement> m_fetch_table;  // full-query dynasets: the row from its table
    bool m_hole = false;               // the current record was deleted here; moves go on from its place
    std::int64_t m_accessed = 0;       // records reached so far: what RecordCount reports
    std::map<std::string, std::unique_ptr<Statement>> m_statements;

    // table-type
    std::string m_index_name;
    std::int64_t m_table_key = 0;
    bool m_table_has_row = false;
    bool m_table_bof = true;
    bool m_table_eof = true;
    std::vector<std::pair<int, bool>> m_index_columns;

    // current row, stored form
    mutable std::vector<vb::Variant> m_current;
    mutable bool m_current_valid = false;
    mutable bool m_current_deleted = false;

    jet::EditMode m_edit_mode = jet::EditMode::None;
    std::vector<vb::Variant> m_buffer;
    std::vector<bool> m_changed;
    std::optional<std::int64_t> m_last_modified;
    bool m_no_match = false;
    std::string m_filter;
    std::string m_sort;
};

}  // namespace jet
