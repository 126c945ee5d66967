#pragma once
// Table definitions, fields and indexes, shaped as DAO's.
//
// A TableDef, Field or Index made by Create* is a definition only; appending it to its
// collection writes it to the file (TableDefs.Append creates the table with its fields
// and indexes; Fields.Append on a saved table adds the column; Indexes.Append builds the
// index). Changing a saved field's properties changes the file at once. Names compare
// case-insensitively. Errors: 3010 table exists, 3191 field exists, 3284 index exists,
// 3265 item not found, 3022 a unique index over duplicate values, 3219 a property that
// cannot change once saved.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Collection.h"
#include "platform/jet/Forward.h"
#include "platform/jet/JetSql.h"
#include "platform/vb/Variant.h"

namespace jet {

class Field {
public:
    explicit Field(std::string_view name = {}, JetType type = JetType::Text, int size = 0);

    const std::string& Name() const { return m_info.name; }
    void Name(std::string_view name);
    JetType Type() const { return m_info.type; }
    void Type(JetType type);
    int Size() const;
    void Size(int size);
    int Attributes() const { return m_info.attributes; }
    void Attributes(int attributes);
    const std::string& DefaultValue() const { return m_info.default_text; }
    void DefaultValue(std::string_view text);
    bool AllowZeroLength() const { return m_info.allow_zero_length; }
    void AllowZeroLength(bool allow);
    bool Required() const { return m_info.required; }
    void Required(bool required);
    int OrdinalPosition() const { return m_info.ordinal; }
    void OrdinalPosition(int position) { m_info.ordinal = position; }
    const std::string& SourceTable() const { return m_source_table; }
    const std::string& SourceField() const { return m_source_field; }

    // Recordset fields only: the value of the current record (or of the edit buffer);
    // setting it needs AddNew or Edit (3020). Elsewhere: 3219.
    vb::Variant Value() const;
    void Value(const vb::Variant& value);
    // Part of a Memo or Long Binary value: bytes from offset (0-based).
    vb::Variant GetChunk(std::int64_t offset, std::int64_t bytes) const;

    const ColumnInfo& Info() const { return m_info; }

private:
    friend class TableDef;
    friend class Fields;
    friend class Index;
    friend class Recordset;
    friend class QueryDef;
    void Save();

    ColumnInfo m_info;
    std::string m_source_table;
    std::string m_source_field;
    std::weak_ptr<TableDef> m_table;       // set once the field belongs to a saved table
    std::weak_ptr<Recordset> m_recordset;  // set for a recordset's fields
    int m_column = -1;
};

class Fields : public Collection<Field> {
public:
    // On a saved table, adds the column (existing rows get the default).
    void Append(const FieldRef& field);
    void Delete(std::string_view name);
    void Refresh();

private:
    friend class TableDef;
    friend class Index;
    friend class Recordset;
    friend class QueryDef;
    std::weak_ptr<TableDef> m_table;
    bool m_index_fields = false;
};

class Index {
public:
    explicit Index(std::string_view name = {});

    const std::string& Name() const { return m_info.name; }
    void Name(std::string_view name);
    bool Primary() const { return m_info.primary; }
    void Primary(bool primary);
    bool Unique() const { return m_info.unique || m_info.primary; }
    void Unique(bool unique);
    bool IgnoreNulls() const { return m_info.ignore_nulls; }
    void IgnoreNulls(bool ignore);
    // Required (DISALLOW NULL): a Null in any of the index's fields is refused with 3058.
    // A primary index is always Required.
    bool Required() const { return m_info.RefusesNull(); }
    void Required(bool required);
    bool Foreign() const { return false; }
    // The index's fields; a field's Attributes has 1 (dbDescending) for a descending one.
    jet::Fields& Fields() { return m_fields; }
    FieldRef CreateField(std::string_view name = {}, JetType type = JetType::Text, int size = 0);

    IndexInfo Info() const;

private:
    friend class Indexes;
    friend class TableDef;
    void CheckEditable() const;
    IndexInfo m_info;
    jet::Fields m_fields;
    bool m_saved = false;
};

class Indexes : public Collection<Index> {
public:
    void Append(const IndexRef& index);
    void Delete(std::string_view name);
    void Refresh();

private:
    friend class TableDef;
    std::weak_ptr<TableDef> m_table;
};

class TableDef : public std::enable_shared_from_this<TableDef> {
public:
    explicit TableDef(std::string_view name = {});

    const std::string& Name() const { return m_name; }
    void Name(std::string_view name);  // renames a saved table
    std::int32_t Attributes() const { return m_attributes; }
    void Attributes(std::int32_t attributes);
    const std::string& Connect() const { return m_connect; }
    void Connect(std::string_view connect);
    const std::string& SourceTableName() const { return m_source_table; }
    void SourceTableName(std::string_view name);
    bool Updatable() const { return m_connect.empty(); }

    jet::Fields& Fields() { return m_fields; }
    jet::Indexes& Indexes() { return m_indexes; }
    FieldRef CreateField(std::string_view name = {}, JetType type = JetType::Text, int size = 0);
    IndexRef CreateIndex(std::string_view name = {});

    // Rows in the table now.
    std::int64_t RecordCount();
    RecordsetRef OpenRecordset(RecordsetType type = RecordsetType::Table, int options = 0);
    // Re-reads a linked table's file (after the file was replaced).
    void RefreshLink();

    // --- for the layer ---
    bool Saved() const { return !m_db.expired(); }
    DatabaseRef Db() const;  // 3420 when not saved or closed
    void Load(const DatabaseRef& db, const TableInfo& info);
    TableInfo Info() const;

private:
    friend class TableDefs;
    std::string m_name;
    std::int32_t m_attributes = 0;
    std::string m_connect;
    std::string m_source_table;
    jet::Fields m_fields;
    jet::Indexes m_indexes;
    std::weak_ptr<Database> m_db;
};

class TableDefs : public Collection<TableDef> {
public:
    explicit TableDefs(Database& db) : m_db(db) {}
    // Creates the table (or the link, when Connect is set).
    void Append(const TableDefRef& table);
    void Delete(std::string_view name);
    // Re-reads the list from the file (tables made by other terminals or by SQL).
    void Refresh();

private:
    Database& m_db;
};

}  // namespace jet
